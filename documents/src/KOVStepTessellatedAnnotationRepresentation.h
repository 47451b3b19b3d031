// KOVStepTessellatedAnnotationRepresentation: the "3dTessellatedAnnotationRepresentation" of a Part 21 document, the
// tree of its PMI records as the host walks it.
#pragma once
#include <memory>
#include <unordered_set>
#include <vector>

#include "KOVIExchangeRepresentation.h"
#include "KOVIExchangeTessellatedAnnotationRepresentation.h"
#include "KOVIExchangeTessellatedAnnotationRepresentationExt.h"
#include "KOVIExchangeTessellatedAnnotationRepresentationLinks.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class KOVStepInputDocument;
class KOVStepSdaiPmiModel;
class KOVStepSdaiLink;
class KOVStepSdaiPVN;
class KOVStpPVN;

// Node handles are KOVStpPVN pointers: the reader's records (the root is record 0) and the representation's copies,
// one per annotation whose sub-elements or leaders were asked, which stands for the sub-element last asked.
// Every handle stays valid until the representation dies or is detached from its document; a handle the
// representation did not hand out, or any handle after the document's Close, is answered as a null handle.
class KOVStepTessellatedAnnotationRepresentation : public KOVIExchangeRepresentation,
                                                   public KOVIExchangeTessellatedAnnotationRepresentation,
                                                   public KOVIExchangeTessellatedAnnotationRepresentationExt,
                                                   public KOVIExchangeTessellatedAnnotationRepresentationLinks {
  KOV_IMPLEMENTS(KOVStepTessellatedAnnotationRepresentation, KOVIExchangeRepresentation,
                 KOVIExchangeTessellatedAnnotationRepresentation, KOVIExchangeTessellatedAnnotationRepresentationExt,
                 KOVIExchangeTessellatedAnnotationRepresentationLinks)

 public:
  // The document's link and PMI reader; both null without a document.
  explicit KOVStepTessellatedAnnotationRepresentation(KOVStepInputDocument* document);

  // The document's Close is about to delete the reader: the tree becomes empty and every handle invalid.
  void Detach();

  // KOVIExchangeRepresentation
  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;

  // KOVIExchangeTessellatedAnnotationRepresentation
  HRESULT GetAllLinkedGeometry(std::vector<int>& ids) override;
  HRESULT GetNbRoots(int& count) override;
  HRESULT GetRoot(int index, void*& root) override;
  HRESULT GetNbChildren(void* node, int& count) override;
  HRESULT GetChild(void* node, int index, void*& child) override;
  HRESULT GetNodeKind(void* node, int& kind) override;
  HRESULT GetTypeAndSubType(void* node, KOVString& type, KOVString& subType) override;
  HRESULT GetAnnotationPlane(void* node, float (&origin)[3], float (&firstDirection)[3],
                             float (&secondDirection)[3]) override;
  HRESULT Get2DTransformation(void* node, float (&matrix)[4], float (&translation)[2]) override;
  HRESULT GetGeometryUsage(void* node, int& usage) override;
  HRESULT Get2DPolyline(void* node, const float*& points, int& count, int& flag) override;
  HRESULT GetFaceOutlines(void* node, const float*& points, int& loopCount, const int*& pointCounts) override;
  HRESULT Get2DArc(void* node, const double*& centre, double& radius, double& startAngle, double& endAngle,
                   int& flag) override;
  HRESULT GetColor(void* node, int& red, int& green, int& blue, int& alpha) override;
  HRESULT GetVisibilityWidthAndName(void* node, int& visible, float& width, KOVUnicodeString& name) override;
  HRESULT GetLinkedGeometry(void* node, std::vector<int>& ids) override;
  HRESULT GetAssociatedAnnotations(void* node, std::vector<void*>& annotations) override;
  HRESULT GetCamera(void* node, float (&position)[3], float (&direction)[3], float (&up)[3],
                    float (&target)[3]) override;
  HRESULT GetLineType(void* node, std::uint16_t& pattern, std::uint16_t& lineType) override;
  HRESULT GetView(void* node, void*& view, int& flag) override;
  HRESULT GetText(void* node, KOVUnicodeString& text) override;

  // KOVIExchangeTessellatedAnnotationRepresentationExt
  HRESULT GetInstanceLabel(void* node, KOVUnicodeString& label) override;

  // KOVIExchangeTessellatedAnnotationRepresentationLinks
  HRESULT GetNbSemanticLinks(void* node, int& count) override;
  HRESULT GetSemanticLinkLabel(void* node, int index, KOVUnicodeString& label) override;

  // The 8-bit components of colour components in [0, 1]: three give alpha 255, four convert all, fewer give
  // (0, 0, 0, 255).
  static void ColourToBytes(const double* components, int size, int (&rgba)[4]);
  // Line type of a 16-bit dash pattern: 0x3333 and 0x7777 4, 0x0C3F 2, 0x5757 8, any other 1.
  static std::uint16_t LineTypeOfPattern(std::uint16_t pattern);

 protected:
  ~KOVStepTessellatedAnnotationRepresentation() override;

 private:
  // The record behind a handle this representation answers for, or null.
  KOVStpPVN* Record(void* node) const;
  // Makes a new copy of source with that flag the current one; earlier copies stay alive for their holders.
  KOVStpPVN* NewCopy(const KOVStpPVN& source, int flag);
  // The 2D image of a point on the record's annotation plane (its own x and y for a placement's points).
  static void Image(const KOVStpPVN& record, const double* xyz, float* out);
  // The ids as answered under the tessellation preference, or unchanged.
  static void PreferTessellated(std::vector<int>& ids);
  // The free-boundary loops of face set k of the record into the point and count buffers; the loop count.
  int FaceSetOutlines(const KOVStpPVN& record, int k);
  // The colour-table order of the element of sub-element n of the record, with its colour; 0 when it has none.
  int ElementColour(const KOVStpPVN& record, double rgb[3]) const;

  KOVUnicodeString _type{"3dTessellatedAnnotationRepresentation"};
  KOVStepSdaiLink* _link = nullptr;
  KOVStepSdaiPVN* _reader = nullptr;
  std::vector<std::unique_ptr<KOVStpPVN>> _copies;
  std::unordered_set<const KOVStpPVN*> _copySet;
  KOVStpPVN* _current = nullptr;
  const KOVStpPVN* _currentSource = nullptr;  // the record the current copy was made from
  std::vector<float> _points;
  std::vector<int> _counts;
  std::vector<DXSdaiAppInstance*> _semanticLinks;
  DXSdaiAppInstance* _semanticLinksOf = nullptr;
  bool _semanticLinksRead = false;
  std::shared_ptr<KOVStepSdaiPmiModel> _ownShared;
};

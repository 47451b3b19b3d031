// KOVIExchangeTessellatedAnnotationRepresentation: a tree of presented annotations and their 2D geometry.
#pragma once
#include <cstdint>
#include <vector>

#include "KOVExport.h"
#include "KOVString.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

// Nodes are opaque handles of the representation (void*). Buffers handed out by pointer belong to
// the representation and stay valid until its next query of the same kind or its destruction; id
// lists are copied into the caller's vector so that ownership never depends on the road taken.
class KOV_EXPORT KOVIExchangeTessellatedAnnotationRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeTessellatedAnnotationRepresentation)
 public:
  // Geometry element ids linked to any annotation.
  virtual HRESULT GetAllLinkedGeometry(std::vector<int>& ids) = 0;
  virtual HRESULT GetNbRoots(int& count) = 0;
  virtual HRESULT GetRoot(int index, void*& root) = 0;
  virtual HRESULT GetNbChildren(void* node, int& count) = 0;
  // Children are numbered from 0.
  virtual HRESULT GetChild(void* node, int index, void*& child) = 0;
  // The kind is also the result.
  virtual HRESULT GetNodeKind(void* node, int& kind) = 0;
  virtual HRESULT GetTypeAndSubType(void* node, KOVString& type, KOVString& subType) = 0;
  virtual HRESULT GetAnnotationPlane(void* node, float (&origin)[3], float (&firstDirection)[3],
                                     float (&secondDirection)[3]) = 0;
  virtual HRESULT Get2DTransformation(void* node, float (&matrix)[4], float (&translation)[2]) = 0;
  virtual HRESULT GetGeometryUsage(void* node, int& usage) = 0;
  virtual HRESULT Get2DPolyline(void* node, const float*& points, int& count, int& flag) = 0;
  virtual HRESULT GetFaceOutlines(void* node, const float*& points, int& loopCount, const int*& pointCounts) = 0;
  virtual HRESULT Get2DArc(void* node, const double*& centre, double& radius, double& startAngle,
                           double& endAngle, int& flag) = 0;
  // Components 0..255.
  virtual HRESULT GetColor(void* node, int& red, int& green, int& blue, int& alpha) = 0;
  virtual HRESULT GetVisibilityWidthAndName(void* node, int& visible, float& width, KOVUnicodeString& name) = 0;
  // S_OK when the linked geometry is mapped geometry, S_FALSE otherwise.
  virtual HRESULT GetLinkedGeometry(void* node, std::vector<int>& ids) = 0;
  virtual HRESULT GetAssociatedAnnotations(void* node, std::vector<void*>& annotations) = 0;
  virtual HRESULT GetCamera(void* node, float (&position)[3], float (&direction)[3], float (&up)[3],
                            float (&target)[3]) = 0;
  virtual HRESULT GetLineType(void* node, std::uint16_t& pattern, std::uint16_t& lineType) = 0;
  // flag 1: view is the view whose plane meets the node's plane; 0: view is the node's own plane.
  virtual HRESULT GetView(void* node, void*& view, int& flag) = 0;
  virtual HRESULT GetText(void* node, KOVUnicodeString& text) = 0;
};

KOV_DEFINE_IID(KOVIExchangeTessellatedAnnotationRepresentation)
KOV_DECLARE_VAR(KOVIExchangeTessellatedAnnotationRepresentation)

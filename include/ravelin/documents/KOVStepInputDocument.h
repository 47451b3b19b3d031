// KOVStepInputDocument: the input document "Input_stp" of one Part 21 file, or of one product of it.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "KOVExport.h"
#include "KOVIExchangeInputDocument.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVIInputFilterServices.h"
#include "KOVIResolvedInputFilter.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class KOVStepSdaiLink;
class KOVStepSdaiPVN;
class KOVDXTvp;
class KOVStepDocumentInformation;

class KOV_EXPORT KOVStepInputDocument : public KOVIExchangeInputDocument, public KOVIInputFilterServices {
 public:
  // Its own interfaces, then those of its header and PDM information.
  HRESULT QueryInterface(const KOVIID& iid, void** out) override;
  KOVBaseUnknown* GetImpl(int = 1) override { return this; }
  using GroupMap = std::unordered_map<int, KOVBaseUnknown_var>;

  KOVStepInputDocument();

  // KOVIExchangeInputDocument
  HRESULT Initialize(const KOVUnicodeString& path) override;
  HRESULT GetRepresentation(const KOVUnicodeString& name, KOVIExchangeRepresentation_var& representation) override;
  HRESULT GetDocumentPATH(KOVUnicodeString& path) override;
  HRESULT GetDocumentURL(KOVUnicodeString& url) override;
  HRESULT GetDocumentDescription(KOVUnicodeString& description) override;
  HRESULT SetLogError(KOVIExchangeLogError* log) override;
  HRESULT Close() override;
  HRESULT SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) override;

  // KOVIInputFilterServices
  HRESULT ApplyFilter(const KOVIResolvedInputFilter_var& filter) override;

  // A document on a borrowed link whose representations come from another file.
  void Initialize(const KOVUnicodeString& path, KOVStepSdaiLink* link, int rank);
  // A borrowed link, or (null) the handshake with the link a pure-part document published.
  void Initialize(KOVStepSdaiLink* link);
  // Sub-document of a product on a borrowed link.
  void Initialize(KOVStepSdaiLink* link, int rank);
  void Initialize(KOVStepSdaiLink* link, std::vector<DXSdaiAppInstance*> instances, int rank, KOVUnicodeString name);
  HRESULT InitializeFromOtherFormat(const KOVUnicodeString& path, unsigned char flag);

  HRESULT SetSdaiDocumentAsCurrentStepSdaiLink();
  KOVStepSdaiLink* GetSdaiLinkRep() const { return _SdaiLinkRep ? _SdaiLinkRep : _SdaiLink; }
  KOVStepSdaiLink* GetSdaiLink() const { return _SdaiLink; }
  int IsAnAssembly() const;

  int GetRootRank() const { return _RootRank; }
  int GetMode() const { return _Mode; }
  const std::vector<DXSdaiAppInstance*>& GetInstances() const { return _Instances; }
  GroupMap& GetFakeGeomSetMapping() { return _FakeGeomSetMapping; }
  KOVStepSdaiPVN*& PVN() { return _PVN; }

  // Called by a link being destroyed: no document keeps pointing at it.
  static void ForgetLink(KOVStepSdaiLink* link);

  // The link a pure-part document publishes for the next document of the same file.
  static KOVStepSdaiLink* _SdaiDocumentPDM;

 protected:
  ~KOVStepInputDocument() override;

 private:
  HRESULT OverloadDocumentPath();
  HRESULT GetBoundaryRepresentation(KOVIExchangeRepresentation_var& representation);
  HRESULT OpenFromPath(const KOVUnicodeString& path);
  void CheckTessellatedProperties();
  HRESULT GetTessellatedRepresentation(KOVIExchangeRepresentation_var& representation);
  bool ReadTessellatedProperties(KOVDXTvp& read, KOVUnicodeString& name);
  bool OwnsFile() const { return _Mode == 0 || _Mode == -2 || _FromOtherFormat; }
  void DeleteLink(KOVStepSdaiLink*& link);

  KOVStepSdaiPVN* _PVN = nullptr;
  KOVStepSdaiLink* _SdaiLink = nullptr;
  KOVStepSdaiLink* _SdaiLinkRep = nullptr;
  KOVUnicodeString _Path;
  int _RootRank = -1;
  int _Mode = 0;
  std::vector<DXSdaiAppInstance*> _Instances;
  int _FromOtherFormat = 0;
  unsigned char _NoProductStructure = 0;
  KOVIExchangeRepresentation_var _ProductStructureRep;
  KOVIExchangeRepresentation_var _BoundaryRep;
  KOVIExchangeRepresentation_var _TessAnnotationRep;
  KOVIExchangeRepresentation_var _SemanticAnnotationRep;
  KOVIExchangeRepresentation_var _CompositesRep;
  KOVIExchangeRepresentation_var _TessellatedRep;
  unsigned char _PurePartWanted = 0;
  unsigned char _Closed = 0;
  double _Volume = -1;
  double _SolidCentroid[3] = {0, 0, 0};
  double _SolidArea = -1;
  double _ShellArea = -1;
  double _WireLength = -1;
  double _WireCentroid[3] = {-9999, -9999, -9999};
  double _ShellCentroid[3] = {-9999, -9999, -9999};
  int _GVPStatus = -1;
  int _OptionsCreated = 0;
  GroupMap _FakeGeomSetMapping;
  KOVIResolvedInputFilter_var _ResolvedFilter;
  std::unique_ptr<KOVStepDocumentInformation> _Information;
};

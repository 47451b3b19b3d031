// The Part 21 input document: initialisation modes, options, link ownership, close and release.
#include "KOVStepInputDocument.h"

#include <unordered_set>

#include "KOVDXAnnotationSetVP.h"
#include "KOVDXStats.h"
#include "KOVPath.h"
#include "KOVReport.h"
#include "KOVStepImpUDA.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepTools.h"
#include "KOVStpAsmProd.h"
#include "KOVTrace.h"

KOVStepSdaiLink* KOVStepInputDocument::_SdaiDocumentPDM = nullptr;

namespace {

// Documents alive in the process: a link that goes away is forgotten by every one of them.
std::unordered_set<KOVStepInputDocument*>& LiveDocuments() {
  static auto* documents = new std::unordered_set<KOVStepInputDocument*>;
  return *documents;
}

bool IsTrueValue(const KOVUnicodeString& value) {
  return value.ToUpper() == KOVUnicodeString("TRUE") || value == KOVUnicodeString("1");
}

}  // namespace

KOVStepInputDocument::KOVStepInputDocument() {
  KOVDXAnnotationSetVP::CreateInstance();
  LiveDocuments().insert(this);
}

void KOVStepInputDocument::ForgetLink(KOVStepSdaiLink* link) {
  if (!link) return;
  if (_SdaiDocumentPDM == link) _SdaiDocumentPDM = nullptr;
  for (KOVStepInputDocument* document : LiveDocuments()) {
    if (document->_SdaiLink == link) document->_SdaiLink = nullptr;
    if (document->_SdaiLinkRep == link) document->_SdaiLinkRep = nullptr;
  }
}

void KOVStepInputDocument::DeleteLink(KOVStepSdaiLink*& link) {
  KOVStepSdaiLink* doomed = link;
  link = nullptr;
  delete doomed;
}

HRESULT KOVStepInputDocument::Initialize(const KOVUnicodeString& path) {
  KOVDXStats* stats = KOVDXStats::KOVDXStatsCurrent();
  if (stats) stats->StartTimer(95);
  HRESULT result = OpenFromPath(path);
  if (stats) stats->EndTimer(95);
  return result;
}

HRESULT KOVStepInputDocument::OpenFromPath(const KOVUnicodeString& path) {
  if (!KOVStepTools::GetStepOptions()) {
    KOVStepTools::SetStepOptions(KOVStepOptions::CreateCurrentOptions(0));
    _OptionsCreated = 1;
  }
  KOVStepOptionsFromVURN* conversion = KOVStepOptionsFromVURN::GetInstance();
  if (conversion && conversion->GetBooleanOption("Exchange_Mode"))
    if (KOVStepOptions* options = KOVStepTools::GetStepOptions()) options->WriteOptionRpt(2);
  if (path.IsNull()) return S_FALSE;
  _Path = path;

  // Only a document of the very file the published link was opened from may take it over.
  if (_SdaiDocumentPDM && _SdaiDocumentPDM->GetCanonicalPath() == KOVGetRealPath(path).str()) {
    _RootRank = _SdaiDocumentPDM->GetRootRank();
    return S_OK;
  }
  if (!_SdaiLink) {
    _SdaiLink = new (std::nothrow) KOVStepSdaiLink();
    if (!_SdaiLink) return S_FALSE;
  }
  if (_ResolvedFilter) _SdaiLink->SetResolvedInputFilter(_ResolvedFilter);
  if (_SdaiLink->CreateSdaiModel(path, 0) != 0) return S_FALSE;
  if (_SdaiLink->CheckFileIsValid() != S_OK) return S_FALSE;
  _RootRank = _SdaiLink->GetRootRank();
  if (!_PurePartWanted) return S_OK;
  HRESULT answer = _SdaiLink->IsAnAssembly() ? E_FAIL : S_OK;
  Initialize(static_cast<KOVStepSdaiLink*>(nullptr));
  return answer;
}

void KOVStepInputDocument::Initialize(KOVStepSdaiLink* link) {
  if (link) {
    _SdaiLink = link;
    _Mode = 2;
  } else if (_SdaiDocumentPDM) {
    _SdaiLink = _SdaiDocumentPDM;
    _SdaiDocumentPDM = nullptr;
    _Mode = -2;
  } else {
    _SdaiDocumentPDM = _SdaiLink;
    _Mode = -1;
  }
  if (_PurePartWanted && _SdaiLink && _SdaiLink->IsAnAssembly()) {
    if (_SdaiDocumentPDM == _SdaiLink) _SdaiDocumentPDM = nullptr;
    // A link this document owns is deleted with the refusal rather than left behind unowned.
    if (_Mode == -1 || _Mode == -2)
      DeleteLink(_SdaiLink);
    else
      _SdaiLink = nullptr;
  }
}

void KOVStepInputDocument::Initialize(KOVStepSdaiLink* link, int rank) {
  _SdaiLink = link;
  _RootRank = rank;
  _Mode = 1;
}

void KOVStepInputDocument::Initialize(KOVStepSdaiLink* link, std::vector<DXSdaiAppInstance*> instances, int rank,
                                      KOVUnicodeString name) {
  _Path = name + ".stp";
  _SdaiLink = link;
  _RootRank = rank;
  _Mode = 1;
  _Instances = std::move(instances);
}

void KOVStepInputDocument::Initialize(const KOVUnicodeString& path, KOVStepSdaiLink* link, int rank) {
  _Path = path;
  if (!_SdaiLinkRep) {
    _SdaiLinkRep = new (std::nothrow) KOVStepSdaiLink();
    if (!_SdaiLinkRep) return;
  }
  if (_ResolvedFilter) _SdaiLinkRep->SetResolvedInputFilter(_ResolvedFilter);
  if (_SdaiLinkRep->CreateSdaiModel(path, 0) != 0)
    GetStepTrace()->TraPut(3, "<E> KOVStepInputDocument::Initialize: %s was not opened\n", path.c_str());
  _SdaiLink = link;
  _RootRank = rank;
  _Mode = 2;
}

HRESULT KOVStepInputDocument::InitializeFromOtherFormat(const KOVUnicodeString& path, unsigned char flag) {
  HRESULT result = Initialize(path);
  _Mode = 2;
  _FromOtherFormat = 1;
  _NoProductStructure = flag;
  return result;
}

HRESULT KOVStepInputDocument::SetSdaiDocumentAsCurrentStepSdaiLink() {
  if (!_SdaiLink) return E_FAIL;
  KOVStepSdaiLink::SetAsCurrentStepSdaiLink(_SdaiLink);
  return S_OK;
}

int KOVStepInputDocument::IsAnAssembly() const { return _SdaiLink ? _SdaiLink->IsAnAssembly() : 0; }

HRESULT KOVStepInputDocument::SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) {
  HRESULT answer = E_FAIL;
  if (KOVStepOptionsFromVURN* conversion = KOVStepOptionsFromVURN::GetInstance())
    answer = conversion->SetVURNConversionOptionForStep(name, value);
  if (name == KOVUnicodeString("PurePartWanted")) {
    if (IsTrueValue(value)) {
      _PurePartWanted = 1;
      answer = S_OK;
    }
  } else if (name == KOVUnicodeString("STEPSupportPreviewExtRef")) {
    if (IsTrueValue(value)) {
      KOVStepTools::SetSupportPreviewRefExt();
      answer = S_OK;
    }
  } else if (name == KOVUnicodeString("VURN_STREAM_GENERATION")) {
    if (IsTrueValue(value)) {
      KOVStepTools::ActiveStreamGenerationMode();
      answer = S_OK;
    }
  }
  return answer;
}

HRESULT KOVStepInputDocument::ApplyFilter(const KOVIResolvedInputFilter_var& filter) {
  if (!filter) return E_INVALIDARG;
  _ResolvedFilter = filter;
  return S_OK;
}

HRESULT KOVStepInputDocument::GetRepresentation(const KOVUnicodeString&, KOVIExchangeRepresentation_var& representation) {
  representation = nullptr;
  return E_FAIL;
}

HRESULT KOVStepInputDocument::GetDocumentPATH(KOVUnicodeString& path) {
  path = _Path;
  return S_OK;
}

HRESULT KOVStepInputDocument::GetDocumentURL(KOVUnicodeString&) { return S_OK; }

HRESULT KOVStepInputDocument::GetDocumentDescription(KOVUnicodeString&) { return E_NOTIMPL; }

HRESULT KOVStepInputDocument::SetLogError(KOVIExchangeLogError*) { return E_NOINTERFACE; }

HRESULT KOVStepInputDocument::OverloadDocumentPath() {
  if (!_SdaiLink) return E_FAIL;
  if (!_Path.IsNull()) return S_OK;
  _Path = KOVDXUnicodeString::JoinPath(_SdaiLink->GetDirectory(), _SdaiLink->GetFileName());
  return S_OK;
}

HRESULT KOVStepInputDocument::Close() {
  if (_Closed) return S_OK;
  _Closed = 1;
  if (_PVN) {
    if (KOVDXAnnotationSetVP* current = KOVDXAnnotationSetVP::GetCurrentInstance())
      current->CompareAllPVNVP(StaticReport());
    delete _PVN;
    _PVN = nullptr;
  }
  if (OwnsFile() && _SdaiLink && KOVStepTools::AreUDAImported()) {
    for (int rank = 0; rank < _SdaiLink->GetProdSize() && _SdaiLink->StepImpUDA(); ++rank)
      if (KOVStpAsmProd* product = _SdaiLink->GetProd(rank))
        _SdaiLink->StepImpUDA()->Check_VP(_SdaiLink->GetSdaiModel(), product->productDefinition, product->name);
  }
  KOVStepOptionsFromVURN* conversion = KOVStepOptionsFromVURN::GetInstance();
  if (conversion && conversion->GetBooleanOption("Exchange_Mode")) {
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepTools::InitFlags(0);
  }
  KOVStepTools::UnActiveStreamGenerationMode();
  return S_OK;
}

KOVStepInputDocument::~KOVStepInputDocument() {
  Close();
  if (OwnsFile() && _SdaiLink && KOVStepTools::IsImportGVP()) _SdaiLink->ComputeAndCheckAvp();
  // A document in mode -1 deletes the link it published only while it is still published.
  KOVStepSdaiLink* published = (_Mode == -1 && _SdaiDocumentPDM && _SdaiDocumentPDM == _SdaiLink) ? _SdaiLink : nullptr;
  if (OwnsFile() && _SdaiLink) DeleteLink(_SdaiLink);
  _SdaiLink = nullptr;
  _Instances.clear();
  if (_SdaiLinkRep) DeleteLink(_SdaiLinkRep);
  if (published) DeleteLink(published);
  _Path = KOVUnicodeString();
  KOVDXAnnotationSetVP::DeleteCurrentInstance();
  if (_OptionsCreated) {
    KOVStepOptions::DeleteCurrentOptions();
    _OptionsCreated = 0;
  }
  _ResolvedFilter = nullptr;
  _FakeGeomSetMapping.clear();
  _TessellatedRep = nullptr;
  _CompositesRep = nullptr;
  _SemanticAnnotationRep = nullptr;
  _TessAnnotationRep = nullptr;
  _BoundaryRep = nullptr;
  _ProductStructureRep = nullptr;
  LiveDocuments().erase(this);
}

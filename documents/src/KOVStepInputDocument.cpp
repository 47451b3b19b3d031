// The Part 21 input document: initialisation modes, options, link ownership, close and release.
#include "KOVStepInputDocument.h"

#include <cmath>
#include <unordered_set>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVDXAnnotationSetVP.h"
#include "KOVDXGvp.h"
#include "KOVDXSTEPTessellatedRepresentation.h"
#include "KOVDXStats.h"
#include "KOVDXTvp.h"
#include "KOVMsgCatalog.h"
#include "KOVPath.h"
#include "KOVReport.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVStepBoundaryRepresentation.h"
#include "KOVStepDocumentInformation.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImpUDA.h"
#include "KOVStepImportServices.h"
#include "KOVStepOptions.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepRepresentation.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepTessellatedAnnotationRepresentation.h"
#include "KOVStepTools.h"
#include "KOVStpAsmNode.h"
#include "KOVStpAsmProd.h"
#include "KOVTrace.h"

// Opens a Part 21 file, or borrows a link opened elsewhere, hands out its representations on
// request and runs the closing checks. The Initialize overloads set _Mode, which together with
// OwnsFile() later decides who deletes the link. One link can be published in this static pointer,
// so that a later document of the same file takes it over. Representations are built on first
// request and kept until destruction. Close() has to run before the link is deleted, because its
// checks still read products and the model through it; the destructor keeps that order.
KOVStepSdaiLink* KOVStepInputDocument::_SdaiDocumentPDM = nullptr;

namespace {

// Documents alive in the process: a link that goes away is forgotten by every one of them.
std::unordered_set<KOVStepInputDocument*>& LiveDocuments() {
  // Allocated and not freed, so the set still exists for documents that are destroyed while the
  // process shuts down.
  static auto* documents = new std::unordered_set<KOVStepInputDocument*>;
  return *documents;
}

// The word is compared without regard to case: "True" and "true" pass, and so does "1", while
// "yes" does not.
bool IsTrueValue(const KOVUnicodeString& value) {
  return value.ToUpper() == KOVUnicodeString("TRUE") || value == KOVUnicodeString("1");
}

}  // namespace

// Joins the live set so that ForgetLink() can reach this document; the destructor undoes both
// steps.
KOVStepInputDocument::KOVStepInputDocument() {
  KOVDXAnnotationSetVP::CreateInstance();
  LiveDocuments().insert(this);
}

// Clears the published pointer and both link fields of every live document that hold this address.
// The link is compared but not dereferenced, so the call also works while the link is being
// destroyed.
void KOVStepInputDocument::ForgetLink(KOVStepSdaiLink* link) {
  if (!link) return;
  if (_SdaiDocumentPDM == link) _SdaiDocumentPDM = nullptr;
  for (KOVStepInputDocument* document : LiveDocuments()) {
    if (document->_SdaiLink == link) document->_SdaiLink = nullptr;
    if (document->_SdaiLinkRep == link) document->_SdaiLinkRep = nullptr;
  }
}

// Takes the caller's own pointer by reference and nulls it before the delete, so code that runs
// during the destruction no longer finds the link through that field.
void KOVStepInputDocument::DeleteLink(KOVStepSdaiLink*& link) {
  KOVStepSdaiLink* doomed = link;
  link = nullptr;
  delete doomed;
}

// OpenFromPath() has several early returns, so the timer is started and ended here, around the
// single call, where each of those results passes EndTimer.
HRESULT KOVStepInputDocument::Initialize(const KOVUnicodeString& path) {
  KOVDXStats* stats = KOVDXStats::KOVDXStatsCurrent();
  if (stats) stats->StartTimer(95);
  HRESULT result = OpenFromPath(path);
  if (stats) stats->EndTimer(95);
  return result;
}

// S_FALSE means a null path or a file that could not be opened or validated. E_FAIL is the refusal
// of an assembly when a pure part is wanted. S_OK covers a freshly opened file as well as a match
// with the published link.
HRESULT KOVStepInputDocument::OpenFromPath(const KOVUnicodeString& path) {
  if (!KOVStepTools::GetStepOptions()) {
    KOVStepTools::SetStepOptions(KOVStepOptions::CreateCurrentOptions(0));
    // Remembered so that the destructor deletes the options only when this document created them.
    _OptionsCreated = 1;
  }
  KOVStepOptionsFromVURN* conversion = KOVStepOptionsFromVURN::GetInstance();
  if (conversion && conversion->GetBooleanOption("Exchange_Mode"))
    if (KOVStepOptions* options = KOVStepTools::GetStepOptions()) options->WriteOptionRpt(2);
  if (path.IsNull()) return S_FALSE;
  _Path = path;

  // Only a document of the very file the published link was opened from may take it over.
  if (_SdaiDocumentPDM && _SdaiDocumentPDM->GetCanonicalPath() == KOVGetRealPath(path).str()) {
    // Only the rank is taken here and _SdaiLink stays as it was; a following Initialize with a
    // null link is what adopts the published one.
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
  // Asked before the next line, which publishes the link and then, for an assembly, withdraws and
  // deletes it. An assembly thus ends with no link and E_FAIL, a single part with its link kept
  // and S_OK.
  HRESULT answer = _SdaiLink->IsAnAssembly() ? E_FAIL : S_OK;
  Initialize(static_cast<KOVStepSdaiLink*>(nullptr));
  return answer;
}

// Mode 2 borrows the given link. With a null argument, mode -2 takes the published link over and
// empties the static pointer, and mode -1 publishes this document's own link for a later one to
// adopt. A second null call on the publishing document goes the first way too: the link is
// withdrawn and the mode turns from -1 to -2.
void KOVStepInputDocument::Initialize(KOVStepSdaiLink* link) {
  if (link) {
    _SdaiLink = link;
    _Mode = 2;
  } else if (_SdaiDocumentPDM && (!_SdaiLink || _SdaiLink == _SdaiDocumentPDM)) {
    _SdaiLink = _SdaiDocumentPDM;
    _SdaiDocumentPDM = nullptr;
    _Mode = -2;
  } else if (!_SdaiDocumentPDM) {
    _SdaiDocumentPDM = _SdaiLink;
    _Mode = -1;
  }
  // Otherwise this document opened another file than the published link's: it keeps its own link and leaves
  // the published one to the documents of that file.
  if (_PurePartWanted && _SdaiLink && _SdaiLink->IsAnAssembly()) {
    // Withdrawn before the deletion below, so that no later document can adopt a link that is
    // gone.
    if (_SdaiDocumentPDM == _SdaiLink) _SdaiDocumentPDM = nullptr;
    // A link this document owns is deleted with the refusal rather than left behind unowned.
    if (OwnsFile() || _Mode == -1)
      DeleteLink(_SdaiLink);
    else
      _SdaiLink = nullptr;
  }
}

// Mode 1 borrows the link and narrows the document to the product at rank. _Instances is not
// filled here, so a boundary request on a fresh document answers E_FAIL, while the product
// structure can still be asked for.
void KOVStepInputDocument::Initialize(KOVStepSdaiLink* link, int rank) {
  _SdaiLink = link;
  _RootRank = rank;
  _Mode = 1;
}

// The instances become the roots of the boundary representation in mode 1. The path is only made
// up from the product name, "Wheel" giving "Wheel.stp", and no file is opened from it.
void KOVStepInputDocument::Initialize(KOVStepSdaiLink* link, std::vector<DXSdaiAppInstance*> instances, int rank,
                                      KOVUnicodeString name) {
  _Path = name + ".stp";
  _SdaiLink = link;
  _RootRank = rank;
  _Mode = 1;
  _Instances = std::move(instances);
}

// Works with two links: _SdaiLinkRep is created here for the file at path and deleted by the
// destructor, while link is borrowed and stays the source of the product structure. The method has
// no result, so a file that did not open shows only in the trace.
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

// The mode is set after Initialize(path), which can itself change it when a pure part is wanted. A
// non-zero flag makes GetRepresentation() answer S_FALSE for the product structure.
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

// The option goes first to the conversion options, when they exist, and three names also act here.
// A true value for one of these gives S_OK even if the conversion options refused it. Another
// value keeps the earlier answer and does not switch off what an earlier call switched on.
HRESULT KOVStepInputDocument::SetOption(const KOVUnicodeString& name, const KOVUnicodeString& value) {
  HRESULT answer = E_FAIL;
  if (KOVStepOptionsFromVURN* conversion = KOVStepOptionsFromVURN::GetInstance())
    answer = conversion->SetVURNConversionOptionForStep(name, value);
  if (name == KOVUnicodeString("PurePartWanted")) {
    if (IsTrueValue(value)) {
      // OpenFromPath() tests this flag, so it has to be set before the file is opened.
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

// Stores the filter and nothing more. It reaches a link when a file is opened by path, so this
// call has to come before Initialize.
HRESULT KOVStepInputDocument::ApplyFilter(const KOVIResolvedInputFilter_var& filter) {
  if (!filter) return E_INVALIDARG;
  _ResolvedFilter = filter;
  return S_OK;
}

// An interface this class does not have is passed on to the information helper, which is created
// on first need. Only E_NOINTERFACE goes on to it; another failure is returned as it is.
HRESULT KOVStepInputDocument::QueryInterface(const KOVIID& iid, void** out) {
  HRESULT hr = KOVQueryInterfaceOf<KOVStepInputDocument, KOVIExchangeInputDocument, KOVIInputFilterServices>(this, iid, out);
  if (hr != E_NOINTERFACE) return hr;
  if (!_Information) _Information = std::make_unique<KOVStepDocumentInformation>(this);
  return _Information->AnswerInterface(iid, out);
}

// S_FALSE stands for an unknown name or a kind that is switched off, E_FAIL for a known kind that
// cannot be given. The handle is emptied first, so an early return leaves no earlier
// representation in it.
HRESULT KOVStepInputDocument::GetRepresentation(const KOVUnicodeString& name, KOVIExchangeRepresentation_var& representation) {
  representation = nullptr;
  const std::string& n = name.str();
  if (n == "ProductStructureRepresentation") {
    if (_NoProductStructure) return S_FALSE;
    if (!_ProductStructureRep)
      _ProductStructureRep.Attach(static_cast<KOVIExchangeRepresentation*>(new KOVStepRepresentation(_RootRank, _SdaiLink)));
    representation = _ProductStructureRep;
    return _ProductStructureRep ? S_OK : E_FAIL;
  }
  if (n == "BoundaryRepresentation") return GetBoundaryRepresentation(representation);
  if (n == "TessellatedRepresentation") return GetTessellatedRepresentation(representation);
  if (n == "3dTessellatedAnnotationRepresentation") {
    if (!KOVStepTools::AreAnnotationsImported()) return S_FALSE;
    if (!_TessAnnotationRep) {
      KOVStepSdaiLink* link = GetSdaiLinkRep();
      // After Close() nothing would free a new _PVN, because a second Close() returns at once.
      if (!link || _Closed) return E_FAIL;
      if (link->FindAnnotations(_RootRank, _PVN) == 0) return E_FAIL;
      // The mapping is filled for any non-zero annotation setting, since the boundary
      // representation receives its address, but only the setting 1 goes on to a representation.
      _PVN->BuildFakeGeometricalSetMapping(_FakeGeomSetMapping);
      if (KOVStepTools::AreAnnotationsImported() != 1) return E_FAIL;
      _TessAnnotationRep.Attach(
          static_cast<KOVIExchangeRepresentation*>(new KOVStepTessellatedAnnotationRepresentation(this)));
    }
    representation = _TessAnnotationRep;
    return S_OK;
  }
  if (n == "3dSemanticAnnotationRepresentation") return KOVStepTools::AreSemanticAnnotationsImported() ? E_FAIL : S_FALSE;
  if (n == "CompositesRepresentation") return E_FAIL;
  return S_FALSE;
}

// Mode 1 builds from the stored instances, the other modes from the document with the name of
// product 0, and mode 0 only when the tools authorise it. The result is kept only if its element
// list is not empty. After a failure nothing is cached, so the next request tries again.
HRESULT KOVStepInputDocument::GetBoundaryRepresentation(KOVIExchangeRepresentation_var& representation) {
  HRESULT answer = S_OK;
  if (!_BoundaryRep) {
    KOVStepSdaiLink* link = GetSdaiLinkRep();
    if (!link) return E_FAIL;
    DXSdaiModel* model = link->GetSdaiModel();
    KOVVar<KOVStepBoundaryRepresentation> made;
    if (_Mode == 1) {
      if (_Instances.empty()) return E_FAIL;
      KOVListPtr<DXSdaiAppInstance> roots;
      for (DXSdaiAppInstance* instance : _Instances) roots.Append(instance);
      KOVStpAsmProd* product = link->GetProd(_RootRank);
      made.Attach(new KOVStepBoundaryRepresentation(model, roots, product ? product->name : KOVUnicodeString(),
                                                    product ? product->productDefinition : nullptr,
                                                    &_FakeGeomSetMapping));
    } else if (_Mode != 0 || KOVStepTools::ArePrdTo3DPartAuthorized()) {
      KOVStpAsmProd* product = link->GetProd(0);
      made.Attach(new KOVStepBoundaryRepresentation(model, this, product ? product->name : KOVUnicodeString(),
                                                    &_FakeGeomSetMapping));
    }
    KOVListValKOVBaseUnknown_var* elements = made ? made->GetListOfElements() : nullptr;
    if (elements && !elements->IsEmpty()) {
      // A preferred tessellated representation, when the file has one, displaces this one.
      if (KOVStepTools::IsPreferedTessRep() && !_TessellatedRep) {
        // Called for its effect on _TessellatedRep. When that stays null, the boundary
        // representation is kept as the fallback.
        KOVIExchangeRepresentation_var ignored;
        GetTessellatedRepresentation(ignored);
      }
      if (!KOVStepTools::IsPreferedTessRep() || !_TessellatedRep)
        _BoundaryRep = static_cast<KOVIExchangeRepresentation*>(made.get());
    }
    if (!_BoundaryRep) answer = E_FAIL;
  }
  representation = _BoundaryRep;
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  if (options && options->IsActiveSTEPPersistenceMode()) OverloadDocumentPath();
  return answer;
}

// Built once and then answered from _TessellatedRep. Mode 1 takes the name from the product at the
// document's rank, the other modes from product 0.
HRESULT KOVStepInputDocument::GetTessellatedRepresentation(KOVIExchangeRepresentation_var& representation) {
  if (!_TessellatedRep) {
    KOVStepSdaiLink* link = GetSdaiLinkRep();
    if (!link) return E_FAIL;
    // InitRepresentation() receives the link but no rank, so the product has to be set on the link
    // beforehand.
    link->SetCurrentProductRank(_RootRank);
    KOVStpAsmProd* product = link->GetProd(_Mode == 1 ? _RootRank : 0);
    KOVVar<KOVDXSTEPTessellatedRepresentation> made;
    made.Attach(new KOVDXSTEPTessellatedRepresentation(product ? product->name : KOVUnicodeString()));
    made->InitRepresentation(link);
    int count = 0;
    made->GetNbRepresentations(count);
    // An empty result is dropped with made. A non-null _TessellatedRep therefore means that there
    // was something to show, which GetBoundaryRepresentation() and the destructor rely on.
    if (count != 0) _TessellatedRep = static_cast<KOVIExchangeRepresentation*>(made.get());
  }
  representation = _TessellatedRep;
  return _TessellatedRep ? S_OK : E_FAIL;
}

HRESULT KOVStepInputDocument::GetDocumentPATH(KOVUnicodeString& path) {
  path = _Path;
  return S_OK;
}

HRESULT KOVStepInputDocument::GetDocumentURL(KOVUnicodeString&) { return S_OK; }

// The same answer as the header information gives.
HRESULT KOVStepInputDocument::GetDocumentDescription(KOVUnicodeString& description) {
  if (!_Information) _Information = std::make_unique<KOVStepDocumentInformation>(this);
  return _Information->GetDocumentDescription(description);
}

HRESULT KOVStepInputDocument::SetLogError(KOVIExchangeLogError*) { return E_NOINTERFACE; }

// Fills the path from the link's directory and file name only when it is still null, so a path
// given at initialisation is kept.
HRESULT KOVStepInputDocument::OverloadDocumentPath() {
  if (!_SdaiLink) return E_FAIL;
  if (!_Path.IsNull()) return S_OK;
  _Path = KOVDXUnicodeString::JoinPath(_SdaiLink->GetDirectory(), _SdaiLink->GetFileName());
  return S_OK;
}

// The flag is set at the start, so the destructor's call does nothing after an explicit Close().
// The links and the representations stay until the destructor; only the annotation reader is
// released here.
HRESULT KOVStepInputDocument::Close() {
  if (_Closed) return S_OK;
  _Closed = 1;
  if (_BoundaryRep && _SdaiLink && !KOVStepTools::ArePrdTo3DPartAuthorized()) {
    auto* boundary = dynamic_cast<KOVStepBoundaryRepresentation*>(_BoundaryRep->GetImpl());
    // Rank -1 is read as product 0, any other rank as itself. The computed properties go to the
    // product record, which has to happen while the link still exists.
    if (KOVStpAsmProd* product = _SdaiLink->GetProd(_RootRank == -1 ? 0 : _RootRank); boundary && product) {
      KOVDXGvp properties;
      boundary->GetLastGeometricProperties(properties);
      KOVDXGvp::SetPartGVP(product->name, properties);
      product->computedGvp = properties;
      product->computedGvpStatus = KOVDXGvp::LastPropertiesStatus();
    }
  }
  // The representation points at the reader: it lets go before the reader goes, and answers failure from then on.
  if (auto* annotations = _TessAnnotationRep
                              ? dynamic_cast<KOVStepTessellatedAnnotationRepresentation*>(_TessAnnotationRep->GetImpl())
                              : nullptr)
    annotations->Detach();
  if (_PVN) {
    if (KOVDXAnnotationSetVP* current = KOVDXAnnotationSetVP::GetCurrentInstance())
      current->CompareAllPVNVP(StaticReport());
    // FindAnnotations() supplied this reader and the document owns it, so it is freed here once
    // the comparison is done.
    delete _PVN;
    _PVN = nullptr;
  }
  // Limited to the owner of the file, so documents that borrow the link do not repeat the check
  // over all its products. A link without a StepImpUDA() ends the loop at once.
  if (OwnsFile() && _SdaiLink && KOVStepTools::AreUDAImported()) {
    for (int rank = 0; rank < _SdaiLink->GetProdSize() && _SdaiLink->StepImpUDA(); ++rank)
      if (KOVStpAsmProd* product = _SdaiLink->GetProd(rank))
        _SdaiLink->StepImpUDA()->Check_VP(_SdaiLink->GetSdaiModel(), product->productDefinition, product->name);
  }
  KOVStepOptionsFromVURN* conversion = KOVStepOptionsFromVURN::GetInstance();
  // In this mode the conversion options end with the document. The flags are reset after the
  // checks above, which still ask AreUDAImported().
  if (conversion && conversion->GetBooleanOption("Exchange_Mode")) {
    KOVStepOptionsFromVURN::DeleteInstance();
    KOVStepTools::InitFlags(0);
  }
  // Ends what the option "VURN_STREAM_GENERATION" may have started, and is called whether or not
  // this document had set it.
  KOVStepTools::UnActiveStreamGenerationMode();
  return S_OK;
}

// Reads the file's tessellated validation property of the product this document stands for. Answers false when
// the file's validation structure is incomplete: the check then ends without report.
bool KOVStepInputDocument::ReadTessellatedProperties(KOVDXTvp& read, KOVUnicodeString& name) {
  // Each PROPERTY_DEFINITION_REPRESENTATION is followed through its property and shape to a
  // definition, which must be that of the product or the node at _RootRank. A missing reference
  // ends the search with false, while a property of another name, kind or product is passed over.
  DXSdaiModel* model = _SdaiLink->GetSdaiModel();
  KOVStpAsmProd* product = _SdaiLink->GetProd(_RootRank);
  KOVStpAsmNode* node = _SdaiLink->GetNode(_RootRank);
  std::vector<DXSdaiAppInstance*> pdrs = KOVSdaiRead::Extent(model, "PROPERTY_DEFINITION_REPRESENTATION");
  if (pdrs.empty()) return false;
  for (DXSdaiAppInstance* pdr : pdrs) {
    DXSdaiAppInstance* property = pdr ? KOVSdaiRead::Instance(pdr, "DEFINITION") : nullptr;
    if (!property) return false;
    if (KOVSdaiRead::Text(property, "NAME") != KOVUnicodeString("tessellated validation property")) continue;
    DXSdaiAppInstance* shape = KOVSdaiRead::Instance(property, "DEFINITION");
    if (!shape) return false;
    if (!shape->IsKindOf("PRODUCT_DEFINITION_SHAPE")) continue;
    DXSdaiAppInstance* definition = KOVSdaiRead::Instance(shape, "DEFINITION");
    if (!definition) return false;
    if (product && product->productDefinition == definition)
      name = product->name;
    else if (node && node->NAUO == definition)
      name = node->name;
    else
      continue;
    DXSdaiAppInstance* representation = KOVSdaiRead::Instance(pdr, "USED_REPRESENTATION");
    DXSdaiAggrInstance* items = representation ? KOVSdaiRead::Aggregate(representation, "ITEMS") : nullptr;
    if (!items) return false;
    // Counts the box corners met so far: the first fills corners[0] to [2], the second corners[3]
    // to [5] and sets the box. A third is ignored, and one alone gives no box.
    int corner = 1;
    double corners[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 1; i <= items->GetMemberCount(); ++i) {
      DXSdaiAppInstance* item = items->GetInstanceMember(i);
      if (!item) return false;
      KOVUnicodeString itemName = KOVSdaiRead::Text(item, "NAME");
      if (item->IsKindOf("CARTESIAN_POINT")) {
        // The factor 1.0 leaves the coordinates as written when the representation has no context.
        // With a length factor of 25.4 a coordinate of 2 becomes 50.8.
        double angle = 1.0, length = 1.0;
        if (DXSdaiAppInstance* context = KOVSdaiRead::Instance(representation, "CONTEXT_OF_ITEMS"))
          KOVStepGetUnitOfContext(context, angle, length);
        double point[3] = {0, 0, 0};
        KOVSdaiRead::Reals(item, "COORDINATES", point, 3);
        for (double& c : point) c *= length;
        if (itemName == KOVUnicodeString("tessellated surface centre point") || itemName == KOVUnicodeString("centre point")) {
          read.SetCentroid(point);
        } else if (itemName == KOVUnicodeString("tessellated curve centre point")) {
          read.SetWireCentroid(point);
        } else if (itemName == KOVUnicodeString("bounding box corner point") && corner <= 2) {
          std::copy(point, point + 3, corners + 3 * (corner - 1));
          if (corner == 2) read.SetBBox(corners, 1);
          ++corner;
        }
      } else if (item->IsKindOf("INTEGER_REPRESENTATION_ITEM")) {
        // The integer reading comes first unless AP242 was requested, in which case the real one
        // does; either falls back on the other, and an item that gives neither is skipped.
        DXSdaiPrimitiveH value = item->GetAttribute("THE_VALUE").CrossPrimitive();
        int count = 0;
        double real = 0.0;
        // Counts written as reals (2.) are truncated, whichever schema was asked for: a count never reads as 0.
        if (KOVStepTools::IsAP242Requested() || !value.GetInteger(count)) {
          // The range is tested before the cast, because converting a real that does not fit an
          // int is undefined. 12.9 gives 12, while 3e9 goes on to the integer reading.
          if (value.GetReal(real) && std::isfinite(real) && std::fabs(real) < 2147483647.0)
            count = static_cast<int>(real);
          else if (!value.GetInteger(count))
            continue;
        }
        if (itemName == KOVUnicodeString("number of facets")) read.SetNbFacets(count);
        if (itemName == KOVUnicodeString("number of segments")) read.SetNbSegments(count);
      } else if (item->IsKindOf("MEASURE_REPRESENTATION_ITEM")) {
        // In mm through the measure's own unit; a unit that cannot be read is not taken as mm.
        double value = 0.0;
        KOVUnicodeString kind;
        if (KOVSTEPToolsUnit::ReadSdaiMeasureWithUnit(item, "MILLI", value, kind) != S_OK) {
          GetStepTrace()->TraPut(2, "<W> KOVStepInputDocument: measure without readable value or unit %s skipped\n",
                                 item->GetLabel().c_str());
          continue;
        }
        if (kind == KOVUnicodeString("area")) read.SetArea(value);
        if (kind == KOVUnicodeString("length")) read.SetLength(value);
      }
    }
  }
  // Also reached when no property matched: read is then still empty, and the caller stops on that.
  return true;
}

// Writes the computed values and those read from the file to the report, then compares them. The
// report is used without a null test, so the caller has to ask StaticReport() first, as the
// destructor does.
void KOVStepInputDocument::CheckTessellatedProperties() {
  KOVDXTvp computed = KOVDXTvp::GetLastTessellatedProperties();
  // A host that computed nothing has nothing to compare: no verdict rather than a disagreement.
  if (computed.IsEmpty() || (computed.GetNbFacets() == 0 && computed.GetNbSegments() == 0)) return;
  KOVDXTvp read;
  KOVUnicodeString name;
  if (_SdaiLink) {
    // Rank -1 takes the file's values from entry 0 of the link's StepImpGVP(), any other rank
    // searches the model.
    if (_RootRank == -1) {
      if (KOVStepImpGVP* gvp = _SdaiLink->StepImpGVP()) gvp->GetTVP(0, read);
    } else if (_SdaiLink->GetSdaiModel() && !ReadTessellatedProperties(read, name)) {
      return;
    }
  }
  // A file that gives nothing to compare gets no verdict: an agreement on nothing would read as a check passed.
  if (read.IsEmpty()) return;
  KOVReport* report = StaticReport();
  report->PutCharMsg("\n======================================================");
  // No name is read for rank -1, so the heading is then the catalogue text.
  report->PutCharMsg(name.IsNull() ? KOVUnicodeString(MyMsgCatalog("KOVStepMsg", "KOVStepMsg.Exp.TVPofPart")) : name);
  report->PutMsgTessellatedProperties(1, computed.GetNbFacets(), computed.GetNbSegments(), computed.CentroidOrNull(),
                                      computed.WireCentroidOrNull(), computed.GetArea(), computed.GetLength(),
                                      computed.BBoxOrNull());
  report->PutMsgTessellatedProperties(0, read.GetNbFacets(), read.GetNbSegments(), read.CentroidOrNull(),
                                      read.WireCentroidOrNull(), read.GetArea(), read.GetLength(), read.BBoxOrNull());
  KOVDXTvp::Compare(computed, read, name);
}

// The closing checks come first since they read through _SdaiLink, then the links are deleted, and
// the options and handles follow. A borrowed link is only let go.
KOVStepInputDocument::~KOVStepInputDocument() {
  Close();
  if (OwnsFile() && _SdaiLink && KOVStepTools::IsImportGVP()) _SdaiLink->ComputeAndCheckAvp();
  if (_TessellatedRep && KOVStepTools::IsImportGVP() && StaticReport()) CheckTessellatedProperties();
  // A document in mode -1 deletes the link it published only while it is still published.
  KOVStepSdaiLink* published = (_Mode == -1 && _SdaiDocumentPDM && _SdaiDocumentPDM == _SdaiLink) ? _SdaiLink : nullptr;
  if (OwnsFile() && _SdaiLink) DeleteLink(_SdaiLink);
  // Cleared for borrowed links too; published, copied above, still holds the one that is deleted
  // further down.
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
  // Leaves the set last, so ForgetLink() can still clear this document's pointers while the links
  // above are being deleted.
  LiveDocuments().erase(this);
}

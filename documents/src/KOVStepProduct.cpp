// KOVStepProduct: one product record of a Part 21 file presented to the host; read from the record on every call.
#include "KOVStepProduct.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "DXSdaiAppInstance.h"
#include "KOVComponentRegistry.h"
#include "KOVDXFileServices.h"
#include "KOVDXUnicodeString.h"
#include "KOVEnvironment.h"
#include "KOVIInputFilterServices.h"
#include "KOVPath.h"
#include "KOVReport.h"
#include "KOVStepBoundaryRepresentation.h"
#include "KOVStepImpUDA.h"
#include "KOVStepInputDocument.h"
#include "KOVStepOptionsFromVURN.h"
#include "KOVStepProductInstance.h"
#include "KOVStepReadApproval.h"
#include "KOVStepReadAssignment.h"
#include "KOVStepReadDateAndTime.h"
#include "KOVStepReadPersonAndOrganization.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepTools.h"
#include "KOVStpAsmProd.h"
#include "KOVTrace.h"

using R = KOVStepReadAssignment;

namespace {

// Read from the environment on the first call and kept. Text that is not a number gives 0, which
// turns the typing off, and any other number turns it on. The reference lets ReadLoadTimeValues()
// overwrite the value.
int& AutomaticTyping() {
  static int value = [] {
    const char* v = KOVGetEnv("KOVDXSTEP_AutomaticTyping");
    return v ? std::atoi(v) : 0;
  }();
  return value;
}
// The comma expression calls AutomaticTyping() for its effect, so the variable is read while the
// statics are initialised and not at the first use.
const bool kLoadTimeRead = (AutomaticTyping(), true);

bool Defined(const char* name) { return KOVDXEnvironmentVariable::HasBeenSet(name); }
bool NuKa() { return Defined("KOVDX_WBH_BOOST_NuKa_PROCESS"); }

// Asked once per process, so a later change of the variable has no effect; NuKa() asks again on
// every call.
bool ImportUUIDWanted() {
  static const bool wanted = Defined("KOVDXSTEP_UUID_ForImport");
  return wanted;
}

// The files each open link was referenced from, its own first: a referenced file already in the chain of
// the link that references it would open itself again without end. A link is known by its address and
// its canonical path together, so that a later link at a reused address is not mistaken for it.
struct ReferenceChains {
  struct Entry {
    std::string canonicalPath;
    std::vector<std::string> chain;
  };
  // Guards byLink, which is shared by all products; ForgetReferenceChains() takes it too.
  std::mutex mutex;
  std::map<const KOVStepSdaiLink*, Entry> byLink;

  // Returns a copy, so the caller can walk and extend it without the lock. The link's own path is
  // made sure to be first, and a link that was not recorded gets a chain of that path alone.
  std::vector<std::string> ChainOf(const KOVStepSdaiLink* link) {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> chain;
    auto it = byLink.find(link);
    if (it != byLink.end() && it->second.canonicalPath == link->GetCanonicalPath()) chain = it->second.chain;
    if (chain.empty() || chain.front() != link->GetCanonicalPath()) chain.insert(chain.begin(), link->GetCanonicalPath());
    return chain;
  }
  // Assigning replaces an entry left by an earlier link at the same address.
  void Record(const KOVStepSdaiLink* link, std::vector<std::string> chain) {
    std::lock_guard<std::mutex> lock(mutex);
    byLink[link] = {link->GetCanonicalPath(), std::move(chain)};
  }
};
ReferenceChains& Chains() {
  static ReferenceChains chains;
  return chains;
}

// Instantiates a component as an input document; null when it is not registered.
KOVIExchangeInputDocument_var MakeDocument(const char* name) {
  KOVIExchangeInputDocument_var doc;
  if (FAILED(KOVInstantiateComponent(name, KOVIExchangeInputDocument::ClassIID(), doc.Out()))) doc = nullptr;
  return doc;
}

// Null for an empty handle and for a component that is not a KOVStepInputDocument, so callers test
// it before they use the overloads the interface lacks.
KOVStepInputDocument* StepImpl(const KOVIExchangeInputDocument_var& doc) {
  return doc ? dynamic_cast<KOVStepInputDocument*>(doc->GetImpl()) : nullptr;
}

bool IsPart21Extension(const KOVUnicodeString& ext) {
  return ext.Compare(KOVUnicodeString("stp")) > 0 || ext.Compare(KOVUnicodeString("step")) > 0 ||
         ext.Compare(KOVUnicodeString("stpZ")) > 0;
}

// The text after the last dot, without the dot: "wheel.v2.stp" gives "stp". A name without a dot
// comes back whole.
KOVUnicodeString ExtensionOf(const KOVUnicodeString& name) {
  const std::string& s = name.str();
  size_t dot = s.rfind('.');
  return KOVUnicodeString(dot == std::string::npos ? s : s.substr(dot + 1));
}

}  // namespace

// Reads the variable again, so a change made after loading takes effect for products that already
// exist too.
void KOVStepProduct::ReadLoadTimeValues() {
  const char* v = KOVGetEnv("KOVDXSTEP_AutomaticTyping");
  AutomaticTyping() = v ? std::atoi(v) : 0;
}

// Afterwards the chain of a link opened earlier starts again with its own path.
void KOVStepProduct::ForgetReferenceChains() {
  std::lock_guard<std::mutex> lock(Chains().mutex);
  Chains().byLink.clear();
}

KOVStepProduct::KOVStepProduct() { (void)kLoadTimeRead; }

KOVStepProduct::KOVStepProduct(int rank, KOVStepSdaiLink* link) : _Rank(rank), _SdaiLink(link) {}

// The link is borrowed, so it is let go and not deleted.
KOVStepProduct::~KOVStepProduct() {
  _Rank = -1;
  _SdaiLink = nullptr;
}

// Looks the record up again on each call. Null stands for a missing link or a negative rank, and
// the callers answer E_FAIL for it.
KOVStpAsmProd* KOVStepProduct::Record() const {
  if (!_SdaiLink || _Rank < 0) return nullptr;
  return _SdaiLink->GetProd(_Rank);
}

// Besides the path this sets _FileKind and _FilePath, which decide how GetDocument() goes on: 1
// for a Part 21 file, 2 or 3 for another format with or without NuKa(), 4 for STP_to_PDM_Mode. A
// product inside this file leaves path and both fields alone, and S_OK then says that it has
// shapes or that isAPart is 3. S_FALSE means that there is nothing to open.
HRESULT KOVStepProduct::GetFilePath(KOVUnicodeString& path) {
  KOVStpAsmProd* rec = Record();
  if (!rec) return E_FAIL;
  if (!rec->isExternal) return (rec->isAPart == 3 || !rec->shapeRepresentations.empty()) ? S_OK : S_FALSE;

  KOVUnicodeString fileName;
  // For an external record the first entry is the reference to the file and not a shape; its type
  // decides which attribute holds the file name.
  DXSdaiAppInstance* entry = rec->shapeRepresentations.empty() ? nullptr : rec->shapeRepresentations.front();
  if (entry) {
    if (entry->IsKindOf("EXTERNAL_SOURCE")) R::Text(entry, "SOURCE_ID", fileName);
    else if (entry->IsKindOf("APPLIED_EXTERNAL_IDENTIFICATION_ASSIGNMENT")) R::Text(entry, "ASSIGNED_ID", fileName);
    else if (entry->IsKindOf("DOCUMENT")) R::Text(entry, "ID", fileName);
  }
  KOVUnicodeString ext = ExtensionOf(fileName);
  {
    const std::string& s = fileName.str();
    size_t dot = s.rfind('.');
    GetStepTrace()->TraPut(3, "\tReal RefName = %s \n", (dot == std::string::npos ? s : s.substr(0, dot)).c_str());
  }
  // The name is taken relative to the directory of the file that references it.
  path = KOVDXUnicodeString::JoinPath(_SdaiLink->GetDirectory(), fileName);
  // The service answers 0 for a file that can be read.
  bool readable = KOVDXFileServices::IsAReadableFile(path) == 0;
  // The packed neighbour is tried when the plain file is not readable, and in compress mode even
  // when it is. "dir/x.stp" becomes "dir/x.stpZ" only if that file can be read; otherwise the
  // plain path and its verdict stand.
  if (!readable || KOVStepTools::IsActiveSTEPCompress()) {
    // Only the final extension changes: a directory named like "x.stp_files" stays as it is.
    if (KOVDXUnicodeString(path).GetExtension() == KOVUnicodeString(".stp")) {
      KOVUnicodeString packed = KOVDXUnicodeString(path).ReplaceExtension(KOVUnicodeString(".stpZ"));
      if (KOVDXFileServices::IsAReadableFile(packed) == 0) {
        path = packed;
        ext = KOVUnicodeString("stpZ");
        readable = true;
      }
    }
  }
  KOVStepOptionsFromVURN* vurn = KOVStepOptionsFromVURN::GetInstance();
  // Stands before the test of readable, because in this mode a file name is enough and the file
  // itself need not be there.
  if (!fileName.IsNull() && vurn && vurn->GetBooleanOption(KOVUnicodeString("STP_to_PDM_Mode"))) {
    _FileKind = 4;
    _FilePath = path;
    return S_OK;
  }
  if (!readable) return S_FALSE;
  if (!IsPart21Extension(ext)) {
    _FileKind = NuKa() ? 2 : 3;
  } else {
    _FileKind = 1;
    if (KOVReport* report = StaticReport()) {
      report->PutCharMsg(KOVUnicodeString(""));
      report->PutCharMsg(path + KOVUnicodeString(" : "));
    }
  }
  _FilePath = path;
  return S_OK;
}

// Opens the referenced file as a document of its own, or, when isAPart is 2, joins it to this
// product's place in the present link. A circular reference or a failed opening is not cached, so
// the next call tries again.
HRESULT KOVStepProduct::OpenReferencedStep(KOVIExchangeInputDocument_var& document, KOVStpAsmProd* rec) {
  const std::string target = KOVGetRealPath(_FilePath).str();
  std::vector<std::string> chain = Chains().ChainOf(_SdaiLink);
  // If A references B and B references A, the chain recorded for B is {B, A}. The target A is then
  // found in it and refused, where opening it would go round without end.
  for (const std::string& above : chain) {
    if (above == target) {
      GetStepTrace()->TraPut(3, "<E> KOVStepProduct::GetDocument : %s references itself through %s\n", target.c_str(),
                             _SdaiLink->GetCanonicalPath().c_str());
      return E_FAIL;
    }
  }
  const char* name =
      (Defined("KOVDXStepParserLight") || KOVStepTools::IsPreviewSupportedRefExt()) ? "STEPInputDocLight" : "Input_stp";
  document = MakeDocument(name);
  if (!document) return E_FAIL;
  // The filter of the referencing file is passed on before either Initialize below, because it
  // takes effect when a file is opened.
  KOVIResolvedInputFilter_var filter;
  if (KOVIInputFilterServices_var services(document); services && SUCCEEDED(_SdaiLink->GetResolvedInputFilter(filter)) && filter)
    services->ApplyFilter(filter);

  // The structure stays with this link and rank, and only the representations come from the file.
  // No chain is recorded on this way.
  if (rec->isAPart == 2) {
    if (KOVStepInputDocument* impl = StepImpl(document)) impl->Initialize(_FilePath, _SdaiLink, _Rank);
    _Document = document;
    return S_OK;
  }
  HRESULT hr = document->Initialize(_FilePath);
  if (hr != S_OK) {
    // A referenced file that did not open is answered as a failure and not kept.
    document = nullptr;
    // The S_FALSE of a file that could not be opened becomes E_FAIL, so callers see a plain
    // failure. A failure code is passed on as it is unless NuKa() is on.
    return NuKa() ? E_FAIL : (FAILED(hr) ? hr : E_FAIL);
  }
  if (KOVStepInputDocument* impl = StepImpl(document))
    if (KOVStepSdaiLink* opened = impl->GetSdaiLink()) {
      // The new file goes in front of the chain of the file that references it, so {A} becomes {B,
      // A}. A document without a link of its own records nothing.
      chain.insert(chain.begin(), opened->GetCanonicalPath());
      Chains().Record(opened, chain);
    }
  _Document = document;
  return S_OK;
}

// GetFilePath() runs on every call, also for a cached document, and sets the kind that selects a
// branch below. A product inside this file has no kind and reaches the end of the method.
HRESULT KOVStepProduct::GetDocument(KOVIExchangeInputDocument_var& document) {
  document = nullptr;
  KOVUnicodeString local;
  HRESULT hr = GetFilePath(local);
  // With NuKa() the caller sees the answer of GetFilePath(), S_FALSE included; otherwise anything
  // but S_OK becomes E_FAIL.
  if (hr != S_OK) return NuKa() ? hr : E_FAIL;
  KOVStpAsmProd* rec = Record();
  if (!rec) return E_FAIL;
  // Set before the cache is tested, so the current product and link follow this product even when
  // its document already exists.
  KOVStepImpUDA::_CurrentStepPD = rec->productDefinition;
  KOVStepSdaiLink::SetAsCurrentStepSdaiLink(_SdaiLink);
  if (_Document) {
    document = _Document;
    return S_OK;
  }

  KOVTrace* trace = GetStepTrace();
  if (_FileKind == 1) return OpenReferencedStep(document, rec);

  if (_FileKind == 2 && NuKa()) {
    trace->TraPut(3, "*** In KOVStepProduct::GetDocument : KOVDX_WBH_BOOST_NuKa_PROCESS \n");
    trace->TraPut(3, "*** In KOVStepProduct::GetDocument --> %s \n", _FilePath.c_str());
    KOVUnicodeString dir, base, ext;
    KOVDXFileServices::SplitFilePath(_FilePath, dir, base, ext);
    // For these two extensions the extension is itself the name of the component. The pointer from
    // c_str() stays valid since ext lives until the end of the block.
    const char* name = (ext == KOVUnicodeString("KOVPart") || ext == KOVUnicodeString("vantl")) ? ext.c_str() : "Input_stp";
    document = MakeDocument(name);
    if (!document) {
      trace->TraPut(3, "*** In KOVStepProduct::GetDocument : KOVIExchangeInputDocument KOVPart or native CAD KO \n");
      return E_FAIL;
    }
    trace->TraPut(3, "*** In KOVStepProduct::GetDocument : KOVIExchangeInputDocument KOVPart or native CAD OK \n");
    hr = document->Initialize(_FilePath);
    // S_FALSE keeps the document as well, here and for kind 3; only a negative code does not.
    if (hr >= 0) _Document = document;
    if (hr != 0) trace->TraPut(3, "*** In KOVStepProduct::GetDocument : init InputDocument KO \n");
    return hr;
  }

  if (_FileKind == 3) {
    KOVUnicodeString dir, base, ext;
    KOVDXFileServices::SplitFilePath(_FilePath, dir, base, ext);
    // Lowered so that "QELT" is accepted too; every other extension is refused.
    ext = ext.ToLower();
    trace->TraPut(3, "*** In KOVStepProduct::GetDocument --> %s \n", _FilePath.c_str());
    if (ext != KOVUnicodeString("qelt")) return E_FAIL;
    document = MakeDocument("Input_qelt");
    if (!document) return E_FAIL;
    // Both options are given ahead of Initialize(), so that they are known when the file is
    // opened.
    document->SetOption(KOVUnicodeString("PurePartWanted"), KOVUnicodeString("True"));
    document->SetOption(KOVUnicodeString("Geometry_type"), KOVUnicodeString("Tessellated"));
    hr = document->Initialize(_FilePath);
    if (hr >= 0) _Document = document;
    else document = nullptr;
    return hr;
  }

  if (_FileKind == 4) {
    KOVIExchangeInputDocument_var doc = MakeDocument("Input_stp");
    if (KOVStepInputDocument* impl = StepImpl(doc)) {
      // The referenced file is not opened: the document stands on this link in mode 1, and S_FALSE
      // tells the caller this apart from an opened file.
      impl->Initialize(_SdaiLink, _Rank);
      _Document = doc;
      document = doc;
      return S_FALSE;
    }
  }

  // The product lies in this same file, so its document borrows the link and opens nothing.
  KOVIExchangeInputDocument_var doc = MakeDocument("Input_stp");
  KOVStepInputDocument* impl = StepImpl(doc);
  if (!impl) return E_FAIL;
  if (rec->isAPart > 0) {
    // With isAPart 3 the document covers the whole link in mode 2. Another positive value gives it
    // the record's shapes as roots in mode 1, and without a positive value it gets the rank alone,
    // for the structure.
    if (rec->isAPart == 3) impl->Initialize(_SdaiLink);
    else impl->Initialize(_SdaiLink, rec->shapeRepresentations, _Rank, rec->name);
    // Has to follow Initialize, since it asks for the boundary representation, which is therefore
    // built now and not at the host's first request.
    if (AutomaticTyping() != 0) AddRepresentationType(impl, rec);
  } else {
    impl->Initialize(_SdaiLink, _Rank);
  }
  _Document = doc;
  document = doc;
  return S_OK;
}

// Each child rank becomes an instance on the same link. A product without children answers E_FAIL
// and leaves the list as it was.
HRESULT KOVStepProduct::GetInstanceList(KOVListValKOVIExchangeProductInstance_var& instances) {
  KOVStpAsmProd* rec = Record();
  if (!rec) return E_FAIL;
  for (int child : rec->children) {
    KOVIExchangeProductInstance_var instance;
    instance.Attach(new KOVStepProductInstance(child, _SdaiLink));
    instances.Append(instance);
  }
  return rec->children.empty() ? E_FAIL : S_OK;
}

HRESULT KOVStepProduct::GetProductAttributes(KOVUnicodeString& name, KOVUnicodeString& version,
                                             KOVUnicodeString& productName, KOVUnicodeString& description,
                                             KOVUnicodeString& externalName, SourceTypes& source) {
  KOVStpAsmProd* rec = Record();
  if (!rec) return E_FAIL;
  name = rec->name;
  // With this variable set only the name is filled, and the other arguments keep what the caller
  // put in them.
  if (Defined("KOVDXSTEP_NoProductAttributes")) return S_OK;
  version = rec->version;
  productName = rec->productName;
  description = rec->description;
  externalName = rec->externalName;
  source = rec->makeOrBuy == 1 ? SourceMade : rec->makeOrBuy == 2 ? SourceBought : SourceNotKnown;
  return S_OK;
}

HRESULT KOVStepProduct::GetUID(int& uid) {
  KOVStpAsmProd* rec = Record();
  if (!rec) return E_FAIL;
  uid = static_cast<int>(rec->formationNumber);
  return S_OK;
}

// Goes from the product definition over its formation to the product and reads NAME there, not the
// name kept in the record. S_OK says that the product was reached, even if its NAME could not be
// read.
HRESULT KOVStepProduct::GetVName(KOVUnicodeString& name) {
  KOVStpAsmProd* rec = Record();
  if (!rec) return E_FAIL;
  DXSdaiAppInstance* product = R::Instance(R::Formation(rec->productDefinition), "OF_PRODUCT");
  if (!product) return E_FAIL;
  R::Text(product, "NAME", name);
  return S_OK;
}

// The category is given even without a record, so the answer is S_OK in each case; VNAME is added
// only when it was found.
HRESULT KOVStepProduct::GetObjectInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) {
  names.Append(KOVUnicodeString("CATEGORY"));
  values.Append(KOVUnicodeString("part"));
  KOVUnicodeString vname;
  if (Record() && GetVName(vname) == S_OK) {
    names.Append(KOVUnicodeString("VNAME"));
    values.Append(vname);
  }
  return S_OK;
}

// Names and values are appended in pairs, so equal positions belong together. S_FALSE leaves both
// lists untouched.
HRESULT KOVStepProduct::GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) {
  KOVStpAsmProd* rec = Record();
  if (!rec || !rec->productDefinition || !_SdaiLink->GetSdaiModel()) return E_FAIL;
  KOVUnicodeString person, role, organization;
  if (!KOVStepReadPersonAndOrganization::GetPersonAndOrganization(_SdaiLink->GetSdaiModel(), rec->productDefinition,
                                                                  person, role, organization))
    return S_FALSE;
  names.Append(KOVUnicodeString("PERSON"));
  values.Append(person);
  names.Append(KOVUnicodeString("ROLE"));
  values.Append(role);
  names.Append(KOVUnicodeString("ORGANIZATION"));
  values.Append(organization);
  return S_OK;
}

// The same read also yields role and approver, which are dropped here and given by
// GetApproverInformation(). The last argument is not filled.
HRESULT KOVStepProduct::GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& level, KOVUnicodeString&) {
  KOVStpAsmProd* rec = Record();
  if (!rec) return E_FAIL;
  KOVUnicodeString role, approver;
  return KOVStepReadApproval::GetApprovalInformation(_SdaiLink->GetSdaiModel(), rec->productDefinition, status, role,
                                                     level, approver)
             ? S_OK
             : S_FALSE;
}

HRESULT KOVStepProduct::GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString&) {
  KOVUnicodeString level, third;
  return GetApprovalInformation(status, level, third);
}

HRESULT KOVStepProduct::GetApproverInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) {
  KOVStpAsmProd* rec = Record();
  if (!rec) return E_FAIL;
  KOVUnicodeString status, role, level, approver;
  if (!KOVStepReadApproval::GetApprovalInformation(_SdaiLink->GetSdaiModel(), rec->productDefinition, status, role,
                                                   level, approver))
    return S_FALSE;
  names.Append(KOVUnicodeString("PERSON"));
  values.Append(approver);
  names.Append(KOVUnicodeString("ROLE"));
  values.Append(role);
  return S_OK;
}

// The text comes from the date and time reader; the version kept in the record is given by
// GetProductAttributes().
HRESULT KOVStepProduct::GetRevisionInformation(KOVUnicodeString& revision) {
  KOVStpAsmProd* rec = Record();
  if (!rec || !_SdaiLink->GetSdaiModel()) return E_FAIL;
  return KOVStepReadDateAndTime::GetDateAndTime(_SdaiLink->GetSdaiModel(), rec->productDefinition, revision) ? S_OK
                                                                                                              : E_FAIL;
}

// Hands the part's representation type, and the attributes named for it, to the sub-document's shape.
void KOVStepProduct::AddRepresentationType(KOVStepInputDocument* document, KOVStpAsmProd* rec) const {
  KOVIExchangeRepresentation_var representation;
  // Builds the representation if it does not exist yet. When the part has no shape there is
  // nothing to attach the attributes to, and the method ends.
  document->GetRepresentation(KOVUnicodeString("BoundaryRepresentation"), representation);
  auto* boundary = representation ? dynamic_cast<KOVStepBoundaryRepresentation*>(representation->GetImpl()) : nullptr;
  if (!boundary) return;
  KOVListValKOVUnicodeString n, v, t;
  std::vector<int> kinds;
  ReadUDA(rec, n, v, t, kinds);
  const KOVUnicodeString type("CUSTOM_Representation_Type");
  const std::string prefix = "CUSTOM_Representation_Type_AttributeName_";
  // The lists count from 1, and the loop stops at the end of the shortest.
  // "CUSTOM_Representation_Type_AttributeName_Color" is handed over as "Color" with its value and
  // type.
  for (int i = 1; i <= n.Size() && i <= v.Size() && i <= t.Size(); ++i) {
    if (n[i] == type)
      boundary->AddPLMProperty(type, v[i], KOVUnicodeString("string"));
    else if (n[i].str().compare(0, prefix.size(), prefix) == 0)
      boundary->AddPLMProperty(KOVUnicodeString(n[i].str().substr(prefix.size())), v[i], t[i]);
  }
}

void KOVStepProduct::ReadUDA(KOVStpAsmProd* rec, KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                             KOVListValKOVUnicodeString& types, std::vector<int>& kinds) const {
  // Attributes are looked up by the instance id of the product definition. Names, values and types
  // count from 1 but kinds from 0, so entry i has kinds[i - 1]. Without a reader or a definition
  // the lists stay as they were.
  KOVStepImpUDA::_CurrentStepPD = rec->productDefinition;
  KOVStepImpUDA* uda = _SdaiLink->StepImpUDA();
  if (!uda || !rec->productDefinition) return;
  KOVRawCollint k;
  uda->GetUDA(static_cast<int>(rec->productDefinition->GetId()), names, values, types, k);
  for (int i = 1; i <= k.Size(); ++i) kinds.push_back(k[i]);
}

// S_FALSE means that typing is off. S_OK is also the answer when no CUSTOM_Type exists, and type
// then keeps its earlier content; of several, the first counts.
HRESULT KOVStepProduct::GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString&) {
  if (AutomaticTyping() == 0) return S_FALSE;
  KOVStpAsmProd* rec = Record();
  if (!rec || !rec->productDefinition) return E_FAIL;
  KOVListValKOVUnicodeString n, v, t;
  std::vector<int> kinds;
  ReadUDA(rec, n, v, t, kinds);
  for (int i = 1; i <= n.Size(); ++i)
    if (n[i] == KOVUnicodeString("CUSTOM_Type")) {
      type = v[i];
      break;
    }
  return S_OK;
}

HRESULT KOVStepProduct::GetPLMObjectAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                               KOVListValKOVUnicodeString& types) {
  if (AutomaticTyping() == 0) return S_FALSE;
  KOVStpAsmProd* rec = Record();
  if (!rec || !rec->productDefinition) return E_FAIL;
  KOVListValKOVUnicodeString n, v, t;
  std::vector<int> kinds;
  ReadUDA(rec, n, v, t, kinds);
  // "CUSTOM_Type_AttributeName_Mass" is answered as "Mass". A missing value or type is filled with
  // an empty string, so the three lists stay equally long.
  const std::string prefix = "CUSTOM_Type_AttributeName_";
  for (int i = 1; i <= n.Size(); ++i)
    if (n[i].StartsWith(prefix)) {
      names.Append(n[i].SubString(prefix.size()));
      values.Append(i <= v.Size() ? v[i] : KOVUnicodeString());
      types.Append(i <= t.Size() ? t[i] : KOVUnicodeString());
    }
  return S_OK;
}

HRESULT KOVStepProduct::GetUserProperties(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                          KOVListValKOVUnicodeString& types, KOVListValKOVUnicodeString&,
                                          KOVListValKOVUnicodeString&) {
  // Added before the tests below, so the entry is in the lists even when the answer is S_FALSE or
  // E_FAIL.
  if (ImportUUIDWanted()) {
    names.Append(KOVUnicodeString("ImportUUID"));
    values.Append(KOVStepTools::GetCurrentTaskUUID());
    types.Append(KOVUnicodeString("string"));
  }
  if (!KOVStepTools::AreUDAImported() && !NuKa()) return S_FALSE;
  KOVStpAsmProd* rec = Record();
  if (!rec || !rec->productDefinition) return E_FAIL;
  KOVListValKOVUnicodeString n, v, t;
  std::vector<int> kinds;
  ReadUDA(rec, n, v, t, kinds);
  // Holds positions in the lists as read, which differ from those in the output once an entry is
  // skipped. If the first of two is left out, this holds 2, which leads to t[2] and kinds[1].
  std::vector<int> appended;
  for (int i = 1; i <= n.Size(); ++i) {
    // With typing on these names are left to the type methods and AddRepresentationType(), so the
    // host does not get them a second time as user properties.
    if (AutomaticTyping() != 0 && (n[i].SearchSubString(KOVUnicodeString("CUSTOM_Type")) >= 0 ||
                                   n[i].SearchSubString(KOVUnicodeString("CUSTOM_Representation_Type")) >= 0))
      continue;
    names.Append(n[i]);
    values.Append(i <= v.Size() ? v[i] : KOVUnicodeString());
    types.Append(i <= t.Size() ? t[i] : KOVUnicodeString());
    appended.push_back(i);
  }
  KOVStepImpUDA* uda = _SdaiLink->StepImpUDA();
  // Only the attributes handed out above are stored, and not again once the reader reports this
  // product as computed. A missing kind is stored as 0.
  if (uda && !uda->Get_Current_VP_Computed(rec->productDefinition)) {
    for (int i : appended) {
      KOVUnicodeString owner("PRODUCT_DEFINITION");
      KOVUnicodeString type = i <= t.Size() ? t[i] : KOVUnicodeString();
      uda->StoreUDA_VPcomputed(owner, type, i - 1 < static_cast<int>(kinds.size()) ? kinds[i - 1] : 0);
    }
  }
  return S_OK;
}

// The argument is emptied first, so after E_FAIL it holds no earlier path.
HRESULT KOVStepProduct::GetCurrentFilePath(KOVUnicodeString& path) {
  path = KOVUnicodeString();
  if (_SdaiLink) path = _SdaiLink->GetCurrentFilePath();
  return path.IsNull() ? E_FAIL : S_OK;
}

HRESULT KOVStepProduct::GetOriginalFilePath(KOVUnicodeString& path) {
  path = KOVUnicodeString();
  if (_SdaiLink) path = _SdaiLink->GetOriginalFilePath();
  return path.IsNull() ? E_FAIL : S_OK;
}

// The name is cut from the current path and not from the original one. GetFileExtension() builds
// on this method, so a missing path fails all three.
HRESULT KOVStepProduct::GetFileName(KOVUnicodeString& name) {
  name = KOVUnicodeString();
  KOVUnicodeString path;
  if (FAILED(GetCurrentFilePath(path))) return E_FAIL;
  KOVUnicodeString dir;
  KOVSplitPathEx(path, dir, name);
  return name.IsNull() ? E_FAIL : S_OK;
}

HRESULT KOVStepProduct::GetFileExtension(KOVUnicodeString& extension) {
  extension = KOVUnicodeString();
  KOVUnicodeString name;
  if (FAILED(GetFileName(name))) return E_FAIL;
  extension = ExtensionOf(name);
  return extension.IsNull() ? E_FAIL : S_OK;
}

HRESULT KOVStepProduct::GetIsInternalComponent(std::uint8_t& internal) {
  KOVStpAsmProd* rec = Record();
  if (!rec) return E_FAIL;
  // The root product answers 0, and every other product 1.
  internal = rec->IsRoot() ? 0 : 1;
  return S_OK;
}

// KOVStepXMLProduct: products cached on their nodes, the file chosen among the assigned documents.
#include "KOVStepXMLProduct.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVDXFileSystem.h"
#include "KOVIExchangeRepresentationInit.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "KOVStepXMLDocument.h"
#include "KOVStepXMLLifeCycle.h"
#include "KOVStepXMLProductInstance.h"
#include "KOVStepXMLServices.h"

namespace {

// A positive Compare result counts as a match, unlike strcmp, where zero does.
bool Matches(const KOVUnicodeString& a, const char* b) { return a.Compare(KOVUnicodeString(b)) > 0; }

// The listed texts carry their leading dot, so ext must have it too. Only a listed extension lets
// GetFilePath answer S_OK or S_FALSE.
bool IsListedExtension(const KOVUnicodeString& ext) {
  static const char* const listed[] = {".KOVProduct", ".KOVPart", ".KOVShape", ".wrl",   ".zfr",   ".vantl",
                                       ".stp",        ".step",    ".stpZ",     ".stpx", ".stpxZ", ".jt"};
  for (const char* e : listed)
    if (Matches(ext, e)) return true;
  return false;
}

// The compressed form of a missing ".stp" or ".stpx" file, when it exists.
bool FindCompressed(const KOVUnicodeString& path, const KOVUnicodeString& ext, KOVUnicodeString& found) {
  if (!Matches(ext, ".stp") && !Matches(ext, ".stpx")) return false;
  // For a missing "a.stp" this tries "a.stpZ", then "a.stpz": on a case-sensitive file system they
  // are two different files.
  for (const char* suffix : {"Z", "z"}) {
    KOVUnicodeString candidate = path + KOVUnicodeString(suffix);
    if (KOVDXFileSystem::IsFile(candidate)) {
      found = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

KOVStepXMLProduct::KOVStepXMLProduct(KOVStepXMLNode* node) : KOVStepXMLObject(node) {}

KOVStepXMLProduct::~KOVStepXMLProduct() {
  _document = nullptr;
  _instances.RemoveAll();
}

// The caller owns one reference on the product returned and must release it. The answer is null
// when the node already caches an object of another class.
KOVStepXMLProduct* KOVStepXMLProduct::GetOrCreateXMLProduct(KOVStepXMLNode* node) {
  KOVBaseUnknown_var candidate;
  if (node && node->cachedObject) {
    candidate = node->cachedObject;
  } else {
    // A null node also gets here and gives a product without a node, which CacheOnNode then leaves
    // uncached.
    candidate.Attach(static_cast<KOVIExchangeProduct*>(new KOVStepXMLProduct(node)));
    KOVStepXMLObject::CacheOnNode(node, candidate.get());
  }
  auto* product = dynamic_cast<KOVStepXMLProduct*>(candidate ? candidate->GetImpl() : nullptr);
  // candidate drops its reference on return. When the node did not cache the product, this extra
  // one is all that keeps it alive.
  if (product) product->AddRef();
  return product;
}

// Replaces the list with the relationships under the first PartView that place a child, in their
// order in the file. A null version, or one without a view or container, leaves the list empty.
// Those classified as "alternative" are taken out, as they do not place a part in this assembly.
void KOVStepXMLProduct::GetPlacingRelationships(KOVStepXMLNode* partVersion,
                                                std::vector<KOVStepXMLNode*>& relationships) {
  relationships.clear();
  KOVStepXMLNode* view = partVersion ? partVersion->GetFirstChild("PartView") : nullptr;
  KOVStepXMLNode* container = view ? view->GetFirstChild("NAOUContainer") : nullptr;
  if (container) container->GetChildren("ViewOccurrenceRelationship", relationships);
  relationships.erase(std::remove_if(relationships.begin(), relationships.end(),
                                     [](KOVStepXMLNode* relationship) {
                                       return !relationship ||
                                              KOVStepXMLServices::IsClassifiedAs(relationship, "alternative");
                                     }),
                      relationships.end());
}

void KOVStepXMLProduct::AddInstance(KOVIExchangeProductInstance_var& instance) {
  // Marks the list as built, so GetInstanceList answers just the instances added by hand and does
  // not read the node. This also lets a product without a node have children.
  _instancesBuilt = true;
  _instances.Append(instance);
  // The product has taken the instance over: the caller's variable is empty afterwards.
  instance = nullptr;
}

KOVStepXMLNode* KOVStepXMLProduct::PartView() const {
  return GetNode() ? GetNode()->GetFirstChild("PartView") : nullptr;
}

// The node presented is a version, and its part is reached through "Versions". A missing node or a
// failed path both answer null, so callers need a single check.
KOVStepXMLNode* KOVStepXMLProduct::Part() const {
  KOVStepXMLNode* part = nullptr;
  if (!GetNode() || FAILED(KOVStepXMLServices::GetNodeByPath(GetNode(), {"Versions", "Part"}, part))) return nullptr;
  return part;
}

void KOVStepXMLProduct::FillExtensions() {
  // The property groups of a product hang on its view, not on the version node. Without a view the
  // groups stay as they are.
  if (KOVStepXMLNode* view = PartView()) FillExtensions(view);
}

HRESULT KOVStepXMLProduct::GetDocument(KOVIExchangeInputDocument_var& document) {
  document = nullptr;
  // The document is made once and then kept, so later calls give the host the same object.
  if (_document) {
    document = _document;
    // The host goes back to this product's geometry: a Part 21 file becomes the current one again.
    if (auto* held = dynamic_cast<KOVStepXMLDocument*>(_document.get())) held->SetAsCurrentLink();
    return S_OK;
  }
  // A product without a node has no file, which is no error: the answer is S_OK with a null
  // document.
  if (!GetNode()) return S_OK;
  KOVUnicodeString path;
  // The result is left aside on purpose of the path: GetFilePath may fill it and still answer
  // S_FALSE for a missing file or E_FAIL for an unlisted extension. Only an empty path means there
  // is nothing to open.
  GetFilePath(path);
  if (path.IsNull()) return S_OK;
  KOVStepXMLNode* view = PartView();
  if (!view) return E_FAIL;
  KOVVar<KOVStepXMLDocument> made;
  made.Attach(new KOVStepXMLDocument());
  // When Init fails nothing is kept, so document stays null and the next call tries again.
  if (made->Init(path, view->GetFirstChild("AssignedDocument"), GetRoot()) >= 0) {
    _document = KOVIExchangeInputDocument_var(static_cast<KOVIExchangeInputDocument*>(made.get()));
    document = _document;
  }
  return S_OK;
}

// Picks one file among the view's assigned documents, in their order. A listed extension whose
// file exists wins with S_OK, then the first listed but missing one with S_FALSE, then the first
// unlisted one with E_FAIL. With "a.pdf", a missing "b.stp" and an existing "c.jt" the answer is
// "c.jt"; without "c.jt" it is "b.stp"; with "a.pdf" alone the path is set but the result is
// E_FAIL.
HRESULT KOVStepXMLProduct::GetFilePath(KOVUnicodeString& path) {
  if (!GetNode() || !GetRoot()) return E_FAIL;
  std::vector<KOVStepXMLNode*> candidates;
  if (KOVStepXMLNode* view = PartView()) view->GetChildren("AssignedDocument", candidates);
  // The root's "Path" attribute is the folder handed over to resolve the documents' file names.
  const KOVUnicodeString folder = GetRoot()->GetAttribute("Path");
  KOVUnicodeString unlisted, missing;
  for (KOVStepXMLNode* candidate : candidates) {
    if (!candidate) continue;
    KOVDXUnicodeString full;
    if (FAILED(KOVStepXMLServices::GetDocumentFilePath(candidate, folder, full)) || full.IsNull()) continue;
    const KOVUnicodeString ext = KOVDXFileSystem::GetExtension(full);
    if (!IsListedExtension(ext)) {
      // Only the first is remembered, and the loop goes on, as a later document may have a listed
      // extension.
      if (unlisted.IsNull()) unlisted = full;
      continue;
    }
    if (KOVDXFileSystem::IsFile(full)) {
      path = full;
      return S_OK;
    }
    KOVUnicodeString compressed;
    // Tried before the next candidate: a missing "a.stp" with an "a.stpZ" beside it wins over a
    // later document whose file exists.
    if (FindCompressed(full, ext, compressed)) {
      path = compressed;
      return S_OK;
    }
    if (missing.IsNull()) missing = full;
  }
  if (!missing.IsNull()) {
    // The path is still given, so that the caller can name the file that was not found.
    path = missing;
    return S_FALSE;
  }
  if (!unlisted.IsNull()) path = unlisted;
  return E_FAIL;
}

// The value depends on the identifier's text alone, so the same part gets the same number in
// another run. Different identifiers may still share a number.
HRESULT KOVStepXMLProduct::GetUID(int& uid) {
  KOVStepXMLNode* part = nullptr;
  if (!GetNode() || FAILED(KOVStepXMLServices::GetNodeByPath(GetNode(), {"Versions", "Part"}, part)) || !part)
    return E_FAIL;
  // A stable hash of the part's identifier (FNV-1a), folded to a non-negative integer.
  std::uint32_t h = 2166136261u;
  // Kept in a local so that the text outlives the loop over its characters.
  const KOVUnicodeString id = part->GetIdentifier();
  // The unsigned char makes bytes above 127 hash alike whether or not char is signed, and the
  // 32-bit product wraps by design.
  for (unsigned char c : id.str()) h = (h ^ c) * 16777619u;
  // Clearing the top bit keeps the int non-negative. An empty identifier leaves the start value
  // 2166136261, which becomes 18652613.
  uid = static_cast<int>(h & 0x7fffffffu);
  return S_OK;
}

HRESULT KOVStepXMLProduct::GetInstanceList(KOVListValKOVIExchangeProductInstance_var& instances) {
  // The relationships are read on the first call only. Without a node there is nothing to read, so
  // the call fails unless AddInstance has filled the list.
  if (!_instancesBuilt) {
    if (!GetNode()) return E_FAIL;
    std::vector<KOVStepXMLNode*> relationships;
    GetPlacingRelationships(GetNode(), relationships);
    const KOVStepXMLNodeContainer* tree = GetNode()->GetContainer();
    for (KOVStepXMLNode* relationship : relationships) {
      // One that closes a cycle of the assembly was reported by the reader and is left out.
      if (tree && tree->IsDroppedRelationship(relationship)) continue;
      KOVVar<KOVStepXMLProductInstance> instance;
      // Attach takes over the reference the call returns, as with GetOrCreateXMLProduct. Plain
      // assignment would add a second one and leak the instance.
      instance.Attach(KOVStepXMLProductInstance::GetOrCreateXMLProductInstance(relationship));
      if (instance)
        _instances.Append(KOVIExchangeProductInstance_var(static_cast<KOVIExchangeProductInstance*>(instance.get())));
    }
    // Set even when nothing was found, so that a part without children is not read again.
    _instancesBuilt = true;
  }
  // Appended to what the caller's list already holds, not put in its place.
  instances.Append(_instances);
  return S_OK;
}

HRESULT KOVStepXMLProduct::GetProductAttributes(KOVUnicodeString& name, KOVUnicodeString& version,
                                                KOVUnicodeString&, KOVUnicodeString& description,
                                                KOVUnicodeString&, SourceTypes&) {
  KOVStepXMLNode* node = GetNode();
  // A product made without a node stands for an artificial assembly root and answers fixed texts.
  if (!node) {
    name = "Assy_Root";
    description = "Fake Product";
    return S_OK;
  }
  KOVUnicodeString id;
  // The version's own "Id" is the version text. It is set before the part is looked up, so it is
  // filled even when E_FAIL follows.
  KOVStepXMLServices::ReadIdentifierValue(node, "Id", id);
  version = id;
  KOVStepXMLNode* part = nullptr;
  if (FAILED(KOVStepXMLServices::GetNodeByPath(node, {"Versions", "Part"}, part)) || !part) return E_FAIL;
  name = part->GetAttribute("Name");
  // An unnamed part shows its identifier instead. GetProductName has no such fallback.
  if (name.IsNull()) name = part->GetIdentifier();
  description = node->GetAttribute("Description");
  return S_OK;
}

HRESULT KOVStepXMLProduct::GetMechanismRepresentations(KOVListValKOVIExchangeRepresentation_var& mechanisms) {
  // The caller's list is replaced here, whereas GetInstanceList appends to it.
  if (_mechanismsBuilt) {
    mechanisms = _mechanisms;
    return S_OK;
  }
  KOVStepXMLNode* node = GetNode();
  if (!node) return E_FAIL;
  KOVListValKOVIExchangeRepresentation_var built;
  std::vector<KOVStepXMLNode*> associations;
  if (KOVStepXMLNode* view = node->GetFirstChild("PartView"))
    view->GetChildren("KinematicMechanismAssociation", associations);
  for (KOVStepXMLNode* association : associations) {
    // A fresh reader is made for each association, because the reader itself becomes the
    // representation in the list. An association whose reader cannot be made or initialised is
    // skipped, and the rest are still answered.
    KOVIExchangeRepresentationInit_var reader;
    if (FAILED(KOVInstantiateComponent("KOVXMLMechanismReader", KOVIExchangeRepresentationInit::ClassIID(),
                                       reader.Out())) ||
        !reader)
      continue;
    if (FAILED(reader->InitRepresentation(association))) continue;
    KOVIExchangeRepresentation_var representation(reader);
    if (representation) built.Append(representation);
  }
  _mechanisms = built;
  // The skipped associations are not tried again: later calls get the list as first built.
  _mechanismsBuilt = true;
  mechanisms = built;
  return S_OK;
}

// Gives one document per assigned document, without the extension and existence tests of
// GetFilePath. New document objects are made on each call and none is kept. An empty result
// answers E_FAIL.
HRESULT KOVStepXMLProduct::GetDocuments(KOVListValKOVIExchangeInputDocument_var& documents) {
  if (!GetNode() || !GetRoot()) return E_FAIL;
  documents.RemoveAll();
  std::vector<KOVStepXMLNode*> candidates;
  if (KOVStepXMLNode* view = PartView()) view->GetChildren("AssignedDocument", candidates);
  const KOVUnicodeString folder = GetRoot()->GetAttribute("Path");
  for (KOVStepXMLNode* candidate : candidates) {
    if (!candidate) continue;
    KOVDXUnicodeString path;
    KOVStepXMLServices::GetDocumentFilePath(candidate, folder, path);
    KOVVar<KOVStepXMLDocument> document;
    document.Attach(new KOVStepXMLDocument());
    // The results of the path look-up and of Init are not tested, so an assigned document still
    // appears in the list when either fails.
    document->Init(path, candidate, GetRoot());
    documents.Append(KOVIExchangeInputDocument_var(static_cast<KOVIExchangeInputDocument*>(document.get())));
  }
  return documents.Size() == 0 ? E_FAIL : S_OK;
}

HRESULT KOVStepXMLProduct::GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) {
  if (!GetNode()) return E_FAIL;
  KOVStepXMLLifeCycle::AppendOwners(GetNode(), PartView(), names, values);
  return S_OK;
}

HRESULT KOVStepXMLProduct::GetPLMObjectAttributes(KOVListValKOVUnicodeString& names,
                                                  KOVListValKOVUnicodeString& values,
                                                  KOVListValKOVUnicodeString& types) {
  KOVStepXMLNode* view = PartView();
  if (!view) return E_FAIL;
  // The text selects which of the view's properties are read; GetUserProperties uses the same
  // reader with another one.
  return KOVStepXMLLifeCycle::ReadAttributes(view, "customized PDM property", names, values, types);
}

HRESULT KOVStepXMLProduct::GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString&) {
  KOVStepXMLNode* part = Part();
  if (!part) return E_FAIL;
  return KOVStepXMLServices::ReadCustomizedType(part, type);
}

HRESULT KOVStepXMLProduct::GetUserProperties(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                             KOVListValKOVUnicodeString& types,
                                             KOVListValKOVUnicodeString& valuesWithUnit,
                                             KOVListValKOVUnicodeString& unitNames) {
  KOVStepXMLNode* view = PartView();
  if (!view) return E_FAIL;
  return KOVStepXMLLifeCycle::ReadAttributes(view, "user defined attribute", names, values, types, valuesWithUnit,
                                             unitNames);
}

HRESULT KOVStepXMLProduct::GetVersionIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                                 KOVListValKOVUnicodeString& contexts) {
  return KOVStepXMLLifeCycle::VersionIdentifiers(GetNode(), Part(), true, values, roles, contexts);
}

HRESULT KOVStepXMLProduct::GetProductIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                                 KOVListValKOVUnicodeString& contexts) {
  if (!GetNode()) return E_FAIL;
  return KOVStepXMLLifeCycle::ProductIdentifiers(Part(), GetRoot(), values, roles, contexts);
}

HRESULT KOVStepXMLProduct::GetProductName(KOVUnicodeString& name) {
  KOVStepXMLNode* part = Part();
  if (!part) return E_FAIL;
  // The name may come back null with S_OK when the part has no "Name".
  name = part->GetAttribute("Name");
  return S_OK;
}

HRESULT KOVStepXMLProduct::GetVersionId(KOVUnicodeString& version) {
  if (!GetNode()) return E_FAIL;
  return KOVStepXMLServices::ReadIdentifierValue(GetNode(), "Id", version);
}

HRESULT KOVStepXMLProduct::GetVersionRank(int& rank) {
  KOVUnicodeString id;
  // Without a node, id stays null and VersionRank decides the result.
  if (GetNode()) KOVStepXMLServices::ReadIdentifierValue(GetNode(), "Id", id);
  return KOVStepXMLLifeCycle::VersionRank(id, rank);
}

// Assignments interleaved with other elements form several date containers: every one is read.
HRESULT KOVStepXMLProduct::GetCreationDate(KOVUnicodeString& date) {
  // The first container only shows that there is a date assignment. ReadDate gets the version node
  // itself, so that it can reach the other containers.
  if (!GetNode() || !GetNode()->GetFirstChild("DTAContainer")) return E_FAIL;
  return KOVStepXMLServices::ReadDate(GetNode(), "creation", date);
}

HRESULT KOVStepXMLProduct::GetModificationDate(KOVUnicodeString& date) {
  if (!GetNode() || !GetNode()->GetFirstChild("DTAContainer")) return E_FAIL;
  return KOVStepXMLServices::ReadDate(GetNode(), "update", date);
}

HRESULT KOVStepXMLProduct::GetApprovalStatus(KOVUnicodeString& status) {
  if (!GetNode()) return E_FAIL;
  return KOVStepXMLServices::ReadApproval(GetNode(), status);
}

HRESULT KOVStepXMLProduct::GetLifeCycleAttributes(KOVListValKOVUnicodeString& names,
                                                  KOVListValKOVUnicodeString& values) {
  if (!GetNode()) return E_FAIL;
  KOVStepXMLNode* view = PartView();
  // A different code from the missing node above, so that a caller can tell the two cases apart.
  if (!view) return E_UNEXPECTED;
  return KOVStepXMLLifeCycle::AppendImportMode(view, names, values);
}

namespace {

bool AssemblyPropertiesRequested() {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  // There may be no options object, which counts as not requested.
  return options && options->AssemblyPropertiesRequested();
}

// The prefix of the length unit a property is stated in; millimetres when it names none.
KOVUnicodeString PropertyLengthPrefix(const KOVStepXMLNode* property) {
  KOVStepXMLNode* units = nullptr;
  if (FAILED(KOVStepXMLServices::GetNodeByPath(const_cast<KOVStepXMLNode*>(property), {"DefinedIn", "Units"}, units)))
    return "milli";
  std::vector<KOVStepXMLNode*> list;
  units->GetChildren("Unit", list);
  // The first metre or inch in the list decides; other units, such as an angle's, are passed over.
  for (const KOVStepXMLNode* unit : list) {
    if (!unit) continue;
    const KOVUnicodeString name = unit->GetAttribute("Name");
    if (KOVStepXMLServices::Equals(name, "metre")) {
      const KOVUnicodeString prefix = unit->GetAttribute("Prefix");
      // A metre without a prefix gets a text of its own, so that it is not mistaken for the
      // millimetre default.
      return prefix.IsNull() ? KOVUnicodeString("SI system") : prefix;
    }
    // Inch is no prefix, but it travels in the same text so that GetPrefixFactor can take it like
    // the others.
    if (KOVStepXMLServices::Equals(name, "INCH")) return "INCH";
  }
  return "milli";
}

// The blank-separated words of a text (a list may also break its line between numbers).
std::vector<std::string> Tokens(const KOVUnicodeString& text) {
  std::vector<std::string> out;
  const std::string& s = text.str();
  const char* const blanks = " \t\r\n";
  // Each round starts at the next non-blank, so runs of blanks give no empty words: " 1.5  2\n3"
  // gives "1.5", "2" and "3". The min turns "no blank found" into the end of the text for the last
  // word.
  for (size_t i = s.find_first_not_of(blanks); i != std::string::npos; i = s.find_first_not_of(blanks, i)) {
    const size_t end = std::min(s.find_first_of(blanks, i), s.size());
    out.push_back(s.substr(i, end - i));
    i = end;
  }
  return out;
}

// A number at the start of the token (12.5mm gives 12.5); 0 when none starts it or it is out of range.
double StringToDouble(const std::string& token) {
  double v = 0.0;
  // from_chars ignores the locale, so the decimal separator is a point whatever the host has set.
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  (void)end;
  return ec == std::errc() ? v : 0.0;
}

}  // namespace

// Answers the child count stated in the file, not the number of instances built. E_NOTIMPL means
// another property or the option is off, S_FALSE that the file states no count, and E_FAIL that
// there is no view or the text is no integer. value changes only with S_OK.
HRESULT KOVStepXMLProduct::GetVPFromNode(void*, NameProperty property, int& value) {
  if (property != ChildCount || !AssemblyPropertiesRequested()) return E_NOTIMPL;
  KOVStepXMLNode* view = PartView();
  if (!view) return E_FAIL;
  std::map<KOVUnicodeString, KOVUnicodeString> definitions;
  KOVStepXMLServices::ReadPropertyDefinitions(view, "assembly validation property", definitions);
  auto it = definitions.find(KOVUnicodeString("number of children"));
  if (it == definitions.end()) return S_FALSE;
  int count = 0;
  // A count that is no integer is not stated: it is not answered as some number.
  if (!it->second.ConvertToNum(count)) return E_FAIL;
  value = count;
  return S_OK;
}

// Reads the stated centroid and gives it in millimetres. The coordinates are in the property's own
// unit, which may differ from the view's, so two factors are applied. S_FALSE means the view
// states no such property.
HRESULT KOVStepXMLProduct::GetVPFromNode(void*, NameProperty property, double& x, double& y, double& z) {
  if (property != NotionalSolidsCentroid || !AssemblyPropertiesRequested()) return E_NOTIMPL;
  KOVStepXMLNode* view = PartView();
  if (!view) return E_FAIL;
  KOVStepXMLNode* container = view->GetFirstChild("SDPContainer");
  if (!container) return S_FALSE;
  std::vector<KOVStepXMLNode*> properties;
  container->GetChildren("ShapeDependentProperty", properties);
  KOVStepXMLNode* found = nullptr;
  // The first property with the right role, identifier and a "CentrePoint" is taken. Testing the
  // point here is what allows the read below to use that child without a null check.
  for (KOVStepXMLNode* p : properties)
    if (p && KOVStepXMLServices::Equals(p->GetAttribute("Role"), "assembly validation property") &&
        KOVStepXMLServices::Equals(p->GetIdentifier(), "notional solids centroid") && p->GetFirstChild("CentrePoint")) {
      found = p;
      break;
    }
  if (!found) return S_FALSE;
  KOVUnicodeString viewPrefix = "milli";
  // Read into a separate text, so that a failed read cannot disturb the "milli" default.
  KOVUnicodeString read;
  if (SUCCEEDED(KOVStepXMLServices::ReadUnitPrefix(view, "metre", read))) viewPrefix = read;
  const double toMillimetres = KOVStepXMLServices::GetPrefixFactor(viewPrefix, "milli");
  // For a property in "centi" and a view in "milli" this factor is 10 and the one above is 1, so a
  // coordinate of 1.5 becomes 15.
  const double toView = KOVStepXMLServices::GetPrefixFactor(PropertyLengthPrefix(found), viewPrefix);
  const std::vector<std::string> tokens = Tokens(found->GetFirstChild("CentrePoint")->GetAttribute("Coordinates"));
  if (tokens.size() == 3) {
    // The property's unit to the view's, then the view's to millimetres.
    double* out[] = {&x, &y, &z};
    for (size_t i = 0; i < 3; ++i) *out[i] = StringToDouble(tokens[i]) * toView * toMillimetres;
  }
  return S_OK;
}

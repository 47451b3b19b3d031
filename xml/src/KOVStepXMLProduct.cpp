// KOVStepXMLProduct: products cached on their nodes, the file chosen among the assigned documents.
#include "KOVStepXMLProduct.h"

#include <cstdint>
#include <vector>

#include "KOVDXFileSystem.h"
#include "KOVStepXMLDocument.h"
#include "KOVStepXMLProductInstance.h"
#include "KOVStepXMLServices.h"

namespace {

bool Matches(const KOVUnicodeString& a, const char* b) { return a.Compare(KOVUnicodeString(b)) > 0; }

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

KOVStepXMLProduct* KOVStepXMLProduct::GetOrCreateXMLProduct(KOVStepXMLNode* node) {
  KOVBaseUnknown_var candidate;
  if (node && node->cachedObject) {
    candidate = node->cachedObject;
  } else {
    candidate.Attach(static_cast<KOVIExchangeProduct*>(new KOVStepXMLProduct(node)));
    KOVStepXMLObject::CacheOnNode(node, candidate.get());
  }
  auto* product = dynamic_cast<KOVStepXMLProduct*>(candidate ? candidate->GetImpl() : nullptr);
  if (product) product->AddRef();
  return product;
}

void KOVStepXMLProduct::AddInstance(KOVIExchangeProductInstance_var& instance) {
  _instancesBuilt = true;
  _instances.Append(instance);
  instance = nullptr;
}

KOVStepXMLNode* KOVStepXMLProduct::PartView() const {
  return GetNode() ? GetNode()->GetFirstChild("PartView") : nullptr;
}

void KOVStepXMLProduct::FillExtensions() {
  if (KOVStepXMLNode* view = PartView()) FillExtensions(view);
}

HRESULT KOVStepXMLProduct::GetDocument(KOVIExchangeInputDocument_var& document) {
  document = nullptr;
  if (_document) {
    document = _document;
    // The host goes back to this product's geometry: a Part 21 file becomes the current one again.
    if (auto* held = dynamic_cast<KOVStepXMLDocument*>(_document.get())) held->SetAsCurrentLink();
    return S_OK;
  }
  if (!GetNode()) return S_OK;
  KOVUnicodeString path;
  GetFilePath(path);
  if (path.IsNull()) return S_OK;
  KOVStepXMLNode* view = PartView();
  if (!view) return E_FAIL;
  KOVVar<KOVStepXMLDocument> made;
  made.Attach(new KOVStepXMLDocument());
  if (made->Init(path, view->GetFirstChild("AssignedDocument"), GetRoot()) >= 0) {
    _document = KOVIExchangeInputDocument_var(static_cast<KOVIExchangeInputDocument*>(made.get()));
    document = _document;
  }
  return S_OK;
}

HRESULT KOVStepXMLProduct::GetFilePath(KOVUnicodeString& path) {
  if (!GetNode() || !GetRoot()) return E_FAIL;
  std::vector<KOVStepXMLNode*> candidates;
  if (KOVStepXMLNode* view = PartView()) view->GetChildren("AssignedDocument", candidates);
  const KOVUnicodeString folder = GetRoot()->GetAttribute("Path");
  KOVUnicodeString unlisted, missing;
  for (KOVStepXMLNode* candidate : candidates) {
    if (!candidate) continue;
    KOVDXUnicodeString full;
    if (FAILED(KOVStepXMLServices::GetDocumentFilePath(candidate, folder, full)) || full.IsNull()) continue;
    const KOVUnicodeString ext = KOVDXFileSystem::GetExtension(full);
    if (!IsListedExtension(ext)) {
      if (unlisted.IsNull()) unlisted = full;
      continue;
    }
    if (KOVDXFileSystem::IsFile(full)) {
      path = full;
      return S_OK;
    }
    KOVUnicodeString compressed;
    if (FindCompressed(full, ext, compressed)) {
      path = compressed;
      return S_OK;
    }
    if (missing.IsNull()) missing = full;
  }
  if (!missing.IsNull()) {
    path = missing;
    return S_FALSE;
  }
  if (!unlisted.IsNull()) path = unlisted;
  return E_FAIL;
}

HRESULT KOVStepXMLProduct::GetUID(int& uid) {
  KOVStepXMLNode* part = nullptr;
  if (!GetNode() || FAILED(KOVStepXMLServices::GetNodeByPath(GetNode(), {"Versions", "Part"}, part)) || !part)
    return E_FAIL;
  // A stable hash of the part's identifier (FNV-1a), folded to a non-negative integer.
  std::uint32_t h = 2166136261u;
  const KOVUnicodeString id = part->GetIdentifier();
  for (unsigned char c : id.str()) h = (h ^ c) * 16777619u;
  uid = static_cast<int>(h & 0x7fffffffu);
  return S_OK;
}

HRESULT KOVStepXMLProduct::GetInstanceList(KOVListValKOVIExchangeProductInstance_var& instances) {
  if (!_instancesBuilt) {
    if (!GetNode()) return E_FAIL;
    std::vector<KOVStepXMLNode*> relationships;
    KOVStepXMLNode* view = PartView();
    KOVStepXMLNode* container = view ? view->GetFirstChild("NAOUContainer") : nullptr;
    if (container) container->GetChildren("ViewOccurrenceRelationship", relationships);
    for (KOVStepXMLNode* relationship : relationships) {
      if (!relationship || KOVStepXMLServices::IsClassifiedAs(relationship, "alternative")) continue;
      KOVVar<KOVStepXMLProductInstance> instance;
      instance.Attach(KOVStepXMLProductInstance::GetOrCreateXMLProductInstance(relationship));
      if (instance)
        _instances.Append(KOVIExchangeProductInstance_var(static_cast<KOVIExchangeProductInstance*>(instance.get())));
    }
    _instancesBuilt = true;
  }
  instances.Append(_instances);
  return S_OK;
}

HRESULT KOVStepXMLProduct::GetProductAttributes(KOVUnicodeString& name, KOVUnicodeString& version,
                                                KOVUnicodeString&, KOVUnicodeString& description,
                                                KOVUnicodeString&, SourceTypes&) {
  KOVStepXMLNode* node = GetNode();
  if (!node) {
    name = "Assy_Root";
    description = "Fake Product";
    return S_OK;
  }
  KOVUnicodeString id;
  KOVStepXMLServices::ReadIdentifierValue(node, "Id", id);
  version = id;
  KOVStepXMLNode* part = nullptr;
  if (FAILED(KOVStepXMLServices::GetNodeByPath(node, {"Versions", "Part"}, part)) || !part) return E_FAIL;
  name = part->GetAttribute("Name");
  if (name.IsNull()) name = part->GetIdentifier();
  description = node->GetAttribute("Description");
  return S_OK;
}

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
    document->Init(path, candidate, GetRoot());
    documents.Append(KOVIExchangeInputDocument_var(static_cast<KOVIExchangeInputDocument*>(document.get())));
  }
  return documents.Size() == 0 ? E_FAIL : S_OK;
}

// KOVStepImportGeomDataMapping: names to identifiers to located objects, filled through the host's mapping.
#include "KOVStepImportGeomDataMapping.h"

#include "KOVDXApplicativeDataMapping.h"

// Keeps, under each name, a set of identifiers paired with object handles that start out null.
// InsertGeom registers the identifiers, TriggerApplicativeDataMapping hands them to the host's
// mapping, UpdateApplicativeDataMapping copies back the objects located there, and GetGeom reads
// them. The calls need that order, because each works on what the earlier ones left in the
// registry.
KOVStepImportGeomDataMapping* KOVStepImportGeomDataMapping::_Instance = nullptr;

KOVStepImportGeomDataMapping::~KOVStepImportGeomDataMapping() { _registry.clear(); }

KOVStepImportGeomDataMapping* KOVStepImportGeomDataMapping::CreateInstance() {
  if (!_Instance) _Instance = new KOVStepImportGeomDataMapping();
  return _Instance;
}

KOVStepImportGeomDataMapping* KOVStepImportGeomDataMapping::GetInstance() { return _Instance; }

void KOVStepImportGeomDataMapping::DeleteInstance() {
  if (!_Instance) return;
  // The shared pointer is cleared before the release, so GetInstance no longer returns the object
  // while it may be going away.
  KOVStepImportGeomDataMapping* instance = _Instance;
  _Instance = nullptr;
  instance->Release();
}

HRESULT KOVStepImportGeomDataMapping::InsertGeom(KOVUnicodeString name, KOVRawCollint* identifiers) {
  if (!identifiers) return E_FAIL;
  std::map<int, KOVBaseUnknown_var>& held = _registry[name];
  // An identifier that is already registered keeps the object located for it, so inserting a list
  // twice loses nothing.
  for (int i = 1; i <= identifiers->Size(); ++i) held.try_emplace((*identifiers)[i]);
  return S_OK;
}

HRESULT KOVStepImportGeomDataMapping::TriggerApplicativeDataMapping(KOVUnicodeString name) {
  auto found = _registry.find(name);
  if (found == _registry.end()) return E_FAIL;
  KOVDXApplicativeDataMapping* mapping = KOVDXApplicativeDataMapping::CreateInstance();
  if (!mapping) return E_FAIL;
  for (const auto& entry : found->second) {
    KOVBaseUnknown_var handle;
    mapping->StoreInputID(entry.first, handle);
  }
  return S_OK;
}

HRESULT KOVStepImportGeomDataMapping::UpdateApplicativeDataMapping(KOVUnicodeString name) {
  KOVDXApplicativeDataMapping* mapping = KOVDXApplicativeDataMapping::GetInstance();
  auto found = _registry.find(name);
  if (!mapping || found == _registry.end()) return E_FAIL;
  for (auto& [identifier, object] : found->second) {
    LocateElembyHLMID* record = nullptr;
    mapping->LocateInputID(identifier, record);
    // An identifier without a record keeps its earlier handle and the call still returns S_OK, so
    // GetGeom is where a missing object shows.
    if (record) object = record->exchangeObject;
  }
  return S_OK;
}

HRESULT KOVStepImportGeomDataMapping::GetGeom(KOVUnicodeString name, int identifier, KOVBaseUnknown_var& object) {
  auto found = _registry.find(name);
  if (found == _registry.end()) return E_FAIL;
  auto entry = found->second.find(identifier);
  // An identifier that is registered but not yet located fails like an unknown one, and object
  // stays untouched.
  if (entry == found->second.end() || !entry->second) return E_FAIL;
  object = entry->second;
  return S_OK;
}

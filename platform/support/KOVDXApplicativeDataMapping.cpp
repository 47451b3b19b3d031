// Identifier records of the applicative data mapping.
#include "KOVDXApplicativeDataMapping.h"

#include <memory>

namespace {
// A function-local static is built on first use, so the slot works even when other static objects
// ask for the mapping during start-up.
std::unique_ptr<KOVDXApplicativeDataMapping>& Current() {
  static std::unique_ptr<KOVDXApplicativeDataMapping> current;
  return current;
}
}  // namespace

KOVDXApplicativeDataMapping* KOVDXApplicativeDataMapping::CreateInstance() {
  if (!Current()) Current() = std::make_unique<KOVDXApplicativeDataMapping>();
  return Current().get();
}

KOVDXApplicativeDataMapping* KOVDXApplicativeDataMapping::GetInstance() { return Current().get(); }

// Destroys the records too, so pointers that LocateInputID handed out dangle afterwards.
void KOVDXApplicativeDataMapping::DeleteInstance() { Current().reset(); }

// Storing an id again keeps the object already tied to it, because operator[] finds the existing
// record.
HRESULT KOVDXApplicativeDataMapping::StoreInputID(int id, KOVBaseUnknown_var& handle) {
  handle = nullptr;
  _records[id].id = id;
  return S_OK;
}

HRESULT KOVDXApplicativeDataMapping::LocateInputID(int id, LocateElembyHLMID*& record) {
  record = nullptr;
  auto it = _records.find(id);
  // The pointer handed out aims into the map; std::map nodes stay put while other ids are added.
  if (it == _records.end() || !it->second.exchangeObject) return S_FALSE;
  record = &it->second;
  return S_OK;
}

HRESULT KOVDXApplicativeDataMapping::SetLocatedObject(int id, const KOVBaseUnknown_var& object) {
  auto it = _records.find(id);
  if (it == _records.end()) return E_INVALIDARG;
  it->second.exchangeObject = object;
  return S_OK;
}

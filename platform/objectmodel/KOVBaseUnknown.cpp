// Reference counting and the default interface query of the object model root.
#include "KOVBaseUnknown.h"

ULONG KOVBaseUnknown::AddRef() { return _refCount.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG KOVBaseUnknown::Release() {
  ULONG left = _refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

HRESULT KOVBaseUnknown::QueryInterface(const KOVIID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!(iid == KOVBaseUnknown::ClassIID())) return E_NOINTERFACE;
  *out = this;
  AddRef();
  return S_OK;
}

KOVBaseUnknown* KOVBaseUnknown::GetImpl(int) { return nullptr; }

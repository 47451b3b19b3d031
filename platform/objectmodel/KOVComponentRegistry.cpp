// Component registry with a mutex: registration runs from static objects of several libraries.
#include "KOVComponentRegistry.h"

#include <map>
#include <mutex>

// Holds creation functions by name behind one mutex, with a second table recording which aliases
// came with each name so that Unregister can remove them together. Instantiation looks up the
// creator, makes the object, then trades its creation reference for one on the requested
// interface.
struct KOVComponentRegistry::Impl {
  mutable std::mutex mutex;
  std::map<std::string, Creator> creators;
  std::map<std::string, std::vector<std::string>> aliasesOf;
};

KOVComponentRegistry::KOVComponentRegistry() : _impl(new Impl) {}

KOVComponentRegistry& KOVComponentRegistry::Instance() {
  static KOVComponentRegistry* registry = new KOVComponentRegistry;  // never destroyed: used from static objects
  return *registry;
}

void KOVComponentRegistry::Register(const std::string& name, Creator creator, const std::vector<std::string>& aliases) {
  std::lock_guard lock(_impl->mutex);
  _impl->creators[name] = creator;
  // Aliases are full entries of their own, so Create and IsRegistered treat them like names.
  for (const auto& alias : aliases) _impl->creators[alias] = creator;
  _impl->aliasesOf[name] = aliases;
}

void KOVComponentRegistry::Unregister(const std::string& name) {
  std::lock_guard lock(_impl->mutex);
  _impl->creators.erase(name);
  auto it = _impl->aliasesOf.find(name);
  if (it != _impl->aliasesOf.end()) {
    for (const auto& alias : it->second) _impl->creators.erase(alias);
    _impl->aliasesOf.erase(it);
  }
}

bool KOVComponentRegistry::IsRegistered(const std::string& name) const {
  std::lock_guard lock(_impl->mutex);
  return _impl->creators.count(name) != 0;
}

KOVBaseUnknown* KOVComponentRegistry::Create(const std::string& name) const {
  Creator creator;
  {
    // The creator is copied under the lock but called outside it: the mutex is not recursive, and
    // a creator that used the registry itself would otherwise deadlock.
    std::lock_guard lock(_impl->mutex);
    auto it = _impl->creators.find(name);
    if (it == _impl->creators.end()) return nullptr;
    creator = it->second;
  }
  return creator ? creator() : nullptr;
}

HRESULT KOVInstantiateComponent(const char* name, const KOVIID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!name) return E_INVALIDARG;
  KOVBaseUnknown* object = KOVComponentRegistry::Instance().Create(name);
  if (!object) return E_FAIL;
  HRESULT hr = object->QueryInterface(iid, out);
  // Gives back the creation reference. After a successful query the one in *out keeps the object
  // alive.
  object->Release();
  return hr;
}

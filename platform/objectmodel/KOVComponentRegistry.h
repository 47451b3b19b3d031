// The component registry: creation functions by component name and late-type alias.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "KOVBaseUnknown.h"
#include "KOVExport.h"

class KOV_EXPORT KOVComponentRegistry {
 public:
  // Answers a new object with a count of 1, or null.
  using Creator = std::function<KOVBaseUnknown*()>;

  static KOVComponentRegistry& Instance();

  // Registers name and its aliases; a later registration of a name replaces the earlier one.
  void Register(const std::string& name, Creator creator, const std::vector<std::string>& aliases = {});
  void Unregister(const std::string& name);
  bool IsRegistered(const std::string& name) const;
  // Null when the name is unknown or its creator answered nothing.
  KOVBaseUnknown* Create(const std::string& name) const;

 private:
  struct Impl;
  KOVComponentRegistry();
  Impl* _impl;
};

// Static registration object: one per component, in the library's registration file.
struct KOV_EXPORT KOVComponentRegistration {
  KOVComponentRegistration(const char* name, KOVComponentRegistry::Creator creator,
                           std::vector<std::string> aliases = {}) {
    KOVComponentRegistry::Instance().Register(name, std::move(creator), aliases);
  }
};

// Creates the component `name` and queries `iid` on it: S_OK with *out set, or a failure with *out null.
KOV_EXPORT HRESULT KOVInstantiateComponent(const char* name, const KOVIID& iid, void** out);

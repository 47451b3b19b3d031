// Setting repositories kept by name for the life of the process.
#include "KOVSettingRepository.h"

#include <memory>
#include <mutex>

namespace {
// Keeps one process-wide map of repositories, filled with defaults on first use and reached by the
// static functions under its mutex. The map owns the repositories and hands out plain pointers.
// The mutex guards the map, not the settings: ReadSetting and WriteSetting take no lock, so
// threads sharing a repository must coordinate themselves.
struct Repositories {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<KOVSettingRepository>> byName;
};

// Clearing destroys repositories added by CreateRepository too.
void FillDefaults(Repositories& r) {
  r.byName.clear();
  auto modeler = std::make_unique<KOVSettingRepository>();
  modeler->WriteSetting("GeometricScale", 1.0);
  r.byName["GeometricModeler"] = std::move(modeler);
}

Repositories& R() {
  // The initializer runs once, even with concurrent first callers.
  static auto* r = [] {
    auto* made = new Repositories;  // never destroyed: read from static destructors too
    FillDefaults(*made);
    return made;
  }();
  return *r;
}
}  // namespace

KOVSettingRepository* KOVSettingRepository::GetRepository(const std::string& name) {
  std::lock_guard lock(R().mutex);
  auto it = R().byName.find(name);
  return it == R().byName.end() ? nullptr : it->second.get();
}

KOVSettingRepository* KOVSettingRepository::CreateRepository(const std::string& name) {
  std::lock_guard lock(R().mutex);
  // A missing name gets a null slot, filled next; an existing repository keeps its settings.
  auto& slot = R().byName[name];
  if (!slot) slot = std::make_unique<KOVSettingRepository>();
  return slot.get();
}

void KOVSettingRepository::ResetAll() {
  std::lock_guard lock(R().mutex);
  FillDefaults(R());
}

HRESULT KOVSettingRepository::ReadSetting(const std::string& name, double& value) const {
  auto it = _values.find(name);
  if (it == _values.end()) return E_FAIL;
  value = it->second;
  return S_OK;
}

void KOVSettingRepository::WriteSetting(const std::string& name, double value) { _values[name] = value; }

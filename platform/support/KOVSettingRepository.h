// KOVSettingRepository: named repositories of settings; "GeometricModeler" holds "GeometricScale" (1.0).
#pragma once
#include <map>
#include <string>

#include "KOVExport.h"
#include "KOVTypes.h"

class KOV_EXPORT KOVSettingRepository {
 public:
  // The repository of that name, or null when the host has none.
  static KOVSettingRepository* GetRepository(const std::string& name);
  // Makes the repository when it is missing (host and tests).
  static KOVSettingRepository* CreateRepository(const std::string& name);
  // Test hook: back to the host's defaults; repository pointers taken before become invalid.
  static void ResetAll();

  // S_OK with value set, E_FAIL (value untouched) when the setting is absent.
  HRESULT ReadSetting(const std::string& name, double& value) const;
  void WriteSetting(const std::string& name, double value);

 private:
  std::map<std::string, double> _values;
};

// Environment access of the platform: raw lookups and integer values of variables.
#pragma once
#include <optional>
#include <string>

#include "KOVExport.h"

// Value of the variable, or null when it is not defined.
KOV_EXPORT const char* KOVGetEnv(const char* name);
// Value of the variable when it is defined.
KOV_EXPORT std::optional<std::string> KOVGetEnvValue(const char* name);

class KOV_EXPORT KOVDXEnvironmentVariable {
 public:
  static bool HasBeenSet(const char* name);
  // Answers true and the integer value (atoi rules) when the variable is defined.
  static bool GetValue(const char* name, int& value);
  static bool GetValue(const char* name, std::string& value);
};

// Environment lookups over the C runtime.
#include "KOVEnvironment.h"

#include <cstdlib>

// Wraps getenv so that a null name counts as undefined, and the other lookups here all go through
// it. A variable set to empty text still counts as defined.
const char* KOVGetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }

std::optional<std::string> KOVGetEnvValue(const char* name) {
  const char* value = KOVGetEnv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

bool KOVDXEnvironmentVariable::HasBeenSet(const char* name) { return KOVGetEnv(name) != nullptr; }

bool KOVDXEnvironmentVariable::GetValue(const char* name, int& value) {
  const char* text = KOVGetEnv(name);
  if (!text) return false;
  // "12ab" gives 12 and text without a leading number gives 0, both answering true.
  value = std::atoi(text);
  return true;
}

bool KOVDXEnvironmentVariable::GetValue(const char* name, std::string& value) {
  const char* text = KOVGetEnv(name);
  if (!text) return false;
  value = text;
  return true;
}

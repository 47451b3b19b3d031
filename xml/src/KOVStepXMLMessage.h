// KOVStepXMLMessage: texts of the "KOVStepMsg" catalogue, with the XML side's default when the host has none.
#pragma once
#include <string>
#include <vector>

#include "KOVUnicodeString.h"

class KOVStepXMLMessage {
 public:
  // The catalogue text of key with its parameters, else defaultText (already complete).
  static KOVUnicodeString Build(const char* key, const std::vector<std::string>& parameters,
                                const std::string& defaultText);
};

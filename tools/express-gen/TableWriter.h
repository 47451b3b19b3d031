// TableWriter: writes a built dictionary as one C++ source file of constant tables.
#pragma once
#include <string>

#include "DictionaryBuilder.h"

class TableWriter {
 public:
  // `schemaId` is the DXSdaiSchemaId enumerator; `sourceName` the long form's file name for the banner.
  static std::string Write(const BuiltDictionary& dictionary, const std::string& schemaId,
                           const std::string& sourceName);
};

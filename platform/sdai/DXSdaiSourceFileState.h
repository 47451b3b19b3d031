// DXSdaiSourceFile::State: the mapping, the parsed header and its faults, until a model takes them over.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DXSdaiDiagnostic.h"
#include "DXSdaiInternal.h"
#include "DXSdaiMappedFile.h"
#include "DXSdaiModel.h"
#include "DXSdaiSourceFile.h"

struct DXSDAI_INTERNAL DXSdaiSourceFile::State {
  std::string path;
  bool open = false;
  std::string openError;       // why the file could not be opened or mapped
  DXSdaiMappedFile file;
  std::string ownedText;       // the text of OpenBuffer
  bool ownsText = false;
  DXSdaiHeader header;
  std::uint64_t dataStart = 0;
  int headerResult = 0;        // DXSdaiHeaderParser::Result
  std::vector<DXSdaiDiagnostic> diagnostics;  // the header's faults, offsets only
  std::string schemaName;
  const DXSdaiSchemaDictionary* dictionary = nullptr;

  std::string_view Text() const { return ownsText ? std::string_view(ownedText) : file.Text(); }
  // Parses the header of Text() and names the schema it is read with.
  void ParseHeader();
};

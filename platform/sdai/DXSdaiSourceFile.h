// DXSdaiSourceFile: a Part 21 file mapped once with its header parsed, read by a model without a second mapping.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "KOVExport.h"

class DXSdaiModel;
class DXSdaiSchemaDictionary;
struct DXSdaiHeader;
struct DXSdaiDiagnostic;

// What is asked before a model exists (the schema, the file name) is answered from this header, and the model that
// reads the source takes over its mapping, its header and the header's faults: each file is mapped and its header
// parsed once per import.
class KOV_EXPORT DXSdaiSourceFile {
 public:
  DXSdaiSourceFile();
  ~DXSdaiSourceFile();
  DXSdaiSourceFile(DXSdaiSourceFile&&) noexcept;
  DXSdaiSourceFile& operator=(DXSdaiSourceFile&&) noexcept;

  // Maps the file and parses its header; false when the file cannot be opened or mapped.
  bool Open(const std::string& path);
  // Keeps a copy of the text and parses its header.
  void OpenBuffer(std::string_view text);

  const std::string& GetPath() const;
  bool IsOpen() const;
  // The file opens with ISO-10303-21 and a closed HEADER section (a DATA section may still be missing).
  bool HasHeader() const;
  // Empty when nothing was opened or parsed.
  const DXSdaiHeader& GetHeader() const;
  // The first FILE_SCHEMA name that a schema dictionary is known for, as written, with that dictionary; the first
  // name and no dictionary when none is known.
  const std::string& GetSchemaName() const;
  const DXSdaiSchemaDictionary* GetDictionary() const;
  // Why the file cannot be opened, or why its header cannot be read; empty otherwise.
  std::string GetError() const;
  // The first fault of the header, with its line and column: a NUL byte in the header before any other, since
  // it is what breaks the records after it. False when the header has none.
  bool GetHeaderFault(DXSdaiDiagnostic& fault) const;

 private:
  friend class DXSdaiModel;
  struct State;
  std::unique_ptr<State> _state;
};

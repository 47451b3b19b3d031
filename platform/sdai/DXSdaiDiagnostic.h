// The reader's error contract: one record per fault found in a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "DXSdaiTypes.h"
#include "KOVExport.h"

enum class DXSdaiDiagnosticKind : std::uint8_t {
  SyntaxError,          // a token where the grammar does not allow it; the instance is skipped
  UnterminatedString,   // a string runs to the end of the file
  UnterminatedComment,  // a comment runs to the end of the file
  DanglingReference,    // #n names no instance; the value reads as unset
  DuplicateId,          // a second instance with an id already used; the first is kept
  NumberOutOfRange,     // an integer or real too large to hold
  InvalidCharacter,     // a NUL or other byte outside the Part 21 alphabet outside strings
  BinaryFile,           // the file is not Part 21 text
  MissingHeader,        // no ISO-10303-21 / HEADER section
  MissingData,          // no DATA section
  ParameterMismatch,    // parameters do not match the entity's attributes in count or kind; kept by position
  UnknownEntity,        // entity not in the schema dictionary; kept with its type name
  UnknownSchema,        // FILE_SCHEMA names no schema of the dictionary
  IoError,              // the file cannot be opened or mapped
  StrayApostrophe,      // an apostrophe that cannot end its string is taken as part of it; the instance is kept
  UnclosedData,         // the text ends in a DATA section not closed by ENDSEC (a missing ENDSEC, or a cut file)
  TruncatedFile,        // the text ends inside an instance; the instance is skipped
  // an instance holds more values than one may hold (DXSdaiModel::GetMaxInstanceValues); the instance is skipped
  InstanceTooLarge,
};
// Tables indexed by kind have this many rows: the last kind above, plus one.
inline constexpr size_t kDXSdaiDiagnosticKinds = static_cast<size_t>(DXSdaiDiagnosticKind::InstanceTooLarge) + 1;

struct KOV_EXPORT DXSdaiDiagnostic {
  DXSdaiDiagnosticKind kind;
  std::string message;
  std::uint32_t line = 0;    // 1-based; computed when the message is written
  std::uint32_t column = 0;  // 1-based, in bytes
  std::uint64_t offset = 0;  // byte offset in the file
  DXSdaiInstanceId instanceId = 0;  // 0 when outside an instance
};

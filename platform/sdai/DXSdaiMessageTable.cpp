// DXSdaiMessageTable: the one table of the reader's message texts, by diagnostic kind.
#include "DXSdaiMessageTable.h"

namespace {
// Turns a diagnostic kind into fixed text, and a diagnostic into one printable line. Compose
// builds the message that a diagnostic carries, and Format later adds the position and instance id
// around that stored message without looking the kind up again.
struct Entry {
  DXSdaiDiagnosticKind kind;
  const char* text;
};
constexpr Entry kMessages[] = {
    {DXSdaiDiagnosticKind::SyntaxError, "syntax error"},
    {DXSdaiDiagnosticKind::UnterminatedString, "unterminated string"},
    {DXSdaiDiagnosticKind::UnterminatedComment, "unterminated comment"},
    {DXSdaiDiagnosticKind::DanglingReference, "reference to a missing instance"},
    {DXSdaiDiagnosticKind::DuplicateId, "duplicate instance id"},
    {DXSdaiDiagnosticKind::NumberOutOfRange, "number out of range"},
    {DXSdaiDiagnosticKind::InvalidCharacter, "invalid character"},
    {DXSdaiDiagnosticKind::BinaryFile, "not a Part 21 text file"},
    {DXSdaiDiagnosticKind::MissingHeader, "missing header"},
    {DXSdaiDiagnosticKind::MissingData, "missing DATA section"},
    {DXSdaiDiagnosticKind::ParameterMismatch, "parameters do not match the entity"},
    {DXSdaiDiagnosticKind::UnknownEntity, "entity unknown to the schema"},
    {DXSdaiDiagnosticKind::UnknownSchema, "unknown schema"},
    {DXSdaiDiagnosticKind::IoError, "cannot read the file"},
    {DXSdaiDiagnosticKind::StrayApostrophe, "apostrophe inside a string"},
    {DXSdaiDiagnosticKind::UnclosedData, "DATA section not closed"},
    {DXSdaiDiagnosticKind::TruncatedFile, "the file ends inside an instance"},
    {DXSdaiDiagnosticKind::InstanceTooLarge, "instance too large"},
};
}  // namespace

// Scans the table in order, so entries need not follow the enum's order. The result points to a
// string literal and stays valid for the whole run.
const char* DXSdaiMessageTable::Text(DXSdaiDiagnosticKind kind) {
  for (const Entry& e : kMessages)
    if (e.kind == kind) return e.text;
  // A kind without an entry still gets printable text rather than null.
  return "fault";
}

std::string DXSdaiMessageTable::Compose(DXSdaiDiagnosticKind kind, const std::string& detail) {
  std::string s = Text(kind);
  if (!detail.empty()) {
    s += ": ";
    s += detail;
  }
  return s;
}

std::string DXSdaiMessageTable::Format(const DXSdaiDiagnostic& d) {
  std::string s;
  if (d.line) {
    s += "line ";
    s += std::to_string(d.line);
    s += ", column ";
    s += std::to_string(d.column);
    s += ": ";
  }
  s += d.message;
  if (d.instanceId) {
    s += " (#";
    s += std::to_string(d.instanceId);
    s += ")";
  }
  return s;
}

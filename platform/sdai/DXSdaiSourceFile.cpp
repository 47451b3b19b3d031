// DXSdaiSourceFile: maps a Part 21 file, parses its header once and names the schema it is read with.
#include "DXSdaiSourceFile.h"

#include <algorithm>
#include <cstring>

#include "DXSdaiHeaderParser.h"
#include "DXSdaiLineTable.h"
#include "DXSdaiMessageTable.h"
#include "DXSdaiSchemaDictionary.h"
#include "DXSdaiSourceFileState.h"

namespace {

// Opens a Part 21 text, by mapping a file or copying a buffer, and keeps all that its header tells
// in one State object. Open and OpenBuffer replace that State and then run ParseHeader, which
// fills the header, its faults, the schema name and the dictionary. The getters only read the
// State, so they may be called at any time: before the first open they answer shared empty
// objects, null, false or a plain message.
const DXSdaiHeader& EmptyHeader() {
  static const DXSdaiHeader header;
  return header;
}

}  // namespace

void DXSdaiSourceFile::State::ParseHeader() {
  headerResult = DXSdaiHeaderParser::Parse(Text(), header, dataStart, diagnostics);
  // The first name a dictionary knows: a file may list a schema of its own before the one it conforms to.
  for (const std::string& schema : header.schemas) {
    if (const DXSdaiSchemaDictionary* known = DXSdaiSchemaDictionary::ForFileSchema(schema)) {
      // Kept as written in the file, with any object identifier in braces, not as the dictionary's
      // own SchemaName().
      schemaName = schema;
      dictionary = known;
      return;
    }
  }
  // Reached only when no name is known: the dictionary stays null, which is how a caller tells
  // this case from a match.
  if (!header.schemas.empty()) schemaName = header.schemas.front();
}

// These are defaulted here because unique_ptr can only destroy a State whose definition is
// visible, and the header just declares it.
DXSdaiSourceFile::DXSdaiSourceFile() = default;
DXSdaiSourceFile::~DXSdaiSourceFile() = default;
DXSdaiSourceFile::DXSdaiSourceFile(DXSdaiSourceFile&&) noexcept = default;
DXSdaiSourceFile& DXSdaiSourceFile::operator=(DXSdaiSourceFile&&) noexcept = default;

bool DXSdaiSourceFile::Open(const std::string& path) {
  // Destroys the former State even if this open fails, so references got from GetHeader, GetPath
  // or GetSchemaName end here.
  _state = std::make_unique<State>();
  _state->path = path;
  std::string reason;
  if (!_state->file.Open(path, reason)) {
    _state->openError = reason;
    return false;
  }
  _state->open = true;
  _state->ParseHeader();
  return true;
}

void DXSdaiSourceFile::OpenBuffer(std::string_view text) {
  _state = std::make_unique<State>();
  _state->ownedText.assign(text);
  // Must be set before ParseHeader, since Text() picks the buffer or the mapping by this flag.
  _state->ownsText = true;
  _state->open = true;
  _state->ParseHeader();
}

const std::string& DXSdaiSourceFile::GetPath() const {
  static const std::string none;
  return _state ? _state->path : none;
}

bool DXSdaiSourceFile::IsOpen() const { return _state && _state->open; }

bool DXSdaiSourceFile::HasHeader() const {
  return IsOpen() && _state->headerResult != DXSdaiHeaderParser::NoHeader;
}

const DXSdaiHeader& DXSdaiSourceFile::GetHeader() const { return _state ? _state->header : EmptyHeader(); }

const std::string& DXSdaiSourceFile::GetSchemaName() const {
  static const std::string none;
  return _state ? _state->schemaName : none;
}

const DXSdaiSchemaDictionary* DXSdaiSourceFile::GetDictionary() const { return _state ? _state->dictionary : nullptr; }

std::string DXSdaiSourceFile::GetError() const {
  if (!_state) return "nothing opened";
  if (!_state->open) return "cannot open " + _state->path + ": " + _state->openError;
  if (_state->headerResult != DXSdaiHeaderParser::NoHeader) return {};
  return _state->diagnostics.empty() ? std::string("no readable header") : _state->diagnostics.back().message;
}

bool DXSdaiSourceFile::GetHeaderFault(DXSdaiDiagnostic& fault) const {
  if (!IsOpen()) return false;
  const std::string_view text = _state->Text();
  // The header read runs to the data; an unreadable one is told by its diagnostics alone.
  std::uint64_t end = 0;
  // The clamp keeps the search inside the text. When the header is unreadable, end stays 0 and no
  // NUL is looked for.
  if (_state->headerResult == DXSdaiHeaderParser::Ok) end = std::min<std::uint64_t>(_state->dataStart, text.size());
  if (_state->headerResult == DXSdaiHeaderParser::NoData) end = text.size();
  const void* nul = end ? std::memchr(text.data(), 0, end) : nullptr;
  if (nul) {
    fault = DXSdaiDiagnostic{};
    fault.kind = DXSdaiDiagnosticKind::InvalidCharacter;
    fault.message = DXSdaiMessageTable::Compose(fault.kind, "NUL byte");
    fault.offset = static_cast<std::uint64_t>(static_cast<const char*>(nul) - text.data());
  } else if (!_state->diagnostics.empty()) {
    // The earliest by offset, which need not be the first recorded.
    fault = *std::min_element(_state->diagnostics.begin(), _state->diagnostics.end(),
                              [](const DXSdaiDiagnostic& a, const DXSdaiDiagnostic& b) { return a.offset < b.offset; });
  } else {
    return false;
  }
  // The header's faults carry offsets only, so line and column are worked out here for the one
  // chosen.
  DXSdaiLineTable lines(text);
  lines.Locate(fault.offset, fault.line, fault.column);
  return true;
}

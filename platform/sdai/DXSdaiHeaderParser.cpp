// DXSdaiHeaderParser: reads the opening keyword, the HEADER section and finds where the first DATA section begins.
#include "DXSdaiHeaderParser.h"

#include "DXSdaiCell.h"
#include "DXSdaiInstanceParser.h"
#include "DXSdaiMessageTable.h"
#include "DXSdaiModel.h"
#include "DXSdaiNameCompare.h"
#include "DXSdaiString.h"

namespace {
// Drives one lexer forward through the text, so each step of Parse starts where the previous one
// stopped. Each header record is parsed into a scratch chunk of cells, and Params turns those
// cells into the strings of the header. A faulty record is reported and skipped, while a wrong
// opening or an unclosed section ends the work with NoHeader. The start of the data is set only
// when the answer is Ok.
bool Is(std::string_view text, const DXSdaiToken& t, std::string_view word) {
  return t.kind == DXSdaiToken::Keyword && DXSdaiEqualsIgnoringCase(text.substr(t.offset, t.length), word);
}

void Add(std::vector<DXSdaiDiagnostic>& out, DXSdaiDiagnosticKind kind, std::uint64_t offset, const std::string& detail) {
  DXSdaiDiagnostic d;
  d.kind = kind;
  d.message = DXSdaiMessageTable::Compose(kind, detail);
  d.offset = offset;
  out.push_back(std::move(d));
}

// Values of the header's parameters, read from the scratch chunk.
struct Params {
  std::string_view text;
  const std::vector<std::uint64_t>& cells;
  std::uint64_t block;

  std::uint64_t Count() const { return cells[block]; }
  // A block is its count followed by its members, so parameter i lies at block + 1 + i. One past
  // the count reads as Unset, which lets a short record give empty values instead of reading a
  // neighbouring block.
  std::uint64_t Cell(std::uint64_t i) const { return i < Count() ? cells[block + 1 + i] : DXSdaiCell::Make(DXSdaiCell::Unset, 0); }
  std::string String(std::uint64_t i) const { return StringOf(Cell(i)); }
  std::string StringOf(std::uint64_t c) const {
    if (DXSdaiCell::TagOf(c) != DXSdaiCell::String) return {};
    return DXSdaiString::ConvertToUnicode(DXSdaiLexer::StringBody(text, DXSdaiCell::Payload(c))).str();
  }
  // A lone string counts as a list of one. In an aggregate, a member that is not a string becomes
  // an empty string, so the others keep their positions.
  std::vector<std::string> Strings(std::uint64_t i) const {
    std::vector<std::string> out;
    const std::uint64_t c = Cell(i);
    if (DXSdaiCell::TagOf(c) == DXSdaiCell::String) out.push_back(StringOf(c));
    if (DXSdaiCell::TagOf(c) != DXSdaiCell::Aggregate) return out;
    const std::uint64_t b = DXSdaiCell::Payload(c);
    for (std::uint64_t k = 0; k < cells[b]; ++k) out.push_back(StringOf(cells[b + 1 + k]));
    return out;
  }
};

// Skips to the ';' that ends a statement; answers false at the end of the text.
bool SkipStatement(DXSdaiLexer& lexer) {
  for (DXSdaiToken t = lexer.Next(); t.kind != DXSdaiToken::End; t = lexer.Next())
    if (t.kind == DXSdaiToken::Semicolon) return true;
  return false;
}

// One NUL in the first 1024 bytes decides; otherwise more than a tenth must be control characters.
// With 1024 bytes, 102 are still text (1020) and 103 are binary (1030). Empty text is not binary.
bool LooksBinary(std::string_view text) {
  const size_t n = text.size() < 1024 ? text.size() : 1024;
  size_t control = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0) return true;
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f' && c != '\v') ++control;
  }
  return n && control * 10 > n;
}
}  // namespace

DXSdaiHeaderParser::Result DXSdaiHeaderParser::Parse(std::string_view text, DXSdaiHeader& header,
                                                     std::uint64_t& dataStart,
                                                     std::vector<DXSdaiDiagnostic>& diagnostics) {
  header = DXSdaiHeader();
  std::uint64_t start = 0;
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;  // a UTF-8 byte order mark
  DXSdaiLexer lexer(text, start, text.size());
  DXSdaiToken t = lexer.Next();
  if (!Is(text, t, "ISO-10303-21")) {
    if (LooksBinary(text.substr(start))) {
      Add(diagnostics, DXSdaiDiagnosticKind::BinaryFile, start, "the file holds binary data");
    } else {
      Add(diagnostics, DXSdaiDiagnosticKind::MissingHeader, t.offset, "the file does not begin with ISO-10303-21;");
    }
    return NoHeader;
  }
  DXSdaiToken bad;
  // The short circuit leaves `bad` at the first token that did not fit, while `t` moves on only to
  // the candidate for HEADER.
  if ((bad = lexer.Next()).kind != DXSdaiToken::Semicolon || !Is(text, bad = t = lexer.Next(), "HEADER") ||
      (bad = lexer.Next()).kind != DXSdaiToken::Semicolon) {
    // A byte the lexer refuses (a NUL) in or just after the keyword is the cause: it is told rather than the keyword
    // it broke.
    if (bad.kind != DXSdaiToken::Error && bad.kind != DXSdaiToken::End) bad = lexer.Next();
    if (bad.kind == DXSdaiToken::Error) Add(diagnostics, lexer.ErrorKind(), lexer.ErrorOffset(), lexer.ErrorDetail());
    else Add(diagnostics, DXSdaiDiagnosticKind::MissingHeader, t.offset, "expected HEADER; after ISO-10303-21;");
    return NoHeader;
  }

  DXSdaiParsedChunk scratch;
  // No dictionary is needed, as ParseRecord checks syntax only.
  DXSdaiInstanceParser parser(text, nullptr, scratch);
  parser.WatchStrayQuotes(lexer);
  bool closed = false;
  for (t = lexer.Next(); t.kind != DXSdaiToken::End; t = lexer.Next()) {
    if (Is(text, t, "ENDSEC")) {
      closed = lexer.Next().kind == DXSdaiToken::Semicolon;
      break;
    }
    std::uint64_t block = 0;
    const bool parsed = parser.ParseRecord(lexer, t, block) && lexer.Next().kind == DXSdaiToken::Semicolon;
    // Done for good and bad records alike, which also clears the list before the next record; 0
    // stands for no instance.
    parser.ReportStrayQuotes(0);
    if (!parsed) {
      parser.ReportError(lexer, t, 0);
      if (!SkipStatement(lexer)) break;
      continue;
    }
    const Params p{text, scratch.cells, block};
    if (Is(text, t, "FILE_DESCRIPTION")) {
      header.description = p.Strings(0);
      header.implementationLevel = p.String(1);
    } else if (Is(text, t, "FILE_NAME")) {
      header.name = p.String(0);
      header.timeStamp = p.String(1);
      header.author = p.Strings(2);
      header.organization = p.Strings(3);
      header.preprocessorVersion = p.String(4);
      header.originatingSystem = p.String(5);
      header.authorization = p.String(6);
    } else if (Is(text, t, "FILE_SCHEMA")) {
      header.schemas = p.Strings(0);
      // Set even when the list is empty, which tells an empty FILE_SCHEMA from an absent one.
      header.hasSchemaRecord = true;
    }
  }
  // Moved before the test for ENDSEC, so that faults in records are also told when the answer is
  // NoHeader.
  for (DXSdaiDiagnostic& d : scratch.diagnostics) diagnostics.push_back(std::move(d));
  if (!closed) {
    Add(diagnostics, DXSdaiDiagnosticKind::MissingHeader, t.offset, "the HEADER section is not closed by ENDSEC;");
    return NoHeader;
  }

  // Sections of edition 3 may come between the header and the data.
  for (t = lexer.Next(); t.kind != DXSdaiToken::End; t = lexer.Next()) {
    if (Is(text, t, "END-ISO-10303-21")) break;
    if (!Is(text, t, "DATA")) continue;
    DXSdaiToken n = lexer.Next();
    if (n.kind == DXSdaiToken::LParen) {
      std::uint64_t block = 0;
      // ParseList expects the '(' to be taken already and consumes the ')'. The values are not
      // used. If it fails, `n` is still the '(', so the test below reports it and skips to the
      // ';'.
      if (parser.ParseList(lexer, block, 0)) n = lexer.Next();
    }
    if (n.kind != DXSdaiToken::Semicolon) {
      Add(diagnostics, DXSdaiDiagnosticKind::SyntaxError, n.offset, "expected ';' after DATA");
      if (!SkipStatement(lexer)) break;
    }
    // Both ways here end just after a ';', so a DATA statement with a reported syntax error still
    // opens the section.
    dataStart = lexer.Position();
    return Ok;
  }
  Add(diagnostics, DXSdaiDiagnosticKind::MissingData, t.offset, "the file has no DATA section");
  return NoData;
}

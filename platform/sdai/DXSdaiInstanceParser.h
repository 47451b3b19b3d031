// DXSdaiInstanceParser: parses the instances of one piece of a DATA section into a compact chunk.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "DXSdaiInternal.h"
#include "DXSdaiLexer.h"
#include "DXSdaiMappedFile.h"
#include "DXSdaiParsedChunk.h"

class DXSdaiSchemaDictionary;

class DXSDAI_INTERNAL DXSdaiInstanceParser {
 public:
  // Faults beyond this many per chunk are counted, not kept: a binary file must not flood memory.
  static constexpr size_t kMaxDiagnostics = 1000;
  // Lists nested deeper than this are refused, so that hostile input cannot exhaust the stack.
  static constexpr int kMaxDepth = 200;

  DXSdaiInstanceParser(std::string_view text, const DXSdaiSchemaDictionary* dictionary, DXSdaiParsedChunk& out);

  // Parses from out.start, inside a DATA section, the instances that start before `stop`; sections may
  // close and new DATA sections open on the way. Sets out.stop, out.reachedEnd and out.sawEndOfData.
  void ParseInstances(std::uint64_t stop);

  // Parses one NAME(...) record at the lexer (header entities). Answers the slot of its parameter block.
  bool ParseRecord(DXSdaiLexer& lexer, const DXSdaiToken& name, std::uint64_t& block);
  // Parses `(` parameters `)` when `open` is the `(` token: answers the slot of the block.
  bool ParseList(DXSdaiLexer& lexer, std::uint64_t& block, int depth);
  void ReportError(DXSdaiLexer& lexer, const DXSdaiToken& at, DXSdaiInstanceId id);
  size_t SuppressedDiagnostics() const { return _suppressed; }
  // The lexer tells this parser of the apostrophes it takes into strings; ReportStrayQuotes makes each
  // one a fault of instance `id` (0 outside instances).
  void WatchStrayQuotes(DXSdaiLexer& lexer) { lexer.SetStrayQuotes(&_strays); }
  void ReportStrayQuotes(DXSdaiInstanceId id);
  // Pages of the parsed text are handed back to the kernel as parsing moves on.
  void SetReleasable(const DXSdaiMappedFile* file) { _file = file; }

 private:
  // Folds the list at `block` into a block of rows where it is a list of equal lists of numbers; on success
  // the list's block moves to where its first inner list began, answered in `block`.
  bool MakeRows(std::uint64_t& block);
  struct RowsCandidate {
    bool alive = true;
    std::uint64_t rows = 0, width = 0;
    std::uint64_t start = 0;  // the first inner list's block
    std::uint64_t next = 0;   // where the next inner list's block must start
  };
  bool _listPlain = false;  // the list ParseList closed last holds plain numbers only
  RowsCandidate _rows;      // and what it holds for MakeRows
  bool ParseParameter(DXSdaiLexer& lexer, const DXSdaiToken& first, std::uint64_t& cell, int depth);
  // Called as the values of one instance pass _nextCheck: false (and the fault set) once they pass the bound.
  // A long instance also hands back the text it has parsed and reports its stray apostrophes as it goes.
  bool CheckLongInstance(const DXSdaiLexer& lexer);
  void ReleaseParsed(std::uint64_t offset);
  // After an instance too large: what its values took is handed back.
  void ForgetLargeInstance();
  void ParseUntil(std::uint64_t stop);
  bool ParseInstance(DXSdaiLexer& lexer, const DXSdaiToken& name);
  void SkipStatement(DXSdaiLexer& lexer);
  void SkipSection(DXSdaiLexer& lexer);
  bool Expect(DXSdaiLexer& lexer, DXSdaiToken::Kind kind, const char* detail);
  bool ExpectToken(DXSdaiLexer& lexer, DXSdaiToken::Kind kind, const char* detail);
  // The chunk's index of the type; kNoType once the chunk holds as many types as an instance can name.
  static constexpr std::uint32_t kNoType = ~std::uint32_t{0};
  std::uint32_t TypeOf(const std::vector<std::string_view>& partials, bool complex);
  std::string_view UpperName(std::string_view name);
  void CheckParameters(const DXSdaiChunkType& type, std::uint64_t block, DXSdaiInstanceId id, std::uint64_t offset);
  void Fail(DXSdaiDiagnosticKind kind, std::uint64_t offset, const char* detail);
  void AddDiagnostic(DXSdaiDiagnosticKind kind, std::uint64_t offset, DXSdaiInstanceId id, std::string detail);

  std::string_view _text;
  const DXSdaiSchemaDictionary* _dictionary;
  DXSdaiParsedChunk& _out;
  std::vector<std::vector<std::uint64_t>> _scratch;  // members of the lists being parsed, one per depth
  std::vector<std::string_view> _partials;
  // Upper-case copies of the names of the instance being parsed that the file writes otherwise; a deque,
  // so that the views in _partials stay valid as it grows.
  std::deque<std::string> _upper;
  size_t _upperUsed = 0;
  // A complex instance's partial blocks and its type key, reused from one complex instance to the next.
  std::vector<std::uint64_t> _parts;
  std::string _joined;
  // Entity names as written, to their type: most instances repeat a few names, so this skips hashing.
  struct CachedName {
    std::string_view name;
    std::uint32_t type = 0;
  };
  CachedName _nameCache[256];
  // The cache entry for a name at `offset`; null near the end of the text.
  CachedName* NameSlot(const DXSdaiLexer& lexer, std::uint64_t offset);
  const DXSdaiMappedFile* _file = nullptr;
  // How far the arenas' reserved memory was made resident ahead of the writes, in bytes from their start.
  std::uintptr_t _cellsReady = 0, _instancesReady = 0;
  std::uint64_t _stop = 0;  // where this piece's instances end, at most the end of the text
  bool _failed = false;
  DXSdaiDiagnosticKind _failKind = DXSdaiDiagnosticKind::SyntaxError;
  std::uint64_t _failOffset = 0;
  const char* _failDetail = "";
  size_t _suppressed = 0;
  std::vector<std::uint64_t> _strays;  // apostrophes the lexer took into strings, not yet reported
  // The values of the instance being parsed, against the bound read when this parser was made.
  std::uint64_t _values = 0;
  std::uint64_t _nextCheck = 0;
  const std::uint64_t _maxValues;
  std::uint64_t _instanceStart = 0;
  DXSdaiInstanceId _statementId = 0;  // the instance being parsed or skipped; 0 outside instances
  std::string _tooLarge;              // the detail of the InstanceTooLarge fault
  std::uint64_t _released = 0;        // the text before this offset was handed back
};

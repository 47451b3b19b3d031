// DXSdaiInstanceParser: parses the instances of one piece of a DATA section into a compact chunk.
#include "DXSdaiInstanceParser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "DXSdaiArenaMemory.h"
#include "DXSdaiCell.h"
#include "DXSdaiInstanceLayout.h"
#include "DXSdaiMessageTable.h"
#include "DXSdaiModelImpl.h"
#include "DXSdaiNameCompare.h"
#include "DXSdaiSchemaDictionary.h"

// Every list is written as one contiguous block [count, members...]: members are gathered in a scratch
// vector per nesting depth (reused, so no allocation per list once warm) and appended when the list
// closes. Nested blocks land before their parent's block, which only stores their slots.
namespace {
// Entity names are short: eight bytes at a time, without a library call per instance.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  size_t i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  for (; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

constexpr const char* kUnclosedData = "the DATA section is not closed by ENDSEC";

constexpr std::uint16_t Bit(DXSdaiCell::Tag tag) { return static_cast<std::uint16_t>(1u << tag); }

// The cell tags a value of an attribute of this kind may have: one bit test per parameter while loading.
std::uint16_t AcceptedTags(DXSdaiAttrType type) {
  using C = DXSdaiCell;
  const std::uint16_t always = Bit(C::Unset) | Bit(C::Derived) | Bit(C::Typed);
  switch (type) {
    case DXSdaiAttrType::Integer: return always | Bit(C::Integer) | Bit(C::BigInteger);
    case DXSdaiAttrType::Real:
    case DXSdaiAttrType::Number:
      return always | Bit(C::Integer) | Bit(C::BigInteger) | Bit(C::Real);
    case DXSdaiAttrType::String: return always | Bit(C::String);
    case DXSdaiAttrType::Boolean:
    case DXSdaiAttrType::Logical:
    case DXSdaiAttrType::Enumeration:
      return always | Bit(C::Enumeration);
    case DXSdaiAttrType::Binary: return always | Bit(C::Binary);
    case DXSdaiAttrType::Entity: return always | Bit(C::Reference);
    case DXSdaiAttrType::Aggregate: return always | Bit(C::Aggregate) | Bit(C::Rows);
    default: return 0xFFFF;
  }
}
}  // namespace

DXSdaiInstanceParser::DXSdaiInstanceParser(std::string_view text, const DXSdaiSchemaDictionary* dictionary,
                                           DXSdaiParsedChunk& out)
    : _text(text), _dictionary(dictionary), _out(out), _maxValues(DXSdaiModel::GetMaxInstanceValues()) {}

namespace {
// Values of one instance between two looks at its length: rare enough to cost nothing per value.
constexpr std::uint64_t kCheckStep = 1 << 16;
// Text parsed past the last hand-back before the next one.
constexpr std::uint64_t kReleaseStep = 1 << 20;
}  // namespace

bool DXSdaiInstanceParser::CheckLongInstance(const DXSdaiLexer& lexer) {
  if (_values > _maxValues) {
    _tooLarge = "it holds more than " + std::to_string(_maxValues) + " values";
    Fail(DXSdaiDiagnosticKind::InstanceTooLarge, _instanceStart, _tooLarge.c_str());
    return false;
  }
  _nextCheck = std::min(_maxValues + 1, _values + kCheckStep);
  ReleaseParsed(lexer.Position());
  if (_strays.size() >= kMaxDiagnostics) ReportStrayQuotes(_statementId);
  return true;
}

void DXSdaiInstanceParser::ReleaseParsed(std::uint64_t offset) {
  if (!_file || offset <= _released + kReleaseStep) return;
  _file->Release(_released, offset);
  _released = offset;
}

void DXSdaiInstanceParser::ForgetLargeInstance() {
  std::vector<std::vector<std::uint64_t>>().swap(_scratch);
  DXSdaiArenaMemory::ReleaseTail(_out.cells);
}

void DXSdaiInstanceParser::AddDiagnostic(DXSdaiDiagnosticKind kind, std::uint64_t offset, DXSdaiInstanceId id,
                                         std::string detail) {
  if (_out.diagnostics.size() >= kMaxDiagnostics) {
    ++_suppressed;
    ++_out.unkept[static_cast<size_t>(kind)];
    return;
  }
  DXSdaiDiagnostic d;
  d.kind = kind;
  d.message = DXSdaiMessageTable::Compose(kind, detail);
  d.offset = offset;
  d.instanceId = id;
  _out.diagnostics.push_back(std::move(d));
}

void DXSdaiInstanceParser::ReportStrayQuotes(DXSdaiInstanceId id) {
  std::uint64_t last = ~std::uint64_t{0};
  for (const std::uint64_t quote : _strays) {
    // A string lexed again after a seek back is reported once.
    if (quote == last) continue;
    last = quote;
    AddDiagnostic(DXSdaiDiagnosticKind::StrayApostrophe, quote, id, "taken as part of the string it is in");
  }
  _strays.clear();
}

void DXSdaiInstanceParser::Fail(DXSdaiDiagnosticKind kind, std::uint64_t offset, const char* detail) {
  if (_failed) return;
  _failed = true;
  _failKind = kind;
  _failOffset = offset;
  _failDetail = detail;
}

void DXSdaiInstanceParser::ReportError(DXSdaiLexer& lexer, const DXSdaiToken& at, DXSdaiInstanceId id) {
  if (!_failed) {
    if (at.kind == DXSdaiToken::Error) Fail(lexer.ErrorKind(), lexer.ErrorOffset(), lexer.ErrorDetail());
    else Fail(DXSdaiDiagnosticKind::SyntaxError, at.offset, "unexpected token");
  }
  _failed = false;
  // A syntax error at the very end of the text is an instance cut short: told at the instance's start.
  if (_failKind == DXSdaiDiagnosticKind::SyntaxError && _failOffset >= _text.size() &&
      at.kind == DXSdaiToken::InstanceName) {
    AddDiagnostic(DXSdaiDiagnosticKind::TruncatedFile, at.offset, id, "the instance is not complete");
    return;
  }
  AddDiagnostic(_failKind, _failOffset, id, _failDetail);
}

[[gnu::always_inline]] inline bool DXSdaiInstanceParser::Expect(DXSdaiLexer& lexer, DXSdaiToken::Kind kind,
                                                                 const char* detail) {
  char punct = 0;
  switch (kind) {
    case DXSdaiToken::LParen: punct = '('; break;
    case DXSdaiToken::RParen: punct = ')'; break;
    case DXSdaiToken::Equals: punct = '='; break;
    case DXSdaiToken::Semicolon: punct = ';'; break;
    default: break;
  }
  if (punct && lexer.TakeIf(punct)) return true;
  return ExpectToken(lexer, kind, detail);
}

bool DXSdaiInstanceParser::ExpectToken(DXSdaiLexer& lexer, DXSdaiToken::Kind kind, const char* detail) {
  const DXSdaiToken t = lexer.Next();
  if (t.kind == kind) return true;
  if (t.kind == DXSdaiToken::Error) Fail(lexer.ErrorKind(), lexer.ErrorOffset(), lexer.ErrorDetail());
  else Fail(DXSdaiDiagnosticKind::SyntaxError, t.offset, detail);
  return false;
}

bool DXSdaiInstanceParser::ParseList(DXSdaiLexer& lexer, std::uint64_t& block, int depth) {
  if (depth >= kMaxDepth) {
    Fail(DXSdaiDiagnosticKind::SyntaxError, lexer.Position(), "lists nested too deeply");
    return false;
  }
  if (_scratch.size() <= static_cast<size_t>(depth)) _scratch.resize(depth + 1);
  _scratch[depth].clear();
  DXSdaiToken t = lexer.Next();
  // Whether the members are plain numbers, and whether they are lists of plain numbers of one width written
  // one after the other (what MakeRows folds); told to the caller through _listPlain and _rows.
  bool plain = true;
  // An instance's own parameters are never folded.
  RowsCandidate rows;
  rows.alive = depth > 0;
  if (t.kind != DXSdaiToken::RParen) {
    for (;;) {
      std::uint64_t cell = 0;
      plain = plain && (t.kind == DXSdaiToken::Integer || t.kind == DXSdaiToken::Real);
      const DXSdaiToken member = t;
      if (!ParseParameter(lexer, t, cell, depth + 1)) return false;
      if (rows.alive) {
        if (DXSdaiCell::TagOf(cell) == DXSdaiCell::Aggregate && _listPlain) {
          const std::uint64_t inner = DXSdaiCell::Payload(cell);
          const std::uint64_t width = _out.cells[inner];
          if (rows.rows == 0) {
            rows.start = inner;
            rows.width = width;
          } else if (width != rows.width || inner != rows.next) {
            rows.alive = false;
          }
          rows.next = inner + width + 1;
          ++rows.rows;
        } else {
          rows.alive = false;
        }
      }
      _scratch[depth].push_back(cell);
      // Most writers put the separator right after the value: taken without making a token.
      if (lexer.TakeIf(',')) {
        t = lexer.Next();
        continue;
      }
      if (lexer.TakeIf(')')) break;
      t = lexer.Next();
      if (t.kind == DXSdaiToken::Comma) {
        t = lexer.Next();
        continue;
      }
      if (t.kind == DXSdaiToken::RParen) break;
      if (t.kind == DXSdaiToken::Error) Fail(lexer.ErrorKind(), lexer.ErrorOffset(), lexer.ErrorDetail());
      // `#n =` starts the next instance: this one lacks its end, and recovery starts again from that name.
      else if (t.kind == DXSdaiToken::Equals && member.kind == DXSdaiToken::InstanceName)
        Fail(DXSdaiDiagnosticKind::SyntaxError, member.offset, "the instance is not closed before the next one");
      else Fail(DXSdaiDiagnosticKind::SyntaxError, t.offset, "expected ',' or ')' in a parameter list");
      return false;
    }
  }
  std::vector<std::uint64_t>& members = _scratch[depth];
  block = _out.cells.size();
  _listPlain = plain && !members.empty();
  rows.alive = rows.alive && rows.rows > 0 && rows.next == block;
  _rows = rows;
  _out.cells.push_back(members.size());
  _out.cells.insert(_out.cells.end(), members.begin(), members.end());
  return true;
}

bool DXSdaiInstanceParser::MakeRows(std::uint64_t& block) {
  // A list of lists of numbers of one width (points, normals, triangles) is the bulk of tessellated files:
  // its inner blocks, which ParseList wrote one after the other just before this list's block, are folded
  // into one block of rows, which saves the count and the member cell of every inner list.
  const RowsCandidate rows = _rows;
  if (!rows.alive || rows.rows >= (std::uint64_t{1} << 31) || rows.width == 0 ||
      rows.width > DXSdaiModel::Impl::kMaxRowWidth || block >= (std::uint64_t{1} << 32) ||
      _out.index >= DXSdaiModel::Impl::kMaxRowChunks)
    return false;
  std::vector<std::uint64_t>& cells = _out.cells;
  // Moved down in place: every number is written at or before where it was read.
  const std::uint64_t width = rows.width;
  std::uint64_t* const data = cells.data();
  std::uint64_t to = rows.start + 1;
  for (std::uint64_t inner = rows.start; inner < block; inner += width + 1, to += width)
    std::memmove(data + to, data + inner + 1, width * sizeof(std::uint64_t));
  data[rows.start] = rows.rows | (width << 32);
  cells.resize(to);
  block = rows.start;
  return true;
}

bool DXSdaiInstanceParser::ParseParameter(DXSdaiLexer& lexer, const DXSdaiToken& t, std::uint64_t& cell, int depth) {
  if (++_values >= _nextCheck) [[unlikely]]
    if (!CheckLongInstance(lexer)) return false;
  switch (t.kind) {
    case DXSdaiToken::Dollar: cell = DXSdaiCell::Make(DXSdaiCell::Unset, 0); return true;
    case DXSdaiToken::Star: cell = DXSdaiCell::Make(DXSdaiCell::Derived, 0); return true;
    case DXSdaiToken::Integer: cell = DXSdaiCell::MakeInteger(t.value); return true;
    case DXSdaiToken::BigInteger: cell = DXSdaiCell::Make(DXSdaiCell::BigInteger, t.offset); return true;
    case DXSdaiToken::Real: cell = DXSdaiCell::MakeReal(t.real); return true;
    case DXSdaiToken::String: cell = DXSdaiCell::Make(DXSdaiCell::String, t.offset); return true;
    case DXSdaiToken::Enumeration: cell = DXSdaiCell::Make(DXSdaiCell::Enumeration, t.offset + 1); return true;
    case DXSdaiToken::Binary: cell = DXSdaiCell::Make(DXSdaiCell::Binary, t.offset); return true;
    case DXSdaiToken::InstanceName:
      cell = DXSdaiCell::Make(DXSdaiCell::Reference, static_cast<std::uint64_t>(t.value));
      return true;
    case DXSdaiToken::LParen: {
      std::uint64_t block = 0;
      if (!ParseList(lexer, block, depth)) return false;
      const bool rows = _rows.alive && MakeRows(block);  // before the cell is made: it moves the block
      cell = DXSdaiCell::Make(rows ? DXSdaiCell::Rows : DXSdaiCell::Aggregate, block);
      return true;
    }
    case DXSdaiToken::Keyword: {
      if (depth >= kMaxDepth) {
        Fail(DXSdaiDiagnosticKind::SyntaxError, t.offset, "lists nested too deeply");
        return false;
      }
      if (!Expect(lexer, DXSdaiToken::LParen, "expected '(' after a type name")) return false;
      std::uint64_t inner = 0;
      if (!ParseParameter(lexer, lexer.Next(), inner, depth + 1)) return false;
      if (!Expect(lexer, DXSdaiToken::RParen, "a typed parameter holds one value")) return false;
      const std::uint64_t block = _out.cells.size();
      _out.cells.push_back(t.offset);
      _out.cells.push_back(inner);
      cell = DXSdaiCell::Make(DXSdaiCell::Typed, block);
      return true;
    }
    case DXSdaiToken::Error:
      Fail(lexer.ErrorKind(), lexer.ErrorOffset(), lexer.ErrorDetail());
      return false;
    default:
      Fail(DXSdaiDiagnosticKind::SyntaxError, t.offset, "expected a parameter");
      return false;
  }
}

bool DXSdaiInstanceParser::ParseRecord(DXSdaiLexer& lexer, const DXSdaiToken& name, std::uint64_t& block) {
  if (name.kind != DXSdaiToken::Keyword) {
    Fail(DXSdaiDiagnosticKind::SyntaxError, name.offset, "expected an entity name");
    return false;
  }
  if (!Expect(lexer, DXSdaiToken::LParen, "expected '(' after the entity name")) return false;
  return ParseList(lexer, block, 0);
}

std::string_view DXSdaiInstanceParser::UpperName(std::string_view name) {
  if (std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return name;
  // Needed only until TypeOf has looked the name up (and copied it for a new type): the copies are reused
  // from instance to instance, so that a file written in lower case does not keep one per instance.
  if (_upperUsed == _upper.size()) _upper.emplace_back();
  std::string& up = _upper[_upperUsed++];
  up.assign(name);
  for (char& u : up) u = static_cast<char>(std::toupper(static_cast<unsigned char>(u)));
  return up;
}

std::uint32_t DXSdaiInstanceParser::TypeOf(const std::vector<std::string_view>& partials, bool complex) {
  std::string& joined = _joined;
  if (complex) {
    joined = "(";  // a complex of one partial must not share the simple instance's entry
    for (size_t i = 0; i < partials.size(); ++i) {
      if (i) joined += '+';
      joined += partials[i];
    }
  }
  const std::string_view key = complex ? std::string_view(joined) : partials[0];
  const auto it = _out.typeIndex.find(key);
  if (it != _out.typeIndex.end()) return it->second;
  if (_out.types.size() >= DXSdaiInstanceLayout::kMaxTypes) return kNoType;
  // Names are copied: the text's pages are handed back to the kernel once parsed, and must not be
  // touched again for a type lookup.
  DXSdaiChunkType type;
  type.complex = complex;
  for (std::string_view p : partials) type.partials.push_back(_out.names.emplace_back(p));
  const std::string_view storedKey = complex ? std::string_view(_out.names.emplace_back(joined))
                                             : type.partials[0];
  for (std::string_view p : type.partials) {
    const int e = _dictionary ? _dictionary->FindEntity(p) : -1;
    type.entities.push_back(e);
    std::vector<std::uint16_t> accepted;
    if (e >= 0) {
      // A complex instance's partial holds the entity's own attributes only.
      const DXSdaiEntityInfo& info = _dictionary->Entity(e);
      for (std::uint32_t k = complex ? info.ownAttributeBegin : 0; k < info.attributeCount; ++k)
        accepted.push_back(AcceptedTags(_dictionary->Attribute(e, static_cast<int>(k)).type));
    }
    type.accepted.push_back(std::move(accepted));
  }
  type.key = storedKey;
  type.firstInstance = static_cast<std::uint32_t>(_out.instances.size());  // the instance being parsed
  const auto index = static_cast<std::uint32_t>(_out.types.size());
  _out.types.push_back(std::move(type));
  _out.typeIndex.emplace(storedKey, index);
  return index;
}

void DXSdaiInstanceParser::CheckParameters(const DXSdaiChunkType& type, std::uint64_t block, DXSdaiInstanceId id,
                                           std::uint64_t offset) {
  if (!_dictionary) return;
  const std::uint64_t* const cells = _out.cells.data();
  const size_t partials = type.partials.size();
  for (size_t p = 0; p < partials; ++p) {
    if (type.entities[p] < 0) continue;
    std::uint64_t params = block;
    if (type.complex) params = DXSdaiCell::Payload(cells[block + 1 + p]);
    const std::uint16_t* const accepted = type.accepted[p].data();
    const size_t expected = type.accepted[p].size();
    const std::uint64_t count = cells[params];
    if (count != expected) {
      AddDiagnostic(DXSdaiDiagnosticKind::ParameterMismatch, offset, id,
                    std::string(type.partials[p]) + " expects " + std::to_string(expected) +
                        " parameters, found " + std::to_string(count));
      return;
    }
    const std::uint64_t* values = cells + params + 1;
    for (size_t k = 0; k < expected; ++k) {
      if (!((accepted[k] >> DXSdaiCell::TagOf(values[k])) & 1u)) {
        const DXSdaiEntityInfo& info = _dictionary->Entity(type.entities[p]);
        const std::uint32_t first = type.complex ? info.ownAttributeBegin : 0;
        AddDiagnostic(DXSdaiDiagnosticKind::ParameterMismatch, offset, id,
                      std::string(type.partials[p]) + "." +
                          _dictionary->Attribute(type.entities[p], static_cast<int>(first + k)).name +
                          " has a value of another kind");
        return;
      }
    }
  }
}

DXSdaiInstanceParser::CachedName* DXSdaiInstanceParser::NameSlot(const DXSdaiLexer& lexer, std::uint64_t offset) {
  if (offset + 6 > lexer.Limit()) return nullptr;
  // The first two letters and the sixth tell most entity names apart (EDGE_CURVE, EDGE_LOOP, ...).
  const auto* p = reinterpret_cast<const unsigned char*>(_text.data() + offset);
  return &_nameCache[(p[0] * 131u + p[1] * 31u + p[5]) & 255u];
}

bool DXSdaiInstanceParser::ParseInstance(DXSdaiLexer& lexer, const DXSdaiToken& name) {
  const auto id = static_cast<DXSdaiInstanceId>(name.value);
  _values = 0;
  _nextCheck = std::min(_maxValues + 1, kCheckStep);
  _instanceStart = name.offset;
  if (!Expect(lexer, DXSdaiToken::Equals, "expected '=' after the instance name")) return false;
  std::uint64_t block = 0;
  bool complex = false;
  _partials.clear();
  _upperUsed = 0;
  std::uint32_t type = kNoType;
  // A name met before, right after the '=', is recognised in place: compared, not lexed.
  DXSdaiToken t;
  const std::uint64_t at = lexer.Position();
  CachedName* cached = NameSlot(lexer, at);
  if (cached && !cached->name.empty() && at + cached->name.size() < lexer.Limit() &&
      SameName(cached->name, _text.substr(at, cached->name.size())) &&
      !DXSdaiLexerClass::Is(static_cast<unsigned char>(_text[at + cached->name.size()]), DXSdaiLexerClass::kName)) {
    t.kind = DXSdaiToken::Keyword;
    t.offset = at;
    t.length = static_cast<std::uint32_t>(cached->name.size());
    lexer.Seek(at + cached->name.size());
    type = cached->type;
  } else {
    t = lexer.Next();
    cached = t.kind == DXSdaiToken::Keyword ? NameSlot(lexer, t.offset) : nullptr;
    if (cached && SameName(cached->name, std::string_view(_text.data() + t.offset, t.length))) type = cached->type;
  }
  if (t.kind == DXSdaiToken::Keyword) {
    if (type == kNoType) _partials.push_back(UpperName(std::string_view(_text.data() + t.offset, t.length)));
    if (!ParseRecord(lexer, t, block)) return false;
  } else if (t.kind == DXSdaiToken::LParen) {
    complex = true;
    std::vector<std::uint64_t>& parts = _parts;
    parts.clear();
    for (t = lexer.Next(); t.kind == DXSdaiToken::Keyword; t = lexer.Next()) {
      _partials.push_back(UpperName(std::string_view(_text.data() + t.offset, t.length)));
      std::uint64_t partBlock = 0;
      if (!ParseRecord(lexer, t, partBlock)) return false;
      parts.push_back(DXSdaiCell::Make(DXSdaiCell::Aggregate, partBlock));
    }
    if (t.kind != DXSdaiToken::RParen || parts.empty()) {
      if (t.kind == DXSdaiToken::Error) Fail(lexer.ErrorKind(), lexer.ErrorOffset(), lexer.ErrorDetail());
      else Fail(DXSdaiDiagnosticKind::SyntaxError, t.offset, "a complex instance is a list of NAME(...) partials");
      return false;
    }
    block = _out.cells.size();
    _out.cells.push_back(parts.size());
    _out.cells.insert(_out.cells.end(), parts.begin(), parts.end());
  } else {
    if (t.kind == DXSdaiToken::Error) Fail(lexer.ErrorKind(), lexer.ErrorOffset(), lexer.ErrorDetail());
    else Fail(DXSdaiDiagnosticKind::SyntaxError, t.offset, "expected an entity name or '(' after '='");
    return false;
  }
  if (!Expect(lexer, DXSdaiToken::Semicolon, "expected ';' at the end of the instance")) return false;
  if (block > DXSdaiInstanceLayout::kMaxParams) {
    Fail(DXSdaiDiagnosticKind::SyntaxError, name.offset, "the instance holds too many values");
    return false;
  }
  if (type == kNoType) {
    type = TypeOf(_partials, complex);
    if (type == kNoType) {
      Fail(DXSdaiDiagnosticKind::SyntaxError, name.offset, "the file names too many distinct entity types");
      return false;
    }
    if (cached) *cached = CachedName{_out.types[type].partials[0], type};  // owned: see TypeOf
  }
  _out.instances.push_back(DXSdaiInstanceLayout::Make(id, type, complex, _out.number, block));
  if (id > _out.maxId) _out.maxId = id;
  const std::uint64_t done = name.offset - _out.start, total = _stop - _out.start;
  DXSdaiArenaMemory::PrefaultAhead(_out.cells, _cellsReady, done, total);
  DXSdaiArenaMemory::PrefaultAhead(_out.instances, _instancesReady, done, total);
  _out.offsets.push_back(name.offset);
  CheckParameters(_out.types[type], block, id, name.offset);
  return true;
}

void DXSdaiInstanceParser::SkipStatement(DXSdaiLexer& lexer) {
  DXSdaiToken t = lexer.Next();
  for (;;) {
    // A long statement skipped hands back its text, and keeps no more stray apostrophes than it reports.
    ReleaseParsed(t.offset);
    if (_strays.size() >= kMaxDiagnostics) [[unlikely]]
      ReportStrayQuotes(_statementId);
    switch (t.kind) {
      case DXSdaiToken::End:
      case DXSdaiToken::Semicolon:
        return;
      case DXSdaiToken::Keyword:
        if (DXSdaiEqualsIgnoringCase(std::string_view(_text.data() + t.offset, t.length), "ENDSEC")) {
          lexer.Seek(t.offset);
          return;
        }
        break;
      case DXSdaiToken::InstanceName: {
        // A missing ';' must not swallow the next instance.
        const DXSdaiToken next = lexer.Next();
        if (next.kind == DXSdaiToken::Equals) {
          lexer.Seek(t.offset);
          return;
        }
        t = next;
        continue;
      }
      case DXSdaiToken::Error:
        if (lexer.ErrorKind() == DXSdaiDiagnosticKind::UnterminatedString ||
            lexer.ErrorKind() == DXSdaiDiagnosticKind::UnterminatedComment)
          AddDiagnostic(lexer.ErrorKind(), lexer.ErrorOffset(), 0, lexer.ErrorDetail());
        break;
      default:
        break;
    }
    t = lexer.Next();
  }
}

void DXSdaiInstanceParser::SkipSection(DXSdaiLexer& lexer) {
  for (DXSdaiToken t = lexer.Next(); t.kind != DXSdaiToken::End; t = lexer.Next()) {
    if (t.kind == DXSdaiToken::Keyword &&
        DXSdaiEqualsIgnoringCase(std::string_view(_text.data() + t.offset, t.length), "ENDSEC")) {
      lexer.Seek(t.offset);
      return;
    }
  }
}

void DXSdaiInstanceParser::ParseInstances(std::uint64_t stop) {
  ParseUntil(stop);
  ReportStrayQuotes(0);
  DXSdaiArenaMemory::ReleaseTail(_out.cells);
  DXSdaiArenaMemory::ReleaseTail(_out.instances);
}

void DXSdaiInstanceParser::ParseUntil(std::uint64_t stop) {
  _stop = std::max(std::min<std::uint64_t>(stop, _text.size()), _out.start);
  DXSdaiLexer lexer(_text, _out.start, _text.size());
  WatchStrayQuotes(lexer);
  bool inData = true;
  _released = _out.start;
  for (;;) {
    const DXSdaiToken t = lexer.Next();
    ReleaseParsed(t.offset);
    if (t.kind == DXSdaiToken::End) {
      _out.reachedEnd = true;
      _out.stop = _text.size();
      if (inData) AddDiagnostic(DXSdaiDiagnosticKind::UnclosedData, t.offset, 0, kUnclosedData);
      return;
    }
    if (t.kind == DXSdaiToken::InstanceName && inData) {
      if (t.offset >= stop) {
        _out.stop = t.offset;
        return;
      }
      const size_t mark = _out.cells.size();
      _statementId = static_cast<DXSdaiInstanceId>(t.value);
      if (!ParseInstance(lexer, t)) {
        _out.cells.resize(mark);
        // When the fault is the next instance's name (a missing ';'), recovery starts again from it.
        const std::uint64_t at = _failOffset;
        ReportError(lexer, t, _statementId);
        if (_failKind == DXSdaiDiagnosticKind::InstanceTooLarge) ForgetLargeInstance();
        if (at > t.offset && at < _text.size() && _text[at] == '#') lexer.Seek(at);
        SkipStatement(lexer);
      }
      if (!_strays.empty()) [[unlikely]]
        ReportStrayQuotes(_statementId);
      _statementId = 0;
      continue;
    }
    if (t.kind == DXSdaiToken::Keyword) {
      const std::string_view word(_text.data() + t.offset, t.length);
      if (DXSdaiEqualsIgnoringCase(word, "ENDSEC")) {
        if (!Expect(lexer, DXSdaiToken::Semicolon, "expected ';' after ENDSEC")) {
          ReportError(lexer, t, 0);
          SkipStatement(lexer);
        }
        inData = false;
        _out.sawEndOfData = true;
        continue;
      }
      if (DXSdaiEqualsIgnoringCase(word, "END-ISO-10303-21")) {
        _out.reachedEnd = true;
        _out.stop = _text.size();
        if (inData) AddDiagnostic(DXSdaiDiagnosticKind::UnclosedData, t.offset, 0, kUnclosedData);
        return;
      }
      if (!inData && DXSdaiEqualsIgnoringCase(word, "DATA")) {
        // Edition 3: a DATA section may carry a name and its schemas.
        DXSdaiToken n = lexer.Next();
        bool ok = true;
        if (n.kind == DXSdaiToken::LParen) {
          const size_t mark = _out.cells.size();
          std::uint64_t block = 0;
          ok = ParseList(lexer, block, 0);
          _out.cells.resize(mark);
          if (ok) n = lexer.Next();
        }
        if (ok && n.kind != DXSdaiToken::Semicolon) {
          Fail(DXSdaiDiagnosticKind::SyntaxError, n.offset, "expected ';' after DATA");
          ok = false;
        }
        if (!ok) {
          ReportError(lexer, n, 0);
          SkipStatement(lexer);
        }
        inData = true;
        _out.sawEndOfData = false;
        continue;
      }
      if (!inData) {
        // Other sections of edition 3 (anchors, references, signatures) hold nothing the model keeps.
        SkipSection(lexer);
        continue;
      }
    }
    ReportError(lexer, t, 0);
    if (t.kind != DXSdaiToken::Semicolon) SkipStatement(lexer);
    ReportStrayQuotes(0);
  }
}

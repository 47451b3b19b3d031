// KOVXmlTrailingScanner: a small state machine over blanks, <!-- comments --> and <? instructions ?>.
#include "KOVXmlTrailingScanner.h"

#include <cstring>

KOVXmlTrailingScanner::Encoding KOVXmlTrailingScanner::EncodingOf(std::string_view first) {
  const auto at = [&](size_t i) { return i < first.size() ? static_cast<unsigned char>(first[i]) : 0x100u; };
  if (at(0) == 0 && at(1) == 0) return {0, true};  // four-byte units, big-endian
  if (at(2) == 0 && at(3) == 0 && at(0) != 0) return {0, false};
  if ((at(0) == 0xFE && at(1) == 0xFF) || (at(0) == 0 && at(1) != 0)) return {2, true};
  if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) != 0 && at(1) == 0)) return {2, false};
  return {1, false};
}

KOVXmlTrailingScanner::KOVXmlTrailingScanner(Encoding encoding, long rootLine, long rootColumn)
    : _encoding(encoding), _rootLine(rootLine), _rootColumn(rootColumn) {}

void KOVXmlTrailingScanner::Fail(Fault fault, long line, long column) {
  _fault = fault;
  _faultLine = line;
  _faultColumn = column;
}

size_t KOVXmlTrailingScanner::Skip(std::string_view piece, size_t i) {
  const char* text = piece.data();
  const size_t n = piece.size();
  while (i < n) {
    if (_line < _rootLine) {
      // Before the root's line only the line ends count: the next LF, or a lone CR before it.
      const void* lf = std::memchr(text + i, '\n', n - i);
      size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - text) : n;
      if (const void* cr = std::memchr(text + i, '\r', end - i))
        end = static_cast<size_t>(static_cast<const char*>(cr) - text);
      if (end > i) _afterCR = false;
      _units += end - i;
      if (end == n) return n;
      Unit(static_cast<unsigned char>(text[end]));
      i = end + 1;
      continue;
    }
    if (_line > _rootLine || _column >= _rootColumn) return i;
    // On the root's line: the columns up to its end, a continuation byte none, a four-byte sequence's lead two.
    long column = _column;
    const long end = _rootColumn;  // a local: the bytes read could alias a member
    size_t j = i;
    for (; j < n && column < end; ++j) {
      const auto b = static_cast<unsigned char>(text[j]);
      if (b == '\n' || b == '\r') break;
      column += ((b & 0xC0) != 0x80) + (b >= 0xF0);
    }
    if (j > i) _afterCR = false;
    _units += j - i;
    _column = column;
    i = j;
    if (i < n && _column < _rootColumn) Unit(static_cast<unsigned char>(text[i++]));
  }
  return i;
}

bool KOVXmlTrailingScanner::Feed(std::string_view piece) {
  if (_encoding.unit == 0) return true;
  for (size_t i = 0; i < piece.size() && _fault == Fault::None; ++i) {
    // The text before the root's end is only counted, a line at a time where it can be.
    if (_encoding.unit == 1 && !_checking && _units >= 3) {
      i = Skip(piece, i);
      if (i == piece.size()) break;
    }
    const auto b = static_cast<unsigned char>(piece[i]);
    if (_encoding.unit == 1) {
      Unit(b);
      continue;
    }
    _pending = _encoding.bigEndian ? (_pending << 8) | b : _pending | (static_cast<unsigned>(b) << (8 * _pendingCount));
    if (++_pendingCount < 2) continue;
    Unit(_pending);
    _pending = 0;
    _pendingCount = 0;
  }
  return _fault == Fault::None;
}

bool KOVXmlTrailingScanner::Finish() {
  if (_fault == Fault::None && _state != State::Between) Fail(Fault::Unclosed, _openLine, _openColumn);
  return _fault == Fault::None;
}

void KOVXmlTrailingScanner::Unit(unsigned u) {
  if (!_checking && (_line > _rootLine || (_line == _rootLine && _column >= _rootColumn))) _checking = true;
  const long line = _line, column = _column;
  // A byte order mark (EF BB BF, or the one unit FEFF) is no character of the document.
  static const unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
  const bool mark = _markUnits == static_cast<int>(_units) &&
                    (_encoding.unit == 1 ? _units < 3 && u == kMark[_units] : _units == 0 && u == 0xFEFF);
  ++_units;
  if (mark) {
    ++_markUnits;
    return;
  }
  if (u == '\n') {
    if (!_afterCR) ++_line;
    _column = 1;
  } else if (u == '\r') {
    ++_line;
    _column = 1;
  } else if (_encoding.unit == 2 || (u & 0xC0) != 0x80) {
    // In one-byte units a UTF-8 continuation byte is no column of its own; a four-byte sequence is two.
    _column += _encoding.unit == 1 && u >= 0xF0 ? 2 : 1;
  }
  _afterCR = u == '\r';
  if (!_checking) return;
  if (u == 0) {
    Fail(Fault::Nul, line, column);
    return;
  }
  switch (_state) {
    case State::Between:
      if (u == '<') {
        _state = State::Open;
        _openLine = line;
        _openColumn = column;
      } else if (u != ' ' && u != '\t' && u != '\r' && u != '\n') {
        Fail(Fault::Text, line, column);
      }
      break;
    case State::Open:
      if (u == '!') _state = State::Bang;
      else if (u == '?') _state = State::Instruction;
      else Fail(Fault::Text, _openLine, _openColumn);
      break;
    case State::Bang:
      if (u == '-') _state = State::BangDash;
      else Fail(Fault::Text, _openLine, _openColumn);
      break;
    case State::BangDash:
      if (u == '-') _state = State::Comment;
      else Fail(Fault::Text, _openLine, _openColumn);
      break;
    case State::Comment:
      if (u == '-') _state = State::CommentDash;
      break;
    case State::CommentDash: _state = u == '-' ? State::CommentDashDash : State::Comment; break;
    case State::CommentDashDash:
      // "--" may only close a comment.
      if (u == '>') _state = State::Between;
      else Fail(Fault::Text, line, column);
      break;
    case State::Instruction:
      if (u == '?') _state = State::InstructionEnd;
      break;
    case State::InstructionEnd:
      if (u == '>') _state = State::Between;
      else if (u != '?') _state = State::Instruction;
      break;
  }
}

const char* KOVXmlTrailingScanner::Text() const {
  switch (_fault) {
    case Fault::Nul: return "a NUL character after the root element";
    case Fault::Text: return "text after the root element";
    case Fault::Unclosed: return "a comment or processing instruction after the root element is not closed";
    case Fault::None: break;
  }
  return "";
}

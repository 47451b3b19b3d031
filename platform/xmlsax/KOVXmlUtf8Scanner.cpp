// KOVXmlUtf8Scanner: a byte-at-a-time check of UTF-8 (shortest forms, no surrogates, nothing past U+10FFFF).
#include "KOVXmlUtf8Scanner.h"

#include <cstdio>

// Checks bytes one by one, with the state of an open sequence kept in members so that it may
// straddle two Feed calls. A lead byte records its place, how many bytes must follow and the range
// the next must fall in. Fail latches the result, after which Feed reads nothing more; Finish
// comes last and turns an incomplete sequence into a fault.
void KOVXmlUtf8Scanner::Fail() {
  _found = true;
  _need = 0;
}

bool KOVXmlUtf8Scanner::Feed(std::string_view piece) {
  for (size_t i = 0; i < piece.size() && !_found; ++i, ++_offset) {
    const auto b = static_cast<unsigned char>(piece[i]);
    if (_need > 0) {
      _bytes += static_cast<char>(b);
      if (b < _low || b > _high) {
        Fail();
        break;
      }
      // Only the byte right after the lead has a narrowed range: E0 wants A0 to BF, then 80 to BF.
      // The reset also readies the range for the next lead.
      _low = 0x80;
      _high = 0xBF;
      // A byte order mark at the very start is no character of the document.
      if (--_need == 0 && !(_start == 0 && _bytes == "\xEF\xBB\xBF")) _column += _units;
      continue;
    }
    if (b < 0x80) {
      if (b == '\n') {
        // The LF of a CR LF was counted at its CR, even when that ended the previous piece.
        if (!_afterCR) ++_line;
        _column = 1;
      } else if (b == '\r') {
        ++_line;
        _column = 1;
      } else {
        ++_column;
      }
      _afterCR = b == '\r';
      continue;
    }
    _afterCR = false;
    _start = _offset;
    _startLine = _line;
    _startColumn = _column;
    _bytes.assign(1, static_cast<char>(b));
    _units = 1;
    if (b >= 0xC2 && b <= 0xDF) {
      _need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      _need = 2;
      if (b == 0xE0) _low = 0xA0;   // shorter forms
      if (b == 0xED) _high = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      _need = 3;
      _units = 2;
      if (b == 0xF0) _low = 0x90;   // shorter forms
      if (b == 0xF4) _high = 0x8F;  // past U+10FFFF
    } else {
      Fail();
      break;
    }
  }
  return !_found;
}

bool KOVXmlUtf8Scanner::Finish() {
  if (!_found && _need > 0) Fail();
  return !_found;
}

std::string KOVXmlUtf8Scanner::BytesText() const {
  std::string text;
  for (char c : _bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(c));
    text += (text.empty() ? "" : " ") + std::string(hex);
  }
  return text;
}

// KOVXmlUtf8Scanner: the first bytes of a text that are not UTF-8, with the line and column the parser would give them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "KOVExport.h"

// The parser checks UTF-8 a block at a time and tells a bad byte at the place it has read to, often lines before it:
// the byte is found here instead. Lines end at LF, CR LF or CR; columns count UTF-16 units from 1, as the parser's do,
// and a byte order mark at the start counts none. The text may come in pieces of any size.
class KOV_EXPORT KOVXmlUtf8Scanner {
 public:
  // False once a sequence that is not UTF-8 is found; later pieces are then ignored.
  bool Feed(std::string_view piece);
  // The text ends here: false when it ends inside a sequence.
  bool Finish();

  bool Found() const { return _found; }
  // Where the faulty sequence begins, and its bytes up to the first that breaks it.
  std::uint64_t Offset() const { return _start; }
  long Line() const { return _startLine; }
  long Column() const { return _startColumn; }
  const std::string& Bytes() const { return _bytes; }
  // "0xC3 0x28"
  std::string BytesText() const;

 private:
  void Fail();

  std::uint64_t _offset = 0;  // of the next byte
  long _line = 1, _column = 1;
  bool _afterCR = false;
  int _need = 0;  // continuation bytes still expected
  unsigned char _low = 0x80, _high = 0xBF;
  int _units = 1;  // UTF-16 units of the sequence being read
  std::uint64_t _start = 0;
  long _startLine = 1, _startColumn = 1;
  std::string _bytes;
  bool _found = false;
};

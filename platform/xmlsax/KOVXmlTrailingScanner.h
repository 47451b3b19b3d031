// KOVXmlTrailingScanner: what follows the root element of a document: only blanks, comments and processing
// instructions may.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "KOVExport.h"

// The parser takes a NUL character for the end of its input and lets some bytes after the root element pass
// unread: the text from the root's end to the end of the file is checked here. The parser gives no byte offset of
// UTF-8 input, only a line and column, so the whole file is fed from its start, in pieces of any size and in code units
// of one byte or two (UTF-16, either byte order), and lines and columns are counted as the parser counts them (lines
// end at LF, CR LF or CR; columns count UTF-16 units; a byte order mark counts none) up to the root's end.
class KOV_EXPORT KOVXmlTrailingScanner {
 public:
  enum class Fault { None, Nul, Text, Unclosed };
  // How the file is written, from its first bytes: units of one byte, of two in either order, or of four, which this
  // scanner does not read (unit 0: every piece passes).
  struct Encoding {
    int unit = 1;
    bool bigEndian = false;
  };
  static Encoding EncodingOf(std::string_view firstBytes);

  // The line and column the parser gave for the end of the root element.
  KOVXmlTrailingScanner(Encoding encoding, long rootLine, long rootColumn);
  // False once a fault is found; later pieces are then ignored.
  bool Feed(std::string_view piece);
  // The file ends here: false when it ends inside a comment or processing instruction.
  bool Finish();

  Fault GetFault() const { return _fault; }
  long Line() const { return _faultLine; }
  long Column() const { return _faultColumn; }
  // "a NUL character after the root element", ...; empty without a fault.
  const char* Text() const;

 private:
  enum class State {
    Between,
    Open,
    Bang,
    BangDash,
    Comment,
    CommentDash,
    CommentDashDash,
    Instruction,
    InstructionEnd
  };
  void Unit(unsigned value);
  // Counts the bytes of one-byte units before the root's end from i; answers where checking begins, or the size.
  size_t Skip(std::string_view piece, size_t i);
  void Fail(Fault fault, long line, long column);

  Encoding _encoding;
  long _rootLine, _rootColumn;
  bool _checking = false;  // past the root's end
  unsigned _pending = 0;   // bytes of a unit split between pieces
  int _pendingCount = 0;
  std::uint64_t _units = 0;  // units read so far
  int _markUnits = 0;        // of a byte order mark at the start
  long _line = 1, _column = 1;
  bool _afterCR = false;
  State _state = State::Between;
  long _openLine = 0, _openColumn = 0;  // where the construct being read began
  Fault _fault = Fault::None;
  long _faultLine = 0, _faultColumn = 0;
};

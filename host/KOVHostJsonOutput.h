// KOVHostJsonOutput: writes JSON text as it is produced, through a fixed buffer, to a file or onto a string.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

class KOVHostJsonOutput {
 public:
  // Appends the text to text (a record small enough to be held, as the tests read it).
  explicit KOVHostJsonOutput(std::string& text);
  // Writes to the file at path, created or emptied; Failed() tells whether it could be opened.
  explicit KOVHostJsonOutput(const std::string& path);
  ~KOVHostJsonOutput();
  KOVHostJsonOutput(const KOVHostJsonOutput&) = delete;
  KOVHostJsonOutput& operator=(const KOVHostJsonOutput&) = delete;

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The key of the next value in the object open.
  void Key(std::string_view key);
  // Texts are written as UTF-8; a byte that does not belong to a well-formed sequence is written U+FFFD.
  void String(std::string_view text);
  // The shortest decimal text that reads back as the same double; NaN and infinities, which JSON cannot hold, null.
  void Number(double value);
  void Integer(long long value);
  void Unsigned(unsigned long long value);
  void Bool(bool value);
  void Null();
  // Raw text, a line break between records of a file for instance.
  void Raw(std::string_view text);

  // Writes what the buffer holds and closes the file; false with errno's reason when a write or the close failed
  // (then or earlier).
  bool Close(std::string& reason);
  bool Failed() const { return _error != 0; }

 private:
  void Put(char c) {
    if (_used == kBufferSize) Flush();
    _buffer[_used++] = c;
  }
  void Put(const char* text, size_t n);
  void Separate() {
    if (_comma) Put(',');
    _comma = false;
  }
  void Flush();

  static constexpr size_t kBufferSize = 1 << 16;
  std::string* _text = nullptr;
  int _fd = -1;
  int _error = 0;
  bool _comma = false;  // a value was written in the object or array open: the next one is preceded by a comma
  size_t _used = 0;
  char* _buffer = nullptr;
};

// KOVHostJsonOutput: JSON text written straight through a buffer; numbers by the shortest round-trip formatter.
#include "KOVHostJsonOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or, for an ill-formed one, minus the length of its
// maximal well-formed prefix (at least one byte), which stands for one replacement character.
int SequenceLength(std::string_view text, size_t i) {
  // Reading through unsigned char matters: where char is signed, 0xC2 would be negative and miss
  // the ranges tested below.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // Leads 0xC0 and 0xC1 could only start overlong forms of ASCII, so they end in the return of -1
  // together with stray continuation bytes and 0xF5 to 0xFF.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A second byte under 0xA0 after 0xE0 would spell a code point that fits in two bytes. The
    // floor after 0xF0 excludes overlong forms in the same way, and the ceiling after 0xF4 stops
    // at U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else return -1;
  for (int k = 1; k < length; ++k) {
    // A text that ends inside a sequence counts the bytes that did fit: E2 82 at the end gives -2,
    // so both become one replacement character.
    if (i + k >= text.size()) return -k;
    const unsigned char b = byte(i + k);
    const bool fits = k == 1 ? b >= low && b <= high : b >= 0x80 && b <= 0xBF;
    if (!fits) return -k;
  }
  return length;
}

}  // namespace

KOVHostJsonOutput::KOVHostJsonOutput(std::string& text) : _text(&text), _buffer(new char[kBufferSize]) {}

KOVHostJsonOutput::KOVHostJsonOutput(const std::string& path) : _buffer(new char[kBufferSize]) {
  errno = 0;
  // O_TRUNC empties an existing file at once, before any record text is produced. A failed open is
  // kept in _error, and later writes are then dropped until Close gives the reason.
  _fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (_fd < 0) _error = errno ? errno : EIO;
}

// For a file, the text still in the buffer is written by Close, not here, so a writer to a file
// has to call Close. A string target does get its remainder here.
KOVHostJsonOutput::~KOVHostJsonOutput() {
  if (_text) Flush();
  if (_fd >= 0) ::close(_fd);
  delete[] _buffer;
}

void KOVHostJsonOutput::Put(const char* text, size_t n) {
  while (n > 0) {
    if (_used == kBufferSize) Flush();
    const size_t room = kBufferSize - _used;
    const size_t part = n < room ? n : room;
    std::memcpy(_buffer + _used, text, part);
    _used += part;
    text += part;
    n -= part;
  }
}

// Both branches leave _used at 0, which Put relies on to find room again, even after an error.
void KOVHostJsonOutput::Flush() {
  if (_text) {
    _text->append(_buffer, _used);
    _used = 0;
    return;
  }
  size_t done = 0;
  while (done < _used && _error == 0 && _fd >= 0) {
    // write may take fewer bytes than offered, so done advances by what it took and the loop
    // offers the rest. A signal before any byte was taken just repeats the call, and a return of 0
    // counts as EIO so that the loop ends.
    const ssize_t n = ::write(_fd, _buffer + done, _used - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _error = n < 0 ? errno : EIO;
    else done += static_cast<size_t>(n);
  }
  _used = 0;  // after a failure the rest is dropped: Close reports it
}

bool KOVHostJsonOutput::Close(std::string& reason) {
  Flush();
  if (_fd >= 0) {
    // The first error wins: a failing close is recorded only if no write failed before it. Setting
    // _fd to -1 keeps the destructor from closing the descriptor again.
    if (::close(_fd) != 0 && _error == 0) _error = errno ? errno : EIO;
    _fd = -1;
  }
  if (_error != 0) reason = std::strerror(_error);
  return _error == 0;
}

void KOVHostJsonOutput::BeginObject() {
  Separate();
  Put('{');
}

void KOVHostJsonOutput::EndObject() {
  Put('}');
  _comma = true;
}

void KOVHostJsonOutput::BeginArray() {
  Separate();
  Put('[');
}

void KOVHostJsonOutput::EndArray() {
  Put(']');
  _comma = true;
}

// String puts the comma due before this member and leaves _comma set, so it is cleared here;
// otherwise the value would be written as ":,value".
void KOVHostJsonOutput::Key(std::string_view key) {
  String(key);
  Put(':');
  _comma = false;
}

void KOVHostJsonOutput::String(std::string_view text) {
  Separate();
  Put('"');
  size_t i = 0;
  while (i < text.size()) {
    // A run of bytes written as they stand.
    size_t j = i;
    while (j < text.size()) {
      const unsigned char c = static_cast<unsigned char>(text[j]);
      // Bytes from 0x80 up leave the run to be checked as UTF-8. For 61 E2 82 62, the run "a" is
      // copied, SequenceLength answers -2, one U+FFFD is written, and the next run starts at "b".
      if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
      ++j;
    }
    Put(text.data() + i, j - i);
    i = j;
    if (i == text.size()) break;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const int length = SequenceLength(text, i);
      if (length > 0) Put(text.data() + i, static_cast<size_t>(length));
      else Put("\xEF\xBF\xBD", 3);
      i += static_cast<size_t>(length > 0 ? length : -length);
      continue;
    }
    ++i;
    switch (c) {
      case '"': Put("\\\"", 2); break;
      case '\\': Put("\\\\", 2); break;
      case '\b': Put("\\b", 2); break;
      case '\f': Put("\\f", 2); break;
      case '\n': Put("\\n", 2); break;
      case '\r': Put("\\r", 2); break;
      case '\t': Put("\\t", 2); break;
      default: {
        static const char kHex[] = "0123456789abcdef";
        const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        Put(escape, 6);
      }
    }
  }
  Put('"');
  _comma = true;
}

void KOVHostJsonOutput::Number(double value) {
  if (!std::isfinite(value)) {
    Null();
    return;
  }
  Separate();
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  Put(text, static_cast<size_t>(written.ptr - text));
  _comma = true;
}

void KOVHostJsonOutput::Integer(long long value) {
  Separate();
  char text[24];
  const auto written = std::to_chars(text, text + sizeof text, value);
  Put(text, static_cast<size_t>(written.ptr - text));
  _comma = true;
}

void KOVHostJsonOutput::Unsigned(unsigned long long value) {
  Separate();
  char text[24];
  const auto written = std::to_chars(text, text + sizeof text, value);
  Put(text, static_cast<size_t>(written.ptr - text));
  _comma = true;
}

void KOVHostJsonOutput::Bool(bool value) {
  Separate();
  if (value) Put("true", 4);
  else Put("false", 5);
  _comma = true;
}

void KOVHostJsonOutput::Null() {
  Separate();
  Put("null", 4);
  _comma = true;
}

// No comma is placed and _comma is left as it is, so the text must fit the JSON around it by
// itself.
void KOVHostJsonOutput::Raw(std::string_view text) { Put(text.data(), text.size()); }

// What the bench generators share: the instance writer and the file's opening and closing.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace bench {

// Instance ids are handed out in file order; each block refers only to instances it wrote before.
class Writer {
 public:
  explicit Writer(std::FILE* out) : _out(out) {}
  long Next() { return ++_id; }
  long Emit(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    const long id = Next();
    std::fprintf(_out, "#%ld=", id);
    va_list args;
    va_start(args, format);
    std::vfprintf(_out, format, args);
    va_end(args);
    std::fputs(";\n", _out);
    return id;
  }
  // An instance written piece by piece: Begin, any Text, End.
  long Begin() {
    std::fprintf(_out, "#%ld=", Next());
    return _id;
  }
  void Text(const char* text) { std::fputs(text, _out); }
  void End() { std::fputs(";\n", _out); }
  std::FILE* Out() const { return _out; }
  long Id() const { return _id; }

 private:
  std::FILE* _out;
  long _id = 0;
};

// Opens the output buffered and writes the header up to DATA; null (with the reason on stderr) when it cannot.
inline std::FILE* OpenGenerated(const char* path, double megabytes, const char* description, const char* name,
                                const char* schema) {
  std::FILE* out = std::fopen(path, "wb");
  if (!out || megabytes <= 0) {
    std::fprintf(stderr, "cannot write %s\n", path);
    if (out) std::fclose(out);
    return nullptr;
  }
  static char buffer[1 << 20];
  std::setvbuf(out, buffer, _IOFBF, sizeof buffer);
  std::fprintf(out,
               "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('%s'),'2;1');\n"
               "FILE_NAME('%s','2026-01-01T00:00:00',('bench'),('bench'),'generator','generator','');\n"
               "FILE_SCHEMA(('%s'));\nENDSEC;\nDATA;\n",
               description, name, schema);
  return out;
}

// Ends the data section and the file; false when anything failed to reach the disk.
inline bool CloseGenerated(std::FILE* out) {
  std::fputs("ENDSEC;\nEND-ISO-10303-21;\n", out);
  const bool written = !std::ferror(out);
  return std::fclose(out) == 0 && written;
}

}  // namespace bench

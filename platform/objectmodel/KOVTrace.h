// Trace channels: printf-style lines with a level 1 to 8, kept in memory and optionally written to a file.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "KOVExport.h"

class KOV_EXPORT KOVTrace {
 public:
  struct Line {
    int level;
    std::string text;
  };

  explicit KOVTrace(std::string name);
  ~KOVTrace();

  void TraPut(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void TraPutV(int level, const char* format, va_list args);
  void TraPutText(int level, const std::string& text);

  // Lines kept so far (a copy: other threads may be writing).
  std::vector<Line> GetLines() const;
  bool Contains(const std::string& fragment) const;
  size_t DroppedLines() const;
  // Test hook: forgets the kept lines.
  void Clear();
  // Whether later lines are kept in memory (on by default). A process that never reads them turns it off: a line is
  // then only formatted for the file, when there is one.
  void SetKeepLines(bool keep);
  // Writes every later line to the file as well (empty path: stop writing). False, writing to no file,
  // when the file cannot be opened for appending.
  bool SetFile(const std::string& path);
  // The system's error number of the first write or close of the file that failed, 0 when none did; kept after
  // SetFile({}) closes the file, cleared when another file is opened.
  int FileError() const;

  const std::string& GetName() const { return _name; }

 private:
  std::string _name;
  mutable std::mutex _mutex;
  std::vector<Line> _lines;
  size_t _dropped = 0;
  bool _keep = true;
  std::FILE* _file = nullptr;
  int _fileError = 0;
};

// The STEP trace channel; written to the file named by RAVELIN_TRACE when it is set.
KOV_EXPORT KOVTrace* GetStepTrace();

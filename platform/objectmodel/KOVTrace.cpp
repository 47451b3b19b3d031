// Trace lines in memory, bounded so a file full of faults cannot exhaust memory.
#include "KOVTrace.h"

#include <cerrno>
#include <cstdlib>

namespace {
// Limits only the lines in memory; a trace file still receives the later ones.
constexpr size_t kMaxKeptLines = 200000;
}

KOVTrace::KOVTrace(std::string name) : _name(std::move(name)) {}

namespace {
// Closes a trace file; the error number when the close (the last flush) failed, else 0.
int CloseFile(std::FILE* file) { return std::fclose(file) != 0 ? (errno ? errno : EIO) : 0; }
}  // namespace

KOVTrace::~KOVTrace() {
  if (_file) std::fclose(_file);
}

void KOVTrace::TraPut(int level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  TraPutV(level, format, args);
  va_end(args);
}

void KOVTrace::TraPutV(int level, const char* format, va_list args) {
  if (!format) return;
  {
    // A line that would only be counted as dropped is not formatted.
    std::lock_guard lock(_mutex);
    // This early test has its own scope because TraPutText locks the same non-recursive mutex
    // again.
    if (!_file && !_keep) return;
    if (!_file && _lines.size() >= kMaxKeptLines) {
      ++_dropped;
      return;
    }
  }
  // Formatting takes two passes, and a va_list cannot be read twice, so the measuring pass uses a
  // copy. "n=%d" with 42 measures 4, and the second pass is given 5 bytes to fit the terminator.
  va_list copy;
  va_copy(copy, args);
  int size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size < 0) return;
  std::string text(static_cast<size_t>(size), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  TraPutText(level, text);
}

void KOVTrace::TraPutText(int level, const std::string& text) {
  std::lock_guard lock(_mutex);
  if (_file) {
    // Adds a newline only if the text lacks one, and flushes each line so that a failed write
    // shows at once and the line reaches the system even if the process later crashes.
    const bool ok = std::fprintf(_file, "[%d] %s%s", level, text.c_str(),
                                 (!text.empty() && text.back() == '\n') ? "" : "\n") >= 0 &&
                    std::fflush(_file) == 0;
    // Only the first failure is recorded; later ones do not overwrite it.
    if (!ok && _fileError == 0) _fileError = errno ? errno : EIO;
  }
  if (!_keep) return;
  if (_lines.size() < kMaxKeptLines)
    _lines.push_back({level, text});
  else
    ++_dropped;
}

std::vector<KOVTrace::Line> KOVTrace::GetLines() const {
  std::lock_guard lock(_mutex);
  return _lines;
}

bool KOVTrace::Contains(const std::string& fragment) const {
  std::lock_guard lock(_mutex);
  for (const auto& line : _lines)
    if (line.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t KOVTrace::DroppedLines() const {
  std::lock_guard lock(_mutex);
  return _dropped;
}

void KOVTrace::Clear() {
  std::lock_guard lock(_mutex);
  _lines.clear();
  // The count restarts along with the lines, so it refers to what was dropped since the last
  // Clear.
  _dropped = 0;
}

void KOVTrace::SetKeepLines(bool keep) {
  std::lock_guard lock(_mutex);
  _keep = keep;
}

bool KOVTrace::SetFile(const std::string& path) {
  std::lock_guard lock(_mutex);
  if (_file) {
    const int error = CloseFile(_file);
    // A failed close counts against the old file. With an empty path that error stays readable,
    // while opening another file resets it below.
    if (_fileError == 0) _fileError = error;
    _file = nullptr;
  }
  if (path.empty()) return true;
  _fileError = 0;
  _file = std::fopen(path.c_str(), "a");
  return _file != nullptr;
}

int KOVTrace::FileError() const {
  std::lock_guard lock(_mutex);
  return _fileError;
}

KOVTrace* GetStepTrace() {
  // The initializer runs once even when several threads make the first call, so the variable is
  // read and the file opened a single time.
  static KOVTrace* trace = [] {
    auto* t = new KOVTrace("STEP");  // never destroyed: traced from static destructors too
    if (const char* path = std::getenv("RAVELIN_TRACE"); path && *path) t->SetFile(path);
    return t;
  }();
  return trace;
}

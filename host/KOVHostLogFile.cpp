// KOVHostLogFile: the stand-in host's conversion log.
#include "KOVHostLogFile.h"

#include <cerrno>

KOVHostLogFile::KOVHostLogFile(std::string path, std::shared_ptr<int> error)
    : _path(std::move(path)), _error(std::move(error)) {
  if (_path.empty()) return;
  _file = std::fopen(_path.c_str(), "w");
  if (!_file) Fail();
}

KOVHostLogFile::~KOVHostLogFile() { Close(); }

void KOVHostLogFile::Fail() {
  if (_error && *_error == 0) *_error = errno ? errno : EIO;
}

void KOVHostLogFile::Close() {
  if (!_file) return;
  if (std::fclose(_file) != 0) Fail();
  _file = nullptr;
}

HRESULT KOVHostLogFile::AddLine(const KOVUnicodeString& text, int kind, int severity) {
  if (_closed) return E_FAIL;
  _lines.push_back(text.str());
  // Flushed line by line, so that a full disk is seen while the import runs, not only at the close.
  if (_file && (std::fprintf(_file, "[%d/%d] %s\n", kind, severity, text.c_str()) < 0 || std::fflush(_file) != 0)) {
    Fail();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT KOVHostLogFile::CloseLog() {
  ++_closeCount;
  _closed = true;
  Close();
  return S_OK;
}

// KOVHostLogFile: the stand-in host's conversion log.
#include "KOVHostLogFile.h"

KOVHostLogFile::KOVHostLogFile(std::string path) : _path(std::move(path)) {
  if (!_path.empty()) _file = std::fopen(_path.c_str(), "w");
}

KOVHostLogFile::~KOVHostLogFile() {
  if (_file) std::fclose(_file);
}

HRESULT KOVHostLogFile::AddLine(const KOVUnicodeString& text, int kind, int severity) {
  if (_closed) return E_FAIL;
  _lines.push_back(text.str());
  if (_file) std::fprintf(_file, "[%d/%d] %s\n", kind, severity, text.c_str());
  return S_OK;
}

HRESULT KOVHostLogFile::CloseLog() {
  ++_closeCount;
  _closed = true;
  if (_file) {
    std::fclose(_file);
    _file = nullptr;
  }
  return S_OK;
}

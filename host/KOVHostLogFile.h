// KOVHostLogFile: the stand-in host's conversion log; lines go to a file named by the user, nowhere else.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "KOVIExchangeLogError.h"

class KOVHostLogFile : public KOVIExchangeLogError {
  KOV_IMPLEMENTS(KOVHostLogFile, KOVIExchangeLogError)
 public:
  // An empty path keeps the lines in memory only.
  explicit KOVHostLogFile(std::string path);

  HRESULT AddLine(const KOVUnicodeString& text, int kind, int severity) override;
  HRESULT CloseLog() override;

  bool IsOpen() const { return _file != nullptr; }
  bool IsClosed() const { return _closed; }
  int CloseCount() const { return _closeCount; }
  const std::vector<std::string>& GetLines() const { return _lines; }

 protected:
  ~KOVHostLogFile() override;

 private:
  std::string _path;
  std::FILE* _file = nullptr;
  std::vector<std::string> _lines;
  bool _closed = false;
  int _closeCount = 0;
};

// KOVHostLogFile: the stand-in host's conversion log; lines go to a file named by the user, nowhere else.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "KOVIExchangeLogError.h"

class KOVHostLogFile : public KOVIExchangeLogError {
  KOV_IMPLEMENTS(KOVHostLogFile, KOVIExchangeLogError)
 public:
  // An empty path keeps the lines in memory only. The first failed write, flush or close of the file leaves the
  // system's error number in *error when one is given (the run that named the file then fails).
  explicit KOVHostLogFile(std::string path, std::shared_ptr<int> error = nullptr);

  HRESULT AddLine(const KOVUnicodeString& text, int kind, int severity) override;
  HRESULT CloseLog() override;

  bool IsOpen() const { return _file != nullptr; }
  bool IsClosed() const { return _closed; }
  int CloseCount() const { return _closeCount; }
  const std::vector<std::string>& GetLines() const { return _lines; }

 protected:
  ~KOVHostLogFile() override;

 private:
  void Fail();
  void Close();

  std::string _path;
  std::FILE* _file = nullptr;
  std::shared_ptr<int> _error;
  std::vector<std::string> _lines;
  bool _closed = false;
  int _closeCount = 0;
};

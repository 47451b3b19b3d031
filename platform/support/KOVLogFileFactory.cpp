// The installed log-file factory, behind a mutex.
#include "KOVLogFileFactory.h"

#include <mutex>

namespace {
struct Factory {
  std::mutex mutex;
  KOVLogFileFactory make;
};
Factory& F() {
  static auto* f = new Factory;  // never destroyed: may be used from static destructors
  return *f;
}
}  // namespace

HRESULT CreateZ6LogFile(const KOVUnicodeString& path, KOVIExchangeLogError*& log, int flags) {
  log = nullptr;
  KOVLogFileFactory make;
  {
    std::lock_guard lock(F().mutex);
    make = F().make;
  }
  if (!make) return E_FAIL;
  log = make(path, flags);
  return log ? S_OK : E_FAIL;
}

void KOVSetLogFileFactory(KOVLogFileFactory factory) {
  std::lock_guard lock(F().mutex);
  F().make = std::move(factory);
}

// DXSdaiSession: the process's session and its volatile repositories, one per name.
#include "DXSdaiSession.h"

#include <mutex>

namespace {
std::mutex g_sessionMutex;
}

DXSdaiSession* DXSdaiSession::CurrentSession() {
  static DXSdaiSession session;
  return &session;
}

DXSdaiVolatileModelRepo* DXSdaiSession::OpenVolatileModelRepo(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_sessionMutex);
  for (const auto& r : _repos)
    if (r->GetName() == name) return r.get();
  _repos.push_back(std::make_unique<DXSdaiVolatileModelRepo>(name));
  return _repos.back().get();
}

void setCartesianPointOptim(int) {}

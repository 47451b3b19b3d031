// DXSdaiSession: the process's session and its volatile repositories, one per name.
#include "DXSdaiSession.h"

#include <mutex>

#include "DXSdaiThreadPool.h"

namespace {
std::mutex g_sessionMutex;
}

// Loads read on all cores: their threads start with the session, in the background, rather than on
// the first load's path.
DXSdaiSession::DXSdaiSession() { DXSdaiThreadPool::Prepare(0); }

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

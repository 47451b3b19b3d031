// DXSdaiErrorEvent: where the reader's faults go besides the model (the STEP trace by default).
#include <atomic>

#include <mutex>
#include <string>

#include "DXSdaiMessageTable.h"
#include "DXSdaiNameCompare.h"
#include "DXSdaiSession.h"
#include "KOVTrace.h"

namespace {
// Passes reader diagnostics to a replaceable handler, which at first writes them to the STEP
// trace, and calls a raiser when a chosen attribute name is checked. The handler is swapped
// atomically; the name and its raiser change together under one mutex.
std::atomic<DXSdaiErrorEvent::Handler> g_handler{&DXSdaiErrorEvent::DefaultErrorHandler};
std::mutex g_failingMutex;
std::string g_failingName;
DXSdaiErrorEvent::Raiser g_raise = nullptr;
}  // namespace

void DXSdaiErrorEvent::SetErrorHandler(Handler handler) { g_handler.store(handler); }

void DXSdaiErrorEvent::DefaultErrorHandler(const DXSdaiDiagnostic& diagnostic) {
  GetStepTrace()->TraPutText(3, "STEP reader: " + DXSdaiMessageTable::Format(diagnostic));
}

void DXSdaiErrorEvent::Raise(const DXSdaiDiagnostic& diagnostic) {
  // Loaded once, so the pointer tested is the pointer called; a null handler drops the diagnostic.
  if (const Handler h = g_handler.load()) h(diagnostic);
}

void DXSdaiErrorEvent::SetFailingAttribute(std::string_view name, Raiser raise) {
  std::lock_guard<std::mutex> lock(g_failingMutex);
  g_failingName.assign(name);
  g_raise = raise;
  failingReads.store(!name.empty() && raise);
}

void DXSdaiErrorEvent::CheckRead(std::string_view attributeName) {
  Raiser raise = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_failingMutex);
    if (!g_failingName.empty() && DXSdaiEqualsIgnoringCase(attributeName, g_failingName)) raise = g_raise;
  }
  // Called after the lock is released, so the raiser may itself call SetFailingAttribute without
  // deadlocking.
  if (raise) raise(attributeName);
}

// DXSdaiErrorEvent: where the reader's faults go besides the model (the STEP trace by default).
#include <atomic>

#include "DXSdaiMessageTable.h"
#include "DXSdaiSession.h"
#include "KOVTrace.h"

namespace {
std::atomic<DXSdaiErrorEvent::Handler> g_handler{&DXSdaiErrorEvent::DefaultErrorHandler};
}

void DXSdaiErrorEvent::SetErrorHandler(Handler handler) { g_handler.store(handler); }

void DXSdaiErrorEvent::DefaultErrorHandler(const DXSdaiDiagnostic& diagnostic) {
  GetStepTrace()->TraPutText(3, "STEP reader: " + DXSdaiMessageTable::Format(diagnostic));
}

void DXSdaiErrorEvent::Raise(const DXSdaiDiagnostic& diagnostic) {
  if (const Handler h = g_handler.load()) h(diagnostic);
}

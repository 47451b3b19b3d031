// What an element getter does with a platform error it caught: trace it, then pass it on or answer E_FAIL.
#pragma once
#include "KOVError.h"
#include "KOVTrace.h"
#include "KOVTypes.h"

// Traces the line and throws the error again from the getter's own source file and line.
[[noreturn]] inline void KOVStepPassOn(const KOVError& error, const char* trace, int level, const char* file,
                                       int line) {
  GetStepTrace()->TraPutText(level, trace);
  error.Throw(file, line);
}

// Traces the line; the getter answers E_FAIL.
inline HRESULT KOVStepFail(const char* trace, int level) {
  GetStepTrace()->TraPutText(level, trace);
  return E_FAIL;
}

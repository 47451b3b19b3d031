// Throwing and guarding the platform error object.
#include "KOVError.h"

#include <memory>

// Throws a stamped copy, leaving this object unchanged, and runs blocks that catch such errors.
void KOVError::Throw(const char* file, int line) const {
  KOVError copy(*this);
  copy._file = file ? file : "";
  copy._line = line;
  throw copy;
}

void KOVError::ThrowSmartPtr(KOVError* error, const char* file, int line) {
  // The exception is a copy, so unwinding can delete the original.
  std::unique_ptr<KOVError> owned(error ? error : new KOVError("null error"));
  owned->Throw(file, line);
}

bool KOVGuardedBlock(const std::function<void()>& body, const std::function<bool(KOVError&)>& onError) {
  try {
    body();
    return true;
  } catch (KOVError& error) {
    // Exceptions of other types pass through uncaught.
    if (onError && onError(error)) throw;
    return false;
  }
}

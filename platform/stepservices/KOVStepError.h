// KOVStepError: the platform error raised by the STEP services and by element setters given unusable values.
#pragma once
#include <string>

#include "KOVError.h"
#include "KOVExport.h"

class KOV_EXPORT KOVStepError : public KOVError {
 public:
  explicit KOVStepError(std::string message = {}) : KOVError(std::move(message), "KOVStepError") {}
};

// KOVStepReadDateAndTime: the date and time assigned to a product's formation, as an ISO 8601 text.
#pragma once
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepReadDateAndTime {
 public:
  // True and "YYYY-MM-DDThh:mm:ss.0Z" when a complete date and time is assigned; else false, text untouched.
  static bool GetDateAndTime(DXSdaiModel* model, DXSdaiAppInstance* productDefinition, KOVUnicodeString& text);
};

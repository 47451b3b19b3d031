// KOVExchangeVariabilityEffectivityInfos: the product specifications a variability effectivity refers to.
#pragma once
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

struct KOVExchangeVariabilityEffectivityInfos {
  int mode = 0;
  KOVListValKOVUnicodeString specificationIds;
  // Empty when the specification has no category.
  KOVUnicodeString categoryId;
};

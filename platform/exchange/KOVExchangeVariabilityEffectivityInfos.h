// KOVExchangeVariabilityEffectivityInfos: the product variants a variability effectivity refers to.
#pragma once
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

struct KOVExchangeVariabilityEffectivityInfos {
  int mode = 0;
  KOVListValKOVUnicodeString variantIds;
  // Empty when the variant has no category.
  KOVUnicodeString categoryId;
};

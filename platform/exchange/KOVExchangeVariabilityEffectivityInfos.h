// KOVExchangeVariabilityEffectivityInfos: the product variants a variability effectivity refers to.
#pragma once
#include "KOVExport.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVUnicodeString.h"

struct KOV_EXPORT KOVExchangeVariabilityEffectivityInfos {
  int mode = 0;
  KOVListValKOVUnicodeString variantIds;
  // Empty when the variant has no category.
  KOVUnicodeString categoryId;
};

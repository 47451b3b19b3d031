// KOVExchangeDateIntervalEffectivityElement: an effectivity over an interval of dates.
#include "KOVExchangeDateIntervalEffectivityElement.h"

#include <utility>

// Passes DateIntervalKind to the base and answers the two bounds that the base leaves at
// E_NOTIMPL. They are copied out as stored texts, without being parsed or compared.
KOVExchangeDateIntervalEffectivityElement::KOVExchangeDateIntervalEffectivityElement(int indication, KOVUnicodeString context)
    : KOVExchangeEffectivityElement(DateIntervalKind, indication, std::move(context)) {}

HRESULT KOVExchangeDateIntervalEffectivityElement::GetStart(KOVUnicodeString& start) {
  start = _Start;
  return S_OK;
}

HRESULT KOVExchangeDateIntervalEffectivityElement::GetEnd(KOVUnicodeString& end) {
  end = _End;
  return S_OK;
}

// KOVExchangeSerialEffectivityElement: an effectivity over a range of serial numbers.
#include "KOVExchangeSerialEffectivityElement.h"

#include <utility>

// Passes SerialKind to the base, so a caller cannot choose another kind, and answers the two
// bounds from the members the header's setters fill.
KOVExchangeSerialEffectivityElement::KOVExchangeSerialEffectivityElement(int indication, KOVUnicodeString context)
    : KOVExchangeEffectivityElement(SerialKind, indication, std::move(context)) {}

// Succeeds even before SetStart was called; start then receives a default-constructed text.
HRESULT KOVExchangeSerialEffectivityElement::GetStart(KOVUnicodeString& start) {
  start = _Start;
  return S_OK;
}

HRESULT KOVExchangeSerialEffectivityElement::GetEnd(KOVUnicodeString& end) {
  end = _End;
  return S_OK;
}

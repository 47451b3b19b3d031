// KOVExchangeVariabilityEffectivityElement: an effectivity that holds for given product variants.
#include "KOVExchangeVariabilityEffectivityElement.h"

#include <utility>

// Passes VariabilityKind to the base together with the indication and context, and answers the
// variant record from the member that the setter replaces as a whole.
KOVExchangeVariabilityEffectivityElement::KOVExchangeVariabilityEffectivityElement(int indication,
                                                                                   KOVUnicodeString context)
    : KOVExchangeEffectivityElement(VariabilityKind, indication, std::move(context)) {}

HRESULT KOVExchangeVariabilityEffectivityElement::GetVariabilityEffectivityInfos(
    KOVExchangeVariabilityEffectivityInfos& infos) {
  // Without an earlier set, this hands out the record's defaults, with mode 0, and still returns
  // S_OK.
  infos = _Infos;
  return S_OK;
}

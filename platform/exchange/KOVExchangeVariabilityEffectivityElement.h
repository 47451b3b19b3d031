// KOVExchangeVariabilityEffectivityElement: an effectivity that holds for given product variants.
#pragma once
#include "KOVExchangeEffectivityElement.h"
#include "KOVExport.h"

// Carries one record of variants on top of the base's indication and context. The constructor does
// not take the record, so it is set afterwards; a second set replaces the first instead of merging
// the ids.
class KOV_EXPORT KOVExchangeVariabilityEffectivityElement : public KOVExchangeEffectivityElement {
 public:
  KOVExchangeVariabilityEffectivityElement(int indication, KOVUnicodeString context);

  void SetVariabilityEffectivityInfos(const KOVExchangeVariabilityEffectivityInfos& infos) { _Infos = infos; }
  HRESULT GetVariabilityEffectivityInfos(KOVExchangeVariabilityEffectivityInfos& infos) override;

 private:
  KOVExchangeVariabilityEffectivityInfos _Infos;
};

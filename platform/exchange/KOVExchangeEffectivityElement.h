// KOVExchangeEffectivityElement: what every effectivity element holds (kind, indication, context).
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeEffectivityElement.h"

// Acts as the shared base of the effectivity elements: the first three getters read its own
// fields, and the rest are defaults for derived classes to override. Callers can ask for the kind
// first to learn which of those to expect an answer from.
class KOV_EXPORT KOVExchangeEffectivityElement : public KOVIExchangeEffectivityElement {
  KOV_IMPLEMENTS(KOVExchangeEffectivityElement, KOVIExchangeEffectivityElement)
 public:
  HRESULT GetKind(Kind& kind) override;
  HRESULT GetIndication(int& indication) override;
  HRESULT GetContext(KOVUnicodeString& context) override;
  HRESULT GetStart(KOVUnicodeString& start) override;
  HRESULT GetEnd(KOVUnicodeString& end) override;
  HRESULT GetConditionOperator(int& op) override;
  HRESULT GetConditionParameters(KOVListValKOVIExchangeEffectivityElement_var& parameters) override;
  HRESULT GetVariabilityEffectivityInfos(KOVExchangeVariabilityEffectivityInfos& infos) override;

 protected:
  // Protected, so an element is created through a derived class, which picks the kind.
  KOVExchangeEffectivityElement(Kind kind, int indication, KOVUnicodeString context);

 private:
  // Private and without setters, so the three values stay as constructed; derived classes read
  // them through the getters.
  Kind _Kind;
  int _Indication;
  KOVUnicodeString _Context;
};

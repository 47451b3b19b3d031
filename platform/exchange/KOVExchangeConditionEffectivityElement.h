// KOVExchangeConditionEffectivityElement: an effectivity that combines other effectivities with an operator.
#pragma once
#include "KOVExchangeEffectivityElement.h"
#include "KOVExport.h"

class KOV_EXPORT KOVExchangeConditionEffectivityElement : public KOVExchangeEffectivityElement {
 public:
  KOVExchangeConditionEffectivityElement(int indication, KOVUnicodeString context);

  void SetConditionOperator(int op) { _Operator = op; }
  // Replaces the parameters (the condition holds a reference on each).
  void SetConditionParameters(const KOVListValKOVIExchangeEffectivityElement_var& parameters) {
    _Parameters = parameters;
  }
  HRESULT GetConditionOperator(int& op) override;
  HRESULT GetConditionParameters(KOVListValKOVIExchangeEffectivityElement_var& parameters) override;

 private:
  int _Operator = 0;
  KOVListValKOVIExchangeEffectivityElement_var _Parameters;
};

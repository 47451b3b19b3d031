// KOVExchangeConditionEffectivityElement: an effectivity that combines other effectivities with an operator.
#include "KOVExchangeConditionEffectivityElement.h"

#include <utility>

// Passes ConditionKind to the base, which reports it, and answers the two condition queries that
// the base leaves at E_NOTIMPL. Until the setters are called, the operator reads as 0, still with
// S_OK.
KOVExchangeConditionEffectivityElement::KOVExchangeConditionEffectivityElement(int indication,
                                                                               KOVUnicodeString context)
    : KOVExchangeEffectivityElement(ConditionKind, indication, std::move(context)) {}

HRESULT KOVExchangeConditionEffectivityElement::GetConditionOperator(int& op) {
  op = _Operator;
  return S_OK;
}

HRESULT KOVExchangeConditionEffectivityElement::GetConditionParameters(
    KOVListValKOVIExchangeEffectivityElement_var& parameters) {
  // Appends where the other getters assign, so whatever the caller's list already holds stays in
  // it.
  parameters.Append(_Parameters);
  return S_OK;
}

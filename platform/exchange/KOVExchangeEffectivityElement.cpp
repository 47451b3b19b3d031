// KOVExchangeEffectivityElement: what every effectivity element holds (kind, indication, context).
#include "KOVExchangeEffectivityElement.h"

#include <utility>

// Stores the three values common to the effectivity elements and gives default answers to the
// queries that depend on the kind. A derived constructor passes its kind in, and the class
// overrides the queries that go with it.
KOVExchangeEffectivityElement::KOVExchangeEffectivityElement(Kind kind, int indication, KOVUnicodeString context)
    : _Kind(kind), _Indication(indication), _Context(std::move(context)) {}

HRESULT KOVExchangeEffectivityElement::GetKind(Kind& kind) {
  kind = _Kind;
  return S_OK;
}

HRESULT KOVExchangeEffectivityElement::GetIndication(int& indication) {
  indication = _Indication;
  return S_OK;
}

HRESULT KOVExchangeEffectivityElement::GetContext(KOVUnicodeString& context) {
  context = _Context;
  return S_OK;
}

// From here on the queries answer E_NOTIMPL and leave the output alone. A condition element, for
// example, overrides the operator and parameters but keeps these defaults for the start and end.
HRESULT KOVExchangeEffectivityElement::GetStart(KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVExchangeEffectivityElement::GetEnd(KOVUnicodeString&) { return E_NOTIMPL; }
HRESULT KOVExchangeEffectivityElement::GetConditionOperator(int&) { return E_NOTIMPL; }
HRESULT KOVExchangeEffectivityElement::GetConditionParameters(KOVListValKOVIExchangeEffectivityElement_var&) {
  return E_NOTIMPL;
}
// The infos are not cleared, so the caller must check the result before using them.
HRESULT KOVExchangeEffectivityElement::GetVariabilityEffectivityInfos(KOVExchangeVariabilityEffectivityInfos&) {
  return E_NOTIMPL;
}

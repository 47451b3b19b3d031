// KOVIExchangeEffectivityElement: one condition under which an occurrence or configuration applies.
#pragma once
#include "KOVExchangeVariabilityEffectivityInfos.h"
#include "KOVExport.h"
#include "KOVListVal.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOVIExchangeEffectivityElement;
using KOVIExchangeEffectivityElement_var = KOVVar<KOVIExchangeEffectivityElement>;
KOV_DECLARE_LISTVAL(KOVIExchangeEffectivityElement_var)

// Every element answers its kind, indication and context; the operations of another kind answer E_NOTIMPL.
class KOV_EXPORT KOVIExchangeEffectivityElement : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeEffectivityElement)
 public:
  enum Kind : int { SerialKind = 1, DateIntervalKind = 2, ConditionKind = 3, VariabilityKind = 4 };
  // Operators of a condition.
  enum ConditionOperator : int { OperatorAnd = 2, OperatorOr = 3, OperatorNot = 4, OperatorEquals = 5 };

  virtual HRESULT GetKind(Kind& kind) = 0;
  virtual HRESULT GetIndication(int& indication) = 0;
  virtual HRESULT GetContext(KOVUnicodeString& context) = 0;
  // Bounds of a serial range or a date interval; either may be empty.
  virtual HRESULT GetStart(KOVUnicodeString& start) = 0;
  virtual HRESULT GetEnd(KOVUnicodeString& end) = 0;
  virtual HRESULT GetConditionOperator(int& op) = 0;
  // Appends the parameters of a condition.
  virtual HRESULT GetConditionParameters(KOVListValKOVIExchangeEffectivityElement_var& parameters) = 0;
  virtual HRESULT GetVariabilityEffectivityInfos(KOVExchangeVariabilityEffectivityInfos& infos) = 0;
};

KOV_DEFINE_IID(KOVIExchangeEffectivityElement)

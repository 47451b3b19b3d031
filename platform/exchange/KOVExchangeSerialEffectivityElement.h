// KOVExchangeSerialEffectivityElement: an effectivity over a range of serial numbers.
#pragma once
#include "KOVExchangeEffectivityElement.h"
#include "KOVExport.h"

// Keeps the range as two independent texts, which are set after construction and read back through
// the overridden getters. Bounds are stored as given, without being parsed or compared.
class KOV_EXPORT KOVExchangeSerialEffectivityElement : public KOVExchangeEffectivityElement {
 public:
  KOVExchangeSerialEffectivityElement(int indication, KOVUnicodeString context);

  void SetStart(const KOVUnicodeString& start) { _Start = start; }
  void SetEnd(const KOVUnicodeString& end) { _End = end; }
  HRESULT GetStart(KOVUnicodeString& start) override;
  HRESULT GetEnd(KOVUnicodeString& end) override;

 private:
  KOVUnicodeString _Start;
  KOVUnicodeString _End;
};

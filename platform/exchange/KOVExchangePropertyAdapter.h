// KOVExchangePropertyAdapter: KOVIExchangeProperty for an object without display properties of its own.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeProperty.h"

// Shown, on no layer, without label; every other operation answers E_NOTIMPL with its output untouched.
class KOV_EXPORT KOVExchangePropertyAdapter : public KOVIExchangeProperty {
 public:
  HRESULT GetName(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetColor(double&, double&, double&) override { return E_NOTIMPL; }
  short IsShow() override { return 1; }
  HRESULT GetType(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetType(short&) override { return E_NOTIMPL; }
  KOVUnicodeString GetInfo() override { return {}; }
  HRESULT GetId(int&) override { return E_NOTIMPL; }
  int GetLayerValue() override { return 10000; }
  HRESULT GetElemTypeValue(int&) override { return E_NOTIMPL; }
  HRESULT GetElemWidthValue(double&) override { return E_NOTIMPL; }

 protected:
  KOVExchangePropertyAdapter() = default;
};

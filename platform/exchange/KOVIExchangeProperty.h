// KOVIExchangeProperty: display properties of an exchanged object (name, colour, visibility, layer).
#pragma once
#include "KOVExport.h"
#include "KOVUnicodeString.h"
#include "KOVVar.h"

class KOV_EXPORT KOVIExchangeProperty : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeProperty)
 public:
  virtual HRESULT GetName(KOVUnicodeString& name) = 0;
  // Components in [0, 1].
  virtual HRESULT GetColor(double& red, double& green, double& blue) = 0;
  // 1 shown, 0 hidden.
  virtual short IsShow() = 0;
  // Appends the type name.
  virtual HRESULT GetType(KOVUnicodeString& type) = 0;
  virtual HRESULT GetType(short& code) = 0;
  // The object's label text; empty when it has none.
  virtual KOVUnicodeString GetInfo() = 0;
  virtual HRESULT GetId(int& id) = 0;
  // 10000 stands for no layer.
  virtual int GetLayerValue() = 0;
  virtual HRESULT GetElemTypeValue(int& type) = 0;
  virtual HRESULT GetElemWidthValue(double& width) = 0;
};

KOV_DEFINE_IID(KOVIExchangeProperty)
KOV_DECLARE_VAR(KOVIExchangeProperty)

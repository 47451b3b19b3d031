// KOVIExchangeConfigRepresentation: the configuration model a document describes.
#pragma once
#include "KOVExport.h"
#include "KOVIExchangeConfigModel.h"

class KOV_EXPORT KOVIExchangeConfigRepresentation : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(KOVIExchangeConfigRepresentation)
 public:
  // The model may be null: the document then names no model.
  virtual HRESULT GetConfigModel(KOVIExchangeConfigModel_var& model) = 0;
};

KOV_DEFINE_IID(KOVIExchangeConfigRepresentation)
KOV_DECLARE_VAR(KOVIExchangeConfigRepresentation)

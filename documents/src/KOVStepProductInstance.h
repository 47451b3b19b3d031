// KOVStepProductInstance: one occurrence of a product in its parent, read from the link's occurrence record.
#pragma once
#include "KOVIExchangePLMObject.h"
#include "KOVIExchangeProductInstance.h"
#include "KOVIExchangeProperty.h"

class KOVStepSdaiLink;

class KOVStepProductInstance : public KOVIExchangeProductInstance,
                               public KOVIExchangeProperty,
                               public KOVIExchangePLMObject {
  KOV_IMPLEMENTS(KOVStepProductInstance, KOVIExchangeProductInstance, KOVIExchangeProperty, KOVIExchangePLMObject)
 public:
  // The link is borrowed: the input document that owns it outlives the instance.
  KOVStepProductInstance(int nodeIndex, KOVStepSdaiLink* link);

  // KOVIExchangeProductInstance
  HRESULT GetReferenceProduct(KOVIExchangeProduct_var& product) override;
  HRESULT GetNameAndDescription(KOVUnicodeString& name, KOVUnicodeString& description) override;
  HRESULT GetPlacement(double (&matrix)[9], double (&translation)[3]) override;

  // KOVIExchangeProperty: an occurrence carries no presentation of its own.
  HRESULT GetName(KOVUnicodeString& name) override;
  HRESULT GetColor(double& red, double& green, double& blue) override;
  short IsShow() override;
  HRESULT GetType(KOVUnicodeString& type) override;
  HRESULT GetType(short& code) override;
  KOVUnicodeString GetInfo() override;
  HRESULT GetId(int& id) override;
  int GetLayerValue() override;
  HRESULT GetElemTypeValue(int& type) override;
  HRESULT GetElemWidthValue(double& width) override;

  // KOVIExchangePLMObject: only the object information is answered.
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& level, KOVUnicodeString& third) override;
  HRESULT GetApprovalInformation(KOVUnicodeString& status, KOVUnicodeString& second) override;
  HRESULT GetApproverInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;
  HRESULT GetRevisionInformation(KOVUnicodeString& revision) override;
  HRESULT GetObjectInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

  // The NAME of the occurrence instance (reached through the class only).
  HRESULT GetOccurrenceName(KOVUnicodeString& name);

  int GetNodeIndex() const { return _NodeIndex; }

 protected:
  ~KOVStepProductInstance() override;

 private:
  int _NodeIndex;
  KOVStepSdaiLink* _SdaiLink;
};

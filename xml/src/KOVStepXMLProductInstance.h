// KOVStepXMLProductInstance: the exchange instance of one "ViewOccurrenceRelationship": its product and placement.
#pragma once
#include <memory>

#include "KOVExchangePLMObjectAdapter.h"
#include "KOVExchangeProductLifeCycleAdapter.h"
#include "KOVIExchangeEffectivity.h"
#include "KOVIExchangePLMProperties.h"
#include "KOVIExchangeProduct.h"
#include "KOVIExchangeProductInstance.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVMathTransformation.h"
#include "KOVStepXMLObject.h"

class KOVStepXMLProductInstance : public KOVStepXMLObject,
                                  public KOVIExchangeProductInstance,
                                  public KOVIExchangeEffectivity,
                                  public KOVExchangePLMObjectAdapter,
                                  public KOVIExchangePLMProperties,
                                  public KOVIExchangeUserProperties,
                                  public KOVExchangeProductLifeCycleAdapter {
  KOV_IMPLEMENTS(KOVStepXMLProductInstance, KOVIExchangeProductInstance, KOVIExchangeProductWithExtension,
                 KOVIExchangeEffectivity, KOVIExchangePLMObject, KOVIExchangePLMProperties, KOVIExchangeUserProperties,
                 KOVIExchangeProductLifeCycle)
 public:
  explicit KOVStepXMLProductInstance(KOVStepXMLNode* node);

  // As the product's: the node's cached instance or a new one cached there; uncached for a null node.
  static KOVStepXMLProductInstance* GetOrCreateXMLProductInstance(KOVStepXMLNode* node);

  // The part version a relationship places (through its related occurrence and the view that defines it), or null.
  static KOVStepXMLNode* PlacedPartVersion(KOVStepXMLNode* relationship);

  // The handle is consumed.
  void SetReferenceProduct(KOVIExchangeProduct_var& product);
  void SetTransformation(std::unique_ptr<KOVMathTransformation> transformation);

  // KOVIExchangeProductInstance
  HRESULT GetReferenceProduct(KOVIExchangeProduct_var& product) override;
  HRESULT GetNameAndDescription(KOVUnicodeString& name, KOVUnicodeString& description) override;
  // The rotation and the translation in millimetres, computed once.
  HRESULT GetPlacement(double (&matrix)[9], double (&translation)[3]) override;

  // KOVIExchangeEffectivity: appends the relationship's effectivities when configurations are enabled.
  HRESULT GetEffectivities(KOVListValKOVIExchangeEffectivityElement_var& elements) override;

  // KOVIExchangePLMObject: the owners and the project of the relationship.
  HRESULT GetOwnerInformation(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values) override;

  // KOVIExchangePLMProperties
  HRESULT GetPLMObjectAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                 KOVListValKOVUnicodeString& types) override;
  HRESULT GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString& list) override;

  // KOVIExchangeUserProperties: appends the named property values of the relationship, as texts.
  HRESULT GetUserProperties(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                            KOVListValKOVUnicodeString& types, KOVListValKOVUnicodeString& valuesWithUnit,
                            KOVListValKOVUnicodeString& unitNames) override;

  // KOVIExchangeProductLifeCycle: the occurrence's internal-mapping identifier, name and dates.
  HRESULT GetVersionIdentifiers(KOVListValKOVUnicodeString& values, KOVListValKOVUnicodeString& roles,
                                KOVListValKOVUnicodeString& contexts) override;
  HRESULT GetProductName(KOVUnicodeString& name) override;
  HRESULT GetCreationDate(KOVUnicodeString& date) override;
  // Without dates, a relationship under effectivity answers the local time of the question.
  HRESULT GetModificationDate(KOVUnicodeString& date) override;

  // The three reals of a blank-separated text; (0, 0, 0) unless it holds exactly three tokens.
  static KOVMathVector ReadThreeReals(const KOVUnicodeString& text);
  // A matrix from nine reals listed column by column; the identity unless the text holds exactly nine tokens.
  static KOVMath3x3Matrix ReadNineReals(const KOVUnicodeString& text);
  // The frame of an axis placement node as columns (axis, reference direction, their cross product),
  // orthonormal: missing or parallel directions take the defaults of an axis placement.
  static KOVMath3x3Matrix ReadFrame(const KOVStepXMLNode* placement);

 protected:
  ~KOVStepXMLProductInstance() override;

 private:
  void ComputeTransformation();

  KOVIExchangeProduct_var _referenceProduct;
  std::unique_ptr<KOVMathTransformation> _transformation;
};

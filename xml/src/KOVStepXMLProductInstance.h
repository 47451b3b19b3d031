// KOVStepXMLProductInstance: the exchange instance of one "ViewOccurrenceRelationship": its product and placement.
#pragma once
#include <memory>

#include "KOVIExchangeProduct.h"
#include "KOVIExchangeProductInstance.h"
#include "KOVMathTransformation.h"
#include "KOVStepXMLObject.h"

class KOVStepXMLProductInstance : public KOVStepXMLObject, public KOVIExchangeProductInstance {
  KOV_IMPLEMENTS(KOVStepXMLProductInstance, KOVIExchangeProductInstance, KOVIExchangeProductWithExtension)
 public:
  explicit KOVStepXMLProductInstance(KOVStepXMLNode* node);

  // As the product's: the node's cached instance or a new one cached there; uncached for a null node.
  static KOVStepXMLProductInstance* GetOrCreateXMLProductInstance(KOVStepXMLNode* node);

  // The handle is consumed.
  void SetReferenceProduct(KOVIExchangeProduct_var& product);
  void SetTransformation(std::unique_ptr<KOVMathTransformation> transformation);

  // KOVIExchangeProductInstance
  HRESULT GetReferenceProduct(KOVIExchangeProduct_var& product) override;
  HRESULT GetNameAndDescription(KOVUnicodeString& name, KOVUnicodeString& description) override;
  // The rotation and the translation in millimetres, computed once.
  HRESULT GetPlacement(double (&matrix)[9], double (&translation)[3]) override;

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

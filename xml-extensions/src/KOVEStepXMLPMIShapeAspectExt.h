// KOVEStepXMLPMIShapeAspectExt: what a shape element says of itself: description, relations, geometry, context.
#pragma once
#include <vector>

#include "KOVDXUnicodeString.h"
#include "KOVEExchangePMIShapeAspectAdapter.h"
#include "KOVExtension.h"

class KOVStepXMLNode;

class KOVEStepXMLPMIShapeAspectExt : public KOVExtension<KOVEExchangePMIShapeAspectAdapter> {
 public:
  using KOVExtension::KOVExtension;

  HRESULT GetShapeAspectDescription(KOVExchangePMIShapeAspectDescription& description) override;
  HRESULT IsComposite(bool& composite) override;
  HRESULT GetRelatedShapeAspectList(std::vector<KOVIExchangePMIShapeAspect_var>& list) override;
  HRESULT GetRepresentedGeometryList(std::vector<KOVExchangePMIRepresentedGeometry>& geometry) override;
  HRESULT IsDatumFeature(bool& datumFeature) override;
  HRESULT GetShapeAspectContext(KOVUnicodeString& name, KOVUnicodeString& description, KOVUnicodeString& identifier,
                                KOVUnicodeString& key) override;

  // Appends the geometry that the node's RepresentedGeometry children name; E_FAIL at an external reference
  // without its URL or extIdRef (what came before it kept).
  static HRESULT ReadRepresentedGeometry(const KOVStepXMLNode* node,
                                         std::vector<KOVExchangePMIRepresentedGeometry>& geometry);
  // The item name of a representation item's name: without its three-character prefix; empty when shorter.
  static KOVUnicodeString ItemReference(const KOVUnicodeString& name);

 private:
  HRESULT Initialize();

  bool _initialised = false;
  KOVExchangePMIShapeAspectDescription _description;
  std::vector<KOVExchangePMIRepresentedGeometry> _geometry;
  std::vector<KOVIExchangePMIShapeAspect_var> _related;
  bool _composite = false;
  bool _datumFeature = false;
  KOVDXUnicodeString _contextId, _setId;
};

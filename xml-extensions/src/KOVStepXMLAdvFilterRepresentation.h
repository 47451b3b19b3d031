// KOVStepXMLAdvFilterRepresentation: "AdvFilterRepresentation": one advanced filter per product configuration.
#pragma once
#include <vector>

#include "KOVIExchangeAdvancedFilterRepresentation.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVIExchangeRepresentationInit.h"
#include "KOVStepXMLNode.h"

class KOVStepXMLAdvFilterRepresentation : public KOVIExchangeRepresentationInit,
                                          public KOVIExchangeRepresentation,
                                          public KOVIExchangeAdvancedFilterRepresentation {
  KOV_IMPLEMENTS(KOVStepXMLAdvFilterRepresentation, KOVIExchangeRepresentationInit, KOVIExchangeRepresentation,
                 KOVIExchangeAdvancedFilterRepresentation)
 public:
  KOVStepXMLAdvFilterRepresentation() = default;

  // One filter per "ProductConfiguration" node with a name and a design product, in order. A configuration
  // without either is skipped with a trace line and the others keep their filters: S_FALSE then, S_OK when every
  // node gave a filter (an empty list too), E_INVALIDARG for a null list.
  HRESULT Init(const std::vector<KOVStepXMLNode*>* configurations);
  // The source is a std::vector<KOVStepXMLNode*> of configuration nodes.
  HRESULT InitRepresentation(void* source) override;

  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;
  HRESULT GetAdvancedFilters(std::vector<KOVIExchangeAdvancedFilter_var>& filters) override;

 protected:
  ~KOVStepXMLAdvFilterRepresentation() override = default;

 private:
  std::vector<KOVIExchangeAdvancedFilter_var> _filters;
};

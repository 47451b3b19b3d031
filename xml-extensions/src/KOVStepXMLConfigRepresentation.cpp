// KOVStepXMLConfigRepresentation: holds the model it was initialised with.
#include "KOVStepXMLConfigRepresentation.h"

#include "KOVStepXMLConfigModel.h"

// Wraps the given concept node in a model and keeps that one model for later callers. Init has to
// run before GetConfigModel, which until then gives a null output and E_FAIL.
HRESULT KOVStepXMLConfigRepresentation::Init(KOVStepXMLNode*& productConcept) {
  _model.Attach(new KOVStepXMLConfigModel(productConcept));
  return S_OK;
}

HRESULT KOVStepXMLConfigRepresentation::GetRepresentationType(KOVUnicodeString& type) {
  type = "ConfigurationRepresentation";
  return S_OK;
}

HRESULT KOVStepXMLConfigRepresentation::GetRepresentationName(KOVUnicodeString&) { return E_NOTIMPL; }

HRESULT KOVStepXMLConfigRepresentation::GetConfigModel(KOVIExchangeConfigModel_var& model) {
  model = _model;
  return model ? S_OK : E_FAIL;
}

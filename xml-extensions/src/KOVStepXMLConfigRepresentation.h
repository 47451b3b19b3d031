// KOVStepXMLConfigRepresentation: "ConfigurationRepresentation": the configuration model of an AP242 XML file.
#pragma once
#include "KOVIExchangeConfigRepresentation.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVStepXMLNode.h"

class KOVStepXMLConfigRepresentation : public KOVIExchangeRepresentation, public KOVIExchangeConfigRepresentation {
  KOV_IMPLEMENTS(KOVStepXMLConfigRepresentation, KOVIExchangeRepresentation, KOVIExchangeConfigRepresentation)
 public:
  KOVStepXMLConfigRepresentation() = default;

  // A new model on the concept becomes the model; always S_OK.
  HRESULT Init(KOVStepXMLNode*& productConcept);

  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;
  // The same model on every call; E_FAIL, the output null, without one (every concept of the file is a version of
  // another, as in a cycle of versions).
  HRESULT GetConfigModel(KOVIExchangeConfigModel_var& model) override;

 protected:
  ~KOVStepXMLConfigRepresentation() override = default;

 private:
  KOVIExchangeConfigModel_var _model;
};

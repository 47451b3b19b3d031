// KOVStepBoundaryRepresentation: presents the shape import of a model or of a product's representations.
#include "KOVStepBoundaryRepresentation.h"

#include "KOVDXGvp.h"
#include "KOVEnvironment.h"
#include "KOVSTEPImportInterface.h"
#include "KOVStepImpElement.h"

namespace {
// Read once when the module's statics are initialised, so setting the variable later in the
// process changes nothing. Its presence is what counts, not its value.
const bool kGenericNaming = KOVGetEnv("KOVDXSTEPGenericNaming") != nullptr;
}

// Leaves _root null, so GetBodies later asks for a body structure that is not tied to one product.
// The document argument is not used or kept.
KOVStepBoundaryRepresentation::KOVStepBoundaryRepresentation(DXSdaiModel* model, KOVStepInputDocument*,
                                                             KOVUnicodeString name, GroupMap* groups)
    : _interface(new KOVSTEPImportInterface()),
      _name(std::move(name)),
      _bodies(std::make_unique<KOVListValKOVIExchangeBody_var>()),
      _groups(groups) {
  _interface->InitializeAsInput(model, KOVUnicodeString("toto"), KOVUnicodeString("stp"));
  KOVDXGvp::InitLastGeometricProperties();
  if (kGenericNaming) KOVStepImpElement::SetSdaiModel(model);
}

// The roots go to the import interface at once, while root is only stored here and reaches the
// interface when GetBodies passes it on.
KOVStepBoundaryRepresentation::KOVStepBoundaryRepresentation(DXSdaiModel* model, KOVListPtr<DXSdaiAppInstance> roots,
                                                             KOVUnicodeString name, DXSdaiAppInstance* root,
                                                             GroupMap* groups)
    : _interface(new KOVSTEPImportInterface()),
      _name(std::move(name)),
      _root(root),
      _bodies(std::make_unique<KOVListValKOVIExchangeBody_var>()),
      _groups(groups) {
  _interface->InitializeAsInput(model, roots);
  KOVDXGvp::InitLastGeometricProperties();
}

KOVStepBoundaryRepresentation::~KOVStepBoundaryRepresentation() {
  // Close has to come before Release, because Release may destroy the interface.
  if (_interface && _ownsInterface) {
    _interface->Close();
    _interface->Release();
  }
  _bodies.reset();
  if (kGenericNaming) KOVStepImpElement::SetSdaiModel(nullptr);
}

KOVListValKOVIExchangeBody_var* KOVStepBoundaryRepresentation::GetBodies() {
  if (!_interface || !_bodies) return nullptr;
  // Only a filled list counts as an answer already found. An empty one falls through and the
  // retrieval runs again.
  if (!_bodies->IsEmpty()) return _bodies.get();
  KOVIExchangeBodyStructure_var structure;
  // A successful call can still leave the structure null, so both are tested. On failure the
  // caller gets the empty list, not a null pointer.
  if (SUCCEEDED(_interface->RetrieveBodyStructure(_root, _groups, structure)) && structure)
    _bodies->Append(KOVIExchangeBody_var(structure));
  return _bodies.get();
}

KOVListValKOVBaseUnknown_var* KOVStepBoundaryRepresentation::GetListOfElements() {
  return _interface ? _interface->GetListOfElements() : nullptr;
}

HRESULT KOVStepBoundaryRepresentation::GetRepresentationType(KOVUnicodeString&) { return E_FAIL; }

HRESULT KOVStepBoundaryRepresentation::GetRepresentationName(KOVUnicodeString& name) {
  name = _name;
  return S_OK;
}

HRESULT KOVStepBoundaryRepresentation::GetPLMObjectAttributes(KOVListValKOVUnicodeString& names,
                                                              KOVListValKOVUnicodeString& values,
                                                              KOVListValKOVUnicodeString& types) {
  // These lists count from 1 and the first property is left out. With three properties, numbers 2
  // and 3 are appended; with one, the output lists stay untouched.
  if (_plmNames.Size() < 2) return S_FALSE;
  for (int i = 2; i <= _plmNames.Size(); ++i) {
    names.Append(_plmNames[i]);
    values.Append(_plmValues[i]);
    types.Append(_plmTypes[i]);
  }
  return S_OK;
}

HRESULT KOVStepBoundaryRepresentation::GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString&) {
  if (_plmNames.IsEmpty()) return S_FALSE;
  type = _plmType;
  return S_OK;
}

// The three lists must grow together, since GetPLMObjectAttributes reads name, value and type with
// the same index and takes its bound from the names alone.
void KOVStepBoundaryRepresentation::AddPLMProperty(const KOVUnicodeString& name, const KOVUnicodeString& value,
                                                   const KOVUnicodeString& type) {
  _plmNames.Append(name);
  _plmValues.Append(value);
  _plmTypes.Append(type);
}

// The values come from static calls on KOVDXGvp, not from this object. Both constructors call
// InitLastGeometricProperties, so read them before another representation is created.
void KOVStepBoundaryRepresentation::GetLastGeometricProperties(KOVDXGvp& properties) {
  KOVDXGvp::GetLastGeometricProperties(properties);
  KOVDXGvp::LastPropertiesStatus();
}

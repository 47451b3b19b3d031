// KOVStepBoundaryRepresentation: the "BoundaryRepresentation" of a Part 21 document: elements and bodies of a part.
#pragma once
#include <memory>

#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVIExchangePLMProperties.h"
#include "KOVIExchangeRepresentation.h"
#include "KOVListPtr.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVStepInputDocument.h"

class DXSdaiAppInstance;
class DXSdaiModel;
class KOVDXGvp;
class KOVSTEPImportInterface;

class KOVStepBoundaryRepresentation : public KOVIExchangeBoundaryRepresentation,
                                      public KOVIExchangeRepresentation,
                                      public KOVIExchangePLMProperties {
  KOV_IMPLEMENTS(KOVStepBoundaryRepresentation, KOVIExchangeBoundaryRepresentation, KOVIExchangeRepresentation,
                 KOVIExchangePLMProperties)

 public:
  using GroupMap = KOVStepInputDocument::GroupMap;

  // Every shape representation of the model.
  KOVStepBoundaryRepresentation(DXSdaiModel* model, KOVStepInputDocument* document, KOVUnicodeString name,
                                GroupMap* groups);
  // The given shape representations of one product.
  KOVStepBoundaryRepresentation(DXSdaiModel* model, KOVListPtr<DXSdaiAppInstance> roots, KOVUnicodeString name,
                                DXSdaiAppInstance* root, GroupMap* groups);

  // Empty until the body structure of the part can be retrieved; a later call tries again.
  KOVListValKOVIExchangeBody_var* GetBodies() override;
  KOVListValKOVBaseUnknown_var* GetListOfElements() override;
  HRESULT GetRepresentationType(KOVUnicodeString& type) override;
  HRESULT GetRepresentationName(KOVUnicodeString& name) override;
  // The properties from the second on; S_FALSE with fewer than two.
  HRESULT GetPLMObjectAttributes(KOVListValKOVUnicodeString& names, KOVListValKOVUnicodeString& values,
                                 KOVListValKOVUnicodeString& types) override;
  HRESULT GetPLMObjectType(KOVUnicodeString& type, KOVListValKOVUnicodeString& list) override;

  void AddPLMProperty(const KOVUnicodeString& name, const KOVUnicodeString& value, const KOVUnicodeString& type);
  void GetLastGeometricProperties(KOVDXGvp& properties);
  KOVSTEPImportInterface* GetImportInterface() const { return _interface; }

 protected:
  ~KOVStepBoundaryRepresentation() override;

 private:
  KOVSTEPImportInterface* _interface = nullptr;
  int _ownsInterface = 1;
  KOVUnicodeString _name;
  DXSdaiAppInstance* _root = nullptr;
  std::unique_ptr<KOVListValKOVIExchangeBody_var> _bodies;
  KOVUnicodeString _plmType;
  KOVListValKOVUnicodeString _plmNames, _plmValues, _plmTypes;
  GroupMap* _groups = nullptr;
};

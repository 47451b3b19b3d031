// The shape tests' own boundary representation: the shape import of a model, or of some of its shape
// representations, presented as a host receives it, without the documents that present it in the library.
#pragma once
#include <cstddef>
#include <memory>

#include "KOVDXGvp.h"
#include "KOVIExchangeBoundaryRepresentation.h"
#include "KOVListPtr.h"
#include "KOVSTEPImportInterface.h"

class DXSdaiAppInstance;
class DXSdaiModel;

class ShapeRepresentation : public KOVIExchangeBoundaryRepresentation {
  KOV_IMPLEMENTS(ShapeRepresentation, KOVIExchangeBoundaryRepresentation)

 public:
  using GroupMap = KOVSTEPImportInterface::GroupMap;

  // Every shape representation of the model (the null stands where the library passes its input document).
  ShapeRepresentation(DXSdaiModel* model, std::nullptr_t, const char*, GroupMap* groups)
      : _interface(new KOVSTEPImportInterface()), _groups(groups) {
    _interface->InitializeAsInput(model, KOVUnicodeString("toto"), KOVUnicodeString("stp"));
    KOVDXGvp::InitLastGeometricProperties();
  }
  // The given shape representations of one product, whose definition is root.
  ShapeRepresentation(DXSdaiModel* model, const KOVListPtr<DXSdaiAppInstance>& roots, const char*,
                      DXSdaiAppInstance* root, GroupMap* groups)
      : _interface(new KOVSTEPImportInterface()), _root(root), _groups(groups) {
    _interface->InitializeAsInput(model, roots);
    KOVDXGvp::InitLastGeometricProperties();
  }

  // Built once, as the library's representation does.
  KOVListValKOVIExchangeBody_var* GetBodies() override {
    if (!_bodies.IsEmpty()) return &_bodies;
    KOVIExchangeBodyStructure_var structure;
    if (SUCCEEDED(_interface->RetrieveBodyStructure(_root, _groups, structure)) && structure)
      _bodies.Append(KOVIExchangeBody_var(structure));
    return &_bodies;
  }
  KOVListValKOVBaseUnknown_var* GetListOfElements() override { return _interface->GetListOfElements(); }
  KOVSTEPImportInterface* GetImportInterface() const { return _interface; }

 protected:
  ~ShapeRepresentation() override {
    _interface->Close();
    _interface->Release();
  }

 private:
  KOVSTEPImportInterface* _interface;
  DXSdaiAppInstance* _root = nullptr;
  GroupMap* _groups = nullptr;
  KOVListValKOVIExchangeBody_var _bodies;
};

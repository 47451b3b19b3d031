// KOVSTEPImportInterface: turns the shape representations of a read model into the flat list of elements.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "KOVExport.h"
#include "KOVIExchangeBodyStructure.h"
#include "KOVIExchangeInterface.h"
#include "KOVListPtr.h"

class DXSdaiAppInstance;
class DXSdaiModel;
class KOVStepImpGroups;
class KOVStepOptions;

KOV_DECLARE_LISTPTR(DXSdaiAppInstance)

class KOV_EXPORT KOVSTEPImportInterface : public KOVIExchangeInterface {
  KOV_IMPLEMENTS(KOVSTEPImportInterface, KOVIExchangeInterface)

 public:
  KOVSTEPImportInterface();

  HRESULT InitializeAsInput(KOVBaseUnknown* source) override;
  HRESULT InitializeAsInput(KOVUnicodeString name, KOVUnicodeString extension) override;
  HRESULT InitializeAsInput(KOVUnicodeString path) override;
  HRESULT InitializeAsOutput(KOVUnicodeString path) override;
  HRESULT InitializeMapping(KOVExchangeMapping* mapping) override;
  HRESULT Close() override;
  // Releases the elements and the process-wide entity-name table and visibility manager; with the clean-up flag
  // set (and colours and layers imported), empties the current file's colour and layer tables too.
  HRESULT Clean() override;
  // Off by default: the annotations of the file may still want the colour table after the shape is read.
  void SetCleanPresentationTables(int clean) { _cleanPresentationTables = clean; }
  int GetCleanPresentationTables() const { return _cleanPresentationTables; }
  // Built once; later calls answer the same list. Null without a model.
  KOVListValKOVBaseUnknown_var* GetListOfElements() override;
  HRESULT GetNbOfAllElements(int& count) override;
  const char* GetInfo() override { return nullptr; }
  KOVUnicodeString GetDocName() override { return _docName; }
  KOVIExchangeElement_var CreateOutputElement(const KOVIID& type) override;
  KOVIExchangeElement_var CreateOutputElement(KOVBaseUnknown_var& source) override;
  HRESULT GetProductName(KOVUnicodeString& name) override;
  HRESULT SetProductName(KOVUnicodeString& name) override;

  // The given shape representations only, in their order.
  HRESULT InitializeAsInput(DXSdaiModel* model, const KOVListPtrDXSdaiAppInstance& roots);
  // Every shape representation of the model; the document is named name + "." + extension.
  HRESULT InitializeAsInput(DXSdaiModel* model, KOVUnicodeString name, KOVUnicodeString extension);
  HRESULT InitializeAsOutput(DXSdaiModel* model, DXSdaiAppInstance* context, DXSdaiAppInstance* shapeRep,
                             DXSdaiAppInstance* productDefinitionShape);

  DXSdaiModel* GetSdaiModel() const { return _model; }
  KOVStepOptions* GetStepOptions() const { return _options; }
  DXSdaiAppInstance* GetSdaiContext() const { return _context; }
  DXSdaiAppInstance* GetSdaiShapeRep() const { return _shapeRep; }
  DXSdaiAppInstance* GetSdaiProductDefinitionShape() const { return _productDefinitionShape; }
  double GetTolerance() const { return _tolerance; }
  // For each item, the 1-based position in the element list of the first element built for it.
  std::unordered_map<DXSdaiAppInstance*, std::uint64_t>& GetPositionMap() { return _positions; }

  void GetShapeRepElements(DXSdaiAppInstance* rep);
  int ShapeRepGetListOfElements(const char* kind);
  int ShapeRepGetListOfElements(int);
  // The instances that become elements of one representation, containers opened one level deep.
  std::unique_ptr<KOVListPtrDXSdaiAppInstance> GetListOfItems(DXSdaiAppInstance* rep);
  std::unique_ptr<KOVListPtrDXSdaiAppInstance> GetFacesFromShell(DXSdaiAppInstance* shell);

  // Element id to the geometrical sets of the file's annotation geometry groups.
  using GroupMap = std::unordered_map<int, KOVBaseUnknown_var>;
  // The tree of geometrical sets of the elements built for the shape aspects of rootDefinition (of every
  // product when null). Consumes the position map: a second call places no element again.
  HRESULT RetrieveBodyStructure(DXSdaiAppInstance* const& rootDefinition, const GroupMap* groups,
                                KOVIExchangeBodyStructure_var& result);

 protected:
  ~KOVSTEPImportInterface() override;

 private:
  void UpdateTolerance(DXSdaiAppInstance* context, double length);
  // Solids and axis placements hang directly under the root set.
  bool ToTieToTheRoot(DXSdaiAppInstance* const& item) const;

  KOVUnicodeString _docName;
  DXSdaiModel* _model = nullptr;
  DXSdaiAppInstance* _context = nullptr;
  DXSdaiAppInstance* _shapeRep = nullptr;
  DXSdaiAppInstance* _productDefinitionShape = nullptr;
  KOVListPtrDXSdaiAppInstance _roots;
  int _nbElements = 0;
  std::unique_ptr<KOVListValKOVBaseUnknown_var> _elements;
  std::unordered_map<DXSdaiAppInstance*, std::uint64_t> _positions;
  double _tolerance = 0.001;
  KOVStepOptions* _options = nullptr;
  int _ownOptions = 0;
  int _cleanPresentationTables = 0;
  std::unique_ptr<KOVStepImpGroups> _groups;
};

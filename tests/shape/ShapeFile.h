// The shape tests' own opening of a file, standing where the library's link stands: the model read as the link
// reads it, the presentation, attribute and validation tables built and published to the shape import as the
// link does for the file it opens, and the shape representations of each product definition found from the
// file's own shape definitions (the product structure is not the shape import's: these are enough to walk parts).
#pragma once
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DXSdaiModel.h"
#include "DXSdaiSession.h"
#include "DXSdaiSourceFile.h"
#include "KOVSdaiRead.h"
#include "KOVStepColourImported.h"
#include "KOVStepImpFileManagers.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImpUDA.h"
#include "KOVStepImportLayer.h"
#include "KOVStepTools.h"

class ShapeFile {
 public:
  explicit ShapeFile(const std::string& path) {
    DXSdaiSession* session = DXSdaiSession::CurrentSession();
    _repository = session->OpenVolatileModelRepo("SHAPE-TESTS");
    DXSdaiSourceFile source;
    source.Open(path);
    const char* schema = KOVStepTools::GetReadSchemaName(source);
    if (std::strncmp(schema, "ERROR", 5) == 0) return;
    _model = _repository->CreateModel("Shape_" + std::to_string(_counter++), schema);
    if (!_model) return;
    if (KOVStepTools::ReadStepFile(_model, std::move(source), _repository) != 0 || !_model) {
      Close();
      return;
    }
    if (KOVStepTools::IsImportColorsLayers()) {
      _managers.Colours().InitTabEntiteAndColor(_model);
      _managers.Layers().InitializeEntityToLayerMapping(*_model);
    }
    if (KOVStepTools::IsImportGVP()) _managers.GVP().InitializeGVP(_model);
    if (KOVStepTools::AreUDAImported()) _managers.UDA().InitializeImportUDA(_model);
    KOVStepImpFileManagers::SetCurrent(&_managers);
  }
  ~ShapeFile() {
    Close();
    _managers.Unpublish();
  }
  ShapeFile(const ShapeFile&) = delete;
  ShapeFile& operator=(const ShapeFile&) = delete;

  // Null when the file could not be read.
  DXSdaiModel* GetSdaiModel() const { return _model; }
  KOVStepColourImported* StepColourImported() const { return _managers.StepColourImported(); }
  KOVStepImportLayer* StepImportLayer() const { return _managers.StepImportLayer(); }

  // The shape representations each product definition's shape definitions name, by product definition in file
  // order of their first definition.
  std::vector<std::vector<DXSdaiAppInstance*>> ProductShapes() const {
    std::vector<std::vector<DXSdaiAppInstance*>> shapes;
    std::map<DXSdaiAppInstance*, size_t> rank;
    for (DXSdaiAppInstance* definition : KOVSdaiRead::Extent(_model, "SHAPE_DEFINITION_REPRESENTATION")) {
      DXSdaiAppInstance* shape = KOVSdaiRead::Instance(definition, "DEFINITION");
      DXSdaiAppInstance* product = KOVSdaiRead::Instance(shape, "DEFINITION");
      DXSdaiAppInstance* used = KOVSdaiRead::Instance(definition, "USED_REPRESENTATION");
      if (!product || !used) continue;
      auto [at, added] = rank.emplace(product, shapes.size());
      if (added) shapes.emplace_back();
      shapes[at->second].push_back(used);
    }
    return shapes;
  }
  // A file with product occurrences: its parts are walked product by product, else as one model.
  bool HasAssembly() const { return KOVSdaiRead::ExtentCount(_model, "NEXT_ASSEMBLY_USAGE_OCCURRENCE") > 0; }

  // The tables go before the model they point into, as the link closes its file.
  void Close() {
    if (KOVStepColourImported* colours = _managers.StepColourImported()) colours->DeleteColourImported();
    if (KOVStepImportLayer* layers = _managers.StepImportLayer()) layers->ClearMapping();
    if (KOVStepImpGVP* gvp = _managers.StepImpGVP()) gvp->ClosureGVP();
    if (_model) _repository->DeleteModel(_model);
    _model = nullptr;
  }

 private:
  static inline int _counter = 0;
  DXSdaiVolatileModelRepo* _repository = nullptr;
  DXSdaiModel* _model = nullptr;
  KOVStepImpFileManagers _managers;
};

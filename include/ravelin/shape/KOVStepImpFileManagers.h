// KOVStepImpFileManagers: the per-file managers of presentation, attributes and validation properties.
#pragma once
#include <memory>

#include "KOVExport.h"

class DXSdaiModel;
class KOVStepColourImported;
class KOVStepImpGVP;
class KOVStepImpUDA;
class KOVStepImportLayer;
class KOVStepShapeAspectIndex;

// Owned by the link of the file being read, which publishes it as current; the shape import reaches the
// managers through it alone, so that an element needs no link (and a test can publish a holder of its own).
class KOV_EXPORT KOVStepImpFileManagers {
 public:
  KOVStepImpFileManagers();
  ~KOVStepImpFileManagers();
  KOVStepImpFileManagers(const KOVStepImpFileManagers&) = delete;
  KOVStepImpFileManagers& operator=(const KOVStepImpFileManagers&) = delete;

  KOVStepColourImported* StepColourImported() const { return _colours.get(); }
  KOVStepImportLayer* StepImportLayer() const { return _layers.get(); }
  KOVStepImpUDA* StepImpUDA() const { return _uda.get(); }
  KOVStepImpGVP* StepImpGVP() const { return _gvp.get(); }

  // The manager, made on first use.
  KOVStepColourImported& Colours();
  KOVStepImportLayer& Layers();
  KOVStepImpUDA& UDA();
  KOVStepImpGVP& GVP();
  // The shape aspects of model, read on first use and again when the model is another one.
  const KOVStepShapeAspectIndex& ShapeAspects(DXSdaiModel* model);
  // To be called before the model read goes: a later model may live at its address.
  void ForgetModel();

  void Reset();

  // The holder of the file being read; null when none is.
  static KOVStepImpFileManagers* Current();
  static void SetCurrent(KOVStepImpFileManagers* holder);
  // Clears the current holder only if it is this one.
  void Unpublish();

 private:
  std::unique_ptr<KOVStepColourImported> _colours;
  std::unique_ptr<KOVStepImportLayer> _layers;
  std::unique_ptr<KOVStepImpUDA> _uda;
  std::unique_ptr<KOVStepImpGVP> _gvp;
  std::unique_ptr<KOVStepShapeAspectIndex> _aspects;
};

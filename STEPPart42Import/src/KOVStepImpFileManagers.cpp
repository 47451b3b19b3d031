// The per-file managers' holder and the process-wide pointer to the one of the file being read.
#include "KOVStepImpFileManagers.h"

#include "KOVStepColourImported.h"
#include "KOVStepImpGVP.h"
#include "KOVStepImpUDA.h"
#include "KOVStepImportLayer.h"
#include "KOVStepShapeAspectIndex.h"

namespace {
// Creates each manager on its first request and keeps it until Reset, so that repeated calls work
// on the same object; the shape aspect index alone also depends on the model asked for.
// CurrentHolder is a borrowed pointer, null until SetCurrent publishes a holder.
KOVStepImpFileManagers* CurrentHolder = nullptr;
}

KOVStepImpFileManagers::KOVStepImpFileManagers() = default;

KOVStepImpFileManagers::~KOVStepImpFileManagers() {
  // The pointer is withdrawn before the managers go, so Current cannot answer a holder that is
  // being emptied.
  Unpublish();
  Reset();
}

KOVStepColourImported& KOVStepImpFileManagers::Colours() {
  if (!_colours) _colours = std::make_unique<KOVStepColourImported>();
  return *_colours;
}

KOVStepImportLayer& KOVStepImpFileManagers::Layers() {
  if (!_layers) _layers = std::make_unique<KOVStepImportLayer>();
  return *_layers;
}

KOVStepImpUDA& KOVStepImpFileManagers::UDA() {
  if (!_uda) _uda = std::make_unique<KOVStepImpUDA>();
  return *_uda;
}

KOVStepImpGVP& KOVStepImpFileManagers::GVP() {
  if (!_gvp) _gvp = std::make_unique<KOVStepImpGVP>();
  return *_gvp;
}

const KOVStepShapeAspectIndex& KOVStepImpFileManagers::ShapeAspects(DXSdaiModel* model) {
  // An index serves one model: asking with another replaces it and ends the references handed out
  // before.
  if (!_aspects || _aspects->Model() != model) _aspects = std::make_unique<KOVStepShapeAspectIndex>(model);
  return *_aspects;
}

void KOVStepImpFileManagers::ForgetModel() { _aspects.reset(); }

void KOVStepImpFileManagers::Reset() {
  _colours.reset();
  _layers.reset();
  _uda.reset();
  _gvp.reset();
  _aspects.reset();
}

KOVStepImpFileManagers* KOVStepImpFileManagers::Current() { return CurrentHolder; }

void KOVStepImpFileManagers::SetCurrent(KOVStepImpFileManagers* holder) { CurrentHolder = holder; }

void KOVStepImpFileManagers::Unpublish() {
  // Another holder published in the meantime stays current.
  if (CurrentHolder == this) CurrentHolder = nullptr;
}

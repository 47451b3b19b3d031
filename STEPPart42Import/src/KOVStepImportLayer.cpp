// The layer table of a file: entity id to layer number, 10000 meaning none.
#include "KOVStepImportLayer.h"

#include "DXSdaiAppInstance.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"

std::int32_t KOVStepImportLayer::InitializeEntityToLayerMapping(const DXSdaiModel&) {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  if (options && options->ImportLayers() == 0) return 1;
  _layers.clear();
  return 0;
}

int KOVStepImportLayer::ClearMapping() {
  _layers.clear();
  return 0;
}

std::uint16_t KOVStepImportLayer::GetEntityLayer(DXSdaiAppInstance* const& instance) const {
  if (!instance) return 10000;
  auto it = _layers.find(instance->GetId());
  return it == _layers.end() ? 10000 : it->second;
}

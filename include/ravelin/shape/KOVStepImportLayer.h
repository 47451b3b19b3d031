// KOVStepImportLayer: per-file table from entity to layer number.
#pragma once
#include <cstdint>
#include <unordered_map>

class DXSdaiAppInstance;
class DXSdaiModel;

class KOVStepImportLayer {
 public:
  KOVStepImportLayer() = default;
  virtual ~KOVStepImportLayer() = default;

  // 1 when the options ask for no layers (table untouched); 0 after emptying and reading the table.
  std::int32_t InitializeEntityToLayerMapping(const DXSdaiModel& model);
  int ClearMapping();
  // 10000 for a null instance or one without layer.
  std::uint16_t GetEntityLayer(DXSdaiAppInstance* const& instance) const;

 private:
  std::unordered_map<std::uint64_t, std::uint16_t> _layers;
};

// DXSdaiRepo: a repository of models; it owns the models it creates.
#include <algorithm>

#include "DXSdaiSession.h"

DXSdaiRepo::~DXSdaiRepo() = default;

DXSdaiModel* DXSdaiRepo::CreateModel(const std::string& name, const std::string& schemaName) {
  _models.push_back(std::make_unique<DXSdaiModel>(name, schemaName));
  return _models.back().get();
}

void DXSdaiRepo::DeleteModel(DXSdaiModel*& model) {
  if (!model) return;
  const auto it = std::find_if(_models.begin(), _models.end(), [&](const auto& m) { return m.get() == model; });
  if (it != _models.end()) _models.erase(it);
  model = nullptr;
}

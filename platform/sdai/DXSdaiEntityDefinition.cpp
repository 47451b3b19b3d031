// DXSdaiEntityDefinition: an entity of a model's schema, with its extent in the model.
#include "DXSdaiEntityDefinition.h"

#include "DXSdaiModelImpl.h"

DXSdaiAggrInstance* DXSdaiEntityDefinition::GetExtent(bool refill) {
  DXSdaiModel::Impl* m = _model->GetImpl();
  std::lock_guard<std::mutex> lock(m->extentMutex);
  if (!_filled || refill) {
    m->FillExtent(_index, _extent);
    _filled = true;
  }
  return &_extent;
}

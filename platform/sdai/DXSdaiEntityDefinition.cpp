// DXSdaiEntityDefinition: an entity of a model's schema, with its extent in the model.
#include "DXSdaiEntityDefinition.h"

#include "DXSdaiModelImpl.h"

DXSdaiAggrInstance* DXSdaiEntityDefinition::GetExtent(bool refill) {
  if (!_filled || refill) {
    _model->GetImpl()->FillExtent(_index, _extent);
    _filled = true;
  }
  return &_extent;
}

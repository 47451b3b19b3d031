// DXSdaiEntityDefinition: an entity of a model's schema, with its extent in the model.
#pragma once
#include <string>

#include "DXSdaiAggrInstance.h"
#include "KOVExport.h"

class KOV_EXPORT DXSdaiEntityDefinition {
 public:
  const std::string& GetName() const { return _name; }
  int GetIndex() const { return _index; }
  // Instances of the entity and its subtypes, complex ones included, in file order. Never null.
  // The aggregate belongs to the model; callers may edit it (Empty, AddMember) and GetExtent(true) refills it.
  DXSdaiAggrInstance* GetExtent(bool refill = false);

  DXSdaiEntityDefinition(DXSdaiModel* model, std::string name, int index)
      : _model(model), _name(std::move(name)), _index(index) {}

 private:
  DXSdaiModel* _model;
  std::string _name;
  int _index;
  DXSdaiAggrInstance _extent;
  bool _filled = false;
};

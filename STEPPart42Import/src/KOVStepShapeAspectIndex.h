// KOVStepShapeAspectIndex: the shape aspects of a model, each with its part and its representation, read once.
#pragma once
#include <unordered_map>
#include <vector>

class DXSdaiAppInstance;
class DXSdaiModel;

// Finding an aspect's representation goes through every property definition and shape definition
// representation of the model; read once per model, so that the geometrical sets of a part cost its aspects.
class KOVStepShapeAspectIndex {
 public:
  struct Aspect {
    DXSdaiAppInstance* instance = nullptr;
    // The product definition of its OF_SHAPE; null when not readable.
    DXSdaiAppInstance* definition = nullptr;
    // The SHAPE_REPRESENTATION its shape definition representation uses; null when none.
    DXSdaiAppInstance* representation = nullptr;
  };
  struct Relationship {
    DXSdaiAppInstance* instance = nullptr;
    DXSdaiAppInstance* relating = nullptr;
    DXSdaiAppInstance* related = nullptr;
  };

  explicit KOVStepShapeAspectIndex(DXSdaiModel* model);

  DXSdaiModel* Model() const { return _model; }
  bool IsEmpty() const { return _aspects.empty(); }
  // The aspects of definition in model order; every aspect when definition is null.
  std::vector<const Aspect*> AspectsOf(const DXSdaiAppInstance* definition) const;
  // The relationships whose two aspects are readable, in model order.
  const std::vector<Relationship>& Relationships() const { return _relationships; }

 private:
  DXSdaiModel* _model;
  std::vector<Aspect> _aspects;
  std::unordered_map<const DXSdaiAppInstance*, std::vector<std::size_t>> _byDefinition;
  std::vector<Relationship> _relationships;
};

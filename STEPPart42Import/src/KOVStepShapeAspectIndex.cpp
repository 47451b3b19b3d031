// KOVStepShapeAspectIndex: the shape aspects of a model, each with its part and its representation.
#include "KOVStepShapeAspectIndex.h"

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVStepSdaiReaders.h"

// Builds the whole index in one pass over the model; the other methods only look things up. An
// aspect reaches its representation through its property definition and then the shape definition
// representation of that property. With a null model or no aspects everything stays empty,
// relationships included.
KOVStepShapeAspectIndex::KOVStepShapeAspectIndex(DXSdaiModel* model) : _model(model) {
  if (!model) return;
  std::vector<DXSdaiAppInstance*> aspects;
  CreateListWithNameEntity(model, "SHAPE_ASPECT", aspects);
  // A model without aspects needs neither map.
  if (aspects.empty()) return;
  KOVAppInstanceMap propertyOf, representationOf;
  // Both maps are keyed by the instance that DEFINITION names, so the loop below follows these
  // links backwards by lookup instead of searching the model for each aspect.
  BuildAppInstanceMapping(model, "PROPERTY_DEFINITION", "DEFINITION", propertyOf);
  BuildAppInstanceMapping(model, "SHAPE_DEFINITION_REPRESENTATION", "DEFINITION", representationOf);
  _aspects.reserve(aspects.size());
  for (DXSdaiAppInstance* instance : aspects) {
    if (!instance) continue;
    Aspect aspect;
    aspect.instance = instance;
    DXSdaiAppInstance* shape = nullptr;
    // An aspect whose part cannot be read is kept with a null definition: AspectsOf lists it when
    // asked for all aspects, but not under a part.
    if (!ReadAttrSdaiInstanceOfSdaiInstance(instance, "OF_SHAPE", shape) ||
        !ReadAttrSdaiInstanceOfSdaiInstance(shape, "DEFINITION", aspect.definition))
      aspect.definition = nullptr;
    DXSdaiAppInstance* property = GetMappedAppInstanceH(propertyOf, instance);
    DXSdaiAppInstance* sdr = property ? GetMappedAppInstanceH(representationOf, property) : nullptr;
    DXSdaiAppInstance* representation = nullptr;
    // The type name must match exactly, so a representation of a more special type leaves the
    // field null.
    if (sdr && ReadAttrSdaiInstanceOfSdaiInstance(sdr, "USED_REPRESENTATION", representation) && representation &&
        representation->GetTypeName() == "SHAPE_REPRESENTATION")
      aspect.representation = representation;
    // Must come before the push below, since the current size is the position the aspect is about
    // to take.
    if (aspect.definition) _byDefinition[aspect.definition].push_back(_aspects.size());
    _aspects.push_back(aspect);
  }
  std::vector<DXSdaiAppInstance*> relationships;
  CreateListWithNameEntity(model, "SHAPE_ASPECT_RELATIONSHIP", relationships);
  for (DXSdaiAppInstance* instance : relationships) {
    if (!instance) continue;
    Relationship relationship;
    relationship.instance = instance;
    if (ReadAttrSdaiInstanceOfSdaiInstance(instance, "RELATING_SHAPE_ASPECT", relationship.relating) &&
        ReadAttrSdaiInstanceOfSdaiInstance(instance, "RELATED_SHAPE_ASPECT", relationship.related))
      _relationships.push_back(relationship);
  }
}

std::vector<const KOVStepShapeAspectIndex::Aspect*> KOVStepShapeAspectIndex::AspectsOf(
    const DXSdaiAppInstance* definition) const {
  // The pointers lead into _aspects, so they hold only as long as this index lives. A definition
  // without aspects gives an empty list.
  std::vector<const Aspect*> result;
  if (!definition) {
    result.reserve(_aspects.size());
    for (const Aspect& aspect : _aspects) result.push_back(&aspect);
    return result;
  }
  const auto found = _byDefinition.find(definition);
  if (found == _byDefinition.end()) return result;
  result.reserve(found->second.size());
  for (std::size_t index : found->second) result.push_back(&_aspects[index]);
  return result;
}

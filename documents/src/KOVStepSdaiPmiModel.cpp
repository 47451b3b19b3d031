// KOVStepSdaiPmiModel: the model-wide maps of the PMI readings, each read in one pass over its extent.
#include "KOVStepSdaiPmiModel.h"

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepColourImported.h"
#include "KOVStepImportServices.h"

namespace {
// An instance whose NAME cannot be read does not match. Compare returns nonzero on agreement,
// unlike strcmp.
bool NameMatches(DXSdaiAppInstance* instance, const char* expected) {
  KOVUnicodeString name;
  return ReadAttrStringOfSdaiInstance(instance, "NAME", name) && name.Compare(expected) != 0;
}

// Trusts the reader's return value over the output pointer, so a failed read gives null whatever
// was written.
DXSdaiAppInstance* ReadInstance(DXSdaiAppInstance* instance, const char* attribute) {
  DXSdaiAppInstance* value = nullptr;
  return ReadAttrSdaiInstanceOfSdaiInstance(instance, attribute, value) ? value : nullptr;
}

DXSdaiAppInstance* ContextOf(DXSdaiAppInstance* representation) {
  return KOVSdaiRead::Instance(representation, "CONTEXT_OF_ITEMS");
}

// Looks up without inserting and returns a reference in both cases. The shared static empty vector
// gives an unknown key something that outlives the call, so callers can loop over the result
// without a null test.
template <class T>
const std::vector<T>& Found(const std::unordered_map<const DXSdaiAppInstance*, std::vector<T>>& map,
                            const DXSdaiAppInstance* key) {
  static const std::vector<T> none;
  auto found = map.find(key);
  return found == map.end() ? none : found->second;
}
}  // namespace

// The maps are filled here and then only looked up, so references handed out by the accessors hold
// for the life of this object. The four readers do not use each other's results. With a null model
// the maps stay empty and both factors stay 1.
KOVStepSdaiPmiModel::KOVStepSdaiPmiModel(DXSdaiModel* model) : _model(model) {
  if (!model) return;
  ReadDraughtingModels();
  ReadLinks();
  ReadValidationProperties();
  ReadViews();
}

void KOVStepSdaiPmiModel::ReadDraughtingModels() {
  _draughtingModels = KOVSdaiRead::Extent(_model, "DRAUGHTING_MODEL");
  // The first model that has a context sets the factors for the whole table, and later contexts
  // are not consulted.
  for (DXSdaiAppInstance* draughting : _draughtingModels)
    if (DXSdaiAppInstance* context = ContextOf(draughting)) {
      KOVStepGetUnitOfContext(context, _angleFactor, _lengthFactor);
      break;
    }
  // Sorts unnamed models into three lists. One without a context goes into _unnamed alone, which
  // is what the withContext argument of UnnamedDraughtingModels selects on.
  for (DXSdaiAppInstance* draughting : _draughtingModels) {
    if (!KOVSdaiRead::Text(draughting, "NAME").str().empty()) continue;
    _unnamed.push_back(draughting);
    if (DXSdaiAppInstance* context = ContextOf(draughting)) {
      _unnamedWithContext.push_back(draughting);
      _unnamedOfContext[context].push_back(draughting);
    }
  }
  // The first plane in model order wins.
  for (DXSdaiAppInstance* plane : KOVSdaiRead::Extent(_model, "ANNOTATION_PLANE")) {
    DXSdaiAppInstance* item = KOVSdaiRead::Instance(plane, "ITEM");
    DXSdaiAggrInstance* elements = KOVSdaiRead::Aggregate(plane, "ELEMENTS");
    // A plane lacking ITEM or ELEMENTS claims nothing, so a later complete plane can still supply
    // the ITEM for the same element.
    if (!item || !elements) continue;
    // emplace keeps the existing entry: an element listed by planes A and B stays mapped to A's
    // ITEM.
    for (DXSdaiAppInstance* element : KOVSdaiRead::Members(elements))
      if (element) _planeOfElement.emplace(element, item);
  }
  for (DXSdaiAppInstance* relationship : KOVSdaiRead::Extent(_model, "DRAUGHTING_CALLOUT_RELATIONSHIP")) {
    DXSdaiAppInstance* relating = KOVSdaiRead::Instance(relationship, "RELATING_DRAUGHTING_CALLOUT");
    DXSdaiAppInstance* related = KOVSdaiRead::Instance(relationship, "RELATED_DRAUGHTING_CALLOUT");
    // The related side must be a DRAUGHTING_CALLOUT, while the relating side just has to exist.
    // Repeated relationships are kept as repeated entries.
    if (relating && related && related->IsKindOf("DRAUGHTING_CALLOUT")) _relatedCallouts[relating].push_back(related);
  }
}

void KOVStepSdaiPmiModel::ReadLinks() {
  std::vector<DXSdaiAppInstance*> instances;
  CreateListWithNameEntity(_model, "DRAUGHTING_MODEL_ITEM_ASSOCIATION", instances);
  for (DXSdaiAppInstance* association : instances) {
    if (NameMatches(association, "PMI representation to presentation link")) continue;
    DXSdaiAppInstance* item = ReadInstance(association, "IDENTIFIED_ITEM");
    DXSdaiAppInstance* definition = ReadInstance(association, "DEFINITION");
    // Keyed by the annotation, so a lookup leads from presentation to the meaning it is linked to.
    // The next two maps continue from there to geometry usages and related shape aspects.
    if (item && definition) _aoToSA.emplace(item, definition);
  }
  CreateListWithNameEntity(_model, "GEOMETRIC_ITEM_SPECIFIC_USAGE", instances);
  for (DXSdaiAppInstance* usage : instances)
    if (DXSdaiAppInstance* definition = ReadInstance(usage, "DEFINITION")) _saToGISU.emplace(definition, usage);
  CreateListWithNameEntity(_model, "SHAPE_ASPECT_RELATIONSHIP", instances);
  for (DXSdaiAppInstance* relationship : instances) {
    DXSdaiAppInstance* relating = ReadInstance(relationship, "RELATING_SHAPE_ASPECT");
    DXSdaiAppInstance* related = ReadInstance(relationship, "RELATED_SHAPE_ASPECT");
    if (relating && related) _saRelationship.emplace(relating, related);
  }
  const KOVUnicodeString linkName("PMI representation to presentation link");
  // Goes through the associations again to build per-annotation lists in model order, this time
  // checking that both attributes are set before reading them.
  for (DXSdaiAppInstance* a : KOVSdaiRead::Extent(_model, "DRAUGHTING_MODEL_ITEM_ASSOCIATION")) {
    if (!a || !a->IsAttributeSet("IDENTIFIED_ITEM") || !a->IsAttributeSet("DEFINITION")) continue;
    if (KOVSdaiRead::Text(a, "NAME") != linkName) continue;
    DXSdaiAppInstance* item = KOVSdaiRead::Instance(a, "IDENTIFIED_ITEM");
    if (DXSdaiAppInstance* definition = KOVSdaiRead::Instance(a, "DEFINITION"))
      _semanticLinks[item].push_back(definition);
  }
  // These are the representations that define product shapes. ReadViewGeometry asks for them
  // through IsProductShape to tell a mapped part from geometry that belongs to a saved view.
  for (DXSdaiAppInstance* sdr : KOVSdaiRead::Extent(_model, "SHAPE_DEFINITION_REPRESENTATION"))
    if (DXSdaiAppInstance* used = KOVSdaiRead::Instance(sdr, "USED_REPRESENTATION")) _productShapes.insert(used);
}

void KOVStepSdaiPmiModel::ReadValidationProperties() {
  std::vector<DXSdaiAppInstance*> properties;
  CreateListWithNameEntity(_model, "PROPERTY_DEFINITION_REPRESENTATION", properties);
  for (DXSdaiAppInstance* property : properties) {
    DXSdaiAppInstance* definition = ReadInstance(property, "DEFINITION");
    DXSdaiAppInstance* representation = ReadInstance(property, "USED_REPRESENTATION");
    if (!definition || !representation || !NameMatches(definition, "pmi validation property")) continue;
    // The element is two steps away: the representation link's DEFINITION is the property, and the
    // property's DEFINITION is the element it describes.
    if (DXSdaiAppInstance* element = ReadInstance(definition, "DEFINITION"))
      _elemToVPRep.emplace(element, representation);
  }
  // The second pass is wider than the first: it also accepts "annotation validation property" and
  // keeps properties that have no target.
  for (DXSdaiAppInstance* property : properties) {
    DXSdaiAppInstance* definition = KOVSdaiRead::Instance(property, "DEFINITION");
    DXSdaiAppInstance* representation = KOVSdaiRead::Instance(property, "USED_REPRESENTATION");
    if (!definition || !representation) continue;
    KOVUnicodeString name;
    ReadAttrStringOfSdaiInstance(definition, "NAME", name);
    if (name.str() != "pmi validation property" && name.str() != "annotation validation property") continue;
    _validationProperties.push_back(
        {definition, KOVSdaiRead::Instance(definition, "DEFINITION"), representation, name.str()});
  }
  // Runs once _validationProperties is complete, because pointers to its entries are stored below
  // and a further push_back could move them. Nothing may be added to that vector later.
  for (const ValidationProperty& property : _validationProperties) {
    if (DXSdaiAppInstance* context = ContextOf(property.representation))
      _validationPropertiesOfContext[context].push_back(property);
    // Stores a pointer, whereas the context map above holds copies. These pointers refer into this
    // object's own vector, so a copied object would point into the original; copying is deleted in
    // the header.
    if (property.target && property.name == "pmi validation property")
      _pmiValidationOfTarget[property.target].push_back(&property);
  }
}

void KOVStepSdaiPmiModel::ReadViews() {
  for (DXSdaiAppInstance* view : KOVSdaiRead::Extent(_model, "DEFAULT_MODEL_GEOMETRIC_VIEW")) {
    DXSdaiAppInstance* rep = KOVSdaiRead::Instance(view, "REP");
    if (!rep) continue;
    // Taken before the context is looked at, so a REP without a context can still be the answer
    // for a null context.
    if (!_firstDefaultView) _firstDefaultView = rep;
    // The first default view in a context wins, as emplace does not overwrite.
    if (DXSdaiAppInstance* context = ContextOf(rep)) _defaultViewOfContext.emplace(context, rep);
  }
  for (DXSdaiAppInstance* view : KOVSdaiRead::Extent(_model, "MODEL_GEOMETRIC_VIEW"))
    if (DXSdaiAppInstance* rep = KOVSdaiRead::Instance(view, "REP")) _viewOfModel.emplace(rep, view);
  for (DXSdaiAppInstance* relationship : KOVSdaiRead::Extent(_model, "REPRESENTATION_RELATIONSHIP")) {
    DXSdaiAppInstance* base = KOVSdaiRead::Instance(relationship, "REP_2");
    DXSdaiAppInstance* saved = KOVSdaiRead::Instance(relationship, "REP_1");
    // REP_2 is taken as the base and REP_1 as the saved view unless the names say otherwise, since
    // the base is expected to be unnamed. With REP_1 "" and REP_2 "Section A" the two are swapped
    // and "Section A" becomes the saved view. If both or neither are named, the order stands.
    if (!KOVSdaiRead::Text(base, "NAME").str().empty() && KOVSdaiRead::Text(saved, "NAME").str().empty())
      std::swap(base, saved);
    // REPRESENTATION_RELATIONSHIP also relates other kinds of representation, so both ends must be
    // draughting models.
    if (!base || !saved || !base->IsKindOf("DRAUGHTING_MODEL") || !saved->IsKindOf("DRAUGHTING_MODEL")) continue;
    _savedViews.push_back({base, saved});
    // Filed under the base's context, even if the saved model has a different one.
    if (DXSdaiAppInstance* context = ContextOf(base)) _savedViewsOfContext[context].push_back({base, saved});
  }
}

const std::vector<DXSdaiAppInstance*>& KOVStepSdaiPmiModel::UnnamedDraughtingModels(DXSdaiAppInstance* context,
                                                                                    bool withContext) const {
  if (!context) return withContext ? _unnamedWithContext : _unnamed;
  // withContext makes no difference here, because this map holds just models that have a context.
  return Found(_unnamedOfContext, context);
}

DXSdaiAppInstance* KOVStepSdaiPmiModel::DefaultView(DXSdaiAppInstance* context) const {
  if (!context) return _firstDefaultView;
  // An unknown context gives null and does not fall back to the first default view, so a product
  // does not pick up another context's view.
  auto found = _defaultViewOfContext.find(context);
  return found == _defaultViewOfContext.end() ? nullptr : found->second;
}

const std::vector<KOVStepSdaiPmiModel::SavedView>& KOVStepSdaiPmiModel::SavedViews(DXSdaiAppInstance* context) const {
  return context ? Found(_savedViewsOfContext, context) : _savedViews;
}

const std::vector<KOVStepSdaiPmiModel::ValidationProperty>& KOVStepSdaiPmiModel::ValidationProperties(
    DXSdaiAppInstance* context) const {
  return context ? Found(_validationPropertiesOfContext, context) : _validationProperties;
}

const std::vector<const KOVStepSdaiPmiModel::ValidationProperty*>& KOVStepSdaiPmiModel::PmiValidationPropertiesOf(
    DXSdaiAppInstance* target) const {
  return Found(_pmiValidationOfTarget, target);
}

const std::vector<DXSdaiAppInstance*>& KOVStepSdaiPmiModel::SemanticLinksOf(const DXSdaiAppInstance* annotation) const {
  return Found(_semanticLinks, annotation);
}

DXSdaiAppInstance* KOVStepSdaiPmiModel::ViewOfModel(DXSdaiAppInstance* saved) const {
  auto found = _viewOfModel.find(saved);
  return found == _viewOfModel.end() ? nullptr : found->second;
}

DXSdaiAppInstance* KOVStepSdaiPmiModel::AnnotationPlaneOf(const DXSdaiAppInstance* element) const {
  auto found = _planeOfElement.find(element);
  return found == _planeOfElement.end() ? nullptr : found->second;
}

const std::vector<DXSdaiAppInstance*>* KOVStepSdaiPmiModel::RelatedCallouts(DXSdaiAppInstance* relating) const {
  // Unlike the list accessors above, an unknown callout gives null and not an empty list, so
  // callers must test the pointer.
  auto found = _relatedCallouts.find(relating);
  return found == _relatedCallouts.end() ? nullptr : &found->second;
}

// Marks the styles as read even when the list is empty, so "read, none found" differs from "not
// read yet". Forgetting the last table makes the new writes reach it on the next ApplyCurveStyles.
void KOVStepSdaiPmiModel::SetCurveStyles(std::vector<CurveStyleWrite> writes) {
  _curveStyleWrites = std::move(writes);
  _curveStylesRead = true;
  _stylesAppliedTo = nullptr;
}

void KOVStepSdaiPmiModel::ApplyCurveStyles(KOVStepColourImported* table) {
  // Just the last table is remembered, so the call is cheap while the same table is passed
  // repeatedly. Applying to A, then B, then A writes to A a second time.
  if (!table || table == _stylesAppliedTo) return;
  _stylesAppliedTo = table;
  for (const CurveStyleWrite& write : _curveStyleWrites) {
    int existed = table->SetPropertieImport(write.id, write.colour[0], write.colour[1], write.colour[2], 1);
    KOVStepAttrCurveStyleImp* curves = table->StepAttrCurveStyle();
    // A result of 0 is handled as a new record, which gets its line style and a point type.
    // Otherwise the line style of the existing record is updated in place and its point type is
    // left alone.
    if (existed == 0) {
      if (curves) curves->SetLineTypeAndWidth(write.font, write.width, 1);
      if (KOVStepAttrPointStyle* points = table->StepAttrPointStyle()) points->SetPointTypeImp("x");
    } else if (curves) {
      double r, g, b, a;
      int visible;
      // Called for its return value, the record's position, which UpdateLineTypeAndWidth needs.
      // The colour and visibility outputs are not used.
      int order = table->GetPropertieImport(static_cast<int>(write.id), &r, &g, &b, &a, &visible);
      curves->UpdateLineTypeAndWidth(order, write.font, write.width, 1);
    }
  }
}

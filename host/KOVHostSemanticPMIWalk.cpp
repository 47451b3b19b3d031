// KOVHostSemanticPMIWalk: the host's walk of an annotation set, through its exchange interfaces only.
#include "KOVHostSemanticPMIWalk.h"

#include <map>
#include <set>

#include "KOVIExchangeAnnotationSetRepresentation.h"
#include "KOVIExchangePMIDatum.h"
#include "KOVIExchangePMIDatumSystem.h"
#include "KOVIExchangePMIDimension.h"
#include "KOVIExchangePMIDimensionalLocation.h"
#include "KOVIExchangePMIDimensionalSize.h"
#include "KOVIExchangePMIGeometricalTolerance.h"
#include "KOVIExchangePMIText.h"

namespace {

using Walk = KOVHostSemanticPMIWalk;

Walk::Value ValueOf(const name2_& v) { return {v.value, v.unit.str(), v.decimals}; }

// Keeps the order and any repeated texts.
std::vector<std::string> Texts(const std::vector<KOVUnicodeString>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(t.str());
  return out;
}

// Shape aspects met on the walk, each read once by its id.
class ShapeAspects {
 public:
  // Answers the id by which other records refer to the aspect and, on first sight, queues the
  // aspect for Drain. A null aspect or one that fails to describe itself gives an empty id and is
  // not queued, so a caller's list still gets one entry per aspect received.
  std::string Id(const KOVIExchangePMIShapeAspect_var& sa) {
    if (!sa) return "";
    KOVExchangePMIShapeAspectDescription d;
    if (FAILED(sa->GetShapeAspectDescription(d))) return "";
    // The id is marked when the aspect is queued, not when it is read. That is what ends the walk
    // on cycles: if A is related to B and B to A, each enters the queue once.
    if (_read.insert(d.id.str()).second) _pending.push_back(sa);
    return d.id.str();
  }
  // Reads one aspect in full but refers to its neighbours by id only, which queues them as a side
  // effect. It does not mark the aspect itself; that is left to Id. Without a description the
  // answer is a blank record.
  Walk::ShapeAspect Read(const KOVIExchangePMIShapeAspect_var& sa) {
    Walk::ShapeAspect out;
    KOVExchangePMIShapeAspectDescription d;
    if (FAILED(sa->GetShapeAspectDescription(d))) return out;
    out.id = d.id.str();
    out.name = d.name.str();
    out.type = d.type.str();
    out.kind = d.kind;
    sa->IsComposite(out.composite);
    sa->IsDatumFeature(out.datumFeature);
    std::vector<KOVIExchangePMIShapeAspect_var> related;
    if (SUCCEEDED(sa->GetRelatedShapeAspectList(related)))
      for (const auto& r : related) out.related.push_back(Id(r));
    std::vector<KOVExchangePMIRepresentedGeometry> geometry;
    if (SUCCEEDED(sa->GetRepresentedGeometryList(geometry)))
      for (const auto& g : geometry) out.geometry.emplace_back(g.reference.str(), g.document.str());
    KOVUnicodeString n, desc, identifier, key;
    // S_FALSE also passes SUCCEEDED, so the test is for S_OK exactly; with other answers the
    // context stays unset instead of holding four texts nobody stated.
    if (sa->GetShapeAspectContext(n, desc, identifier, key) == S_OK)
      out.context = std::array<std::string, 4>{n.str(), desc.str(), identifier.str(), key.str()};
    // The conversion is the test: only an aspect that also offers the derived interface has
    // components to list.
    if (KOVIExchangePMIDerivedShapeAspect_var derived = sa) {
      std::vector<KOVIExchangePMIShapeAspect_var> components;
      if (SUCCEEDED(derived->GetComponentList(components)))
        for (const auto& c : components) out.components.push_back(Id(c));
    }
    return out;
  }
  // The shape aspects reached but not yet read, until none is left (each is read once).
  std::vector<Walk::ShapeAspect> Drain(const std::set<std::string>& listed) {
    std::vector<Walk::ShapeAspect> out;
    // Reading an aspect can add to the queue, so the size is tested afresh on each pass. With A
    // queued and related to B, the first pass reads A and adds B, and the second reads B.
    for (size_t i = 0; i < _pending.size(); ++i) {
      Walk::ShapeAspect sa = Read(_pending[i]);
      // Listed aspects pass through the queue as well, but the caller already has their records,
      // so only the others are answered.
      if (!listed.count(sa.id)) out.push_back(std::move(sa));
    }
    return out;
  }

 private:
  // Holds the ids of all aspects queued so far, including those still waiting to be read.
  std::set<std::string> _read;
  // In the order they were reached; entries are not removed after reading, as Drain moves along by
  // index.
  std::vector<KOVIExchangePMIShapeAspect_var> _pending;
};

// A null pointer gives the text of an untouched string, so a list of references keeps its length
// when one of them is missing.
std::string PMIId(KOVIExchangePMI* pmi) {
  KOVUnicodeString id;
  if (pmi) pmi->GetPMIID(id);
  return id.str();
}

// Each of the three lists is asked on its own, and a failure leaves only that list without
// entries. Results are appended, so calling this for several elements of one location gathers all
// their values in the same item.
void ReadDimension(KOVIExchangePMIDimension* dimension, Walk::Item& item) {
  std::vector<KOVExchangePMIValueDescriptor> values;
  if (SUCCEEDED(dimension->GetValueList("", values)))
    for (const auto& v : values) item.values.push_back({ValueOf(v.value), Texts(v.formats), Texts(v.qualifiers)});
  std::vector<KOVExchangePMIToleranceLimits> limits;
  if (SUCCEEDED(dimension->GetToleranceList(limits)))
    for (const auto& l : limits) item.limits.emplace_back(ValueOf(l.lower), ValueOf(l.upper));
  std::vector<KOVExchangePMILimitsAndFits> fits;
  if (SUCCEEDED(dimension->GetLimitsAndFitsList(fits)))
    for (const auto& f : fits) item.fits.push_back({f.deviation.str(), f.fittingType.str(), f.grade.str()});
}

Walk::ToleranceElement ReadElement(KOVIExchangePMIGeometricalToleranceElem* element, ShapeAspects& aspects) {
  Walk::ToleranceElement out;
  bool has = false;
  name2_ v;
  // Success alone is not enough: the flag tells whether the element states a value, and without it
  // the field stays unset. The same flag and value variables serve again for the displacement
  // below.
  if (SUCCEEDED(element->GetToleranceValue(has, v)) && has) out.value = ValueOf(v);
  std::vector<KOVUnicodeString> zones;
  // Only S_OK is taken as an answer with zones; the id of each zone is then the key for asking its
  // form and its definitions.
  if (element->GetToleranceZoneList(zones) == S_OK)
    for (const auto& zoneId : zones) {
      Walk::Zone zone;
      zone.id = zoneId.str();
      KOVUnicodeString form;
      if (SUCCEEDED(element->GetToleranceZoneFormType(zoneId, form))) zone.formType = form.str();
      std::vector<KOVUnicodeString> definitions;
      if (element->GetZoneDefinitionList(zoneId, definitions) == S_OK)
        for (const auto& definition : definitions) {
          Walk::Zone::Projection projection;
          projection.id = definition.str();
          name2_ length;
          if (SUCCEEDED(element->GetProjectionLength(definition, length))) projection.length = ValueOf(length);
          KOVIExchangePMIShapeAspect_var end;
          // Going through Id both stores the reference and queues the aspect, so an aspect reached
          // only as a projection end still gets its own record.
          if (SUCCEEDED(element->GetProjectionEnd(definition, end))) projection.end = aspects.Id(end);
          zone.projections.push_back(std::move(projection));
        }
      out.zones.push_back(std::move(zone));
    }
  std::vector<KOVUnicodeString> modifiers;
  if (SUCCEEDED(element->GetToleranceModifierList(modifiers))) out.modifiers = Texts(modifiers);
  if (SUCCEEDED(element->GetUnequallyDisposedDisplacement(has, v)) && has) out.displacement = ValueOf(v);
  // Three separate flags, because the type and the two sizes can be stated independently; each
  // field is set only under its own flag.
  bool hasFirst = false, hasType = false, hasSecond = false;
  name2_ first, second;
  KOVUnicodeString areaType;
  if (SUCCEEDED(element->GetAreaUnit(hasFirst, hasType, first, areaType, hasSecond, second))) {
    if (hasType) out.areaUnitType = areaType.str();
    if (hasFirst) out.firstSize = ValueOf(first);
    if (hasSecond) out.secondSize = ValueOf(second);
  }
  std::vector<KOVIExchangePMIDatumSystem_var> systems;
  // Datum systems are kept as ids only. Their compartments are read when the system itself comes
  // up as an item.
  if (SUCCEEDED(element->GetDatumSystemList(systems)))
    for (const auto& s : systems) out.datumSystems.push_back(PMIId(KOVIExchangePMI_var(s).get()));
  return out;
}

void ReadTolerance(KOVIExchangePMIGeometricalTolerance* tolerance, Walk::Item& item, ShapeAspects& aspects) {
  KOVUnicodeString text;
  // The type is the one answer a tolerance must give. Without it the item is marked as failed and
  // nothing more is asked, while the id and name read earlier stay.
  if (FAILED(tolerance->GetToleranceType(text))) {
    item.failed = true;
    return;
  }
  item.toleranceType = text.str();
  if (SUCCEEDED(tolerance->GetQualifyingNote(text))) item.qualifyingNote = text.str();
  KOVIExchangePMIShapeAspect_var applied;
  KOVIExchangePMI_var appliedPMI;
  // A tolerance applies to a shape aspect or to another annotation, and the aspect is preferred
  // when both come back. The field holds an id in either case, but only an aspect is queued for
  // reading.
  if (SUCCEEDED(tolerance->GetAppliedTo(applied, appliedPMI)))
    item.appliedTo = applied ? aspects.Id(applied) : PMIId(appliedPMI.get());
  std::vector<KOVIExchangePMIGeometricalToleranceElem_var> elements;
  if (SUCCEEDED(tolerance->GetToleranceElementList(elements)))
    for (const auto& e : elements)
      if (e) item.elements.push_back(ReadElement(e.get(), aspects));
}

std::string DatumLetter(const KOVIExchangePMIDatum_var& datum) {
  KOVUnicodeString letter;
  if (datum) datum->GetIdentification(letter);
  return letter.str();
}

// The id may be that of a compartment or of one of its elements; both are asked the same way.
std::vector<std::string> Modifiers(KOVIExchangePMIDatumSystem* system, const KOVUnicodeString& id) {
  std::vector<KOVExchangePMIDatumModifier> modifiers;
  std::vector<std::string> out;
  if (SUCCEEDED(system->GetModifierList(id, modifiers)))
    for (const auto& m : modifiers) out.push_back(m.modifier.str());
  return out;
}

void ReadDatumSystem(KOVIExchangePMIDatumSystem* system, Walk::Item& item) {
  KOVUnicodeString ids[3];
  // A system must have a primary compartment, so its failure fails the item. The answers for the
  // other two are not tested, because a missing one shows as a null id and is skipped in the loop.
  if (FAILED(system->GetPrimaryCompartment(ids[0]))) {
    item.failed = true;
    return;
  }
  system->GetSecondaryCompartment(ids[1]);
  system->GetTertiaryCompartment(ids[2]);
  // Compartments are stored in the order primary, secondary, tertiary. A system with only the
  // first two gives two entries, not three with a blank one.
  for (const KOVUnicodeString& id : ids) {
    if (id.IsNull()) continue;
    Walk::Compartment compartment;
    compartment.id = id.str();
    KOVIExchangePMIDatum_var datum;
    system->GetDatum(id, datum);
    compartment.datum = DatumLetter(datum);
    compartment.modifiers = Modifiers(system, id);
    std::vector<KOVUnicodeString> elements;
    system->GetCompartmentElementList(id, elements);
    for (const auto& elementId : elements) {
      // Declared inside the loop so that an element whose datum is not answered does not take over
      // the letter of the element before it.
      KOVIExchangePMIDatum_var elementDatum;
      system->GetDatum(elementId, elementDatum);
      compartment.elements.push_back({elementId.str(), DatumLetter(elementDatum), Modifiers(system, elementId)});
    }
    item.compartments.push_back(std::move(compartment));
  }
}

// Reads what all annotations share, then the part belonging to the first interface in the chain
// that the object offers. An item that offers none of them keeps its common fields and gets no
// kind here. Aspects met on the way are stored as ids and queued for the end of the walk.
Walk::Item ReadItem(const KOVIExchangePMI_var& pmi, ShapeAspects& aspects) {
  Walk::Item item;
  KOVUnicodeString text;
  if (SUCCEEDED(pmi->GetPMIID(text))) item.id = text.str();
  if (SUCCEEDED(pmi->GetPMIName(text))) item.name = text.str();
  if (SUCCEEDED(pmi->GetPMIDescription(text))) item.description = text.str();
  if (SUCCEEDED(pmi->GetPMIType(text))) item.type = text.str();
  std::vector<KOVIExchangePMIShapeAspect_var> list;
  if (SUCCEEDED(pmi->GetPMIShapeAspectList(list)))
    for (const auto& sa : list) item.shapeAspects.push_back(aspects.Id(sa));
  KOVUnicodeString name, description, identifier, key;
  if (pmi->GetPMIContext(name, description, identifier, key) == S_OK)
    item.context = std::array<std::string, 4>{name.str(), description.str(), identifier.str(), key.str()};

  // The order of the tests matters for an object that offers several of these interfaces, as the
  // first match decides. Sizes and locations both become a dimension and differ in the fields they
  // fill.
  if (KOVIExchangePMIDimensionalSize_var size = pmi) {
    item.kind = "dimension";
    if (FAILED(size->GetSizeType(text))) item.failed = true;
    item.dimensionType = text.str();
    size->IsAngular(item.angular);
    if (SUCCEEDED(size->GetAngleSelection(text))) item.angleSelection = text.str();
    // Values, limits and fits sit behind a second interface of the same object, so it is asked for
    // separately.
    if (KOVIExchangePMIDimension_var dimension = pmi) ReadDimension(dimension.get(), item);
  } else if (KOVIExchangePMIDimensionalLocation_var location = pmi) {
    item.kind = "dimension";
    std::vector<KOVIExchangePMIDimensionalLocationElement_var> elements;
    if (FAILED(location->GetElementList(elements))) item.failed = true;
    location->IsAngular(item.angular);
    if (SUCCEEDED(location->GetAngleSelection(text))) item.angleSelection = text.str();
    // With several elements the values add up in the item, while type, direction, origin and
    // target are single fields that hold the last answer given.
    for (const auto& element : elements) {
      if (!element) continue;
      if (SUCCEEDED(element->GetLocationType(text))) item.dimensionType = text.str();
      element->IsDirected(item.directed);
      KOVIExchangePMIShapeAspect_var origin, target;
      if (SUCCEEDED(element->GetOrigin(origin))) item.origin = aspects.Id(origin);
      if (SUCCEEDED(element->GetTarget(target))) item.target = aspects.Id(target);
      // For a location the dimension interface belongs to the element, not to the annotation as it
      // does for a size.
      if (KOVIExchangePMIDimension_var dimension = element) ReadDimension(dimension.get(), item);
    }
  } else if (KOVIExchangePMIGeometricalTolerance_var tolerance = pmi) {
    item.kind = "tolerance";
    ReadTolerance(tolerance.get(), item, aspects);
  } else if (KOVIExchangePMIDatum_var datum = pmi) {
    item.kind = "datum";
    if (FAILED(datum->GetIdentification(text))) item.failed = true;
    item.identification = text.str();
    KOVIExchangePMIShapeAspect_var feature;
    if (datum->GetDatumFeature(feature) == S_OK) item.datumFeature = aspects.Id(feature);
    // The targets come with a "not implemented" answer: the list is what counts.
    std::vector<KOVIExchangePMIDatumTarget_var> targets;
    datum->GetDatumTargetList(targets);
    for (const auto& t : targets) item.targets.push_back(PMIId(KOVIExchangePMI_var(t).get()));
  } else if (KOVIExchangePMIDatumTarget_var target = pmi) {
    item.kind = "datum_target";
    if (FAILED(target->GetTargetType(text))) item.failed = true;
    item.targetType = text.str();
    if (SUCCEEDED(target->GetTargetId(text))) item.targetId = text.str();
  } else if (KOVIExchangePMIDatumSystem_var system = pmi) {
    item.kind = "datum_system";
    // No failure test is needed at this place; the call marks the item itself when the primary
    // compartment is missing.
    ReadDatumSystem(system.get(), item);
  } else if (KOVIExchangePMIText_var textItem = pmi) {
    item.kind = "text";
    if (FAILED(textItem->GetText(text))) item.failed = true;
    item.text = text.str();
  }
  return item;
}

}  // namespace

// The order is fixed: the items come first and queue the aspects they name, then the feature and
// derived lists are read and noted as listed, and the queue is emptied last. A null representation
// gives an empty set.
KOVHostSemanticPMIWalk::AnnotationSet KOVHostSemanticPMIWalk::Walk(KOVIExchangeAnnotationSetRepresentation* rep) {
  AnnotationSet out;
  if (!rep) return out;
  ShapeAspects aspects;
  std::vector<KOVIExchangePMI_var> items;
  if (SUCCEEDED(rep->GetPMIList(items, KOVIExchangePMI::ClassIID())))
    for (const auto& pmi : items)
      if (pmi) out.items.push_back(ReadItem(pmi, aspects));
  std::set<std::string> listed;
  std::vector<KOVIExchangePMIShapeAspect_var> features;
  if (SUCCEEDED(rep->GetFeatureShapeAspectList(features)))
    for (const auto& sa : features)
      if (sa) {
        out.features.push_back(aspects.Read(sa));
        listed.insert(out.features.back().id);
        // Queued as well, unless an item already did so; Drain then meets its id among the listed
        // ones and leaves it out of the reached aspects.
        aspects.Id(sa);
      }
  std::vector<KOVIExchangePMIDerivedShapeAspect_var> derived;
  if (SUCCEEDED(rep->GetDerivedShapeAspectList(derived)))
    for (const auto& d : derived)
      if (KOVIExchangePMIShapeAspect_var sa = d) {
        out.derived.push_back(aspects.Read(sa));
        listed.insert(out.derived.back().id);
        aspects.Id(sa);
      }
  // Runs only once both lists are complete, otherwise a feature named by an item would appear
  // twice. With feature F, derived D and an aspect S related to F, only S is answered here.
  out.reached = aspects.Drain(listed);
  return out;
}

// Adds to the counts it is given, so one object can run through many sets. Texts and datum targets
// have no figure of their own and are passed over.
void KOVHostSemanticPMIWalk::Add(const AnnotationSet& set, Counts& counts) {
  ++counts.sets;
  for (const Item& item : set.items) {
    if (item.kind == "dimension") ++counts.dimensions;
    if (item.kind == "tolerance") ++counts.tolerances;
    if (item.kind == "datum") ++counts.datums;
    if (item.kind == "datum_system") ++counts.datumSystems;
  }
  // Reached aspects exclude the listed ones, so the sizes can be added: 4 features, 1 derived and
  // 2 reached give 7.
  counts.shapeAspects += set.features.size() + set.derived.size() + set.reached.size();
}

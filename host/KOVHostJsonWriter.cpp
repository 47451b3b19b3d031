// Writes a host record as JSON, straight through KOVHostJsonOutput: no tree of the record is built. Keys keyed by
// name come out sorted (they come from sorted maps), arrays in the order received.
#include "KOVHostJsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>

#include "KOVHostJsonOutput.h"
#include "KOVHostSummary.h"

namespace {

using Out = KOVHostJsonOutput;

// Lets Put tell an optional from a sequence at compile time; the specialization below answers true
// for std::optional and everything else stays false.
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// A value as it stands: texts, booleans, integers, doubles unrounded, optionals (null when empty) and sequences of
// these.
template <class T>
void Put(Out& w, const T& v) {
  // The order of these tests matters. bool is also an integral type and would come out as 0 or 1
  // further down, and a std::string is also iterable and would come out as an array of character
  // codes if it reached the last branch.
  if constexpr (std::is_same_v<T, bool>) w.Bool(v);
  else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) w.Integer(v);
  else if constexpr (std::is_integral_v<T>) w.Unsigned(v);
  else if constexpr (std::is_floating_point_v<T>) w.Number(static_cast<double>(v));
  else if constexpr (std::is_convertible_v<const T&, std::string_view>) w.String(v);
  else if constexpr (IsOptional<T>::value) {
    // The recursion handles what the optional holds by the same rules, so an optional sequence
    // becomes an array or null.
    if (v) Put(w, *v);
    else w.Null();
  } else {
    w.BeginArray();
    for (const auto& item : v) Put(w, item);
    w.EndArray();
  }
}

// Writes one member of the object open at the moment. A double passed here keeps its full
// precision; measured values go through RealField instead, which rounds them.
template <class T>
void Field(Out& w, std::string_view key, const T& v) {
  w.Key(key);
  Put(w, v);
}

// Rounding to nine decimals keeps noise in the last digits out of the record: 0.30000000000000004
// is written 0.3.
void Real(Out& w, double v) { w.Number(KOVHostJsonWriter::Rounded(v)); }

void RealField(Out& w, std::string_view key, double v) {
  w.Key(key);
  Real(w, v);
}

// Being a template, this takes vectors, std::array and plain arrays alike, such as the c[3] and
// box[6] that Gvp fills.
template <class Values>
void Reals(Out& w, const Values& values) {
  w.BeginArray();
  for (double d : values) Real(w, d);
  w.EndArray();
}

template <class Values>
void RealsField(Out& w, std::string_view key, const Values& values) {
  w.Key(key);
  Reals(w, values);
}

// An HRESULT is an integer, so Field alone would write it as a bare number; going through
// ResultName gives the reader a name or a hexadecimal code.
void ResultField(Out& w, std::string_view key, HRESULT hr) { Field(w, key, KOVHostJsonWriter::ResultName(hr)); }

// withType is set for the PLM attribute lists and not for owners, approvers and the like, whose
// entries then have no "type" key at all rather than an empty one.
void Properties(Out& w, const std::vector<KOVHostRecord::Property>& list, bool withType) {
  w.BeginArray();
  for (const auto& p : list) {
    w.BeginObject();
    Field(w, "name", p.name);
    Field(w, "value", p.value);
    if (withType) Field(w, "type", p.type);
    w.EndObject();
  }
  w.EndArray();
}

void PropertiesField(Out& w, std::string_view key, const std::vector<KOVHostRecord::Property>& list, bool withType) {
  w.Key(key);
  Properties(w, list, withType);
}

// Semantic PMI: each item with the parts its kind answers, and the shape aspects by id.
void PMIValue(Out& w, const KOVHostSemanticPMIWalk::Value& v) {
  w.BeginObject();
  Field(w, "value", v.value);
  Field(w, "unit", v.unit);
  Field(w, "decimals", v.decimals);
  w.EndObject();
}

// The key is written in both cases, so a reader finds null for a value not given. Field cannot do
// this by itself, because a Value is a struct that Put has no branch for.
void OptionalValue(Out& w, std::string_view key, const std::optional<KOVHostSemanticPMIWalk::Value>& v) {
  w.Key(key);
  if (v) PMIValue(w, *v);
  else w.Null();
}

// The four texts are told apart by position alone: name, description, identifier, key. Whoever
// fills the array must keep that order.
void PMIContext(Out& w, const std::optional<std::array<std::string, 4>>& c) {
  w.Key("context");
  if (!c) {
    w.Null();
    return;
  }
  w.BeginObject();
  Field(w, "name", (*c)[0]);
  Field(w, "description", (*c)[1]);
  Field(w, "identifier", (*c)[2]);
  Field(w, "key", (*c)[3]);
  w.EndObject();
}

// "geometry" lists pairs of a reference and the document it belongs to, and is written even when
// empty. "components" is left out when there are none.
void PMIShapeAspect(Out& w, const KOVHostSemanticPMIWalk::ShapeAspect& sa) {
  w.BeginObject();
  Field(w, "id", sa.id);
  Field(w, "name", sa.name);
  Field(w, "type", sa.type);
  Field(w, "kind", sa.kind);
  Field(w, "composite", sa.composite);
  Field(w, "datum_feature", sa.datumFeature);
  Field(w, "related", sa.related);
  if (!sa.components.empty()) Field(w, "components", sa.components);
  w.Key("geometry");
  w.BeginArray();
  for (const auto& [reference, document] : sa.geometry) {
    w.BeginObject();
    Field(w, "reference", reference);
    Field(w, "document", document);
    w.EndObject();
  }
  w.EndArray();
  PMIContext(w, sa.context);
  w.EndObject();
}

// The keys up to "context" are common to every item; the kind text then selects one block of
// further keys. A kind that matches none of the blocks still gives a valid object with just the
// common keys, so a new kind needs its own branch here to show its details.
void PMIItem(Out& w, const KOVHostSemanticPMIWalk::Item& item) {
  w.BeginObject();
  Field(w, "kind", item.kind);
  Field(w, "id", item.id);
  Field(w, "name", item.name);
  Field(w, "description", item.description);
  Field(w, "type", item.type);
  Field(w, "shape_aspects", item.shapeAspects);
  PMIContext(w, item.context);
  // Present only when true, so a reader takes a missing key as false.
  if (item.failed) Field(w, "failed", true);
  if (item.kind == "dimension") {
    Field(w, "dimension_type", item.dimensionType);
    Field(w, "angular", item.angular);
    Field(w, "angle_selection", item.angleSelection);
    // One end is enough to write all three keys: with an origin and no target, "target" appears as
    // an empty value and "directed" is still given.
    if (!item.origin.empty() || !item.target.empty()) {
      Field(w, "origin", item.origin);
      Field(w, "target", item.target);
      Field(w, "directed", item.directed);
    }
    w.Key("values");
    w.BeginArray();
    for (const auto& v : item.values) {
      w.BeginObject();
      w.Key("value");
      PMIValue(w, v.value);
      Field(w, "formats", v.formats);
      Field(w, "qualifiers", v.qualifiers);
      w.EndObject();
    }
    w.EndArray();
    w.Key("tolerances");
    w.BeginArray();
    // Each entry is a pair of full values, so the lower and the upper limit carry their own unit
    // and number of decimals.
    for (const auto& [lower, upper] : item.limits) {
      w.BeginObject();
      w.Key("lower");
      PMIValue(w, lower);
      w.Key("upper");
      PMIValue(w, upper);
      w.EndObject();
    }
    w.EndArray();
    w.Key("limits_and_fits");
    w.BeginArray();
    for (const auto& f : item.fits) {
      w.BeginObject();
      Field(w, "deviation", f.deviation);
      Field(w, "fitting_type", f.fittingType);
      Field(w, "grade", f.grade);
      w.EndObject();
    }
    w.EndArray();
  } else if (item.kind == "tolerance") {
    Field(w, "tolerance_type", item.toleranceType);
    Field(w, "qualifying_note", item.qualifyingNote);
    Field(w, "applied_to", item.appliedTo);
    w.Key("elements");
    w.BeginArray();
    // A tolerance nests three levels: elements, the zones of each, and the projections of each
    // zone. Each level closes its array before its object, and a Begin without its End would shift
    // all the text that follows into the wrong container, as the output keeps no stack to check
    // it.
    for (const auto& e : item.elements) {
      w.BeginObject();
      // The value, the displacement and both sizes can be missing one by one and are then null,
      // whereas the lists beside them are written empty.
      OptionalValue(w, "value", e.value);
      w.Key("zones");
      w.BeginArray();
      for (const auto& z : e.zones) {
        w.BeginObject();
        Field(w, "id", z.id);
        Field(w, "form_type", z.formType);
        w.Key("projections");
        w.BeginArray();
        for (const auto& p : z.projections) {
          w.BeginObject();
          Field(w, "id", p.id);
          w.Key("length");
          PMIValue(w, p.length);
          Field(w, "end", p.end);
          w.EndObject();
        }
        w.EndArray();
        w.EndObject();
      }
      w.EndArray();
      Field(w, "modifiers", e.modifiers);
      OptionalValue(w, "displacement", e.displacement);
      Field(w, "area_unit_type", e.areaUnitType);
      OptionalValue(w, "first_size", e.firstSize);
      OptionalValue(w, "second_size", e.secondSize);
      Field(w, "datum_systems", e.datumSystems);
      w.EndObject();
    }
    w.EndArray();
  } else if (item.kind == "datum") {
    Field(w, "identification", item.identification);
    Field(w, "datum_feature", item.datumFeature);
    Field(w, "targets", item.targets);
  } else if (item.kind == "datum_target") {
    Field(w, "target_type", item.targetType);
    Field(w, "target_id", item.targetId);
  } else if (item.kind == "datum_system") {
    w.Key("compartments");
    w.BeginArray();
    // A compartment can name a datum itself and can also hold elements with datums of their own,
    // so id, datum and modifiers occur at both levels.
    for (const auto& c : item.compartments) {
      w.BeginObject();
      Field(w, "id", c.id);
      Field(w, "datum", c.datum);
      Field(w, "modifiers", c.modifiers);
      w.Key("elements");
      w.BeginArray();
      for (const auto& e : c.elements) {
        w.BeginObject();
        Field(w, "id", e.id);
        Field(w, "datum", e.datum);
        Field(w, "modifiers", e.modifiers);
        w.EndObject();
      }
      w.EndArray();
      w.EndObject();
    }
    w.EndArray();
  } else if (item.kind == "text") {
    Field(w, "text", item.text);
  }
  w.EndObject();
}

void AnnotationSet(Out& w, const KOVHostSemanticPMIWalk::AnnotationSet& set) {
  w.BeginObject();
  w.Key("items");
  w.BeginArray();
  for (const auto& item : set.items) PMIItem(w, item);
  w.EndArray();
  // The table holds pointers so that no list is copied. Its order is the order of the keys in the
  // output.
  const std::pair<const char*, const std::vector<KOVHostSemanticPMIWalk::ShapeAspect>*> lists[] = {
      {"feature_shape_aspects", &set.features},
      {"derived_shape_aspects", &set.derived},
      {"other_shape_aspects", &set.reached}};
  for (const auto& [key, list] : lists) {
    w.Key(key);
    w.BeginArray();
    for (const auto& sa : *list) PMIShapeAspect(w, sa);
    w.EndArray();
  }
  w.EndObject();
}

// These attributes carry a unit and a text with the unit beside the plain value, which is why
// Properties, with its name, value and optional type, does not serve for them.
void Attributes(Out& w, const std::vector<KOVHostShapeWalk::Attribute>& list) {
  w.BeginArray();
  for (const auto& p : list) {
    w.BeginObject();
    Field(w, "name", p.name);
    Field(w, "value", p.value);
    Field(w, "type", p.type);
    Field(w, "value_with_unit", p.valueWithUnit);
    Field(w, "unit", p.unit);
    w.EndObject();
  }
  w.EndArray();
}

void AttributesField(Out& w, std::string_view key, const std::vector<KOVHostShapeWalk::Attribute>& list) {
  w.Key(key);
  Attributes(w, list);
}

// The presentation keys of an element (or of any other exchanged object) beside its own keys.
void AddPresentation(Out& w, const KOVHostShapeWalk::Presentation& p) {
  // Each optional below is omitted when the object has no such setting, so "no colour" differs
  // from any colour given. "shown" is the one key written in all cases.
  if (p.colour) RealsField(w, "colour", *p.colour);
  if (p.transparency) RealField(w, "transparency", *p.transparency);
  if (p.lineType) Field(w, "line_type", *p.lineType);
  if (p.lineWidth) RealField(w, "line_width", *p.lineWidth);
  if (p.pointType) Field(w, "point_type", *p.pointType);
  if (p.layer) Field(w, "layer", *p.layer);
  Field(w, "shown", p.shown);
  if (!p.groups.empty()) Field(w, "groups", p.groups);
}

void Identifiers(Out& w, std::string_view key, const std::vector<KOVHostRecord::Identifier>& list) {
  w.Key(key);
  w.BeginArray();
  for (const auto& i : list) {
    w.BeginObject();
    Field(w, "value", i.value);
    Field(w, "role", i.role);
    Field(w, "context", i.context);
    w.EndObject();
  }
  w.EndArray();
}

// The AddPdm functions test for a life cycle before calling, so null is written only for a
// configuration model or one of its versions.
void LifeCycle(Out& w, const std::optional<KOVHostRecord::LifeCycle>& l) {
  w.Key("life_cycle");
  if (!l) {
    w.Null();
    return;
  }
  w.BeginObject();
  Identifiers(w, "version_identifiers", l->versionIdentifiers);
  Identifiers(w, "product_identifiers", l->productIdentifiers);
  Field(w, "product_name", l->productName);
  Field(w, "version_id", l->versionId);
  Field(w, "version_rank", l->versionRank);
  Field(w, "creation_date", l->creationDate);
  Field(w, "modification_date", l->modificationDate);
  Field(w, "approval_status", l->approvalStatus);
  PropertiesField(w, "attributes", l->attributes, false);
  w.EndObject();
}

void Effectivities(Out& w, const std::vector<KOVHostRecord::Effectivity>& list) {
  static const char* const kinds[] = {"unknown", "serial", "dates", "condition", "variability"};
  w.BeginArray();
  for (const auto& e : list) {
    w.BeginObject();
    // The index is checked before use because kind comes from the record as a number: 2 gives
    // "dates", while 0, 5 or a negative number gives "unknown".
    Field(w, "kind", kinds[e.kind >= 1 && e.kind <= 4 ? e.kind : 0]);
    Field(w, "indication", e.indication);
    Field(w, "context", e.context);
    if (e.start) Field(w, "start", *e.start);
    if (e.end) Field(w, "end", *e.end);
    if (e.conditionOperator) Field(w, "operator", *e.conditionOperator);
    // A condition holds effectivities as its parameters, written by the same function, so nested
    // conditions come out as deep as they were recorded. Other kinds get no "parameters" key, and
    // a condition without any gets an empty array.
    if (e.kind == 3) {
      w.Key("parameters");
      Effectivities(w, e.parameters);
    }
    // The mode decides whether the whole group is written; variants and category without a mode do
    // not show.
    if (e.variabilityMode) {
      w.Key("variability");
      w.BeginObject();
      Field(w, "mode", *e.variabilityMode);
      Field(w, "variants", e.variants);
      Field(w, "category", e.category);
      w.EndObject();
    }
    w.EndObject();
  }
  w.EndArray();
}

// The attribute keys of a configuration object, inside the object open.
void ConfigAttributes(Out& w, const KOVHostRecord::ConfigAttributes& a) {
  Field(w, "id", a.id);
  Field(w, "version_id", a.versionId);
  Field(w, "description", a.description);
  Field(w, "name", a.name);
}

void Configuration(Out& w, const KOVHostRecord::Configuration& c) {
  w.BeginObject();
  ResultField(w, "model_result", c.modelResult);
  // After any other result the object holds "model_result" alone, so a reader must look at that
  // before expecting "model".
  if (c.modelResult == S_OK) {
    w.Key("model");
    w.BeginObject();
    ConfigAttributes(w, c.attributes);
    PropertiesField(w, "owner", c.owner, false);
    Field(w, "revision", c.revision);
    LifeCycle(w, c.lifeCycle);
    w.Key("versions");
    w.BeginArray();
    // Versions hold variant classes and these hold variants. ConfigAttributes adds its id,
    // version, description and name to the object open at each level, so the caller's own keys
    // must differ from those four; this is why a class and a variant use "identifier".
    for (const auto& v : c.versions) {
      w.BeginObject();
      ConfigAttributes(w, v.attributes);
      LifeCycle(w, v.lifeCycle);
      w.Key("variant_classes");
      w.BeginArray();
      for (const auto& k : v.classes) {
        w.BeginObject();
        Field(w, "identifier", k.id);
        ConfigAttributes(w, k.attributes);
        Field(w, "optional", k.optional);
        Field(w, "exclusive", k.exclusive);
        PropertiesField(w, "owner", k.owner, false);
        Field(w, "creation_date", k.creationDate);
        Field(w, "modification_date", k.modificationDate);
        w.Key("variants");
        w.BeginArray();
        for (const auto& variant : k.variants) {
          w.BeginObject();
          Field(w, "relationship", variant.relationship);
          Field(w, "identifier", variant.id);
          ConfigAttributes(w, variant.attributes);
          w.EndObject();
        }
        w.EndArray();
        w.EndObject();
      }
      w.EndArray();
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndObject();
}

void Filters(Out& w, const std::vector<KOVHostRecord::Filter>& filters) {
  w.BeginArray();
  for (const auto& f : filters) {
    w.BeginObject();
    Field(w, "id", f.id);
    Field(w, "name", f.name);
    Field(w, "description", f.description);
    Field(w, "products", f.products);
    w.Key("criteria");
    // Criteria have the same form as the effectivities of an instance, so both are read by the
    // same rules.
    Effectivities(w, f.criteria);
    w.EndObject();
  }
  w.EndArray();
}

void Alternates(Out& w, const std::vector<KOVHostRecord::AlternateSet>& sets) {
  w.BeginArray();
  for (const auto& set : sets) {
    w.BeginObject();
    Field(w, "base", set.base);
    Field(w, "base_version", set.baseVersion);
    w.Key("alternates");
    w.BeginArray();
    for (const auto& alternate : set.alternates) {
      w.BeginObject();
      Field(w, "product", alternate.product);
      Field(w, "version", alternate.version);
      // An alternate with an occurrence stands in for that one occurrence in the assembly named;
      // without one, "replaces" is absent and the entry applies to the base product of the set.
      if (alternate.occurrence) {
        w.Key("replaces");
        w.BeginObject();
        Field(w, "assembly", alternate.assembly);
        Field(w, "occurrence", *alternate.occurrence);
        w.EndObject();
      }
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
}

// These declarations are needed because the functions call each other in a circle: an element may
// hold shells, shells hold faces, and a face holds its surface, which is again an element.
void Element(Out& w, const KOVHostShapeWalk::Element& e);
void Shells(Out& w, const std::vector<KOVHostShapeWalk::Shell>& shells);
void Faces(Out& w, const std::vector<KOVHostShapeWalk::Face>& faces);

void Elements(Out& w, const std::vector<KOVHostShapeWalk::Element>& elements) {
  w.BeginArray();
  for (const KOVHostShapeWalk::Element& e : elements) Element(w, e);
  w.EndArray();
}

// The keys up to "shown" are written for any element, apart from optional presentation settings,
// and the sections after them only when they hold something. An element without children, shells
// or faces therefore stays short, which matters as there can be very many.
void Element(Out& w, const KOVHostShapeWalk::Element& e) {
  w.BeginObject();
  Field(w, "kind", e.kind);
  Field(w, "id", e.id);
  Field(w, "name", e.name);
  Field(w, "type", e.type);
  // The angle factor comes first and the length factor second. Both are rounded to nine decimals
  // like other reals, so 0.017453292519943295 is written 0.017453293.
  RealsField(w, "factors", std::array<double, 2>{e.angleFactor, e.lengthFactor});
  ResultField(w, "result", e.result);
  w.Key("data");
  w.BeginObject();
  for (const auto& [key, values] : e.data) RealsField(w, key, values);
  w.EndObject();
  w.Key("answers");
  w.BeginObject();
  // Maps a name to the result of that question, so a reader can tell a failed answer from one that
  // was not asked.
  for (const auto& [key, hr] : e.answers) ResultField(w, key, hr);
  w.EndObject();
  AddPresentation(w, e.presentation);
  if (!e.text.empty()) {
    w.Key("text");
    w.BeginObject();
    for (const auto& [key, text] : e.text) Field(w, key, text);
    w.EndObject();
  }
  if (!e.role.empty()) Field(w, "role", e.role);
  if (!e.children.empty()) {
    w.Key("children");
    Elements(w, e.children);
  }
  if (!e.shells.empty()) {
    w.Key("shells");
    Shells(w, e.shells);
  }
  if (!e.faces.empty()) {
    w.Key("faces");
    Faces(w, e.faces);
  }
  // Tested by kind rather than by value, so an edge element keeps this key whatever number it
  // holds.
  if (e.kind == "edge") Field(w, "edge", e.edge);
  if (!e.attributes.empty()) AttributesField(w, "attributes", e.attributes);
  w.EndObject();
}

// An id of 0 stands for "no entity" here and becomes null, so that a reader does not look for an
// object with id 0.
void IdOrNull(Out& w, std::string_view key, int id) {
  w.Key(key);
  if (id) w.Integer(id);
  else w.Null();
}

void Faces(Out& w, const std::vector<KOVHostShapeWalk::Face>& faces) {
  w.BeginArray();
  for (const KOVHostShapeWalk::Face& f : faces) {
    w.BeginObject();
    Field(w, "id", f.id);
    Field(w, "orientation", f.orientation);
    ResultField(w, "result", f.result);
    Field(w, "param_reversed", f.paramReversed);
    w.Key("surface");
    // Written through Element, so the surface has the same form as any other element. When none
    // was recorded null appears, and "result" just above may tell why.
    if (f.surface) Element(w, *f.surface);
    else w.Null();
    w.Key("loops");
    w.BeginArray();
    for (const KOVHostShapeWalk::Loop& l : f.loops) {
      w.BeginObject();
      Field(w, "id", l.id);
      Field(w, "outer", l.outer);
      ResultField(w, "result", l.result);
      w.Key("uses");
      w.BeginArray();
      // A use refers to its edge by id; the edge itself is written once under "edges" of the
      // representation, however many loops use it.
      for (const KOVHostShapeWalk::EdgeUse& u : l.uses) {
        w.BeginObject();
        IdOrNull(w, "edge", u.edge);
        Field(w, "orientation", u.orientation);
        ResultField(w, "result", u.result);
        w.EndObject();
      }
      w.EndArray();
      w.EndObject();
    }
    w.EndArray();
    AddPresentation(w, f.presentation);
    if (!f.attributes.empty()) AttributesField(w, "attributes", f.attributes);
    w.EndObject();
  }
  w.EndArray();
}

void Shells(Out& w, const std::vector<KOVHostShapeWalk::Shell>& shells) {
  w.BeginArray();
  for (const KOVHostShapeWalk::Shell& s : shells) {
    w.BeginObject();
    Field(w, "id", s.id);
    Field(w, "closed", s.closed);
    w.Key("orientation");
    // A negative orientation marks a shell for which none is known and becomes null; 0 and above
    // are written as they are.
    if (s.orientation < 0) w.Null();
    else w.Integer(s.orientation);
    w.Key("faces");
    Faces(w, s.faces);
    if (!s.attributes.empty()) AttributesField(w, "attributes", s.attributes);
    w.EndObject();
  }
  w.EndArray();
}

// Shared by Topology, which writes the edges held in a record, and by WriteEdge, which writes them
// one at a time. Both ways therefore give the same text for the same edge.
void EdgeRecord(Out& w, const KOVHostShapeWalk::Edge& e) {
  w.BeginObject();
  Field(w, "id", e.id);
  ResultField(w, "result", e.result);
  Field(w, "reversed", e.reversed);
  w.Key("curve");
  if (e.curve) Element(w, *e.curve);
  else w.Null();
  IdOrNull(w, "start", e.start);
  IdOrNull(w, "end", e.end);
  if (!e.attributes.empty()) AttributesField(w, "attributes", e.attributes);
  w.EndObject();
}

// Kept apart from the edges so that EndEdges can add the vertices after edges that were written
// singly and need not be in the topology any more.
void Vertices(Out& w, const KOVHostShapeWalk::Topology& t) {
  w.Key("vertices");
  w.BeginArray();
  for (const auto& [id, v] : t.vertices) {
    w.BeginObject();
    Field(w, "id", id);
    ResultField(w, "result", v.result);
    w.Key("point");
    // The coordinates mean something only after S_OK. In other cases null is written instead of
    // whatever the point holds.
    if (v.result == S_OK) Reals(w, v.point);
    else w.Null();
    if (!v.attributes.empty()) AttributesField(w, "attributes", v.attributes);
    w.EndObject();
  }
  w.EndArray();
}

void Topology(Out& w, const KOVHostShapeWalk::Topology& t) {
  w.Key("edges");
  w.BeginArray();
  for (const auto& [id, e] : t.edges) EdgeRecord(w, e);
  w.EndArray();
  Vertices(w, t);
}

void Failures(Out& w, std::string_view key, const std::vector<KOVHostModeller::Failure>& failures) {
  w.Key(key);
  w.BeginArray();
  for (const KOVHostModeller::Failure& f : failures) {
    w.BeginObject();
    Field(w, "id", f.id);
    Field(w, "kind", f.kind);
    Field(w, "reason", f.reason);
    w.EndObject();
  }
  w.EndArray();
}

// Adds its keys to the object open, for the part as a whole and again for each solid. Without a
// box the key is null, so it cannot be mistaken for a box of zero size at the origin.
void Measures(Out& w, const KOVHostModeller::Properties& p) {
  RealField(w, "volume", p.volume);
  RealField(w, "area", p.area);
  RealsField(w, "centroid", p.centroid);
  RealsField(w, "surface_centroid", p.surfaceCentroid);
  w.Key("box");
  if (p.hasBox) Reals(w, p.box);
  else w.Null();
}

void Shapes(Out& w, const KOVHostModeller::Part& part) {
  w.BeginObject();
  Measures(w, part.properties);
  w.Key("solids");
  w.BeginArray();
  for (const KOVHostModeller::Solid& s : part.solids) {
    w.BeginObject();
    Field(w, "id", s.id);
    Field(w, "name", s.name);
    Field(w, "faces", s.faces);
    Field(w, "tessellated", s.tessellated);
    Measures(w, s.properties);
    size_t failed = 0;
    // Failures concern other kinds too, so only those of kind "face" are counted: two faces and
    // one edge give 2 here, while "failures" lists all three.
    for (const auto& f : s.failures) failed += f.kind == "face" ? 1 : 0;
    Field(w, "faces_not_built", failed);
    Failures(w, "failures", s.failures);
    Field(w, "open_shells", s.openShells);
    w.EndObject();
  }
  w.EndArray();
  w.Key("sheets");
  w.BeginArray();
  // For a sheet only the area, the surface centroid and the box are written; volume and the volume
  // centroid are left out.
  for (const KOVHostModeller::Sheet& s : part.sheets) {
    w.BeginObject();
    Field(w, "id", s.id);
    Field(w, "kind", s.kind);
    RealField(w, "area", s.properties.area);
    RealsField(w, "surface_centroid", s.properties.surfaceCentroid);
    w.Key("box");
    if (s.properties.hasBox) Reals(w, s.properties.box);
    else w.Null();
    w.EndObject();
  }
  w.EndArray();
  Failures(w, "failures", part.failures);
  w.Key("built");
  w.BeginObject();
  for (const auto& [kind, n] : part.built) Field(w, kind, n);
  w.EndObject();
  w.EndObject();
}

// Calls itself for the children, so the nesting of the JSON follows the tree of nodes and the
// depth of the calls equals the depth of that tree.
void TessNodes(Out& w, const std::vector<KOVHostTessWalk::Node>& nodes) {
  w.BeginArray();
  for (const auto& n : nodes) {
    w.BeginObject();
    Field(w, "kind", n.kind);
    Field(w, "type", n.type);
    Field(w, "entity", n.entity);
    Field(w, "type_name", n.typeName);
    Field(w, "id", n.id);
    ResultField(w, "colour_result", n.colourResult);
    // The colour is written only after S_OK; otherwise "colour_result" alone tells how the
    // question ended.
    if (n.colourResult == S_OK) Field(w, "colour", n.colour);
    if (n.placement) Field(w, "placement", *n.placement);
    // S_FALSE marks a node without geometry of its own, which gets neither the result nor any
    // count. A failure does get its result, and with it any count that is not 0.
    if (n.geometryResult != S_FALSE) {
      ResultField(w, "geometry_result", n.geometryResult);
      // Zero counts are skipped to keep the nodes small, so a missing key here reads as 0.
      const std::pair<const char*, int> counts[] = {{"points", n.points},
                                                    {"normals", n.normals},
                                                    {"triangles", n.triangles},
                                                    {"strips", n.strips},
                                                    {"strip_triangles", n.stripTriangles},
                                                    {"fans", n.fans},
                                                    {"fan_triangles", n.fanTriangles},
                                                    {"line_strip_points", n.lineStripPoints},
                                                    {"edge_indices", n.edgeIndices}};
      for (const auto& [key, value] : counts)
        if (value) Field(w, key, value);
    }
    if (!n.validation.empty()) {
      w.Key("validation_properties");
      w.BeginObject();
      for (const auto& [key, values] : n.validation) RealsField(w, key, values);
      w.EndObject();
    }
    if (!n.children.empty()) {
      w.Key("children");
      TessNodes(w, n.children);
    }
    w.EndObject();
  }
  w.EndArray();
}

// A float as the shortest decimal that reads back as it: 0.35f is written 0.35, not 0.349999994.
double FloatValue(float v) {
  // The shortest text of a float has far fewer than 32 characters, so the buffer suffices.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, v);
  double value = v;
  // Reading the text back as a double gives the double nearest to the short decimal, which Number
  // then writes in the same short form. A direct conversion of 0.35f would keep the binary error
  // and show it in the digits.
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, value);
  return KOVHostJsonWriter::Rounded(value);
}

// Use this for sequences of float and RealsField for double. RealsField would widen each float
// first, and the rounding to nine decimals would leave digits such as 0.349999994.
template <class Floats>
void FloatsField(Out& w, std::string_view key, const Floats& values) {
  w.Key(key);
  w.BeginArray();
  for (float v : values) w.Number(FloatValue(v));
  w.EndArray();
}

// Used for a node and for each of its elements. A key that is absent on an element means that the
// element has no setting of its own in the record.
void PmiGraphics(Out& w, const KOVHostPmiWalk::Graphics& g) {
  if (g.colour) Field(w, "colour", *g.colour);
  if (g.width) {
    w.Key("width");
    w.Number(FloatValue(*g.width));
  }
  if (g.visible) Field(w, "visible", *g.visible);
  if (g.pattern) Field(w, "pattern", *g.pattern);
  if (g.lineType) Field(w, "line_type", *g.lineType);
}

void PmiNodes(Out& w, const std::vector<KOVHostPmiWalk::Node>& nodes) {
  w.BeginArray();
  for (const auto& n : nodes) {
    w.BeginObject();
    Field(w, "kind", n.kind);
    Field(w, "type", n.type);
    Field(w, "subtype", n.subType);
    Field(w, "name", n.name);
    Field(w, "label", n.label);
    // The plane, the camera, the view and the text are optional parts of a node. Each is written
    // when the walk recorded it, independently of the kind.
    if (n.plane) FloatsField(w, "plane", *n.plane);
    PmiGraphics(w, n.graphics);
    ResultField(w, "links_result", n.linksResult);
    Field(w, "links", n.links);
    if (!n.associated.empty()) Field(w, "associated", n.associated);
    if (n.camera) FloatsField(w, "camera", *n.camera);
    if (n.view) Field(w, "view", *n.view);
    if (n.text) Field(w, "text", *n.text);
    if (!n.semanticLinks.empty()) Field(w, "semantic_links", n.semanticLinks);
    if (!n.elements.empty()) {
      w.Key("elements");
      w.BeginArray();
      for (const auto& e : n.elements) {
        w.BeginObject();
        Field(w, "usage", e.usage);
        ResultField(w, "result", e.result);
        // Usage 3 means that the element is an arc held in five numbers: centre x and y, radius,
        // start, end. So {1, 2, 5, 0, 3.14} gives centre [1, 2], radius 5, start 0 and end 3.14.
        // Any other usage has points, and a failed element has neither.
        if (e.result == S_OK && e.usage == 3) {
          w.Key("arc");
          w.BeginObject();
          RealsField(w, "centre", std::array<double, 2>{e.arc[0], e.arc[1]});
          RealField(w, "radius", e.arc[2]);
          RealField(w, "start", e.arc[3]);
          RealField(w, "end", e.arc[4]);
          w.EndObject();
        } else if (e.result == S_OK) FloatsField(w, "points", e.points);
        if (!e.loops.empty()) Field(w, "loops", e.loops);
        PmiGraphics(w, e.graphics);
        w.EndObject();
      }
      w.EndArray();
    }
    // Leaders are nodes too and go through the same function, so they can carry graphics, elements
    // and leaders of their own.
    if (!n.leaders.empty()) {
      w.Key("leaders");
      PmiNodes(w, n.leaders);
    }
    w.EndObject();
  }
  w.EndArray();
}

// has is false when this side of the comparison does not exist, giving null. An empty object means
// something else: the properties exist but hold none of the quantities.
void Gvp(Out& w, std::string_view key, bool has, const KOVDXGvp& g) {
  w.Key(key);
  if (!has) {
    w.Null();
    return;
  }
  w.BeginObject();
  double c[3], box[6];
  if (g.HasVolume()) RealField(w, "volume", g.GetVolume());
  if (g.HasArea()) RealField(w, "area", g.GetArea());
  if (g.HasShellArea()) RealField(w, "shell_area", g.GetShellArea());
  if (g.HasLength()) RealField(w, "length", g.GetLength());
  // The comma operator fixes the order: the getter fills c before RealsField reads it. The next
  // two lines use the same array again, which works because the numbers have been written out by
  // then.
  if (g.HasCentroid()) g.GetCentroid(c), RealsField(w, "centroid", c);
  if (g.HasShellCentroid()) g.GetShellCentroid(c), RealsField(w, "shell_centroid", c);
  if (g.HasWireCentroid()) g.GetWireCentroid(c), RealsField(w, "wire_centroid", c);
  if (g.GetBoundingBox(box)) RealsField(w, "box", box);
  w.EndObject();
}

void ValidationChecks(Out& w, const std::vector<KOVReport::PropertyCheck>& checks) {
  w.BeginArray();
  for (const KOVReport::PropertyCheck& check : checks) {
    w.BeginObject();
    Field(w, "kind", check.kind);
    Field(w, "owner", check.owner);
    // The verdict is the one stored in the check. The differences below are for the reader and do
    // not change it.
    Field(w, "verdict", check.agreement ? "agree" : "disagree");
    Gvp(w, "computed", check.hasComputed, check.computed);
    Gvp(w, "file", check.hasFile, check.file);
    // The figures by name; a name given twice keeps its last figure.
    std::vector<std::pair<std::string, double>> figures = KOVHostRecord::CheckFigures(check);
    // The sort must be stable, because the loop below takes the last of equal names, and that has
    // to be the one given last. With a=1, b=2, a=3 the order becomes a=1, a=3, b=2, and the output
    // holds a: 3 and b: 2.
    std::stable_sort(figures.begin(), figures.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    w.Key("difference");
    w.BeginObject();
    // A figure is written when it is the last one or when the next has another name. JSON readers
    // differ on a repeated key, so one entry per name is needed.
    for (size_t i = 0; i < figures.size(); ++i)
      if (i + 1 == figures.size() || figures[i + 1].first != figures[i].first)
        RealField(w, figures[i].first, figures[i].second);
    w.EndObject();
    w.EndObject();
  }
  w.EndArray();
}

// Sets may contain sets, and the function calls itself for them; the "sets" key is there only when
// a set has some.
void BodySets(Out& w, const std::vector<KOVHostBodyWalk::Set>& sets) {
  w.BeginArray();
  for (const auto& s : sets) {
    w.BeginObject();
    Field(w, "id", s.id);
    Field(w, "name", s.name);
    Field(w, "type", s.type);
    Field(w, "shown", s.shown != 0);
    Field(w, "mesh", s.meshKind);
    Field(w, "element_count", s.elementCount);
    Field(w, "elements", s.elements);
    // The ordinary result is left out, so this key appears just where asking for the type did not
    // give S_OK.
    if (s.typeResult != S_OK) ResultField(w, "type_result", s.typeResult);
    if (!s.sets.empty()) {
      w.Key("sets");
      BodySets(w, s.sets);
    }
    w.EndObject();
  }
  w.EndArray();
}

// The PDM keys are written only for what the library answered, so that a file without PDM information keeps
// its record as it was.
void AddPdm(Out& w, const KOVHostRecord::Document& d) {
  // User attributes and owner go without types, PLM attributes with them. The lists are tested for
  // being empty and the rest for being set, so an answered but empty list of filters is still
  // written as an empty array.
  if (d.documentType) Field(w, "document_type", *d.documentType);
  if (!d.userAttributes.empty()) PropertiesField(w, "user_attributes", d.userAttributes, false);
  if (!d.owner.empty()) PropertiesField(w, "owner", d.owner, false);
  if (!d.plmAttributes.empty()) PropertiesField(w, "plm_attributes", d.plmAttributes, true);
  if (d.plmType) Field(w, "plm_type", *d.plmType);
  if (d.lifeCycle) LifeCycle(w, d.lifeCycle);
  if (d.configuration) {
    w.Key("configuration");
    Configuration(w, *d.configuration);
  }
  if (d.filters) {
    w.Key("filters");
    Filters(w, *d.filters);
  }
  if (d.alternates) {
    w.Key("alternates");
    Alternates(w, *d.alternates);
  }
}

void AddPdm(Out& w, const KOVHostRecord::Instance& i) {
  // Uses the same key names as the document where the meaning is the same, so one reader can serve
  // both. An instance has effectivities in place of configuration, filters and alternates.
  if (!i.owner.empty()) PropertiesField(w, "owner", i.owner, false);
  if (!i.plmAttributes.empty()) PropertiesField(w, "plm_attributes", i.plmAttributes, true);
  if (i.plmType) Field(w, "plm_type", *i.plmType);
  if (!i.userProperties.empty()) AttributesField(w, "user_properties", i.userProperties);
  if (i.lifeCycle) LifeCycle(w, i.lifeCycle);
  if (i.effectivities) {
    w.Key("effectivities");
    Effectivities(w, *i.effectivities);
  }
}

void AddPdm(Out& w, const KOVHostRecord::Product& p) {
  // The lists written by BeginProduct, such as "plm_attributes" and "owner", must not be repeated
  // here, because both functions fill the same object.
  if (p.lifeCycle) LifeCycle(w, p.lifeCycle);
  if (!p.extensions.empty()) {
    w.Key("extensions");
    w.BeginArray();
    for (const auto& e : p.extensions) {
      w.BeginObject();
      Field(w, "name", e.name);
      AttributesField(w, "properties", e.properties);
      w.EndObject();
    }
    w.EndArray();
  }
  // One of the two is enough to write the object. With a child count but no centroid, "children"
  // has the number and "notional_solids_centroid" is null.
  if (p.childCount || p.notionalSolidsCentroid) {
    w.Key("assembly_validation_properties");
    w.BeginObject();
    Field(w, "children", p.childCount);
    w.Key("notional_solids_centroid");
    if (p.notionalSolidsCentroid) Reals(w, *p.notionalSolidsCentroid);
    else w.Null();
    w.EndObject();
  }
}

// A representation up to its elements, which a walk may write one by one.
void BeginRepresentation(Out& w, const KOVHostRecord::Representation& r) {
  // The object stays open for EndRepresentation to close. Name, result and presence are written at
  // this point, so they have to be final before the first element is walked.
  w.BeginObject();
  Field(w, "name", r.name);
  ResultField(w, "result", r.result);
  Field(w, "present", r.present);
}

void EndRepresentation(Out& w, const KOVHostRecord::Representation& r) {
  // When edges were already written one by one, the representation given here must have an empty
  // topology, or "edges" and "vertices" would appear a second time in the same object.
  if (!r.topology.edges.empty() || !r.topology.vertices.empty()) Topology(w, r.topology);
  if (!r.tessellated.empty()) {
    w.Key("tessellated");
    TessNodes(w, r.tessellated);
  }
  if (!r.bodies.empty()) {
    w.Key("bodies");
    BodySets(w, r.bodies);
  }
  if (!r.pmi.empty()) {
    w.Key("pmi");
    PmiNodes(w, r.pmi);
  }
  if (r.annotationSet) {
    w.Key("annotation_set");
    AnnotationSet(w, *r.annotationSet);
  }
  w.EndObject();
}

void Representation(Out& w, const KOVHostRecord::Representation& r) {
  BeginRepresentation(w, r);
  // Without elements the key is missing, not an empty array. A walk that writes singly gets the
  // same text only if it calls BeginElements once it has an element.
  if (!r.elements.empty()) {
    w.Key("elements");
    Elements(w, r.elements);
  }
  EndRepresentation(w, r);
}

// A document is written from its representations on, so that a walk can write each as it reads it; the other keys
// follow them.
void BeginDocument(Out& w) {
  // Leaves two containers open, the document object and its array of representations; EndDocument
  // closes both.
  w.BeginObject();
  w.Key("representations");
  w.BeginArray();
}

void EndDocument(Out& w, const KOVHostRecord::Document& d) {
  // Closes the array of BeginDocument first, since the keys below belong to the document object.
  // The representations still held in d are not looked at, so a walk may have dropped them after
  // writing.
  w.EndArray();
  Field(w, "path", d.path);
  w.Key("header");
  w.BeginObject();
  for (const auto& [k, v] : d.header) Field(w, k, v);
  w.EndObject();
  Field(w, "orientation", d.orientation);
  w.Key("validation_properties");
  w.BeginObject();
  for (const auto& [k, values] : d.validationProperties) RealsField(w, k, values);
  w.EndObject();
  Field(w, "roots", d.roots);
  // Shapes exist only when the host built the geometry and computed its properties; otherwise the
  // key is missing.
  if (d.shapes) {
    w.Key("shapes");
    Shapes(w, *d.shapes);
  }
  AddPdm(w, d);
  w.EndObject();
}

void Document(Out& w, const KOVHostRecord::Document& d) {
  BeginDocument(w);
  for (const auto& r : d.representations) Representation(w, r);
  EndDocument(w, d);
}

// A product up to its document, which follows as the last key.
void BeginProduct(Out& w, const KOVHostRecord::Product& p) {
  // Keys known before the document is walked go first, so the document can be written while it is
  // read. The function ends right after a key, and the next call must write exactly one value, a
  // document or null.
  w.BeginObject();
  Field(w, "name", p.name);
  Field(w, "version", p.version);
  Field(w, "product_name", p.productName);
  Field(w, "description", p.description);
  Field(w, "external_name", p.externalName);
  Field(w, "source_type", p.sourceType);
  Field(w, "uid", p.uid);
  Field(w, "file_path", p.filePath);
  Field(w, "plm_type", p.plmType);
  w.Key("approval");
  w.BeginObject();
  Field(w, "status", p.approvalStatus);
  Field(w, "level", p.approvalLevel);
  w.EndObject();
  Field(w, "revision", p.revision);
  w.Key("file");
  w.BeginObject();
  Field(w, "name", p.fileName);
  Field(w, "extension", p.fileExtension);
  Field(w, "current_path", p.currentFilePath);
  Field(w, "original_path", p.originalFilePath);
  Field(w, "internal", p.isInternalComponent);
  w.EndObject();
  AttributesField(w, "user_properties", p.userProperties);
  PropertiesField(w, "plm_attributes", p.plmAttributes, true);
  PropertiesField(w, "owner", p.owner, false);
  PropertiesField(w, "approver", p.approver, false);
  PropertiesField(w, "object_information", p.objectInformation, false);
  w.Key("instances");
  w.BeginArray();
  for (const auto& i : p.instances) {
    w.BeginObject();
    Field(w, "name", i.name);
    Field(w, "description", i.description);
    Field(w, "product", i.product);
    w.Key("placement");
    // A placement needs both parts. If the matrix or the translation is missing, the whole
    // placement is null rather than half of one.
    if (i.matrix && i.translation) {
      w.BeginObject();
      RealsField(w, "matrix", *i.matrix);
      RealsField(w, "translation", *i.translation);
      w.EndObject();
    } else w.Null();
    PropertiesField(w, "object_information", i.objectInformation, false);
    AddPdm(w, i);
    w.EndObject();
  }
  w.EndArray();
  ResultField(w, "document_result", p.documentResult);
  // Has to come before the "document" key, since these are still members of the product object.
  AddPdm(w, p);
  w.Key("document");
}

void Product(Out& w, const KOVHostRecord::Product& p) {
  BeginProduct(w, p);
  if (p.document) Document(w, *p.document);
  else w.Null();
  w.EndObject();
}

// Unlike Field with an optional double, this rounds the number; null says that no value was given,
// which for a degree of freedom means no limit on that side was recorded.
void OptionalNumber(Out& w, std::string_view key, const std::optional<double>& v) {
  w.Key(key);
  if (v) Real(w, *v);
  else w.Null();
}

void Kinematics(Out& w, const KOVHostKinematicsWalk::Record& k) {
  w.BeginObject();
  w.Key("animations");
  w.BeginArray();
  for (const auto& a : k.animations) {
    w.BeginObject();
    Field(w, "identifier", a.identifier);
    RealField(w, "start", a.start);
    RealField(w, "end", a.end);
    RealField(w, "step", a.step);
    w.Key("items");
    w.BeginArray();
    for (const auto& item : a.items) {
      w.BeginObject();
      Field(w, "path", item.path);
      ResultField(w, "path_result", item.pathResult);
      w.Key("positions");
      w.BeginArray();
      // Each position is one sample of the item's movement, in the order received; nothing is
      // sorted by time here.
      for (const auto& p : item.positions) {
        w.BeginObject();
        RealField(w, "time", p.time);
        RealsField(w, "rotation", p.rotation);
        RealsField(w, "position", p.position);
        w.EndObject();
      }
      w.EndArray();
      w.EndObject();
    }
    w.EndArray();
    w.EndObject();
  }
  w.EndArray();
  w.Key("mechanisms");
  w.BeginArray();
  for (const auto& m : k.mechanisms) {
    w.BeginObject();
    Field(w, "source", m.source);
    Field(w, "product", m.product);
    Field(w, "uid", m.uid);
    Field(w, "name", m.name);
    Field(w, "base_link", m.baseLink);
    w.Key("joints");
    w.BeginArray();
    for (const auto& j : m.joints) {
      w.BeginObject();
      Field(w, "id", j.id);
      Field(w, "name", j.name);
      Field(w, "kind", j.kind);
      w.Key("frames");
      w.BeginArray();
      for (const auto& f : j.frames) {
        // A missing frame is written as null rather than skipped, so the frames after it keep
        // their place in the array.
        if (!f) {
          w.Null();
          continue;
        }
        w.BeginObject();
        RealsField(w, "position", f->position);
        RealsField(w, "axis", f->axis);
        RealsField(w, "ref_direction", f->refDirection);
        w.EndObject();
      }
      w.EndArray();
      Field(w, "links", j.links);
      w.Key("degrees");
      w.BeginObject();
      // The degrees of freedom form an object keyed by name, each with its limits and actuation.
      // The actuation name can occur here and also on the joint as a whole.
      for (const auto& [name, d] : j.degrees) {
        w.Key(name);
        w.BeginObject();
        OptionalNumber(w, "lower", d.lower);
        OptionalNumber(w, "upper", d.upper);
        Field(w, "actuation", d.actuation);
        if (!d.actuationName.empty()) Field(w, "actuation_name", d.actuationName);
        w.EndObject();
      }
      w.EndObject();
      if (!j.actuationName.empty()) Field(w, "actuation_name", j.actuationName);
      // Which of these keys appear depends on what the joint recorded, not on its kind, so a new
      // kind of joint needs no change here.
      if (j.gearRatio) RealField(w, "gear_ratio", *j.gearRatio);
      if (j.pitch) RealField(w, "pitch", *j.pitch);
      if (j.radius) RealField(w, "radius", *j.radius);
      if (!j.curvesOrSurfaces.empty()) Field(w, "curves_or_surfaces", j.curvesOrSurfaces);
      w.EndObject();
    }
    w.EndArray();
    Field(w, "related_representations", m.related);
    // Codes as keys, sorted as texts.
    std::vector<std::pair<std::string, int>> properties;
    // JSON keys are texts, so the codes are converted first and then sorted as such: 2 and 10 come
    // out as "10", "2". Sorting the numbers instead would change the order in existing records.
    for (const auto& [code, value] : m.validationProperties) properties.emplace_back(std::to_string(code), value);
    std::sort(properties.begin(), properties.end());
    w.Key("validation_properties");
    w.BeginObject();
    for (const auto& [code, value] : properties) Field(w, code, value);
    w.EndObject();
    w.EndObject();
  }
  w.EndArray();
  w.Key("checks");
  w.BeginArray();
  for (const auto& c : k.checks) {
    w.BeginObject();
    Field(w, "owner", c.owner);
    Field(w, "property", c.property);
    Field(w, "file", c.file);
    Field(w, "counted", c.counted);
    // Computed from the check at the time of writing, whereas "file" and "counted" are the two
    // stored sides it can be compared with.
    Field(w, "agree", c.agree());
    w.EndObject();
  }
  w.EndArray();
  w.EndObject();
}

// The figures are asked of the record as it stands at this call. A walk that writes parts as it
// goes must therefore leave in the record whatever these count methods go through, even after the
// full elements are written.
void Counts(Out& w, const KOVHostRecord& r) {
  w.Key("counts");
  w.BeginObject();
  Field(w, "products", r.ProductCount());
  Field(w, "instances", r.InstanceCount());
  Field(w, "documents", r.DocumentCount());
  Field(w, "messages", r.messages.size());
  Field(w, "attributes", r.AttributeCount());
  const KOVHostRecord::PresentationCounts presentation = r.CountPresentation();
  Field(w, "colours", presentation.colours);
  Field(w, "layers", presentation.layers);
  Field(w, "groups", presentation.groups);
  const KOVHostShapeWalk::TopologyCounts topology = r.TopologyCount();
  Field(w, "solids", topology.solids);
  Field(w, "shells", topology.shells);
  Field(w, "faces", topology.faces);
  Field(w, "edges", topology.edges);
  Field(w, "vertices", topology.vertices);
  double volume = 0, area = 0;
  // The totals are written only when ShapeTotals says it has them. The zeros set above are then
  // not taken for measured values.
  if (r.ShapeTotals(volume, area)) {
    RealField(w, "volume", volume);
    RealField(w, "area", area);
  }
  const KOVHostBodyWalk::Counts bodies = r.BodyCount();
  Field(w, "bodies", bodies.bodies);
  Field(w, "geometrical_sets", bodies.sets);
  const KOVHostTessWalk::Counts tessellated = r.TessellatedCount();
  Field(w, "tessellated_nodes", tessellated.nodes);
  Field(w, "triangles", tessellated.triangles);
  const KOVHostPmiWalk::Counts presented = r.PmiCount();
  Field(w, "pmi", presented.pmi);
  Field(w, "pmi_views", presented.views);
  Field(w, "saved_views", presented.savedViews);
  const KOVHostSemanticPMIWalk::Counts pmi = r.SemanticPMICount();
  Field(w, "annotation_sets", pmi.sets);
  Field(w, "dimensions", pmi.dimensions);
  Field(w, "tolerances", pmi.tolerances);
  Field(w, "datums", pmi.datums);
  Field(w, "datum_systems", pmi.datumSystems);
  Field(w, "shape_aspects", pmi.shapeAspects);
  Field(w, "configurations", r.ConfigurationCount());
  Field(w, "variants", r.VariantCount());
  Field(w, "alternates", r.AlternateCount());
  Field(w, "substitutions", r.SubstitutionCount());
  Field(w, "mechanisms", r.kinematics.mechanisms.size());
  Field(w, "joints", r.kinematics.JointCount());
  Field(w, "animations", r.kinematics.animations.size());
  w.EndObject();
}

// What follows the products and the top document.
void EndRecord(Out& w, const KOVHostRecord& r) {
  // Closes the record object opened by Record or by BeginProducts. It reads neither the products
  // nor the top document directly, apart from what the counts derive from them, as both have been
  // written before.
  Field(w, "format", "ravelin-import/1");
  Field(w, "input", r.input);
  w.Key("task");
  w.BeginObject();
  ResultField(w, "result", r.taskResult);
  Field(w, "status", r.status);
  Field(w, "gvp_status", r.gvpStatus);
  Field(w, "created_document", r.createdDocument);
  Field(w, "converted", r.converted);
  Field(w, "output_document", r.outputDocument);
  w.EndObject();
  w.Key("options");
  w.BeginArray();
  for (const auto& [n, v] : r.options) {
    w.BeginObject();
    Field(w, "name", n);
    Field(w, "value", v);
    w.EndObject();
  }
  w.EndArray();
  Field(w, "roots", r.roots);
  // Must follow the walk, because the numbers are not final until the last product and document
  // have been read.
  Counts(w, r);
  w.Key("kinematics");
  Kinematics(w, r.kinematics);
  w.Key("messages");
  w.BeginArray();
  for (const auto& m : r.messages) {
    w.BeginObject();
    Field(w, "severity", KOVHostSummary::SeverityText(m.severity));
    Field(w, "catalogue", m.catalogue);
    Field(w, "key", m.key);
    Field(w, "text", m.text);
    if (!m.parameters.empty()) Field(w, "parameters", m.parameters);
    w.EndObject();
  }
  w.EndArray();
  Field(w, "walk_errors", r.walkErrors);
  w.Key("validation_checks");
  ValidationChecks(w, r.validationChecks);
  w.EndObject();
  // Ends the text with a line break. It goes through Raw because it is not a JSON value and must
  // not get a comma before it.
  w.Raw("\n");
}

// The products come first and the top document next, in the order a walk that writes them as it goes reaches them.
void Record(Out& w, const KOVHostRecord& r) {
  // Follows the same sequence as the separate Begin and End calls of the class, so a record
  // written whole and one written during the walk have the same layout. A change of order here has
  // to be made there too.
  w.BeginObject();
  w.Key("products");
  w.BeginObject();
  for (const auto& [key, p] : r.products) {
    w.Key(key);
    Product(w, p);
  }
  w.EndObject();
  w.Key("document");
  Document(w, r.document);
  EndRecord(w, r);
}

}  // namespace

double KOVHostJsonWriter::Rounded(double value) {
  if (!std::isfinite(value)) return value;
  // The value is scaled, rounded to an integer and scaled back: 1.23456789049 becomes
  // 1234567890.49, then 1234567890, then 1.23456789. Halves round away from zero.
  double r = std::round(value * 1e9) / 1e9;
  // A small negative such as -1e-12 rounds to negative zero, which compares equal to 0.0 and is
  // replaced by the positive one.
  return r == 0.0 ? 0.0 : r;  // no "-0"
}

std::string KOVHostJsonWriter::ResultName(HRESULT hr) {
  switch (hr) {
    case S_OK: return "S_OK";
    case S_FALSE: return "S_FALSE";
    case E_FAIL: return "E_FAIL";
    case E_NOTIMPL: return "E_NOTIMPL";
    case E_NOINTERFACE: return "E_NOINTERFACE";
    case E_POINTER: return "E_POINTER";
    case E_ABORT: return "E_ABORT";
    case E_UNEXPECTED: return "E_UNEXPECTED";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case E_INVALIDARG: return "E_INVALIDARG";
    default: break;
  }
  // "0x" with eight digits and the terminating zero takes 11 characters. The cast to unsigned
  // shows a negative code by its bit pattern, as in 0x80040200, and a small one is padded, as in
  // 0x00000002.
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
  return buf;
}

void KOVHostJsonWriter::WriteRecord(KOVHostJsonOutput& out, const KOVHostRecord& record) { Record(out, record); }

// Starts a record written piece by piece. The order is: BeginProducts, then for each product
// BeginProduct, its document or WriteNull, and EndProduct, then BeginTopDocument, the top
// document, and EndRecord. The output checks none of this, so a call left out gives malformed
// JSON.
void KOVHostJsonWriter::BeginProducts(KOVHostJsonOutput& out) {
  out.BeginObject();
  out.Key("products");
  out.BeginObject();
}

// Products appear in the order of these calls, and the caller must not give the same key twice.
// The :: on the inner call is needed, since the bare name would find this member and call it again
// without end.
void KOVHostJsonWriter::BeginProduct(KOVHostJsonOutput& out, const KOVHostRecord::Product& product) {
  out.Key(product.key);
  ::BeginProduct(out, product);
}

// Closes the product object; its document, or null, must have been written since BeginProduct,
// which ended on a key without a value.
void KOVHostJsonWriter::EndProduct(KOVHostJsonOutput& out) { out.EndObject(); }

// Serves for a product's document as well as the top one. WriteRepresentation, or the finer calls
// from BeginRepresentation on, may follow any number of times, then EndDocument.
void KOVHostJsonWriter::BeginDocument(KOVHostJsonOutput& out) { ::BeginDocument(out); }

// For a representation held complete in memory. One too large for that uses BeginRepresentation,
// the calls for elements and edges, and EndRepresentation, with the same resulting text.
void KOVHostJsonWriter::WriteRepresentation(KOVHostJsonOutput& out,
                                            const KOVHostRecord::Representation& representation) {
  Representation(out, representation);
}

void KOVHostJsonWriter::BeginRepresentation(KOVHostJsonOutput& out,
                                            const KOVHostRecord::Representation& representation) {
  ::BeginRepresentation(out, representation);
}

// The key goes out at once, so call this at most once per representation, and EndElements before
// any other key.
void KOVHostJsonWriter::BeginElements(KOVHostJsonOutput& out) {
  out.Key("elements");
  out.BeginArray();
}

// Nothing of the element is kept after it is written, so the caller can release it before walking
// the next.
void KOVHostJsonWriter::WriteElement(KOVHostJsonOutput& out, const KOVHostShapeWalk::Element& element) {
  Element(out, element);
}

void KOVHostJsonWriter::EndElements(KOVHostJsonOutput& out) { out.EndArray(); }

// Follows EndElements, if elements were written, to match the order in Representation. Edges have
// to arrive by ascending id for the same text as from a whole record, where they come out of a
// map.
void KOVHostJsonWriter::BeginEdges(KOVHostJsonOutput& out) {
  out.Key("edges");
  out.BeginArray();
}

void KOVHostJsonWriter::WriteEdge(KOVHostJsonOutput& out, const KOVHostShapeWalk::Edge& edge) { EdgeRecord(out, edge); }

// Takes the topology for its vertices alone; the edges in it are ignored, as they have been
// written. "vertices" is written even if it is empty, just as Topology does.
void KOVHostJsonWriter::EndEdges(KOVHostJsonOutput& out, const KOVHostShapeWalk::Topology& topology) {
  out.EndArray();
  Vertices(out, topology);
}

void KOVHostJsonWriter::EndRepresentation(KOVHostJsonOutput& out, const KOVHostRecord::Representation& representation) {
  ::EndRepresentation(out, representation);
}

// The document handed in needs its header, roots, properties and PDM parts filled by now, since
// this is the point where they are written.
void KOVHostJsonWriter::EndDocument(KOVHostJsonOutput& out, const KOVHostRecord::Document& document) {
  ::EndDocument(out, document);
}

void KOVHostJsonWriter::WriteDocument(KOVHostJsonOutput& out, const KOVHostRecord::Document& document) {
  Document(out, document);
}

// Takes the place of a product's document when there is none, so that the "document" key still
// gets a value.
void KOVHostJsonWriter::WriteNull(KOVHostJsonOutput& out) { out.Null(); }

// The EndObject closes the products object, not a product, so the last product must already be
// ended. With no products at all this gives an empty object, and the document follows as usual.
void KOVHostJsonWriter::BeginTopDocument(KOVHostJsonOutput& out) {
  out.EndObject();
  out.Key("document");
}

void KOVHostJsonWriter::EndRecord(KOVHostJsonOutput& out, const KOVHostRecord& record) { ::EndRecord(out, record); }

// Close has to run before the return: up to 64 KiB of the text may still sit in the buffer, and
// the destructor would append it only after the result had been taken. Writing to a string sets no
// error, so the reason is not used.
std::string KOVHostJsonWriter::ToText(const KOVHostRecord& record) {
  std::string text;
  KOVHostJsonOutput out(text);
  Record(out, record);
  std::string unused;
  out.Close(unused);
  return text;
}

bool KOVHostJsonWriter::WriteFile(const KOVHostRecord& record, const std::string& path, std::string& reason) {
  KOVHostJsonOutput out(path);
  // After a failed open nothing is walked, and Close below still returns false with the reason.
  // Errors during writing also surface there, so the one test covers opening, writing and closing;
  // after a failure partway, the file may hold part of a record.
  if (!out.Failed()) Record(out, record);
  std::string why;
  if (!out.Close(why)) {
    reason = "cannot write " + path + " (" + why + ")";
    return false;
  }
  return true;
}

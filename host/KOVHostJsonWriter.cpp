// Writes a host record as JSON: nlohmann-json objects keep keys sorted, arrays keep the order received.
#include "KOVHostJsonWriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "KOVHostSummary.h"

using nlohmann::json;

namespace {

json Properties(const std::vector<KOVHostRecord::Property>& list, bool withType) {
  json a = json::array();
  for (const auto& p : list) {
    json o = {{"name", p.name}, {"value", p.value}};
    if (withType) o["type"] = p.type;
    a.push_back(std::move(o));
  }
  return a;
}

template <class T>
json Optional(const std::optional<T>& v) {
  return v ? json(*v) : json(nullptr);
}

// Semantic PMI: each item with the parts its kind answers, and the shape aspects by id.
json PMIValue(const KOVHostSemanticPMIWalk::Value& v) {
  return {{"value", v.value}, {"unit", v.unit}, {"decimals", v.decimals}};
}

template <class T>
json OptionalValue(const std::optional<T>& v) {
  return v ? PMIValue(*v) : json(nullptr);
}

json PMIContext(const std::optional<std::array<std::string, 4>>& c) {
  if (!c) return nullptr;
  return {{"name", (*c)[0]}, {"description", (*c)[1]}, {"identifier", (*c)[2]}, {"key", (*c)[3]}};
}

json PMIShapeAspect(const KOVHostSemanticPMIWalk::ShapeAspect& sa) {
  json o = {{"id", sa.id},           {"name", sa.name},     {"type", sa.type},
            {"kind", sa.kind},       {"composite", sa.composite}, {"datum_feature", sa.datumFeature},
            {"related", sa.related}, {"context", PMIContext(sa.context)}};
  if (!sa.components.empty()) o["components"] = sa.components;
  json geometry = json::array();
  for (const auto& [reference, document] : sa.geometry)
    geometry.push_back({{"reference", reference}, {"document", document}});
  o["geometry"] = std::move(geometry);
  return o;
}

json PMIItem(const KOVHostSemanticPMIWalk::Item& item) {
  json o = {{"kind", item.kind},
            {"id", item.id},
            {"name", item.name},
            {"description", item.description},
            {"type", item.type},
            {"shape_aspects", item.shapeAspects},
            {"context", PMIContext(item.context)}};
  if (item.failed) o["failed"] = true;
  if (item.kind == "dimension") {
    o["dimension_type"] = item.dimensionType;
    o["angular"] = item.angular;
    o["angle_selection"] = item.angleSelection;
    if (!item.origin.empty() || !item.target.empty()) {
      o["origin"] = item.origin;
      o["target"] = item.target;
      o["directed"] = item.directed;
    }
    json values = json::array();
    for (const auto& v : item.values)
      values.push_back({{"value", PMIValue(v.value)}, {"formats", v.formats}, {"qualifiers", v.qualifiers}});
    o["values"] = std::move(values);
    json limits = json::array();
    for (const auto& [lower, upper] : item.limits) limits.push_back({{"lower", PMIValue(lower)}, {"upper", PMIValue(upper)}});
    o["tolerances"] = std::move(limits);
    json fits = json::array();
    for (const auto& f : item.fits)
      fits.push_back({{"deviation", f.deviation}, {"fitting_type", f.fittingType}, {"grade", f.grade}});
    o["limits_and_fits"] = std::move(fits);
  } else if (item.kind == "tolerance") {
    o["tolerance_type"] = item.toleranceType;
    o["qualifying_note"] = item.qualifyingNote;
    o["applied_to"] = item.appliedTo;
    json elements = json::array();
    for (const auto& e : item.elements) {
      json zones = json::array();
      for (const auto& z : e.zones) {
        json projections = json::array();
        for (const auto& p : z.projections)
          projections.push_back({{"id", p.id}, {"length", PMIValue(p.length)}, {"end", p.end}});
        zones.push_back({{"id", z.id}, {"form_type", z.formType}, {"projections", std::move(projections)}});
      }
      elements.push_back({{"value", OptionalValue(e.value)},
                          {"zones", std::move(zones)},
                          {"modifiers", e.modifiers},
                          {"displacement", OptionalValue(e.displacement)},
                          {"area_unit_type", Optional(e.areaUnitType)},
                          {"first_size", OptionalValue(e.firstSize)},
                          {"second_size", OptionalValue(e.secondSize)},
                          {"datum_systems", e.datumSystems}});
    }
    o["elements"] = std::move(elements);
  } else if (item.kind == "datum") {
    o["identification"] = item.identification;
    o["datum_feature"] = item.datumFeature;
    o["targets"] = item.targets;
  } else if (item.kind == "datum_target") {
    o["target_type"] = item.targetType;
    o["target_id"] = item.targetId;
  } else if (item.kind == "datum_system") {
    json compartments = json::array();
    for (const auto& c : item.compartments) {
      json elements = json::array();
      for (const auto& e : c.elements) elements.push_back({{"id", e.id}, {"datum", e.datum}, {"modifiers", e.modifiers}});
      compartments.push_back(
          {{"id", c.id}, {"datum", c.datum}, {"modifiers", c.modifiers}, {"elements", std::move(elements)}});
    }
    o["compartments"] = std::move(compartments);
  } else if (item.kind == "text") {
    o["text"] = item.text;
  }
  return o;
}

json AnnotationSet(const KOVHostSemanticPMIWalk::AnnotationSet& set) {
  json items = json::array(), features = json::array(), derived = json::array(), reached = json::array();
  for (const auto& item : set.items) items.push_back(PMIItem(item));
  for (const auto& sa : set.features) features.push_back(PMIShapeAspect(sa));
  for (const auto& sa : set.derived) derived.push_back(PMIShapeAspect(sa));
  for (const auto& sa : set.reached) reached.push_back(PMIShapeAspect(sa));
  return {{"items", std::move(items)},
          {"feature_shape_aspects", std::move(features)},
          {"derived_shape_aspects", std::move(derived)},
          {"other_shape_aspects", std::move(reached)}};
}

json Attributes(const std::vector<KOVHostShapeWalk::Attribute>& list) {
  json a = json::array();
  for (const auto& p : list)
    a.push_back({{"name", p.name},
                 {"value", p.value},
                 {"type", p.type},
                 {"value_with_unit", Optional(p.valueWithUnit)},
                 {"unit", Optional(p.unit)}});
  return a;
}

template <class Values>
json Doubles(const Values& values) {
  json a = json::array();
  for (double d : values) a.push_back(KOVHostJsonWriter::Rounded(d));
  return a;
}

// The presentation keys of an element (or of any other exchanged object) beside its own keys.
void AddPresentation(const KOVHostShapeWalk::Presentation& p, json& o) {
  if (p.colour) o["colour"] = Doubles(*p.colour);
  if (p.transparency) o["transparency"] = KOVHostJsonWriter::Rounded(*p.transparency);
  if (p.lineType) o["line_type"] = *p.lineType;
  if (p.lineWidth) o["line_width"] = KOVHostJsonWriter::Rounded(*p.lineWidth);
  if (p.pointType) o["point_type"] = *p.pointType;
  if (p.layer) o["layer"] = *p.layer;
  o["shown"] = p.shown;
  if (!p.groups.empty()) o["groups"] = p.groups;
}

json Shells(const std::vector<KOVHostShapeWalk::Shell>& shells);

json Identifiers(const std::vector<KOVHostRecord::Identifier>& list) {
  json a = json::array();
  for (const auto& i : list) a.push_back({{"value", i.value}, {"role", i.role}, {"context", i.context}});
  return a;
}

json LifeCycle(const std::optional<KOVHostRecord::LifeCycle>& l) {
  if (!l) return nullptr;
  return {{"version_identifiers", Identifiers(l->versionIdentifiers)},
          {"product_identifiers", Identifiers(l->productIdentifiers)},
          {"product_name", Optional(l->productName)},
          {"version_id", Optional(l->versionId)},
          {"version_rank", Optional(l->versionRank)},
          {"creation_date", Optional(l->creationDate)},
          {"modification_date", Optional(l->modificationDate)},
          {"approval_status", Optional(l->approvalStatus)},
          {"attributes", Properties(l->attributes, false)}};
}

json Effectivities(const std::vector<KOVHostRecord::Effectivity>& list) {
  static const char* const kinds[] = {"unknown", "serial", "dates", "condition", "variability"};
  json a = json::array();
  for (const auto& e : list) {
    json o = {{"kind", kinds[e.kind >= 1 && e.kind <= 4 ? e.kind : 0]}, {"indication", e.indication},
              {"context", e.context}};
    if (e.start) o["start"] = *e.start;
    if (e.end) o["end"] = *e.end;
    if (e.conditionOperator) o["operator"] = *e.conditionOperator;
    if (e.kind == 3) o["parameters"] = Effectivities(e.parameters);
    if (e.variabilityMode)
      o["variability"] = {{"mode", *e.variabilityMode}, {"variants", e.variants}, {"category", e.category}};
    a.push_back(std::move(o));
  }
  return a;
}
json ConfigAttributes(const KOVHostRecord::ConfigAttributes& a, json o = json::object()) {
  o["id"] = Optional(a.id);
  o["version_id"] = Optional(a.versionId);
  o["description"] = Optional(a.description);
  o["name"] = Optional(a.name);
  return o;
}

json Configuration(const KOVHostRecord::Configuration& c) {
  json o = {{"model_result", KOVHostJsonWriter::ResultName(c.modelResult)}};
  if (c.modelResult != S_OK) return o;
  json model = ConfigAttributes(c.attributes);
  model["owner"] = Properties(c.owner, false);
  model["revision"] = Optional(c.revision);
  model["life_cycle"] = LifeCycle(c.lifeCycle);
  json versions = json::array();
  for (const auto& v : c.versions) {
    json version = ConfigAttributes(v.attributes);
    version["life_cycle"] = LifeCycle(v.lifeCycle);
    json classes = json::array();
    for (const auto& k : v.classes) {
      json variantClass = ConfigAttributes(k.attributes, {{"identifier", Optional(k.id)}});
      variantClass["optional"] = Optional(k.optional);
      variantClass["exclusive"] = Optional(k.exclusive);
      variantClass["owner"] = Properties(k.owner, false);
      variantClass["creation_date"] = Optional(k.creationDate);
      variantClass["modification_date"] = Optional(k.modificationDate);
      json variants = json::array();
      for (const auto& variant : k.variants)
        variants.push_back(ConfigAttributes(
            variant.attributes, {{"relationship", variant.relationship}, {"identifier", Optional(variant.id)}}));
      variantClass["variants"] = std::move(variants);
      classes.push_back(std::move(variantClass));
    }
    version["variant_classes"] = std::move(classes);
    versions.push_back(std::move(version));
  }
  model["versions"] = std::move(versions);
  o["model"] = std::move(model);
  return o;
}

json Filters(const std::vector<KOVHostRecord::Filter>& filters) {
  json a = json::array();
  for (const auto& f : filters)
    a.push_back({{"id", f.id},
                 {"name", f.name},
                 {"description", f.description},
                 {"products", f.products},
                 {"criteria", Effectivities(f.criteria)}});
  return a;
}

json Alternates(const std::vector<KOVHostRecord::AlternateSet>& sets) {
  json a = json::array();
  for (const auto& set : sets) {
    json alternates = json::array();
    for (const auto& alternate : set.alternates) {
      json o = {{"product", alternate.product}, {"version", alternate.version}};
      if (alternate.occurrence)
        o["replaces"] = {{"assembly", Optional(alternate.assembly)}, {"occurrence", *alternate.occurrence}};
      alternates.push_back(std::move(o));
    }
    a.push_back({{"base", set.base}, {"base_version", set.baseVersion}, {"alternates", std::move(alternates)}});
  }
  return a;
}

json Faces(const std::vector<KOVHostShapeWalk::Face>& faces);
json Elements(const std::vector<KOVHostShapeWalk::Element>& elements);

json Element(const KOVHostShapeWalk::Element& e) {
    json o = {{"kind", e.kind},
              {"id", e.id},
              {"name", e.name},
              {"type", e.type},
              {"factors", Doubles(std::array<double, 2>{e.angleFactor, e.lengthFactor})},
              {"result", KOVHostJsonWriter::ResultName(e.result)}};
    o["data"] = json::object();
    for (const auto& [key, values] : e.data) o["data"][key] = Doubles(values);
    o["answers"] = json::object();
    for (const auto& [key, hr] : e.answers) o["answers"][key] = KOVHostJsonWriter::ResultName(hr);
    AddPresentation(e.presentation, o);
    if (!e.text.empty()) o["text"] = e.text;
    if (!e.role.empty()) o["role"] = e.role;
    if (!e.children.empty()) o["children"] = Elements(e.children);
    if (!e.shells.empty()) o["shells"] = Shells(e.shells);
    if (!e.faces.empty()) o["faces"] = Faces(e.faces);
    if (e.kind == "edge") o["edge"] = e.edge;
    if (!e.attributes.empty()) o["attributes"] = Attributes(e.attributes);
    return o;
}

json Elements(const std::vector<KOVHostShapeWalk::Element>& elements) {
  json list = json::array();
  for (const KOVHostShapeWalk::Element& e : elements) list.push_back(Element(e));
  return list;
}

json IdOrNull(int id) { return id ? json(id) : json(nullptr); }

json Faces(const std::vector<KOVHostShapeWalk::Face>& faces) {
  json list = json::array();
  for (const KOVHostShapeWalk::Face& f : faces) {
    json loops = json::array();
    for (const KOVHostShapeWalk::Loop& l : f.loops) {
      json uses = json::array();
      for (const KOVHostShapeWalk::EdgeUse& u : l.uses)
        uses.push_back({{"edge", IdOrNull(u.edge)},
                        {"orientation", u.orientation},
                        {"result", KOVHostJsonWriter::ResultName(u.result)}});
      loops.push_back({{"id", l.id},
                       {"outer", l.outer},
                       {"result", KOVHostJsonWriter::ResultName(l.result)},
                       {"uses", std::move(uses)}});
    }
    list.push_back({{"id", f.id},
                    {"orientation", f.orientation},
                    {"result", KOVHostJsonWriter::ResultName(f.result)},
                    {"param_reversed", f.paramReversed},
                    {"surface", f.surface ? Element(*f.surface) : json(nullptr)},
                    {"loops", std::move(loops)}});
    AddPresentation(f.presentation, list.back());
    if (!f.attributes.empty()) list.back()["attributes"] = Attributes(f.attributes);
  }
  return list;
}

json Shells(const std::vector<KOVHostShapeWalk::Shell>& shells) {
  json list = json::array();
  for (const KOVHostShapeWalk::Shell& s : shells) {
    list.push_back({{"id", s.id},
                    {"closed", s.closed},
                    {"orientation", s.orientation < 0 ? json(nullptr) : json(s.orientation)},
                    {"faces", Faces(s.faces)}});
    if (!s.attributes.empty()) list.back()["attributes"] = Attributes(s.attributes);
  }
  return list;
}

void Topology(const KOVHostShapeWalk::Topology& t, json& o) {
  json edges = json::array();
  for (const auto& [id, e] : t.edges) {
    edges.push_back({{"id", id},
                     {"result", KOVHostJsonWriter::ResultName(e.result)},
                     {"reversed", e.reversed},
                     {"curve", e.curve ? Element(*e.curve) : json(nullptr)},
                     {"start", IdOrNull(e.start)},
                     {"end", IdOrNull(e.end)}});
    if (!e.attributes.empty()) edges.back()["attributes"] = Attributes(e.attributes);
  }
  json vertices = json::array();
  for (const auto& [id, v] : t.vertices) {
    vertices.push_back({{"id", id},
                        {"result", KOVHostJsonWriter::ResultName(v.result)},
                        {"point", v.result == S_OK ? Doubles(v.point) : json(nullptr)}});
    if (!v.attributes.empty()) vertices.back()["attributes"] = Attributes(v.attributes);
  }
  o["edges"] = std::move(edges);
  o["vertices"] = std::move(vertices);
}

json Failures(const std::vector<KOVHostModeller::Failure>& failures) {
  json list = json::array();
  for (const KOVHostModeller::Failure& f : failures)
    list.push_back({{"id", f.id}, {"kind", f.kind}, {"reason", f.reason}});
  return list;
}

void Measures(const KOVHostModeller::Properties& p, json& o) {
  o["volume"] = KOVHostJsonWriter::Rounded(p.volume);
  o["area"] = KOVHostJsonWriter::Rounded(p.area);
  o["centroid"] = Doubles(p.centroid);
  o["surface_centroid"] = Doubles(p.surfaceCentroid);
  o["box"] = p.hasBox ? Doubles(p.box) : json(nullptr);
}

json Shapes(const KOVHostModeller::Part& part) {
  json o;
  Measures(part.properties, o);
  json solids = json::array();
  for (const KOVHostModeller::Solid& s : part.solids) {
    json so = {{"id", s.id}, {"name", s.name}, {"faces", s.faces}, {"tessellated", s.tessellated}};
    Measures(s.properties, so);
    size_t failed = 0;
    for (const auto& f : s.failures) failed += f.kind == "face" ? 1 : 0;
    so["faces_not_built"] = failed;
    so["failures"] = Failures(s.failures);
    so["open_shells"] = s.openShells;
    solids.push_back(std::move(so));
  }
  o["solids"] = std::move(solids);
  json sheets = json::array();
  for (const KOVHostModeller::Sheet& s : part.sheets) {
    json so = {{"id", s.id}, {"kind", s.kind}, {"area", KOVHostJsonWriter::Rounded(s.properties.area)},
               {"surface_centroid", Doubles(s.properties.surfaceCentroid)}};
    so["box"] = s.properties.hasBox ? Doubles(s.properties.box) : json(nullptr);
    sheets.push_back(std::move(so));
  }
  o["sheets"] = std::move(sheets);
  o["failures"] = Failures(part.failures);
  o["built"] = json::object();
  for (const auto& [kind, n] : part.built) o["built"][kind] = n;
  return o;
}

json TessNodes(const std::vector<KOVHostTessWalk::Node>& nodes) {
  json out = json::array();
  for (const auto& n : nodes) {
    json o = {{"kind", n.kind}, {"type", n.type}, {"entity", n.entity}, {"type_name", n.typeName}, {"id", n.id},
              {"colour_result", KOVHostJsonWriter::ResultName(n.colourResult)}};
    if (n.colourResult == S_OK) o["colour"] = {n.colour[0], n.colour[1], n.colour[2], n.colour[3]};
    if (n.placement) o["placement"] = std::vector<float>(n.placement->begin(), n.placement->end());
    if (n.geometryResult != S_FALSE) {
      o["geometry_result"] = KOVHostJsonWriter::ResultName(n.geometryResult);
      const std::pair<const char*, int> counts[] = {
          {"points", n.points},       {"normals", n.normals},           {"triangles", n.triangles},
          {"strips", n.strips},       {"strip_triangles", n.stripTriangles}, {"fans", n.fans},
          {"fan_triangles", n.fanTriangles}, {"line_strip_points", n.lineStripPoints},
          {"edge_indices", n.edgeIndices}};
      for (const auto& [key, value] : counts)
        if (value) o[key] = value;
    }
    if (!n.validation.empty()) {
      o["validation_properties"] = json::object();
      for (const auto& [key, values] : n.validation) o["validation_properties"][key] = Doubles(values);
    }
    if (!n.children.empty()) o["children"] = TessNodes(n.children);
    out.push_back(std::move(o));
  }
  return out;
}

// A float as the shortest decimal that reads back as it: 0.35f is written 0.35, not 0.349999994.
double FloatValue(float v) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, v);
  double value = v;
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, value);
  return KOVHostJsonWriter::Rounded(value);
}

void PmiGraphics(const KOVHostPmiWalk::Graphics& g, json& o) {
  if (g.colour) o["colour"] = {(*g.colour)[0], (*g.colour)[1], (*g.colour)[2], (*g.colour)[3]};
  if (g.width) o["width"] = FloatValue(*g.width);
  if (g.visible) o["visible"] = *g.visible;
  if (g.pattern) o["pattern"] = *g.pattern;
  if (g.lineType) o["line_type"] = *g.lineType;
}

json Floats(const std::vector<float>& values) {
  json out = json::array();
  for (float v : values) out.push_back(FloatValue(v));
  return out;
}

template <size_t N>
json Floats(const std::array<float, N>& values) {
  return Floats(std::vector<float>(values.begin(), values.end()));
}

json PmiNodes(const std::vector<KOVHostPmiWalk::Node>& nodes) {
  json out = json::array();
  for (const auto& n : nodes) {
    json o = {{"kind", n.kind}, {"type", n.type}, {"subtype", n.subType}, {"name", n.name}};
    o["label"] = Optional(n.label);
    if (n.plane) o["plane"] = Floats(*n.plane);
    PmiGraphics(n.graphics, o);
    o["links_result"] = KOVHostJsonWriter::ResultName(n.linksResult);
    o["links"] = n.links;
    if (!n.associated.empty()) o["associated"] = n.associated;
    if (n.camera) o["camera"] = Floats(*n.camera);
    if (n.view) o["view"] = *n.view;
    if (n.text) o["text"] = *n.text;
    if (!n.semanticLinks.empty()) o["semantic_links"] = n.semanticLinks;
    json elements = json::array();
    for (const auto& e : n.elements) {
      json eo = {{"usage", e.usage}, {"result", KOVHostJsonWriter::ResultName(e.result)}};
      if (e.result == S_OK && e.usage == 3)
        eo["arc"] = {{"centre", {KOVHostJsonWriter::Rounded(e.arc[0]), KOVHostJsonWriter::Rounded(e.arc[1])}},
                     {"radius", KOVHostJsonWriter::Rounded(e.arc[2])},
                     {"start", KOVHostJsonWriter::Rounded(e.arc[3])},
                     {"end", KOVHostJsonWriter::Rounded(e.arc[4])}};
      else if (e.result == S_OK) eo["points"] = Floats(e.points);
      if (!e.loops.empty()) eo["loops"] = e.loops;
      PmiGraphics(e.graphics, eo);
      elements.push_back(std::move(eo));
    }
    if (!elements.empty()) o["elements"] = std::move(elements);
    if (!n.leaders.empty()) o["leaders"] = PmiNodes(n.leaders);
    out.push_back(std::move(o));
  }
  return out;
}

json Gvp(const KOVDXGvp& g) {
  json o = json::object();
  double c[3], box[6];
  if (g.HasVolume()) o["volume"] = KOVHostJsonWriter::Rounded(g.GetVolume());
  if (g.HasArea()) o["area"] = KOVHostJsonWriter::Rounded(g.GetArea());
  if (g.HasShellArea()) o["shell_area"] = KOVHostJsonWriter::Rounded(g.GetShellArea());
  if (g.HasLength()) o["length"] = KOVHostJsonWriter::Rounded(g.GetLength());
  if (g.HasCentroid()) g.GetCentroid(c), o["centroid"] = Doubles(std::array<double, 3>{c[0], c[1], c[2]});
  if (g.HasShellCentroid())
    g.GetShellCentroid(c), o["shell_centroid"] = Doubles(std::array<double, 3>{c[0], c[1], c[2]});
  if (g.HasWireCentroid()) g.GetWireCentroid(c), o["wire_centroid"] = Doubles(std::array<double, 3>{c[0], c[1], c[2]});
  if (g.GetBoundingBox(box)) o["box"] = Doubles(box);
  return o;
}

json ValidationChecks(const std::vector<KOVReport::PropertyCheck>& checks) {
  json a = json::array();
  for (const KOVReport::PropertyCheck& check : checks) {
    json o = {{"kind", check.kind},
              {"owner", check.owner},
              {"verdict", check.agreement ? "agree" : "disagree"},
              {"computed", check.hasComputed ? Gvp(check.computed) : json(nullptr)},
              {"file", check.hasFile ? Gvp(check.file) : json(nullptr)},
              {"difference", json::object()}};
    for (const auto& [name, value] : KOVHostRecord::CheckFigures(check))
      o["difference"][name] = KOVHostJsonWriter::Rounded(value);
    a.push_back(std::move(o));
  }
  return a;
}

json BodySets(const std::vector<KOVHostBodyWalk::Set>& sets) {
  json out = json::array();
  for (const auto& s : sets) {
    json o = {{"id", s.id},           {"name", s.name},           {"type", s.type},
              {"shown", s.shown != 0}, {"mesh", s.meshKind},       {"element_count", s.elementCount},
              {"elements", s.elements}};
    if (s.typeResult != S_OK) o["type_result"] = KOVHostJsonWriter::ResultName(s.typeResult);
    if (!s.sets.empty()) o["sets"] = BodySets(s.sets);
    out.push_back(std::move(o));
  }
  return out;
}

// The PDM keys are written only for what the library answered, so that a file without PDM information keeps
// its record as it was.
void AddPdm(const KOVHostRecord::Document& d, json& o) {
  if (d.documentType) o["document_type"] = *d.documentType;
  if (!d.userAttributes.empty()) o["user_attributes"] = Properties(d.userAttributes, false);
  if (!d.owner.empty()) o["owner"] = Properties(d.owner, false);
  if (!d.plmAttributes.empty()) o["plm_attributes"] = Properties(d.plmAttributes, true);
  if (d.plmType) o["plm_type"] = *d.plmType;
  if (d.lifeCycle) o["life_cycle"] = LifeCycle(d.lifeCycle);
  if (d.configuration) o["configuration"] = Configuration(*d.configuration);
  if (d.filters) o["filters"] = Filters(*d.filters);
  if (d.alternates) o["alternates"] = Alternates(*d.alternates);
}

void AddPdm(const KOVHostRecord::Instance& i, json& o) {
  if (!i.owner.empty()) o["owner"] = Properties(i.owner, false);
  if (!i.plmAttributes.empty()) o["plm_attributes"] = Properties(i.plmAttributes, true);
  if (i.plmType) o["plm_type"] = *i.plmType;
  if (!i.userProperties.empty()) o["user_properties"] = Attributes(i.userProperties);
  if (i.lifeCycle) o["life_cycle"] = LifeCycle(i.lifeCycle);
  if (i.effectivities) o["effectivities"] = Effectivities(*i.effectivities);
}

void AddPdm(const KOVHostRecord::Product& p, json& o) {
  if (p.lifeCycle) o["life_cycle"] = LifeCycle(p.lifeCycle);
  if (!p.extensions.empty()) {
    json extensions = json::array();
    for (const auto& e : p.extensions) extensions.push_back({{"name", e.name}, {"properties", Attributes(e.properties)}});
    o["extensions"] = std::move(extensions);
  }
  if (p.childCount || p.notionalSolidsCentroid)
    o["assembly_validation_properties"] = {
        {"children", Optional(p.childCount)},
        {"notional_solids_centroid", p.notionalSolidsCentroid ? Doubles(*p.notionalSolidsCentroid) : json(nullptr)}};
}

json Document(const KOVHostRecord::Document& d) {
  json o;
  o["path"] = d.path;
  o["header"] = json::object();
  for (const auto& [k, v] : d.header) o["header"][k] = v;
  o["orientation"] = Optional(d.orientation);
  o["validation_properties"] = json::object();
  for (const auto& [k, values] : d.validationProperties) o["validation_properties"][k] = Doubles(values);
  json reps = json::array();
  for (const auto& r : d.representations) {
    reps.push_back({{"name", r.name}, {"result", KOVHostJsonWriter::ResultName(r.result)}, {"present", r.present}});
    if (!r.elements.empty()) reps.back()["elements"] = Elements(r.elements);
    if (!r.topology.edges.empty() || !r.topology.vertices.empty()) Topology(r.topology, reps.back());
    if (!r.tessellated.empty()) reps.back()["tessellated"] = TessNodes(r.tessellated);
    if (!r.bodies.empty()) reps.back()["bodies"] = BodySets(r.bodies);
    if (!r.pmi.empty()) reps.back()["pmi"] = PmiNodes(r.pmi);
    if (r.annotationSet) reps.back()["annotation_set"] = AnnotationSet(*r.annotationSet);
  }
  o["representations"] = std::move(reps);
  o["roots"] = d.roots;
  if (d.shapes) o["shapes"] = Shapes(*d.shapes);
  AddPdm(d, o);
  return o;
}

json Product(const KOVHostRecord::Product& p) {
  json o;
  o["name"] = p.name;
  o["version"] = Optional(p.version);
  o["product_name"] = Optional(p.productName);
  o["description"] = Optional(p.description);
  o["external_name"] = Optional(p.externalName);
  o["source_type"] = Optional(p.sourceType);
  o["uid"] = Optional(p.uid);
  o["file_path"] = Optional(p.filePath);
  o["plm_type"] = Optional(p.plmType);
  o["approval"] = {{"status", Optional(p.approvalStatus)}, {"level", Optional(p.approvalLevel)}};
  o["revision"] = Optional(p.revision);
  o["file"] = {{"name", Optional(p.fileName)},
               {"extension", Optional(p.fileExtension)},
               {"current_path", Optional(p.currentFilePath)},
               {"original_path", Optional(p.originalFilePath)},
               {"internal", Optional(p.isInternalComponent)}};
  o["user_properties"] = Attributes(p.userProperties);
  o["plm_attributes"] = Properties(p.plmAttributes, true);
  o["owner"] = Properties(p.owner, false);
  o["approver"] = Properties(p.approver, false);
  o["object_information"] = Properties(p.objectInformation, false);
  json inst = json::array();
  for (const auto& i : p.instances) {
    json io;
    io["name"] = i.name;
    io["description"] = i.description;
    io["product"] = i.product;
    io["placement"] = (i.matrix && i.translation)
                          ? json{{"matrix", Doubles(*i.matrix)}, {"translation", Doubles(*i.translation)}}
                          : json(nullptr);
    io["object_information"] = Properties(i.objectInformation, false);
    AddPdm(i, io);
    inst.push_back(std::move(io));
  }
  o["instances"] = std::move(inst);
  o["document_result"] = KOVHostJsonWriter::ResultName(p.documentResult);
  o["document"] = p.document ? Document(*p.document) : json(nullptr);
  AddPdm(p, o);
  return o;
}


json OptionalNumber(const std::optional<double>& v) {
  return v ? json(KOVHostJsonWriter::Rounded(*v)) : json(nullptr);
}

json Kinematics(const KOVHostKinematicsWalk::Record& k) {
  json animations = json::array();
  for (const auto& a : k.animations) {
    json items = json::array();
    for (const auto& item : a.items) {
      json positions = json::array();
      for (const auto& p : item.positions)
        positions.push_back({{"time", KOVHostJsonWriter::Rounded(p.time)},
                             {"rotation", Doubles(p.rotation)},
                             {"position", Doubles(p.position)}});
      items.push_back({{"path", item.path},
                       {"path_result", KOVHostJsonWriter::ResultName(item.pathResult)},
                       {"positions", std::move(positions)}});
    }
    animations.push_back({{"identifier", a.identifier},
                          {"start", KOVHostJsonWriter::Rounded(a.start)},
                          {"end", KOVHostJsonWriter::Rounded(a.end)},
                          {"step", KOVHostJsonWriter::Rounded(a.step)},
                          {"items", std::move(items)}});
  }
  json mechanisms = json::array();
  for (const auto& m : k.mechanisms) {
    json joints = json::array();
    for (const auto& j : m.joints) {
      json frames = json::array();
      for (const auto& f : j.frames)
        frames.push_back(f ? json{{"position", Doubles(f->position)},
                                  {"axis", Doubles(f->axis)},
                                  {"ref_direction", Doubles(f->refDirection)}}
                           : json(nullptr));
      json degrees = json::object();
      for (const auto& [name, d] : j.degrees) {
        degrees[name] = {{"lower", OptionalNumber(d.lower)}, {"upper", OptionalNumber(d.upper)},
                         {"actuation", d.actuation}};
        if (!d.actuationName.empty()) degrees[name]["actuation_name"] = d.actuationName;
      }
      json joint = {{"id", j.id},
                    {"name", j.name},
                    {"kind", Optional(j.kind)},
                    {"frames", std::move(frames)},
                    {"links", json::array({json(j.links[0]), json(j.links[1])})},
                    {"degrees", std::move(degrees)}};
      if (!j.actuationName.empty()) joint["actuation_name"] = j.actuationName;
      if (j.gearRatio) joint["gear_ratio"] = KOVHostJsonWriter::Rounded(*j.gearRatio);
      if (j.pitch) joint["pitch"] = KOVHostJsonWriter::Rounded(*j.pitch);
      if (j.radius) joint["radius"] = KOVHostJsonWriter::Rounded(*j.radius);
      if (!j.curvesOrSurfaces.empty()) joint["curves_or_surfaces"] = j.curvesOrSurfaces;
      joints.push_back(std::move(joint));
    }
    json properties = json::object();
    for (const auto& [code, value] : m.validationProperties) properties[std::to_string(code)] = value;
    mechanisms.push_back({{"source", m.source},
                          {"product", m.product},
                          {"uid", m.uid},
                          {"name", m.name},
                          {"base_link", m.baseLink},
                          {"joints", std::move(joints)},
                          {"related_representations", m.related},
                          {"validation_properties", std::move(properties)}});
  }
  json checks = json::array();
  for (const auto& c : k.checks)
    checks.push_back({{"owner", c.owner},
                      {"property", c.property},
                      {"file", c.file},
                      {"counted", c.counted},
                      {"agree", c.agree()}});
  return {{"animations", std::move(animations)}, {"mechanisms", std::move(mechanisms)}, {"checks", std::move(checks)}};
}

}  // namespace

double KOVHostJsonWriter::Rounded(double value) {
  if (!std::isfinite(value)) return value;
  double r = std::round(value * 1e9) / 1e9;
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
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
  return buf;
}

std::string KOVHostJsonWriter::ToText(const KOVHostRecord& r) {
  json o;
  o["format"] = "ravelin-import/1";
  o["input"] = r.input;
  o["task"] = {{"result", ResultName(r.taskResult)},
               {"status", r.status},
               {"gvp_status", r.gvpStatus},
               {"created_document", r.createdDocument},
               {"converted", r.converted},
               {"output_document", r.outputDocument}};
  o["validation_checks"] = ValidationChecks(r.validationChecks);
  json opts = json::array();
  for (const auto& [n, v] : r.options) opts.push_back({{"name", n}, {"value", v}});
  o["options"] = std::move(opts);
  o["document"] = Document(r.document);
  o["roots"] = r.roots;
  o["products"] = json::object();
  for (const auto& [key, p] : r.products) o["products"][key] = Product(p);
  o["counts"] = {{"products", r.ProductCount()},
                 {"instances", r.InstanceCount()},
                 {"documents", r.DocumentCount()},
                 {"messages", r.messages.size()},
                 {"attributes", r.AttributeCount()}};
  const KOVHostRecord::PresentationCounts presentation = r.CountPresentation();
  o["counts"]["colours"] = presentation.colours;
  o["counts"]["layers"] = presentation.layers;
  o["counts"]["groups"] = presentation.groups;
  const KOVHostShapeWalk::TopologyCounts topology = r.TopologyCount();
  o["counts"]["solids"] = topology.solids;
  o["counts"]["shells"] = topology.shells;
  o["counts"]["faces"] = topology.faces;
  o["counts"]["edges"] = topology.edges;
  o["counts"]["vertices"] = topology.vertices;
  double volume = 0, area = 0;
  if (r.ShapeTotals(volume, area)) {
    o["counts"]["volume"] = Rounded(volume);
    o["counts"]["area"] = Rounded(area);
  }
  const KOVHostBodyWalk::Counts bodies = r.BodyCount();
  o["counts"]["bodies"] = bodies.bodies;
  o["counts"]["geometrical_sets"] = bodies.sets;
  const KOVHostTessWalk::Counts tessellated = r.TessellatedCount();
  o["counts"]["tessellated_nodes"] = tessellated.nodes;
  o["counts"]["triangles"] = tessellated.triangles;
  const KOVHostPmiWalk::Counts presented = r.PmiCount();
  o["counts"]["pmi"] = presented.pmi;
  o["counts"]["pmi_views"] = presented.views;
  o["counts"]["saved_views"] = presented.savedViews;
  const KOVHostSemanticPMIWalk::Counts pmi = r.SemanticPMICount();
  o["counts"]["annotation_sets"] = pmi.sets;
  o["counts"]["dimensions"] = pmi.dimensions;
  o["counts"]["tolerances"] = pmi.tolerances;
  o["counts"]["datums"] = pmi.datums;
  o["counts"]["datum_systems"] = pmi.datumSystems;
  o["counts"]["shape_aspects"] = pmi.shapeAspects;
  o["counts"]["configurations"] = r.ConfigurationCount();
  o["counts"]["variants"] = r.VariantCount();
  o["counts"]["alternates"] = r.AlternateCount();
  o["counts"]["substitutions"] = r.SubstitutionCount();
  o["counts"]["mechanisms"] = r.kinematics.mechanisms.size();
  o["counts"]["joints"] = r.kinematics.JointCount();
  o["counts"]["animations"] = r.kinematics.animations.size();
  o["kinematics"] = Kinematics(r.kinematics);
  json msgs = json::array();
  for (const auto& m : r.messages) {
    msgs.push_back({{"severity", KOVHostSummary::SeverityText(m.severity)},
                    {"catalogue", m.catalogue},
                    {"key", m.key},
                    {"text", m.text}});
    if (!m.parameters.empty()) msgs.back()["parameters"] = m.parameters;
  }
  o["messages"] = std::move(msgs);
  o["walk_errors"] = r.walkErrors;
  return o.dump(2) + "\n";
}

bool KOVHostJsonWriter::WriteFile(const KOVHostRecord& record, const std::string& path, std::string& reason) {
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    reason = "cannot write " + path + " (" + std::strerror(errno ? errno : EIO) + ")";
    return false;
  }
  out << ToText(record);
  out.close();
  if (!out) {
    reason = "cannot write " + path + " (" + std::strerror(errno ? errno : EIO) + ")";
    return false;
  }
  return true;
}

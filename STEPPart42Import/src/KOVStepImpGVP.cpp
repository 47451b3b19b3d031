// The validation-property reader of a file: the geometric and tessellated validation properties of the part and
// of single solids, shells, faces, wires and tessellated items, their tables and queries.
//
// A file states a property as a property definition on the part's shape or on a shape aspect that designates one
// item, represented by named points, measures and counts. One broken property (a dangling item, a measure whose
// unit cannot be read) is skipped with a warning; the others are read, so that a single fault hides nothing else.
#include "KOVStepImpGVP.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "DXSdaiString.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

// Reads validation properties into tables keyed by entity id, where id 0 stands for the whole
// part. InitializeGVP empties the tables, indexes the property representations by shape aspect and
// opens the tables; ManageElement then reads the properties of each designated item, and ReadPart
// those of the part. Until the tables are open, the setters and queries return without effect,
// except those of the bounding box. Face entries hold pointers to representations of the model, so
// the model must still exist when GetGVPFace is called.
constexpr int kTraceLevel = 2;
// Marks a coordinate that the file did not state. Tests look at the first coordinate only, since a
// point is copied whole or not at all.
constexpr double kNotGiven = std::numeric_limits<double>::max();

// Null in gives null out, so calls can be nested to follow a chain of references without a test at
// each step.
DXSdaiAppInstance* Reference(const DXSdaiAppInstance* instance, const char* attribute) {
  DXSdaiAppInstance* value = nullptr;
  if (instance) ReadAttrSdaiInstanceOfSdaiInstance(instance, attribute, value);
  return value;
}

KOVUnicodeString Text(const DXSdaiAppInstance* instance, const char* attribute) {
  KOVUnicodeString value;
  ReadAttrStringOfSdaiInstance(instance, attribute, value);
  return value;
}

bool Named(const KOVUnicodeString& name, const char* wanted) { return name == KOVUnicodeString(wanted); }

int IdOf(const DXSdaiAppInstance* instance) { return static_cast<int>(instance->GetId()); }

void Warn(const char* what, const DXSdaiAppInstance* instance) {
  GetStepTrace()->TraPut(kTraceLevel, "<W> KOVStepImpGVP: %s %s skipped\n", what,
                         instance ? instance->GetLabel().c_str() : "");
}

// The property definition of a PDR when it has the name and is defined on owner; else null.
DXSdaiAppInstance* PropertyOf(DXSdaiAppInstance* pdr, DXSdaiAppInstance* owner, bool (*nameFits)(const KOVUnicodeString&)) {
  DXSdaiAppInstance* property = Reference(pdr, "DEFINITION");
  if (!property || !nameFits(Text(property, "NAME"))) return nullptr;
  // The owner is compared by address: it must be the very instance that the property refers to,
  // not one with equal content.
  return Reference(property, "DEFINITION") == owner ? property : nullptr;
}

// Accepts the name written with blanks or with underscores. SamplingName, used for faces, accepts
// only the form with blanks.
bool GeometricName(const KOVUnicodeString& name) {
  return Named(name, "geometric validation property") || Named(name, "geometric_validation_property");
}
bool TessellatedName(const KOVUnicodeString& name) { return Named(name, "tessellated validation property"); }
bool SamplingName(const KOVUnicodeString& name) { return Named(name, "geometric validation property"); }

// The items of the PDR's representation and its context's factors, a length factor of 0 when the context gives
// none; false when the representation or its items are missing.
bool ItemsOf(DXSdaiAppInstance* pdr, DXSdaiAggrInstance*& items, double& angle, double& length) {
  DXSdaiAppInstance* representation = Reference(pdr, "USED_REPRESENTATION");
  items = representation ? representation->GetAttribute("ITEMS").GetAggregate() : nullptr;
  if (!items) return false;
  // A missing unit does not fail the call: the 0 makes Point refuse the points, while measures,
  // which carry their own unit, can still be read from the same items.
  if (!KOVSTEPToolsUnit::GetUnitOfContext(Reference(representation, "CONTEXT_OF_ITEMS"), angle, length)) length = 0;
  return true;
}

// A point's coordinates in mm through its representation's length factor; none when unreadable, and none when
// the context gives no length unit: a point is never taken as if in mm.
bool Point(DXSdaiAppInstance* item, double angle, double length, double point[3]) {
  if (length == 0) {
    Warn("point without a length unit", item);
    return false;
  }
  if (KOVStepReadCartesianPoint(item, point, angle, length)) return true;
  Warn("unreadable point", item);
  return false;
}

// A measure converted with its own unit; none, with a warning, when its value or unit cannot be read.
std::optional<double> Measure(DXSdaiAppInstance* item, KOVUnicodeString& kind) {
  double value = 0.0;
  // The kind filled in here is what callers compare with "area", "volume" and "length" to decide
  // where the value belongs. Infinite and NaN values are refused like unreadable ones.
  if (KOVSTEPToolsUnit::ReadSdaiMeasureWithUnit(item, "MILLI", value, kind) != S_OK || !std::isfinite(value)) {
    Warn("measure without readable value or unit", item);
    return std::nullopt;
  }
  return value;
}

// A count: an integer, or a real truncated toward zero where AP242 files write counts as reals.
std::optional<int> Count(DXSdaiAppInstance* item) {
  const DXSdaiPrimitiveH value = item->GetAttribute("THE_VALUE").CrossPrimitive();
  int integer = 0;
  double real = 0.0;
  // Outside AP242 the integer is tried first. For AP242 the real comes first and the integer is
  // the fallback below.
  if (!KOVStepTools::IsAP242Requested() && value.GetInteger(integer)) return integer;
  // The bound keeps the cast to int defined, as converting a real beyond the range of int is not.
  // A value of 12.9 gives 12 and -12.9 gives -12.
  if (value.GetReal(real) && std::isfinite(real) && std::fabs(real) < 2147483647.0)
    return static_cast<int>(std::trunc(real));
  if (value.GetInteger(integer)) return integer;
  Warn("unreadable count", item);
  return std::nullopt;
}

// Box corners of one property: the first is held back, the second completes the box, later ones are ignored.
struct Corners {
  // Counts every corner added, also the ignored ones. With corners A, B and C the box is still
  // unchanged after A, becomes A then B after the second, and C alters nothing. A property with a
  // single corner therefore leaves the box as it was.
  int seen = 0;
  double first[3] = {0, 0, 0};
  void Add(const double point[3], double box[6]) {
    if (seen == 0) std::copy(point, point + 3, first);
    if (seen == 1) {
      std::copy(first, first + 3, box);
      std::copy(point, point + 3, box + 3);
    }
    ++seen;
  }
};

// Linear search in which the first match wins. The solid, shell and wire tables are appended to
// without a check for duplicates, so the earliest entry of an id is the one answered.
template <class Entry>
const Entry* Find(const std::vector<Entry>& table, int id) {
  for (const Entry& entry : table)
    if (entry.id == id) return &entry;
  return nullptr;
}

}  // namespace

KOVStepImpGVP::~KOVStepImpGVP() {
  ClosureGVP();
  _shapeAspectIndex.clear();
  _facePoints.clear();
}

void KOVStepImpGVP::ClosureGVP() {
  // From here until InitializeGVP sets the flag again, the table setters drop what they are given
  // and the table queries leave their arguments untouched.
  _tables = false;
  _solids.clear();
  _shells.clear();
  _wires.clear();
  _facePoints.clear();
  _tessellated.clear();
  _shapeAspectIndex.clear();
}

void KOVStepImpGVP::SetGVPVol(int id, const double centroid[3], double volume, double area) {
  if (_tables) _solids.push_back({id, {centroid[0], centroid[1], centroid[2]}, volume, area});
}

void KOVStepImpGVP::SetGVPShell(int id, const double centroid[3], double area) {
  if (_tables) _shells.push_back({id, {centroid[0], centroid[1], centroid[2]}, area});
}

void KOVStepImpGVP::SetGVPWire(int id, const double centroid[3], double length) {
  if (_tables) _wires.push_back({id, {centroid[0], centroid[1], centroid[2]}, length});
}

void KOVStepImpGVP::SetGVPFace(int id, DXSdaiAppInstance* representation) {
  // A face may get several entries, for instance one with smooth and one with sharp points;
  // GetGVPFace tells them apart by the name of the representation.
  if (_tables) _facePoints.push_back({id, representation});
}

void KOVStepImpGVP::SetGVPBoundingBox(const double box[6]) { std::copy(box, box + 6, _box); }

void KOVStepImpGVP::SetTVP(int id, int nbFacets, int nbSegments, const double* centroid, const double* centroidWire,
                           double area, double length, const double* box) {
  if (!_tables) return;
  // An id has at most one tessellated entry. A second call overwrites all its values, so here the
  // last one wins, unlike in the tables that are only appended to.
  for (Tessellated& entry : _tessellated)
    if (entry.id == id) {
      entry.tvp.SetNbFacets(nbFacets);
      entry.tvp.SetNbSegments(nbSegments);
      entry.tvp.SetCentroid(centroid);
      entry.tvp.SetWireCentroid(centroidWire);
      entry.tvp.SetArea(area);
      entry.tvp.SetLength(length);
      entry.tvp.SetBBox(box, 1);
      return;
    }
  _tessellated.push_back({id, KOVDXTvp(nbFacets, nbSegments, centroid, centroidWire, area, length, box)});
}

void KOVStepImpGVP::GetGVPVol(int id, double centroid[3], double& volume, double& area) const {
  // Closed tables leave the arguments as the caller set them. Open tables without the id answer a
  // centroid of zeros and -1 for volume and area, so -1 and not the centroid tells that nothing
  // was stated.
  if (!_tables) return;
  centroid[0] = centroid[1] = centroid[2] = 0.0;
  volume = area = -1.0;
  if (const Solid* solid = Find(_solids, id)) {
    std::copy(solid->centroid, solid->centroid + 3, centroid);
    volume = solid->volume;
    area = solid->area;
  }
}

void KOVStepImpGVP::GetGVPShell(int id, double centroid[3], double& area) const {
  if (!_tables) return;
  centroid[0] = centroid[1] = centroid[2] = 0.0;
  area = -1.0;
  if (const Shell* shell = Find(_shells, id)) {
    std::copy(shell->centroid, shell->centroid + 3, centroid);
    area = shell->area;
  }
}

void KOVStepImpGVP::GetGVPWire(int id, double centroid[3], double& length) const {
  if (!_tables) return;
  // A miss shows in the length of -1 alone; the centroid keeps what the caller passed in.
  length = -1.0;
  if (const Wire* wire = Find(_wires, id)) {
    length = wire->length;
    std::copy(wire->centroid, wire->centroid + 3, centroid);
  }
}

void KOVStepImpGVP::GetGVPFace(int faceId, DXSdaiAppInstance*& set, int& count, int kind) const {
  if (!_tables) return;
  // Kind 0 asks for the smooth points and every other value for the sharp ones.
  const char* wanted = kind == 0 ? "smooth sampling points" : "sharp sampling points";
  for (const FacePoints& entry : _facePoints) {
    if (entry.faceId != faceId || !entry.set) continue;
    DXSdaiString name;
    if (!entry.set->GetAttribute("NAME").GetString(name) || name.ConvertToUnicode() != KOVUnicodeString(wanted))
      continue;
    set = entry.set;
    // The count is written only when the representation has an item list, and without a matching
    // entry neither set nor count is written. Callers need to preset both.
    if (DXSdaiAggrInstance* items = entry.set->GetAttribute("ITEMS").GetAggregate()) count = items->GetMemberCount();
    return;
  }
}

void KOVStepImpGVP::GetGVPBoundingBox(double box[6]) const { std::copy(_box, _box + 6, box); }

void KOVStepImpGVP::GetTVP(int id, KOVDXTvp& tvp) const {
  if (!_tables) return;
  // Without an entry for the id, tvp keeps its previous content.
  if (const Tessellated* entry = Find(_tessellated, id)) tvp = entry->tvp;
}

// Adds what one property states to r and never resets it, so several properties of the same owner
// can complete one reading: one may bring the centroid and the next the area. A value stated again
// replaces the earlier one. The Missing flags drop to 0 as values arrive, and ManageElement reads
// them to see whether the reading is complete.
void KOVStepImpGVP::InitializeGVPItem(DXSdaiAppInstance* pdr, DXSdaiAppInstance* owner, Reading& r) {
  if (!PropertyOf(pdr, owner, GeometricName)) return;
  DXSdaiAggrInstance* items = nullptr;
  double angle = 1.0, length = 1.0;
  if (!ItemsOf(pdr, items, angle, length)) return;
  Corners corners;
  // Aggregate members are numbered from 1, hence the inclusive upper bound.
  for (int k = 1; k <= items->GetMemberCount(); ++k) {
    DXSdaiAppInstance* item = items->GetInstanceMember(k);
    if (!item) {
      Warn("missing item of", pdr);
      continue;
    }
    if (item->IsKindOf("CARTESIAN_POINT")) {
      const KOVUnicodeString name = Text(item, "NAME");
      double* target = Named(name, "curve centre point")                             ? r.curveCentre
                       : Named(name, "centre point") || Named(name, "centroid")      ? r.centroid
                       : Named(name, "surface centre point")                         ? r.surfaceCentre
                                                                                     : nullptr;
      const bool corner = Named(name, "bounding box corner point");
      // Points with other names are left before they are read, so they cause no warning.
      if (!target && !corner) continue;
      double point[3];
      if (!Point(item, angle, length, point)) continue;
      if (corner) {
        corners.Add(point, r.box);
      } else {
        std::copy(point, point + 3, target);
        // Any of the three centre points clears the flag, whichever target it went to.
        r.centroidMissing = 0;
      }
    } else if (item->IsKindOf("VALUE_REPRESENTATION_ITEM") || item->IsKindOf("MEASURE_REPRESENTATION_ITEM")) {
      KOVUnicodeString kind;
      const std::optional<double> value = Measure(item, kind);
      if (!value) continue;
      // The kind that comes with the measure's unit decides the target; the item's name serves
      // only to separate the independent surface area from the ordinary one.
      if (Named(kind, "area")) {
        if (Named(Text(item, "NAME"), "independent surface area measure")) {
          // areaMissing stays as it is: an independent area alone does not complete the reading of
          // a solid or shell.
          r.independentArea = *value;
        } else {
          r.area = *value;
          r.areaMissing = 0;
        }
      } else if (Named(kind, "volume")) {
        r.volume = *value;
        r.volumeMissing = 0;
      } else if (Named(kind, "length")) {
        r.length = *value;
        r.lengthMissing = 0;
      }
    }
  }
}

// Reads one tessellated property into local values and stores them in a single SetTVP call.
// Nothing is carried from one property to the next, so a later property of the same id replaces
// the whole entry, including values that it does not state itself.
void KOVStepImpGVP::InitializeTVPItem(DXSdaiAppInstance* pdr, DXSdaiAppInstance* owner, int id) {
  double centroid[3] = {kNotGiven, 0, 0};
  double surfaceCentre[3] = {kNotGiven, kNotGiven, kNotGiven};
  double curveCentre[3] = {kNotGiven, kNotGiven, kNotGiven};
  double box[6] = {kNotGiven, 0, 0, 0, 0, 0};
  // A value of -1 means that the property gave none; a real count or area of 0 can thus be told
  // from a missing one.
  double area = -1, length = -1;
  int facets = -1, segments = -1;
  if (!PropertyOf(pdr, owner, TessellatedName)) return;
  DXSdaiAggrInstance* items = nullptr;
  double angle = 1.0, lengthFactor = 1.0;
  if (!ItemsOf(pdr, items, angle, lengthFactor)) return;
  Corners corners;
  for (int k = 1; k <= items->GetMemberCount(); ++k) {
    DXSdaiAppInstance* item = items->GetInstanceMember(k);
    // A property with a dangling item is left out whole: its counts could not be trusted.
    if (!item) return Warn("tessellated property with a missing item", pdr);
    const KOVUnicodeString name = Text(item, "NAME");
    if (item->IsKindOf("CARTESIAN_POINT")) {
      double* target = Named(name, "centre point")                       ? centroid
                       : Named(name, "tessellated surface centre point") ? surfaceCentre
                       : Named(name, "tessellated curve centre point")   ? curveCentre
                                                                         : nullptr;
      const bool corner = Named(name, "bounding box corner point");
      double point[3];
      if ((target || corner) && Point(item, angle, lengthFactor, point)) {
        if (corner) corners.Add(point, box);
        else std::copy(point, point + 3, target);
      }
    } else if (item->IsKindOf("INTEGER_REPRESENTATION_ITEM")) {
      const bool facetCount = Named(name, "number of facets"), segmentCount = Named(name, "number of segments");
      // Integers with other names are skipped before Count, which would warn about them if they
      // were unreadable.
      if (!facetCount && !segmentCount) continue;
      if (const std::optional<int> count = Count(item)) (facetCount ? facets : segments) = *count;
    } else if (item->IsKindOf("MEASURE_REPRESENTATION_ITEM")) {
      KOVUnicodeString kind;
      const std::optional<double> value = Measure(item, kind);
      if (value && Named(kind, "area")) area = *value;
      if (value && Named(kind, "length")) length = *value;
    }
  }
  // The general centre point has priority, then the surface centre; with neither, null is passed.
  // The curve centre has its own argument and is passed even when absent, then with kNotGiven in
  // all three coordinates.
  const double* chosen = centroid[0] != kNotGiven ? centroid : surfaceCentre[0] != kNotGiven ? surfaceCentre : nullptr;
  SetTVP(id, facets, segments, chosen, curveCentre, area, length, box[0] != kNotGiven ? box : nullptr);
}

DXSdaiAppInstance* KOVStepImpGVP::InitializeCOPSItem(DXSdaiAppInstance* pdr, DXSdaiAppInstance* owner) {
  // Only the representation is kept. Its name and points are read later, when GetGVPFace is asked
  // for them.
  return PropertyOf(pdr, owner, SamplingName) ? Reference(pdr, "USED_REPRESENTATION") : nullptr;
}

void KOVStepImpGVP::ManageElement(DXSdaiAppInstance* shapeAspect, DXSdaiAppInstance* element) {
  if (!element || !shapeAspect) return;
  enum class Kind { Solid, Shell, SurfaceModel, Face, Tessellated, Wire } kind;
  if (element->IsKindOf("MANIFOLD_SOLID_BREP")) kind = Kind::Solid;
  else if (element->IsKindOf("OPEN_SHELL") || element->IsKindOf("CLOSED_SHELL")) kind = Kind::Shell;
  else if (element->IsKindOf("SHELL_BASED_SURFACE_MODEL")) kind = Kind::SurfaceModel;
  else if (element->IsKindOf("ADVANCED_FACE")) kind = Kind::Face;
  else if (element->IsKindOf("TESSELLATED_SOLID") || element->IsKindOf("TESSELLATED_SHELL") ||
           element->IsKindOf("TESSELLATED_WIRE"))
    kind = Kind::Tessellated;
  else if (element->IsKindOf("BOUNDED_CURVE")) kind = Kind::Wire;
  else return;

  const int id = IdOf(element);
  Reading r;
  // Only a solid has to state a volume. For the other kinds the flag starts at 0, so the
  // completeness test below depends on centroid and area.
  r.volumeMissing = kind == Kind::Solid ? 1 : 0;
  auto found = _shapeAspectIndex.find(IdOf(shapeAspect));
  if (found == _shapeAspectIndex.end()) return;
  for (DXSdaiAppInstance* pdr : found->second) {
    // The exact type is asked for rather than IsKindOf, because in STEP a
    // SHAPE_DEFINITION_REPRESENTATION is a subtype of this entity and links a shape, not a
    // property.
    if (pdr->GetTypeName() != "PROPERTY_DEFINITION_REPRESENTATION") continue;
    switch (kind) {
      case Kind::Solid:
      case Kind::Shell:
      case Kind::SurfaceModel: {
        InitializeGVPItem(pdr, shapeAspect, r);
        // The reading r lives across the loop. If the first property gives the centroid and the
        // second the area, a shell is incomplete after the first, stored after the second, and the
        // remaining properties are not read.
        if (r.centroidMissing || r.areaMissing || r.volumeMissing) continue;
        if (kind == Kind::Solid) return SetGVPVol(id, r.centroid, r.volume, r.area);
        int shellId = id;
        if (kind == Kind::SurfaceModel) {
          std::vector<DXSdaiAppInstance*> boundary;
          // The values are filed under the id of the shell, not of the surface model. That works
          // only for a model with exactly one shell, as the area of several could not be assigned
          // to any one of them.
          if (!ReadAttrVectorOfSdaiInstance(element, "SBSM_BOUNDARY", boundary) || boundary.size() != 1 ||
              !boundary[0])
            continue;
          shellId = IdOf(boundary[0]);
        }
        // A positive independent area takes the place of the ordinary one together with its own
        // centre: area 120 and independent area 80 store 80 with the surface centre, while 120
        // alone is stored with the centroid.
        const bool independent = r.independentArea > 0;
        return SetGVPShell(shellId, independent ? r.surfaceCentre : r.centroid, independent ? r.independentArea : r.area);
      }
      case Kind::Face:
        if (KOVStepTools::IsImportCOPS())
          if (DXSdaiAppInstance* representation = InitializeCOPSItem(pdr, shapeAspect)) SetGVPFace(id, representation);
        // The loop goes on after a hit, since the smooth and the sharp points of a face can come
        // from different properties.
        continue;
      case Kind::Tessellated:
        InitializeTVPItem(pdr, shapeAspect, id);
        continue;
      case Kind::Wire:
        InitializeGVPItem(pdr, shapeAspect, r);
        // Needs a length and a centre; area and volume play no part for a wire.
        if (!r.centroidMissing && !r.lengthMissing) return SetGVPWire(id, r.curveCentre, r.length);
        continue;
    }
  }
}

void KOVStepImpGVP::ReadPart(DXSdaiModel* model, const std::vector<DXSdaiAppInstance*>& pdrs) {
  std::vector<DXSdaiAppInstance*> shapes;
  // The part's values need one unambiguous owner. With no product definition shape or with
  // several, nothing is stored under id 0.
  if (CreateListWithNameEntity(model, "PRODUCT_DEFINITION_SHAPE", shapes) != 1 || !shapes[0]) return;
  DXSdaiAppInstance* owner = shapes[0];
  Reading r;
  // All properties of the part go into one reading, so their order in the file matters only where
  // two state the same value.
  for (DXSdaiAppInstance* pdr : pdrs) InitializeGVPItem(pdr, owner, r);
  SetGVPBoundingBox(r.box);
  // Default for a part with volume, where only the independent surfaces form the shell entry. With
  // volume 500, area 300 and independent area 40, the solid gets 300 and the shell 40. Without a
  // volume, the shell gets 300 + 40 = 340 at the surface centre, or, when no independent area is
  // given, 300 at the centroid.
  const double* shellCentre = r.surfaceCentre;
  double shellArea = r.independentArea;
  if (r.volume > 0) {
    SetGVPVol(0, r.centroid, r.volume, r.area);
  } else if (r.area > 0) {
    if (r.independentArea > 0) {
      shellArea = r.area + r.independentArea;
    } else {
      shellArea = r.area;
      shellCentre = r.centroid;
    }
  }
  if (shellArea > 0) SetGVPShell(0, shellCentre, shellArea);
  if (r.length > 0) SetGVPWire(0, r.curveCentre, r.length);
  if (KOVStepTools::IsAP242Requested())
    for (DXSdaiAppInstance* pdr : pdrs) InitializeTVPItem(pdr, owner, 0);
}

void KOVStepImpGVP::InitializeGVP(DXSdaiModel* model) {
  ClosureGVP();
  if (!model) return;
  std::vector<DXSdaiAppInstance*> pdrs;
  // Without any property the tables stay closed, so later queries leave their arguments untouched
  // instead of answering -1.
  if (CreateListWithNameEntity(model, "PROPERTY_DEFINITION_REPRESENTATION", pdrs) == 0) return;
  for (DXSdaiAppInstance* pdr : pdrs) {
    DXSdaiAppInstance* owner = Reference(Reference(pdr, "DEFINITION"), "DEFINITION");
    // Only properties on shape aspects are indexed. Those on the part itself are found by
    // ReadPart, which goes through the full list.
    if (owner && owner->IsKindOf("SHAPE_ASPECT")) _shapeAspectIndex[IdOf(owner)].push_back(pdr);
  }
  // Has to come before ManageElement and ReadPart, because the setters they call discard
  // everything while the flag is false.
  _tables = true;

  std::vector<DXSdaiAppInstance*> definitions;
  CreateListWithNameEntity(model, "SHAPE_DEFINITION_REPRESENTATION", definitions);
  for (DXSdaiAppInstance* sdr : definitions) {
    DXSdaiAppInstance* aspect = Reference(Reference(sdr, "DEFINITION"), "DEFINITION");
    if (!aspect || !aspect->IsKindOf("SHAPE_ASPECT")) continue;
    std::vector<DXSdaiAppInstance*> items;
    // The aspect designates an element only if its representation holds exactly one item; with
    // more, the property could not be tied to one of them.
    if (ReadAttrVectorOfSdaiInstance(Reference(sdr, "USED_REPRESENTATION"), "ITEMS", items) && items.size() == 1 &&
        items[0])
      ManageElement(aspect, items[0]);
  }
  // The second way to designate an item, used only when the model's schema knows the entity. A
  // solid, shell or wire reached both ways keeps the values read in the loop above, since the
  // first entry wins.
  if (model->GetEntityDefinition("GEOMETRIC_ITEM_SPECIFIC_USAGE")) {
    std::vector<DXSdaiAppInstance*> usages;
    CreateListWithNameEntity(model, "GEOMETRIC_ITEM_SPECIFIC_USAGE", usages);
    for (DXSdaiAppInstance* usage : usages)
      if (DXSdaiAppInstance* item = Reference(usage, "IDENTIFIED_ITEM")) ManageElement(Reference(usage, "DEFINITION"), item);
  }
  ReadPart(model, pdrs);
}

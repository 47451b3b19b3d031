// KOVStepMapping: the table of entity names and element classes, and the construction of elements through it.
#include "KOVStepMapping.h"

#include <algorithm>
#include <utility>

#include "DXSdaiAppInstance.h"
#include "KOVError.h"
#include "KOVExchangeErr.h"
#include "KOVReport.h"
#include "KOVStepCreateTrimmed.h"
#include "KOVStepImpAxisSystem.h"
#include "KOVStepImpBSplineCurveWithKnots.h"
#include "KOVStepImpBSplineSurfaceWithKnots.h"
#include "KOVStepImpBoundaryCurve.h"
#include "KOVStepImpBrep.h"
#include "KOVStepImpCircle.h"
#include "KOVStepImpCompositeCurve.h"
#include "KOVStepImpCompositeCurveSegment.h"
#include "KOVStepImpConicalSurface.h"
#include "KOVStepImpCurveBoundedSurface.h"
#include "KOVStepImpCylindricalSurface.h"
#include "KOVStepImpEdgeCurve.h"
#include "KOVStepImpEdgeLoop.h"
#include "KOVStepImpEllipse.h"
#include "KOVStepImpFace.h"
#include "KOVStepImpHyperbola.h"
#include "KOVStepImpLine.h"
#include "KOVStepImpMeshSurface.h"
#include "KOVStepImpOffsetSurface.h"
#include "KOVStepImpOrientedEdge.h"
#include "KOVStepImpParabola.h"
#include "KOVStepImpPlane.h"
#include "KOVStepImpPoint.h"
#include "KOVStepImpPolyLine.h"
#include "KOVStepImpShell.h"
#include "KOVStepImpSphericalSurface.h"
#include "KOVStepImpSurfaceOfExtrusion.h"
#include "KOVStepImpSurfaceOfRevolution.h"
#include "KOVStepImpToroidalSurface.h"
#include "KOVStepImpVertexPoint.h"
#include "KOVStepLineage.h"
#include "KOVStepOptions.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

namespace {

// Turns STEP instances into element objects by looking up their type name in a table and calling
// the creation function found there. InternalMapping fills the table from kRows on first use;
// Construct then checks an instance against its ancestors and the nesting limit, finds its entry,
// triggers it and gives the new element the chain of instances above it. A creation function may
// lead back into Construct, so a record per thread of what is under way, kept in step by
// BuildingScope, lets inner calls see the outer ones. An instance that is refused, or whose
// creation throws a KOVError, yields an empty handle.
KOVStepMapping* _pInternalMapping = nullptr;

// One instantiation per element class gives the table plain function pointers of one signature.
// The factors are set after the constructor has run, so an element's constructor can't rely on
// them.
template <class Element>
KOVStepImpElement* Create(DXSdaiAppInstance* instance, double angle, double length) {
  Element* element = new Element(instance);
  element->SetConversionFactors(angle, length);
  return element;
}

// The name must equal the instance's type name character for character, because Search compares
// whole strings and knows no supertypes.
struct Row {
  const char* name;
  KOVStepConstructor::CreationFunction create;  // null while the element class of the row is not built
  bool polyhedral;                              // only when polyhedral import is allowed
};

// One row per entity name, in the order of the lookups; a complex name lists its partials in ascending
// ASCII order joined by "+", exactly as the instance's type name reads.
const Row kRows[] = {
    {"TESSELLATED_CLOSED_SHELL", Create<KOVStepImpShell>, true},
    {"TESSELLATED_OPEN_SHELL", Create<KOVStepImpShell>, true},
    {"TESSELLATED_FACE_SURFACE", Create<KOVStepImpFace>, true},
    {"TRIANGULATED_SURFACE_SET", Create<KOVStepImpMeshSurface>, true},
    {"TRIANGULATED_FACE", Create<KOVStepImpMeshSurface>, true},
    {"COMPLEX_TRIANGULATED_SURFACE_SET", Create<KOVStepImpMeshSurface>, true},
    {"COMPLEX_TRIANGULATED_FACE", Create<KOVStepImpMeshSurface>, true},
    {"TESSELLATED_EDGE_CURVE", Create<KOVStepImpEdgeCurve>, true},
    {"TESSELLATED_EDGE", Create<KOVStepImpPolyLine>, true},
    {"TESSELLATED_VERTEX_POINT", Create<KOVStepImpVertexPoint>, true},
    {"CARTESIAN_POINT", Create<KOVStepImpPoint>, false},
    {"LINE", Create<KOVStepImpLine>, false},
    {"POLYLINE", Create<KOVStepImpPolyLine>, false},
    {"CIRCLE", Create<KOVStepImpCircle>, false},
    {"PARABOLA", Create<KOVStepImpParabola>, false},
    {"HYPERBOLA", Create<KOVStepImpHyperbola>, false},
    {"ELLIPSE", Create<KOVStepImpEllipse>, false},
    {"B_SPLINE_CURVE_WITH_KNOTS", Create<KOVStepImpBSplineCurveWithKnots>, false},
    {"BOUNDED_CURVE+B_SPLINE_CURVE+B_SPLINE_CURVE_WITH_KNOTS+CURVE+GEOMETRIC_REPRESENTATION_ITEM+RATIONAL_B_SPLINE_"
     "CURVE+REPRESENTATION_ITEM",
     Create<KOVStepImpBSplineCurveWithKnots>, false},
    {"BOUNDED_CURVE+B_SPLINE_CURVE+CURVE+GEOMETRIC_REPRESENTATION_ITEM+QUASI_UNIFORM_CURVE+RATIONAL_B_SPLINE_CURVE+"
     "REPRESENTATION_ITEM",
     Create<KOVStepImpBSplineCurveWithKnots>, false},
    {"QUASI_UNIFORM_CURVE", Create<KOVStepImpBSplineCurveWithKnots>, false},
    {"BEZIER_CURVE", Create<KOVStepImpBSplineCurveWithKnots>, false},
    {"TRIMMED_CURVE", CreateTrimmedCurve, false},
    {"COMPOSITE_CURVE", Create<KOVStepImpCompositeCurve>, false},
    {"BOUNDED_CURVE+COMPOSITE_CURVE+CURVE+CURVE_11+GEOMETRIC_REPRESENTATION_ITEM+REPRESENTATION_ITEM",
     Create<KOVStepImpCompositeCurve>, false},
    {"BOUNDED_CURVE+COMPOSITE_CURVE+CURVE+CURVE_11+GEOMETRIC_REPRESENTATION_ITEM+MEASURE_REPRESENTATION_ITEM+MEASURE_"
     "WITH_UNIT+REPRESENTATION_ITEM",
     Create<KOVStepImpCompositeCurve>, false},
    {"COMPOSITE_CURVE_SEGMENT", Create<KOVStepImpCompositeCurveSegment>, false},
    {"PLANE", Create<KOVStepImpPlane>, false},
    {"CONICAL_SURFACE", Create<KOVStepImpConicalSurface>, false},
    {"CYLINDRICAL_SURFACE", Create<KOVStepImpCylindricalSurface>, false},
    {"SPHERICAL_SURFACE", Create<KOVStepImpSphericalSurface>, false},
    {"TOROIDAL_SURFACE", Create<KOVStepImpToroidalSurface>, false},
    {"DEGENERATE_TOROIDAL_SURFACE", Create<KOVStepImpToroidalSurface>, false},
    {"SURFACE_OF_REVOLUTION", Create<KOVStepImpSurfaceOfRevolution>, false},
    {"SURFACE_OF_LINEAR_EXTRUSION", Create<KOVStepImpSurfaceOfExtrusion>, false},
    {"B_SPLINE_SURFACE_WITH_KNOTS", Create<KOVStepImpBSplineSurfaceWithKnots>, false},
    {"BOUNDED_SURFACE+B_SPLINE_SURFACE+B_SPLINE_SURFACE_WITH_KNOTS+GEOMETRIC_REPRESENTATION_ITEM+RATIONAL_B_SPLINE_"
     "SURFACE+REPRESENTATION_ITEM+SURFACE",
     Create<KOVStepImpBSplineSurfaceWithKnots>, false},
    {"BOUNDED_SURFACE+B_SPLINE_SURFACE+GEOMETRIC_REPRESENTATION_ITEM+QUASI_UNIFORM_SURFACE+RATIONAL_B_SPLINE_SURFACE+"
     "REPRESENTATION_ITEM+SURFACE",
     Create<KOVStepImpBSplineSurfaceWithKnots>, false},
    {"QUASI_UNIFORM_SURFACE", Create<KOVStepImpBSplineSurfaceWithKnots>, false},
    {"BEZIER_SURFACE", Create<KOVStepImpBSplineSurfaceWithKnots>, false},
    {"RECTANGULAR_TRIMMED_SURFACE", CreateRectangularTrimmedSurface, false},
    {"OFFSET_SURFACE", Create<KOVStepImpOffsetSurface>, false},
    {"CURVE_BOUNDED_SURFACE", Create<KOVStepImpCurveBoundedSurface>, false},
    {"BOUNDARY_CURVE", Create<KOVStepImpBoundaryCurve>, false},
    {"OUTER_BOUNDARY_CURVE", Create<KOVStepImpBoundaryCurve>, false},
    {"MANIFOLD_SOLID_BREP", Create<KOVStepImpBrep>, false},
    {"BREP_WITH_VOIDS", Create<KOVStepImpBrep>, false},
    {"SHELL", Create<KOVStepImpShell>, false},
    {"OPEN_SHELL", Create<KOVStepImpShell>, false},
    {"CLOSED_SHELL", Create<KOVStepImpShell>, false},
    {"ORIENTED_CLOSED_SHELL", Create<KOVStepImpShell>, false},
    {"ADVANCED_FACE", Create<KOVStepImpFace>, false},
    {"ORIENTED_FACE", Create<KOVStepImpFace>, false},
    {"FACE_SURFACE", Create<KOVStepImpFace>, false},
    {"EDGE_LOOP", Create<KOVStepImpEdgeLoop>, false},
    {"ORIENTED_EDGE", Create<KOVStepImpOrientedEdge>, false},
    {"EDGE_CURVE", Create<KOVStepImpEdgeCurve>, false},
    {"VERTEX_POINT", Create<KOVStepImpVertexPoint>, false},
    {"POLY_LOOP", Create<KOVStepImpEdgeLoop>, false},
    {"FACETED_BREP", Create<KOVStepImpBrep>, false},
    {"AXIS2_PLACEMENT_3D", Create<KOVStepImpAxisSystem>, false},
};

// Puts a line in the report if there is one and does nothing otherwise. In this code 3 goes with a
// type that has no entry and 6 with an instance that was refused or whose creation threw.
void Report(const std::string& name, int code) {
  if (KOVReport* report = StaticReport()) report->PutReport(KOVUnicodeString(name), code, 1);
}

// What is being built on this thread: the instances whose construction is under way, outermost first, and the
// lineage of the element that asked for the outermost one. A trimmed curve builds its basis while it is built
// itself, so that a basis that leads back to the curve would recurse without end.
struct Building {
  std::vector<const DXSdaiAppInstance*> instances;
  std::shared_ptr<const KOVStepLineage> base;
};
// One record per thread, so that constructions running on other threads are not taken for
// ancestors of this one.
thread_local Building tBuilding;

// The lineage of an element built now: the instances under way below it, on the base.
std::shared_ptr<const KOVStepLineage> CurrentLineage() {
  // Each step puts a new node on top, so the returned head is the innermost instance. With a base
  // of depth 2 and A, then B under way, A gets depth 3 and B, the head, depth 4. With nothing
  // under way the base itself comes back, which may be null.
  std::shared_ptr<const KOVStepLineage> chain = tBuilding.base;
  for (const DXSdaiAppInstance* instance : tBuilding.instances)
    chain = std::make_shared<const KOVStepLineage>(
        KOVStepLineage{instance, chain, KOVStepLineage::DepthOf(chain.get()) + 1});
  return chain;
}

// Restores what is being built when a construction ends, however it ends.
class BuildingScope {
 public:
  // With a base given, the construction starts afresh: the outer list is set aside and the new one
  // holds just this instance. Without one, the outer base stays in force and the instance joins
  // those already under way. _outer takes the old base before the body assigns the new one, so
  // both cases restore the same way.
  BuildingScope(const DXSdaiAppInstance* instance, std::shared_ptr<const KOVStepLineage> base)
      : _outer(std::move(tBuilding.base)), _replaced(base != nullptr) {
    tBuilding.base = _replaced ? std::move(base) : _outer;
    if (_replaced) std::swap(_outerInstances, tBuilding.instances);
    tBuilding.instances.push_back(instance);
  }
  ~BuildingScope() {
    // Undoes the constructor in reverse order. The pop takes the last entry without looking at it,
    // so whoever changes the list inside the scope must leave this instance at its end again.
    tBuilding.instances.pop_back();
    if (_replaced) std::swap(_outerInstances, tBuilding.instances);
    tBuilding.base = std::move(_outer);
  }
  // A copy would pop and restore a second time.
  BuildingScope(const BuildingScope&) = delete;
  BuildingScope& operator=(const BuildingScope&) = delete;

 private:
  std::shared_ptr<const KOVStepLineage> _outer;
  bool _replaced;
  std::vector<const DXSdaiAppInstance*> _outerInstances;
};

}  // namespace

void KOVStepMapping::Refuse(DXSdaiAppInstance* instance, bool cycle) const {
  // The insertion doubles as the test for a repeat: it reports false for an instance already in
  // the set, and nothing more is put out. The set is mutable because Construct, which is const,
  // comes through here.
  if (!instance || !_refused.insert(instance).second) return;
  Report(instance->GetTypeName(), 6);
  GetStepTrace()->TraPut(5, "<E> %s %s: not imported\n", instance->GetLabel().c_str(),
                         cycle ? "is built on itself" : "is nested too deep");
  // Both messages get the same two parameters, the label first and the limit second, whichever of
  // them is chosen.
  const std::vector<KOVUnicodeString> parameters = {KOVUnicodeString(instance->GetLabel()),
                                                    KOVUnicodeString::FromNum(kMaxNesting, "%d")};
  if (KOVExchangeErr* channel = GetExchangeErr())
    channel->PutMsg(cycle ? "KOVStepMsg.Imp.GeometryCycle" : "KOVStepMsg.Imp.GeometryTooDeep", "KOVStepMsg",
                    KOVExchangeErr::kWarning, parameters);
}

// The raw pointer goes into a unique_ptr, so the caller must not delete the entry, nor add it
// twice.
void KOVStepMapping::Add(KOVStepConstructor* entry) { _entries.emplace_back(entry); }

const KOVStepConstructor* KOVStepMapping::Search(DXSdaiAppInstance* instance) const {
  if (!instance) return nullptr;
  const std::string& type = instance->GetTypeName();
  GetStepTrace()->TraPut(5, "Search Mapping : Type de l instance = %s\n", type.c_str());
  // A linear search in which the first match wins, so of two entries with the same name the later
  // one is never reached. The pointer returned belongs to the mapping and lasts no longer than it
  // does.
  for (const auto& entry : _entries)
    if (entry && entry->GetEntityName().str() == type) return entry.get();
  return nullptr;
}

KOVBaseUnknown_var KOVStepMapping::Construct(DXSdaiAppInstance* instance, double angle, double length,
                                             const KOVStepImpElement* from) const {
  if (!instance) return {};
  // An element asking for its basis or children: they are built on its own lineage, whatever was under way.
  std::shared_ptr<const KOVStepLineage> base;
  // The asking element becomes the nearest ancestor. If its own lineage has depth 2, the base has
  // depth 3; an element without a lineage gives a base of depth 1.
  if (from && from->GetSdaiInstance())
    base = std::make_shared<const KOVStepLineage>(KOVStepLineage{
        from->GetSdaiInstance(), from->GetLineage(), KOVStepLineage::DepthOf(from->GetLineage().get()) + 1});
  const std::vector<const DXSdaiAppInstance*>& under = tBuilding.instances;
  // The instances under way are searched even when an element is passed as from: its lineage need
  // not contain them, yet building one of them again inside itself would recurse just the same.
  if (KOVStepLineage::Holds(base.get(), instance) || KOVStepLineage::Holds(tBuilding.base.get(), instance) ||
      std::find(under.begin(), under.end(), instance) != under.end()) {
    Refuse(instance, true);
    return {};
  }
  // Counts the ancestors, not the instance itself. Without a base, a thread base of depth 3 and
  // two instances under way give 5. At 63 ancestors the instance is still built, as the 64th of
  // its chain; at 64 it is refused.
  const int depth = base ? base->depth : KOVStepLineage::DepthOf(tBuilding.base.get()) + static_cast<int>(under.size());
  if (depth >= kMaxNesting) {
    Refuse(instance, false);
    return {};
  }
  // Only KOVError is turned into an empty handle. Other exceptions pass through to the caller, and
  // BuildingScope still puts the record back on their way out.
  try {
    if (const KOVStepConstructor* entry = Search(instance)) {
      KOVBaseUnknown_var element;
      std::shared_ptr<const KOVStepLineage> lineage;
      {
        // The inner block ends the scope before the element is handed out, so that the record is
        // already back in its outer state when the lineage is attached.
        BuildingScope scope(instance, std::move(base));
        element = entry->Trigger(instance, angle, length);
        // An element with nothing above it keeps a null lineage, which counts as depth 0.
        if (element && (tBuilding.base || tBuilding.instances.size() > 1)) {
          // The lineage must list ancestors only, so the instance is taken off while the chain is
          // built. It goes back on afterwards because the scope's destructor pops one entry.
          tBuilding.instances.pop_back();
          lineage = CurrentLineage();
          tBuilding.instances.push_back(instance);
        }
      }
      if (!element) GetStepTrace()->TraPut(5, "<E> The Mapped Element doesn't adhere to KOVBaseUnknown !!!\n");
      // A trimmed curve answers its basis' element: the lineage it was given as a basis is the longer one.
      if (lineage)
        if (auto* built = dynamic_cast<KOVStepImpElement*>(element->GetImpl()); built && !built->GetLineage())
          built->SetLineage(std::move(lineage));
      return element;
    }
    // Reached when Search finds no entry. That includes tessellated types whose rows were left out
    // of the table because polyhedral import was off.
    const std::string& type = instance->GetTypeName();
    Report(type, 3);
    GetStepTrace()->TraPut(5, "<E> No Mapping found for this type of Element : %s\n", type.c_str());
  } catch (const KOVError&) {
    const std::string& type = instance->GetTypeName();
    Report(type, 6);
    GetStepTrace()->TraPut(5, "<E> Exception capturee dans KOVStepMapping::Construct pour l'entite %s\n",
                           type.c_str());
  }
  return {};
}

void InitializeInternalMapping() {
  _pInternalMapping = new KOVStepMapping();
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  // Without options, polyhedral import counts as not allowed. The setting is read only while the
  // table is filled, so a later change takes effect once DeleteInternalMapping has run and the
  // table is built anew.
  const bool polyhedral = options && options->IsPolyhedralAllowed();
  for (const Row& row : kRows) {
    if (!row.create || (row.polyhedral && !polyhedral)) continue;
    _pInternalMapping->Add(new KOVStepConstructor(row.name, row.create));
  }
}

KOVStepMapping* InternalMapping() {
  if (!_pInternalMapping) InitializeInternalMapping();
  return _pInternalMapping;
}

// Clearing the pointer makes the next InternalMapping build a fresh table. Mapping and entry
// pointers obtained earlier are dangling from here on, so no construction may be in progress.
void DeleteInternalMapping() {
  delete _pInternalMapping;
  _pInternalMapping = nullptr;
}

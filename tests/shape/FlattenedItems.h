// The element kinds the shape import must give for the flattened items of representations, counted by kind: each
// item's element built through the import's own entity table and classified as the host classifies it.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVIExchangeBSplineCurve.h"
#include "KOVIExchangeBSplineSurface.h"
#include "KOVIExchangeCircle.h"
#include "KOVIExchangeCompositeCurve.h"
#include "KOVIExchangeCompositeCurveSegment.h"
#include "KOVIExchangeCone.h"
#include "KOVIExchangeCoordinateSystem.h"
#include "KOVIExchangeCylinder.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeEllipse.h"
#include "KOVIExchangeFace.h"
#include "KOVIExchangeHyperbola.h"
#include "KOVIExchangeLine.h"
#include "KOVIExchangeMeshSurface.h"
#include "KOVIExchangeOffsetSurface.h"
#include "KOVIExchangeParabola.h"
#include "KOVIExchangePlane.h"
#include "KOVIExchangePoint.h"
#include "KOVIExchangePolyLine.h"
#include "KOVIExchangeShell.h"
#include "KOVIExchangeSphere.h"
#include "KOVIExchangeSurfaceOfRevolution.h"
#include "KOVIExchangeTabulatedCylinder.h"
#include "KOVIExchangeTorus.h"
#include "KOVIExchangeTrimmedSurface.h"
#include "KOVIExchangeVertex.h"
#include "KOVIExchangeVolume.h"
#include "KOVSTEPImportInterface.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVStepMapping.h"

// The kind the host gives an element, from the interfaces it answers, in the host's order (a later test wins).
inline std::string KindOfElement(const KOVBaseUnknown_var& element) {
  if (!element) return {};
  if (KOVIExchangeVolume_var(element)) return "volume";
  if (KOVIExchangeShell_var(element)) return "shell";
  if (KOVIExchangeFace_var(element)) return "face";
  if (KOVIExchangeEdge_var(element)) return "edge";
  if (KOVIExchangeVertex_var(element)) return "vertex";
  if (KOVIExchangeMeshSurface_var(element)) return "mesh_surface";
  if (KOVIExchangeTrimmedSurface_var(element)) return "curve_bounded_surface";
  if (KOVIExchangeBSplineCurve_var(element)) return "bspline_curve";
  if (KOVIExchangePolyLine_var(element)) return "polyline";
  if (KOVIExchangeCompositeCurve_var(element)) return "composite_curve";
  if (KOVIExchangeCompositeCurveSegment_var(element)) return "segment";
  if (KOVIExchangeBSplineSurface_var(element)) return "bspline_surface";
  if (KOVIExchangeTabulatedCylinder_var(element)) return "extrusion";
  if (KOVIExchangeSurfaceOfRevolution_var(element)) return "revolution";
  if (KOVIExchangeOffsetSurface_var(element)) return "offset_surface";
  if (KOVIExchangePoint_var(element)) return "point";
  if (KOVIExchangeCoordinateSystem_var(element)) return "axis_system";
  if (KOVIExchangeLine_var(element)) return "line";
  if (KOVIExchangeCircle_var(element)) return "circle";
  if (KOVIExchangeEllipse_var(element)) return "ellipse";
  if (KOVIExchangeHyperbola_var(element)) return "hyperbola";
  if (KOVIExchangeParabola_var(element)) return "parabola";
  if (KOVIExchangePlane_var(element)) return "plane";
  if (KOVIExchangeCylinder_var(element)) return "cylinder";
  if (KOVIExchangeCone_var(element)) return "cone";
  if (KOVIExchangeSphere_var(element)) return "sphere";
  if (KOVIExchangeTorus_var(element)) return "torus";
  return {};
}

// The kind of the element the import's own entity table builds for an instance with the factors of its context;
// empty when the table has no entry for it, the element cannot be built or is of no kind the walk lists.
inline std::string ExpectedKind(DXSdaiAppInstance* instance, double angle = 1.0, double length = 1.0) {
  return instance ? KindOfElement(InternalMapping()->Construct(instance, angle, length)) : std::string();
}

// The flattened items of the representations whose elements the walk lists, each with its kind, built with the
// factors of its representation's context.
inline std::vector<std::pair<DXSdaiAppInstance*, std::string>> KindsOfItems(
    KOVSTEPImportInterface* import, const std::vector<DXSdaiAppInstance*>& reps) {
  std::vector<std::pair<DXSdaiAppInstance*, std::string>> kinds;
  for (DXSdaiAppInstance* rep : reps) {
    double angle = 1.0, length = 1.0;
    if (DXSdaiAppInstance* context = rep->GetAttribute("CONTEXT_OF_ITEMS").GetInstance())
      KOVSTEPToolsUnit::GetUnitOfContext(context, angle, length);
    const auto items = import->GetListOfItems(rep);
    for (DXSdaiAppInstance* item : *items)
      if (std::string kind = ExpectedKind(item, angle, length); !kind.empty()) kinds.emplace_back(item, kind);
  }
  return kinds;
}

// Kind counts of the supported flattened items of the given representations.
inline std::map<std::string, int> ExpectedOfRoots(KOVSTEPImportInterface* import,
                                                  const std::vector<DXSdaiAppInstance*>& reps) {
  std::map<std::string, int> expected;
  for (const auto& [item, kind] : KindsOfItems(import, reps)) ++expected[kind];
  return expected;
}

// The representations the whole-model walk takes, in its order: the representation kinds, then the plain
// representations of product shapes and supplemental geometry.
inline std::vector<DXSdaiAppInstance*> ModelRepresentations(DXSdaiModel* model) {
  const char* kinds[] = {"GEOMETRICALLY_BOUNDED_SURFACE_SHAPE_REPRESENTATION",
                         "EDGE_BASED_WIREFRAME_SHAPE_REPRESENTATION",
                         "MANIFOLD_SURFACE_SHAPE_REPRESENTATION",
                         "FACETED_BREP_SHAPE_REPRESENTATION",
                         "ADVANCED_BREP_SHAPE_REPRESENTATION",
                         "GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION",
                         "SHELL_BASED_WIREFRAME_SHAPE_REPRESENTATION",
                         "CONSTRUCTIVE_GEOMETRY_REPRESENTATION"};
  std::vector<DXSdaiAppInstance*> reps;
  for (const char* kind : kinds)
    if (DXSdaiEntityDefinition* definition = model->GetEntityDefinition(kind))
      for (const DXSdaiPrimitiveH& rep : definition->GetExtent()->Members()) reps.push_back(rep.GetInstance());
  if (DXSdaiEntityDefinition* sdrs = model->GetEntityDefinition("SHAPE_DEFINITION_REPRESENTATION"))
    for (const DXSdaiPrimitiveH& value : sdrs->GetExtent()->Members()) {
      DXSdaiAppInstance* sdr = value.GetInstance();
      DXSdaiAppInstance* rep = sdr->GetAttribute("USED_REPRESENTATION").GetInstance();
      DXSdaiAppInstance* def = sdr->GetAttribute("DEFINITION").GetInstance();
      if (!rep || !def || rep->GetTypeName() != "SHAPE_REPRESENTATION") continue;
      DXSdaiString name;
      const bool supplemental = def->GetTypeName() == "PROPERTY_DEFINITION" &&
                                def->GetAttribute("NAME").GetString(name) && std::string(name.c_str()) == "supplemental geometry";
      if (def->GetTypeName() == "PRODUCT_DEFINITION_SHAPE" || supplemental) reps.push_back(rep);
    }
  return reps;
}

// Kind counts of the supported items of the representations, in the order the whole-model walk takes them.
inline std::map<std::string, int> ExpectedOfModel(DXSdaiModel* model, KOVSTEPImportInterface* import) {
  return ExpectedOfRoots(import, ModelRepresentations(model));
}

// The element kinds the shape import must give for the flattened items of representations, counted by kind.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVSTEPImportInterface.h"

// The entity names that have an element class, with the host kind each one answers.
inline const std::map<std::string, std::string> kKinds = {
    {"CARTESIAN_POINT", "point"},        {"AXIS2_PLACEMENT_3D", "axis_system"}, {"LINE", "line"},
    {"CIRCLE", "circle"},                {"ELLIPSE", "ellipse"},                {"HYPERBOLA", "hyperbola"},
    {"PARABOLA", "parabola"},            {"PLANE", "plane"},                    {"CYLINDRICAL_SURFACE", "cylinder"},
    {"CONICAL_SURFACE", "cone"},         {"SPHERICAL_SURFACE", "sphere"},       {"TOROIDAL_SURFACE", "torus"},
    {"DEGENERATE_TOROIDAL_SURFACE", "torus"},
    {"MANIFOLD_SOLID_BREP", "volume"},   {"BREP_WITH_VOIDS", "volume"},         {"FACETED_BREP", "volume"},
    {"OPEN_SHELL", "shell"},             {"CLOSED_SHELL", "shell"},             {"ORIENTED_CLOSED_SHELL", "shell"},
    {"ADVANCED_FACE", "face"},           {"FACE_SURFACE", "face"},              {"EDGE_CURVE", "edge"},
    {"VERTEX_POINT", "vertex"},
    {"POLYLINE", "polyline"},
    {"B_SPLINE_CURVE_WITH_KNOTS", "bspline_curve"},
    {"BOUNDED_CURVE+B_SPLINE_CURVE+B_SPLINE_CURVE_WITH_KNOTS+CURVE+GEOMETRIC_REPRESENTATION_ITEM+RATIONAL_B_SPLINE_"
     "CURVE+REPRESENTATION_ITEM",
     "bspline_curve"},
    {"BOUNDED_CURVE+B_SPLINE_CURVE+CURVE+GEOMETRIC_REPRESENTATION_ITEM+QUASI_UNIFORM_CURVE+RATIONAL_B_SPLINE_CURVE+"
     "REPRESENTATION_ITEM",
     "bspline_curve"},
    {"QUASI_UNIFORM_CURVE", "bspline_curve"},
    {"BEZIER_CURVE", "bspline_curve"},
    {"COMPOSITE_CURVE", "composite_curve"},
    {"BOUNDED_CURVE+COMPOSITE_CURVE+CURVE+CURVE_11+GEOMETRIC_REPRESENTATION_ITEM+REPRESENTATION_ITEM",
     "composite_curve"},
    {"BOUNDED_CURVE+COMPOSITE_CURVE+CURVE+CURVE_11+GEOMETRIC_REPRESENTATION_ITEM+MEASURE_REPRESENTATION_ITEM+MEASURE_"
     "WITH_UNIT+REPRESENTATION_ITEM",
     "composite_curve"},
    {"COMPOSITE_CURVE_SEGMENT", "segment"},
    {"SURFACE_OF_REVOLUTION", "revolution"},
    {"SURFACE_OF_LINEAR_EXTRUSION", "extrusion"},
    {"B_SPLINE_SURFACE_WITH_KNOTS", "bspline_surface"},
    {"BOUNDED_SURFACE+B_SPLINE_SURFACE+B_SPLINE_SURFACE_WITH_KNOTS+GEOMETRIC_REPRESENTATION_ITEM+RATIONAL_B_SPLINE_"
     "SURFACE+REPRESENTATION_ITEM+SURFACE",
     "bspline_surface"},
    {"BOUNDED_SURFACE+B_SPLINE_SURFACE+GEOMETRIC_REPRESENTATION_ITEM+QUASI_UNIFORM_SURFACE+RATIONAL_B_SPLINE_SURFACE+"
     "REPRESENTATION_ITEM+SURFACE",
     "bspline_surface"},
    {"QUASI_UNIFORM_SURFACE", "bspline_surface"},
    {"BEZIER_SURFACE", "bspline_surface"},
    {"OFFSET_SURFACE", "offset_surface"},
};

// A trimmed curve or surface is presented as its basis: the entity name whose kind the element answers.
inline std::string PresentedType(DXSdaiAppInstance* item) {
  const std::string& type = item->GetTypeName();
  const char* basis = type == "TRIMMED_CURVE" ? "BASIS_CURVE" : type == "RECTANGULAR_TRIMMED_SURFACE" ? "BASIS_SURFACE" : nullptr;
  if (!basis) return type;
  DXSdaiAppInstance* b = item->GetAttribute(basis).GetInstance();
  return b ? PresentedType(b) : type;
}

// Kind counts of the supported flattened items of the given representations.
inline std::map<std::string, int> ExpectedOfRoots(KOVSTEPImportInterface* import,
                                                  const std::vector<DXSdaiAppInstance*>& reps) {
  std::map<std::string, int> expected;
  for (DXSdaiAppInstance* rep : reps) {
    const auto items = import->GetListOfItems(rep);
    for (DXSdaiAppInstance* item : *items) {
      auto kind = kKinds.find(PresentedType(item));
      if (kind != kKinds.end()) ++expected[kind->second];
    }
  }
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

// Flattening the items of shape representations: containers opened one level, solids kept or opened to faces.
#include <cstdlib>

#include "KOVSTEPImportInterface.h"
#include "KOVStepImpElement.h"
#include "ShapeFixture.h"

namespace {

const char* kData =
    "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
    "#2=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
    "#3=PLANE('',#2);\n"
    "#10=ADVANCED_FACE('f1',(),#3,.T.);\n"
    "#11=ADVANCED_FACE('f2',(),#3,.T.);\n"
    "#12=ADVANCED_FACE('f3',(),#3,.T.);\n"
    "#20=OPEN_SHELL('s1',(#10,#11));\n"
    "#21=OPEN_SHELL('s2',(#12));\n"
    "#22=CLOSED_SHELL('c1',(#10,#11));\n"
    "#23=CLOSED_SHELL('void',(#12));\n"
    "#30=SHELL_BASED_SURFACE_MODEL('',(#20,#21));\n"
    "#31=MANIFOLD_SOLID_BREP('',#22);\n"
    "#32=BREP_WITH_VOIDS('',#22,(#23));\n"
    "#33=LINE('',#1,#34);\n"
    "#34=VECTOR('',#35,1.);\n"
    "#35=DIRECTION('',(1.,0.,0.));\n"
    "#36=EDGE_CURVE('',#37,#37,#33,.T.);\n"
    "#37=VERTEX_POINT('',#1);\n"
    "#38=CONNECTED_EDGE_SET('',(#36,#36));\n"
    "#39=EDGE_BASED_WIREFRAME_MODEL('',(#38));\n"
    "#40=GEOMETRIC_SET('',(#1,#999,#3));\n"
    "#50=MANIFOLD_SURFACE_SHAPE_REPRESENTATION('',(#30,#2),$);\n"
    "#51=ADVANCED_BREP_SHAPE_REPRESENTATION('',(#31,#2),$);\n"
    "#52=ADVANCED_BREP_SHAPE_REPRESENTATION('',(#32),$);\n"
    "#53=EDGE_BASED_WIREFRAME_SHAPE_REPRESENTATION('',(#39),$);\n"
    "#54=GEOMETRICALLY_BOUNDED_SURFACE_SHAPE_REPRESENTATION('',(#40,#998,#3),$);\n";

std::vector<DXSdaiInstanceId> Items(KOVSTEPImportInterface* import, DXSdaiModel* model, DXSdaiInstanceId rep) {
  std::vector<DXSdaiInstanceId> ids;
  const auto items = import->GetListOfItems(model->FindInstance(rep));
  for (DXSdaiAppInstance* item : *items) ids.push_back(item->GetId());
  return ids;
}

TEST(Items, ContainersSolidsAndFacesOnly) {
  auto model = ReadData(kData);
  KOVVar<KOVSTEPImportInterface> import;
  import.Attach(new KOVSTEPImportInterface());
  struct Case {
    DXSdaiInstanceId rep;
    bool facesOnly;
    std::vector<DXSdaiInstanceId> items;
  } cases[] = {
      {50, false, {20, 21}},      // the shells of a surface model; a loose placement gives nothing
      {50, true, {10, 11, 12}},   // their faces, in shell order
      {51, false, {31}},          // the solid itself
      {51, true, {10, 11}},       // the faces of its outer shell
      {52, true, {10, 11}},       // void shells give nothing
      {53, false, {36, 36}},      // the edges of every connected edge set
      {54, false, {1, 3}},        // a dangling member and a dangling item are skipped, the rest kept
  };
  for (const Case& c : cases) {
    if (c.facesOnly)
      setenv("KOVDXM2Z5FacesOnly", "1", 1);
    else
      unsetenv("KOVDXM2Z5FacesOnly");
    EXPECT_EQ(Items(import.get(), model.get(), c.rep), c.items) << "#" << c.rep << (c.facesOnly ? " faces only" : "");
  }
  unsetenv("KOVDXM2Z5FacesOnly");
  import = nullptr;
}

}  // namespace

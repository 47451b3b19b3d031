// Times the PMI table of a generated model (callouts of tessellated annotations with a few hundred triangles each,
// all in one annotation plane, each linked to a face) beside the load of the same model: the table should cost a
// small share of the load, and its time per callout should stay flat as the model grows.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "DXSdaiModel.h"
#include "KOVStepSdaiPVN.h"

namespace {

// count callouts; each has a curve set of two lines and a triangle strip of `triangles` triangles over its own
// coordinates, a shape aspect on one face of the part and the association that ties them.
std::string Model(long count, int triangles) {
  std::ostringstream text;
  text << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
          "FILE_SCHEMA(('AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }'));\nENDSEC;\nDATA;\n"
          "#1=(GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNIT_ASSIGNED_CONTEXT((#2,#3)) "
          "REPRESENTATION_CONTEXT('ctx','3D'));\n"
          "#2=(LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.));\n#3=(NAMED_UNIT(*) PLANE_ANGLE_UNIT() "
          "SI_UNIT($,.RADIAN.));\n"
          "#10=CARTESIAN_POINT('',(0.,0.,0.));\n#11=DIRECTION('',(0.,0.,1.));\n#12=DIRECTION('',(1.,0.,0.));\n"
          "#13=AXIS2_PLACEMENT_3D('',#10,#11,#12);\n#14=PLANE('',#13);\n#15=ADVANCED_FACE('',(),#14,.T.);\n"
          "#16=PRODUCT_DEFINITION_SHAPE('','',$);\n#17=SHAPE_REPRESENTATION('',(#15),#1);\n"
          "#20=PRESENTATION_STYLE_ASSIGNMENT((#21));\n#21=CURVE_STYLE('',#22,POSITIVE_LENGTH_MEASURE(0.35),#23);\n"
          "#22=DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');\n#23=COLOUR_RGB('',0.,0.,1.);\n";
  const int points = triangles + 2;
  const long first = 100;
  const int stride = 10;
  for (long k = 0; k < count; ++k) {
    const long b = first + stride * k;
    const double x = static_cast<double>(k % 100) * 20, y = static_cast<double>(k / 100) * 20;
    text << "#" << b << "=DRAUGHTING_CALLOUT('dim" << k << "',(#" << b + 1 << "));\n#" << b + 1
         << "=TESSELLATED_ANNOTATION_OCCURRENCE('',(#20),#" << b + 2 << ");\n#" << b + 2
         << "=TESSELLATED_GEOMETRIC_SET('linear dimension',(#" << b + 3 << ",#" << b + 4 << "));\n#" << b + 3
         << "=TESSELLATED_CURVE_SET('',#" << b + 5 << ",((1,2),(2,3,4)));\n#" << b + 4
         << "=COMPLEX_TRIANGULATED_SURFACE_SET('',#" << b + 5 << "," << points << ",((0.,0.,1.)),(),((";
    for (int i = 1; i <= points; ++i) text << (i > 1 ? "," : "") << i;
    text << ")),());\n#" << b + 5 << "=COORDINATES_LIST(''," << points << ",(";
    for (int i = 0; i < points; ++i) text << (i ? "," : "") << "(" << x + (i / 2) * 0.1 << "," << y + (i % 2) << ",0.)";
    text << "));\n#" << b + 6 << "=SHAPE_ASPECT('a" << k << "','',#16,.T.);\n#" << b + 7
         << "=GEOMETRIC_ITEM_SPECIFIC_USAGE('','',#" << b + 6 << ",#17,#15);\n#" << b + 8
         << "=DRAUGHTING_MODEL_ITEM_ASSOCIATION('','',#" << b + 6 << ",#90,#" << b << ");\n";
  }
  text << "#91=ANNOTATION_PLANE('',(#20),#14,(";
  for (long k = 0; k < count; ++k) text << (k ? ",#" : "#") << first + stride * k;
  text << "));\n#90=DRAUGHTING_MODEL('',(#91),#1);\nENDSEC;\nEND-ISO-10303-21;\n";
  return text.str();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const long largest = argc > 1 ? std::atol(argv[1]) : 10000;
  if (argc > 3) {
    std::ofstream(argv[3]) << Model(largest, argc > 2 ? std::atoi(argv[2]) : 300);
    return 0;
  }
  const int triangles = argc > 2 ? std::atoi(argv[2]) : 300;
  // The load runs on every core, the table on the caller's thread: the load on one thread is shown beside it.
  std::printf("%10s %8s %8s %10s %8s %11s %13s %14s\n", "callouts", "MB", "load s", "load 1T s", "table s",
              "table/load", "table/load1T", "us per callout");
  for (long count = largest / 4; count <= largest; count *= 2) {
    const std::string text = Model(count, triangles);
    DXSdaiModel model("bench", "");
    auto t0 = std::chrono::steady_clock::now();
    if (model.ReadBuffer(text) != 0) return 1;
    const double load = Seconds(t0);
    DXSdaiModel single("bench", "");
    t0 = std::chrono::steady_clock::now();
    if (single.ReadBuffer(text, 1) != 0) return 1;
    const double loadOne = Seconds(t0);
    KOVStepSdaiPVN pvn;
    t0 = std::chrono::steady_clock::now();
    const int records = pvn.CreateTableAnno(&model, nullptr);
    const double table = Seconds(t0);
    if (pvn.GetPmiCount() != count || records != count + 2) return 2;
    std::printf("%10ld %8.1f %8.3f %10.3f %8.3f %10.1f%% %12.1f%% %14.2f\n", count, text.size() / 1e6, load, loadOne,
                table, 100 * table / load, 100 * table / loadOne, 1e6 * table / count);
    if (count == largest) break;
  }
  return 0;
}

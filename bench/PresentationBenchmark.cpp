// Times the filling of the presentation tables (colours from styled items, layers) on generated models with a
// coloured face per styled item, at growing sizes: the time per styled item should stay flat.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "DXSdaiModel.h"
#include "KOVStepColourImported.h"
#include "KOVStepImportLayer.h"

namespace {

// count faces, each on a plane of its own and with its styled item; eight fill colours shared as the component
// models share them; one layer assignment per hundred planes.
std::string Model(long count) {
  std::ostringstream text;
  text << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
          "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n"
          "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=AXIS2_PLACEMENT_3D('',#1,$,$);\n";
  for (int c = 0; c < 8; ++c) {
    const long b = 10 + 10 * c;
    text << "#" << b << "=COLOUR_RGB(''," << c / 8.0 << "," << 1 - c / 8.0 << ",0.5);\n"
         << "#" << b + 1 << "=FILL_AREA_STYLE_COLOUR('',#" << b << ");\n"
         << "#" << b + 2 << "=FILL_AREA_STYLE('',(#" << b + 1 << "));\n"
         << "#" << b + 3 << "=SURFACE_STYLE_FILL_AREA(#" << b + 2 << ");\n"
         << "#" << b + 4 << "=SURFACE_SIDE_STYLE('',(#" << b + 3 << "));\n"
         << "#" << b + 5 << "=SURFACE_STYLE_USAGE(.BOTH.,#" << b + 4 << ");\n"
         << "#" << b + 6 << "=PRESENTATION_STYLE_ASSIGNMENT((#" << b + 5 << "));\n";
  }
  const long first = 1000;
  for (long k = 0; k < count; ++k) {
    const long plane = first + 3 * k;
    text << "#" << plane << "=PLANE('',#2);\n#" << plane + 1 << "=ADVANCED_FACE('',(),#" << plane << ",.T.);\n#"
         << plane + 2 << "=STYLED_ITEM('',(#" << 16 + 10 * (k % 8) << "),#" << plane + 1 << ");\n";
  }
  const long rep = first + 3 * count;
  text << "#" << rep << "=MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(";
  for (long k = 0; k < count; ++k) text << (k ? ",#" : "#") << first + 3 * k + 2;
  text << "),$);\n";
  long id = rep + 1;
  for (long k = 0; k < count; k += 100) {
    text << "#" << id++ << "=PRESENTATION_LAYER_ASSIGNMENT('" << k / 100 % 999 << "','',(";
    for (long j = k; j < k + 100 && j < count; ++j) text << (j > k ? ",#" : "#") << first + 3 * j;
    text << "));\n";
  }
  text << "ENDSEC;\nEND-ISO-10303-21;\n";
  return text.str();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  const long largest = argc > 1 ? std::atol(argv[1]) : 400000;
  std::printf("%10s %12s %12s %12s %14s\n", "faces", "read s", "colours s", "layers s", "ns per item");
  for (long count = largest / 16; count <= largest; count *= 4) {
    DXSdaiModel model("bench", "");
    const std::string text = Model(count);
    auto t0 = std::chrono::steady_clock::now();
    if (model.ReadBuffer(text) != 0) return 1;
    const double read = Seconds(t0);
    KOVStepColourImported colours;
    t0 = std::chrono::steady_clock::now();
    colours.InitTabEntiteAndColor(&model);
    const double fill = Seconds(t0);
    KOVStepImportLayer layers;
    t0 = std::chrono::steady_clock::now();
    layers.InitializeEntityToLayerMapping(model);
    const double layer = Seconds(t0);
    if (colours.GetNbRecords() != count || layers.GetNbPairs() != static_cast<size_t>(count)) return 2;
    std::printf("%10ld %12.3f %12.3f %12.3f %14.1f\n", count, read, fill, layer, 1e9 * (fill + layer) / count);
  }
  return 0;
}

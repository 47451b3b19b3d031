// Times the filling of the presentation tables (colours from styled items, layers) on generated models with a
// coloured face per styled item, at growing sizes: the time per styled item should stay flat.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DXSdaiModel.h"
#include "KOVStepColourImported.h"
#include "KOVStepImportLayer.h"

namespace {

// count faces, each on a plane of its own and with its styled item; eight fill colours shared as the component
// models share them; one layer assignment per hundred planes.
std::string Model(long count) {
  std::string text =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
      "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n"
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=AXIS2_PLACEMENT_3D('',#1,$,$);\n";
  char line[1024];
  for (int c = 0; c < 8; ++c) {
    const long base = 10 + 10 * c;
    std::snprintf(line, sizeof line,
                  "#%ld=COLOUR_RGB('',%g,%g,%g);\n#%ld=FILL_AREA_STYLE_COLOUR('',#%ld);\n#%ld=FILL_AREA_STYLE('',(#%ld));\n"
                  "#%ld=SURFACE_STYLE_FILL_AREA(#%ld);\n#%ld=SURFACE_SIDE_STYLE('',(#%ld));\n"
                  "#%ld=SURFACE_STYLE_USAGE(.BOTH.,#%ld);\n#%ld=PRESENTATION_STYLE_ASSIGNMENT((#%ld));\n",
                  base, c / 8.0, 1 - c / 8.0, 0.5, base + 1, base, base + 2, base + 1, base + 3, base + 2, base + 4,
                  base + 3, base + 5, base + 4, base + 6, base + 5);
    text += line;
  }
  const long first = 1000;
  std::string items;
  for (long k = 0; k < count; ++k) {
    const long plane = first + 3 * k, face = plane + 1, styled = plane + 2;
    std::snprintf(line, sizeof line,
                  "#%ld=PLANE('',#2);\n#%ld=ADVANCED_FACE('',(),#%ld,.T.);\n#%ld=STYLED_ITEM('',(#%ld),#%ld);\n", plane,
                  face, plane, styled, 16 + 10 * (k % 8), face);
    text += line;
    items += (k ? "," : "") + ("#" + std::to_string(styled));
  }
  const long rep = first + 3 * count;
  text += "#" + std::to_string(rep) + "=MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(" + items + "),$);\n";
  long id = rep + 1;
  for (long k = 0; k < count; k += 100) {
    std::string assigned;
    for (long j = k; j < k + 100 && j < count; ++j) assigned += (j > k ? ",#" : "#") + std::to_string(first + 3 * j);
    text += "#" + std::to_string(id++) + "=PRESENTATION_LAYER_ASSIGNMENT('" + std::to_string(k / 100 % 999) +
            "','',(" + assigned + "));\n";
  }
  return text + "ENDSEC;\nEND-ISO-10303-21;\n";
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

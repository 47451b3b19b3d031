// The real files: every B-spline, polyline, composite, swept and offset instance hands the host its data.
#include <filesystem>
#include <map>

#include "KOVStepMapping.h"
#include "KOVStepSdaiLink.h"
#include "ShapeFixture.h"

namespace fs = std::filesystem;

namespace {

TEST(CorpusFreeform, EveryFreeformInstanceGivesItsData) {
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && (ext == ".stp" || ext == ".step")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  // The entities, with the subtypes their extents hold, and the kind the host must see.
  const std::pair<const char*, const char*> kinds[] = {{"B_SPLINE_CURVE_WITH_KNOTS", "bspline_curve"},
                                                       {"BEZIER_CURVE", "bspline_curve"},
                                                       {"QUASI_UNIFORM_CURVE", "bspline_curve"},
                                                       {"B_SPLINE_SURFACE_WITH_KNOTS", "bspline_surface"},
                                                       {"BEZIER_SURFACE", "bspline_surface"},
                                                       {"QUASI_UNIFORM_SURFACE", "bspline_surface"},
                                                       {"POLYLINE", "polyline"},
                                                       {"COMPOSITE_CURVE", "composite_curve"},
                                                       {"SURFACE_OF_LINEAR_EXTRUSION", "extrusion"},
                                                       {"SURFACE_OF_REVOLUTION", "revolution"},
                                                       {"OFFSET_SURFACE", "offset_surface"}};
  std::map<std::string, int> built;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    auto link = std::make_unique<KOVStepSdaiLink>();
    if (link->CreateSdaiModel(KOVUnicodeString(file.string()), 0) != 0 || !link->GetSdaiModel()) continue;
    DXSdaiModel* model = link->GetSdaiModel();
    for (const auto& [entity, kind] : kinds) {
      DXSdaiEntityDefinition* definition = model->GetEntityDefinition(entity);
      if (!definition) continue;
      for (const DXSdaiPrimitiveH& member : definition->GetExtent()->Members()) {
        DXSdaiAppInstance* instance = member.GetInstance();
        KOVBaseUnknown_var element = InternalMapping()->Construct(instance, 1.0, 1.0);
        // A complex instance the table does not name (a rational Bezier) has no element, by the table's rule.
        if (!element) {
          EXPECT_TRUE(instance->IsComplex()) << instance->GetTypeName() << " " << instance->GetLabel();
          continue;
        }
        const KOVHostShapeWalk::Element e = KOVHostShapeWalk::Describe(element.get());
        EXPECT_EQ(e.kind, kind) << instance->GetLabel();
        EXPECT_EQ(e.result, S_OK) << e.type << " " << instance->GetLabel();
        ++built[kind];
      }
    }
    link->CloseSdaiModel();
    DeleteInternalMapping();
  }
  for (const auto& [kind, n] : built) RecordProperty(kind, n);
  EXPECT_GT(built["bspline_curve"], 0);
  EXPECT_GT(built["bspline_surface"], 0);
}

}  // namespace

// Geometry built on itself: an element whose basis, members or parent lead back to it, or nest past the bound, is
// refused with a message naming it, and the elements beside it are built.
#include <filesystem>
#include <functional>
#include <string>

#include "KOVExchangeErr.h"
#include "KOVIExchangeCompositeCurve.h"
#include "KOVIExchangeCompositeCurveSegment.h"
#include "KOVIExchangeCurve.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeOffsetSurface.h"
#include "KOVIExchangeSurfaceOfRevolution.h"
#include "KOVIExchangeTabulatedCylinder.h"
#include "KOVIExchangeTrimmedSurface.h"
#include "KOVReport.h"
#include "KOVStepMapping.h"
#include "ShapeFixture.h"

namespace fs = std::filesystem;

namespace {

// What every case's model holds besides its own lines: a point, a frame, a line and a circle to build on.
const char* kCommon =
    "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
    "#2=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
    "#3=DIRECTION('',(1.,0.,0.));\n"
    "#4=VECTOR('',#3,1.);\n"
    "#5=LINE('',#1,#4);\n"
    "#6=CIRCLE('',#2,2.);\n"
    "#7=AXIS1_PLACEMENT('',#1,#8);\n"
    "#8=DIRECTION('',(0.,0.,1.));\n";

std::string Trimmed(int id, int basis) {
  return "#" + std::to_string(id) + "=TRIMMED_CURVE('',#" + std::to_string(basis) +
         ",(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.);\n";
}

// A chain of trimmed curves: #first on #first+1 and so on, the last on the line.
std::string Chain(int first, int count) {
  std::string lines;
  for (int k = 0; k < count; ++k) lines += Trimmed(first + k, k + 1 < count ? first + k + 1 : 5);
  return lines;
}

// The handle a getter of the element builds: its basis, a member or its parent.
using Child = std::function<KOVBaseUnknown_var(const KOVBaseUnknown_var&)>;

KOVBaseUnknown_var OffsetBasis(const KOVBaseUnknown_var& element) {
  KOVBaseUnknown_var support;
  return KOVIExchangeOffsetSurface_var(element)->GetOffsetSurfaceBasicSurface(support);
}

KOVBaseUnknown_var OffsetBasisOfBasis(const KOVBaseUnknown_var& element) {
  KOVBaseUnknown_var basis = OffsetBasis(element);
  return basis ? OffsetBasis(basis) : KOVBaseUnknown_var();
}

KOVBaseUnknown_var RevolutionProfile(const KOVBaseUnknown_var& element) {
  double axis[3], location[3], start = 0, end = 0;
  KOVIExchangeCurve_var profile;
  KOVIExchangeSurfaceOfRevolution_var(element)->GetSurfaceOfRevolutionData(axis, location, &start, &end, profile);
  return profile;
}

KOVBaseUnknown_var ExtrusionProfile(const KOVBaseUnknown_var& element) {
  double direction[3], first = 0, second = 0;
  KOVIExchangeCurve_var profile;
  KOVIExchangeTabulatedCylinder_var(element)->GetTabulatedCylinderData(direction, &first, &second, profile);
  return profile;
}

KOVBaseUnknown_var ParentOfFirstSegment(const KOVBaseUnknown_var& element) {
  KOVListValKOVIExchangeCompositeCurveSegment_var* segments = nullptr;
  KOVIExchangeCompositeCurve_var(element)->GetListOfSegments(segments);
  if (!segments || segments->Size() < 1) return {};
  KOVIExchangeCurve_var parent;
  (*segments)[1]->GetParentCurve(parent);
  delete segments;
  return parent;
}

KOVBaseUnknown_var BoundedBasis(const KOVBaseUnknown_var& element) {
  return KOVIExchangeTrimmedSurface_var(element)->GetSurface();
}

KOVBaseUnknown_var EdgeGeometry(const KOVBaseUnknown_var& element) { return KOVIExchangeEdge_var(element)->GetCurve(); }

class GeometryCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    KOVResetStaticReport();
    KOVResetExchangeErr();
  }
  void TearDown() override { DeleteInternalMapping(); }
};

TEST_F(GeometryCycle, IsRefusedWithAMessageAndTheRestIsBuilt) {
  struct Case {
    const char* what;
    std::string data;
    DXSdaiInstanceId id;  // the element asked for
    Child child;          // null: the element itself is refused; otherwise what of it is refused
    const char* message;  // expected, naming the refused instance
    DXSdaiInstanceId refused;
  } cases[] = {
      {"trimmed curve on itself", Trimmed(10, 10), 10, nullptr, "KOVStepMsg.Imp.GeometryCycle", 10},
      {"two trimmed curves on each other", Trimmed(10, 11) + Trimmed(11, 10), 10, nullptr,
       "KOVStepMsg.Imp.GeometryCycle", 10},
      {"trimmed surface on itself", "#10=RECTANGULAR_TRIMMED_SURFACE('',#10,0.,1.,0.,1.,.T.,.T.);\n", 10, nullptr,
       "KOVStepMsg.Imp.GeometryCycle", 10},
      {"30,000 nested trimmed curves", Chain(10, 30000), 10, nullptr, "KOVStepMsg.Imp.GeometryTooDeep",
       10 + KOVStepMapping::kMaxNesting},
      {"offset surface on itself", "#10=OFFSET_SURFACE('',#10,1.,.F.);\n", 10, OffsetBasis,
       "KOVStepMsg.Imp.GeometryCycle", 10},
      {"two offset surfaces on each other", "#10=OFFSET_SURFACE('',#11,1.,.F.);\n#11=OFFSET_SURFACE('',#10,1.,.F.);\n",
       10, OffsetBasisOfBasis, "KOVStepMsg.Imp.GeometryCycle", 10},
      {"offset surface on a trimmed surface on it",
       "#10=OFFSET_SURFACE('',#11,1.,.F.);\n#11=RECTANGULAR_TRIMMED_SURFACE('',#10,0.,1.,0.,1.,.T.,.T.);\n", 10,
       OffsetBasis, "KOVStepMsg.Imp.GeometryCycle", 10},
      {"surface of revolution of a curve on itself", "#10=SURFACE_OF_REVOLUTION('',#11,#7);\n" + Trimmed(11, 11), 10,
       RevolutionProfile, "KOVStepMsg.Imp.GeometryCycle", 11},
      {"extrusion of a curve on itself", "#10=SURFACE_OF_LINEAR_EXTRUSION('',#11,#4);\n" + Trimmed(11, 11), 10,
       ExtrusionProfile, "KOVStepMsg.Imp.GeometryCycle", 11},
      {"composite curve in its own segment",
       "#10=COMPOSITE_CURVE('',(#11),.F.);\n#11=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#10);\n", 10,
       ParentOfFirstSegment, "KOVStepMsg.Imp.GeometryCycle", 10},
      {"edge on a surface curve on itself",
       "#10=VERTEX_POINT('',#1);\n#11=SURFACE_CURVE('',#11,(),.CURVE_3D.);\n#12=EDGE_CURVE('',#10,#10,#11,.T.);\n", 12,
       EdgeGeometry, "KOVStepMsg.Imp.GeometryCycle", 11},
      {"curve bounded surface on itself", "#10=CURVE_BOUNDED_SURFACE('',#10,(),.F.);\n", 10, BoundedBasis,
       "KOVStepMsg.Imp.GeometryCycle", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KOVResetExchangeErr();
    std::unique_ptr<DXSdaiModel> model = ReadData(kCommon + c.data);
    KOVBaseUnknown_var element = InternalMapping()->Construct(model->FindInstance(c.id), 1.0, 1.0);
    if (c.child) {
      ASSERT_TRUE(element);
      EXPECT_FALSE(c.child(element));
    } else {
      EXPECT_FALSE(element);
    }
    int named = 0;
    for (const KOVExchangeErr::Message& m : GetExchangeErr()->GetMessages())
      if (m.key == c.message && !m.parameters.empty() && m.parameters[0] == "#" + std::to_string(c.refused)) ++named;
    EXPECT_EQ(named, 1);
    // What does not lead back is built as ever.
    EXPECT_TRUE(InternalMapping()->Construct(model->FindInstance(5), 1.0, 1.0));
    EXPECT_TRUE(InternalMapping()->Construct(model->FindInstance(6), 1.0, 1.0));
    DeleteInternalMapping();
  }
}

TEST_F(GeometryCycle, ChainsWithinTheBoundAndSharedBasesAreBuilt) {
  struct Case {
    const char* what;
    std::string data;
    DXSdaiInstanceId id;
    Child child;
  } cases[] = {
      {"trimmed curves nested below the bound", Chain(10, KOVStepMapping::kMaxNesting - 1), 10, nullptr},
      {"two trimmed curves on one circle", Trimmed(10, 6) + Trimmed(11, 6) + Trimmed(12, 10), 12, nullptr},
      {"offset surface on an offset surface",
       "#9=PLANE('',#2);\n#10=OFFSET_SURFACE('',#11,1.,.F.);\n#11=OFFSET_SURFACE('',#9,1.,.F.);\n", 10,
       OffsetBasisOfBasis},
      {"composite curve of a line",
       "#10=COMPOSITE_CURVE('',(#11),.F.);\n#11=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#5);\n", 10,
       ParentOfFirstSegment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<DXSdaiModel> model = ReadData(kCommon + c.data);
    KOVBaseUnknown_var element = InternalMapping()->Construct(model->FindInstance(c.id), 1.0, 1.0);
    ASSERT_TRUE(element);
    if (c.child) {
      EXPECT_TRUE(c.child(element));
    }
    EXPECT_TRUE(GetExchangeErr()->GetMessages().empty());
    DeleteInternalMapping();
  }
}

// The fuzz seeds of these shapes import whole, the sound point beside them included.
TEST_F(GeometryCycle, TheFuzzSeedsImportWithTheirSoundPoint) {
  const fs::path seeds = fs::path(RAVELIN_SOURCE_DIR) / "fuzz" / "seeds" / "geometry-cycles";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    auto model = std::make_unique<DXSdaiModel>("seed", "");
    ASSERT_EQ(model->ReadFile(entry.path().string()), 0);
    EXPECT_TRUE(FindByName(WalkModel(model.get()), "sound"));
    DeleteInternalMapping();
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace

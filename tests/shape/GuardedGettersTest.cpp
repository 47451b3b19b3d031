// Element getters and a failing read of the runtime: each traces its line, then passes the error on or fails.
#include <functional>

#include "DXSdaiSession.h"
#include "KOVError.h"
#include "KOVIExchangeCircle.h"
#include "KOVIExchangeCone.h"
#include "KOVIExchangeCylinder.h"
#include "KOVIExchangeEdge.h"
#include "KOVIExchangeEllipse.h"
#include "KOVIExchangeFace.h"
#include "KOVIExchangeHyperbola.h"
#include "KOVIExchangeLine.h"
#include "KOVIExchangeLoop.h"
#include "KOVIExchangeParabola.h"
#include "KOVIExchangePlane.h"
#include "KOVIExchangePoint.h"
#include "KOVIExchangeProperty.h"
#include "KOVIExchangeSphere.h"
#include "KOVIExchangeSurface.h"
#include "KOVIExchangeTorus.h"
#include "KOVIExchangeVertex.h"
#include "KOVStepMapping.h"
#include "KOVTrace.h"
#include "ShapeFixture.h"

namespace {

// Checks how the element getters behave when one attribute of their STEP instance cannot be read.
// Each row of the test's table names an instance of this small model, the attribute whose reads
// are made to fail, the getter call, and the outcome: the KOVError reaches the caller, or the
// getter answers E_FAIL. In both cases a given line must be in the trace. The fixture reads the
// model once for the suite, and FailingReads switches the failure on around a single call. The
// same call has to succeed undisturbed first, so that the later failure can be put down to the
// attribute.
const char* kData =
    "#1=CARTESIAN_POINT('p',(1.,2.,3.));\n"
    "#2=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
    "#3=CIRCLE('',#2,2.);\n"
    "#4=ELLIPSE('',#2,3.,1.);\n"
    "#5=HYPERBOLA('',#2,3.,1.);\n"
    "#6=PARABOLA('',#2,1.);\n"
    "#7=DIRECTION('',(1.,0.,0.));\n"
    "#8=VECTOR('',#7,1.);\n"
    "#9=LINE('',#1,#8);\n"
    "#10=PLANE('',#2);\n"
    "#11=CONICAL_SURFACE('',#2,1.,0.5);\n"
    "#12=CYLINDRICAL_SURFACE('',#2,1.);\n"
    "#13=SPHERICAL_SURFACE('',#2,1.);\n"
    "#14=TOROIDAL_SURFACE('',#2,3.,1.);\n"
    "#15=VERTEX_POINT('',#1);\n"
    "#16=EDGE_CURVE('',#15,#15,#9,.T.);\n"
    "#17=ORIENTED_EDGE('',*,*,#16,.T.);\n"
    "#18=EDGE_LOOP('',(#17));\n"
    "#19=FACE_OUTER_BOUND('',#18,.T.);\n"
    "#20=ADVANCED_FACE('',(#19),#10,.T.);\n"
    "#21=BOUNDARY_CURVE('',(#22),.F.);\n"
    "#22=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#9);\n";

// Handler that FailingReads installs. The kind "DXSdaiError" is what the test looks for in the
// error it catches. Since this is declared noreturn, Throw has to leave by an exception: coming
// back from it would be undefined behaviour.
[[noreturn]] void Raise(std::string_view name) {
  KOVError("reading " + std::string(name) + " failed", "DXSdaiError").Throw(__FILE__, __LINE__);
}

// Reads of the attribute fail while it lives.
struct FailingReads {
  // The setting is made through a static call, not on one model or instance, so it must be
  // confined to the scope under test.
  explicit FailingReads(const char* name) { DXSdaiErrorEvent::SetFailingAttribute(name, &Raise); }
  // Clears the setting instead of restoring an earlier one, so two of these alive at once would
  // not nest: the first to go ends the failure for both.
  ~FailingReads() { DXSdaiErrorEvent::SetFailingAttribute("", nullptr); }
};

class GuardedGetters : public ::testing::Test {
 protected:
  // The fixture keeps a raw static pointer, so ownership is released here and taken up again by
  // the delete in TearDownTestSuite.
  static void SetUpTestSuite() { model = ReadData(kData).release(); }
  static void TearDownTestSuite() {
    // The mapping was given instances of this model to build elements from, so it goes first,
    // while those instances still exist.
    DeleteInternalMapping();
    delete model;
    model = nullptr;
  }
  // Owned by the suite from SetUpTestSuite to TearDownTestSuite; the tests only borrow it.
  static DXSdaiModel* model;
};
DXSdaiModel* GuardedGetters::model = nullptr;

TEST_F(GuardedGetters, EachGetterTracesThenPassesOnOrFails) {
  // Scratch storage that the lambdas capture by reference, so it has to outlive the table. The
  // test judges the status and the trace, not the values left here.
  double a[3], b[3], c[3], r1 = 0, r2 = 0, uv[2] = {0, 0};
  int flag = 0;
  KOVBaseUnknown_var support;
  KOVUnicodeString text;
  using Call = std::function<HRESULT(const KOVBaseUnknown_var&)>;
  struct Case {
    DXSdaiInstanceId id;
    const char* attribute;  // whose reads fail
    Call call;
    bool passedOn;          // the error reaches the caller; otherwise the getter answers E_FAIL
    // The exact text with its final newline. The two circle rows have no "<E> " in front, the
    // other rows do, so the text has to be taken over as the getter writes it.
    const char* trace;
  } cases[] = {
      {1, "COORDINATES", [&](const KOVBaseUnknown_var& e) { return KOVIExchangePoint_var(e)->GetPointData(a); }, true,
       "<E> Error in KOVStepPoint::GetPointData\n"},
      {3, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeCircle_var(e)->GetCircleData(a, b, &r1); }, true,
       "Error in KOVStepImpCircle::GetCircleData 1\n"},
      {3, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeCircle_var(e)->GetCircleData(1, uv, a); }, true,
       "Error in KOVStepImpCircle::GetCircleData 2\n"},
      {4, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeEllipse_var(e)->GetEllipseData(a, b, c, &r1, &r2); }, true,
       "<E> Error in KOVStepImpEllipse::GetEllipseData 2\n"},
      {5, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeHyperbola_var(e)->GetHyperbolaData2(a, b, c, &r1, &r2); },
       false, "<E> Exception capturee dans KOVStepImpHyperbola::GetHyperbolaData2\n"},
      {6, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeParabola_var(e)->GetParabolaData(a, b, c); }, false,
       "<E> Exception capturee dans KOVStepImpParabola::GetParabolaData\n"},
      {9, "PNT", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeLine_var(e)->GetLineData(a, b); }, false,
       "<E> Exception capturee dans KOVStepImpLine::GetLineData\n"},
      {10, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangePlane_var(e)->GetPlaneData(a, b, support); }, true,
       "<E> Error in KOVStepImpPlane::GetPlaneData\n"},
      {11, "POSITION",
       [&](const KOVBaseUnknown_var& e) { return KOVIExchangeCone_var(e)->GetConeData(a, b, &r1, &r2, &flag, &uv[0], &uv[1], support); },
       true, "<E> Error in KOVStepImpConicalSurface::GetConeData\n"},
      {11, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeCone_var(e)->GetConeData(a); }, true,
       "<E> Error in KOVStepImpConicalSurface::GetConeData\n"},
      {11, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeSurface_var(e)->GetParamAtPoint(1, uv, a); }, true,
       "<E> Error in KOVStepImpConicalSurface::GetParamAtPoint\n"},
      {12, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeCylinder_var(e)->GetCylinderData(a, b, &r1, support); },
       true, "<E> Error in KOVStepImpCylindricalSurface::GetCylinderData\n"},
      {13, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeSphere_var(e)->GetSphereData(a, &r1, b, support); }, true,
       "<E> Error in KOVStepImpSphericalSurface::GetSphereData\n"},
      {13, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeSphere_var(e)->GetSphereInfo(a); }, false,
       "<E> Exception capturee dans KOVStepImpSphericalSurface::GetSphereInfo\n"},
      {14, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeTorus_var(e)->GetTorusData(a, b, &r1, &r2, support); },
       true, "<E> Exception capturee dans KOVStepImpToroidalSurface::GetTorusData\n"},
      {14, "POSITION", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeSurface_var(e)->GetNormal(1, uv, a); }, false,
       "<E> Exception capturee dans KOVStepImpToroidalSurface::GetNormal\n"},
      {1, "NAME", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeProperty_var(e)->GetName(text); }, false,
       "<E> Exception capturee dans KOVStepImpElement::GetName\n"},
      {15, "VERTEX_GEOMETRY", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeVertex_var(e)->GetPoint(a); }, true,
       "<E> Exception capturee dans KOVStepImpVertexPoint::GetPoint\n"},
      {16, "EDGE_GEOMETRY", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeEdge_var(e)->GetCurve() ? S_OK : E_FAIL; }, true,
       "<E> Error in KOVStepImpEdgeCurve::GetCurve\n"},
      {18, "EDGE_LIST", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeLoop_var(e)->EnumEdgeUses() ? S_OK : E_FAIL; }, true,
       "<E> Exception capturee dans KOVStepImpEdgeLoop::EnumEdgeUses\n"},
      {20, "BOUNDS", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeFace_var(e)->EnumLoops() ? S_OK : E_FAIL; }, true,
       "<E> Exception capturee dans KOVStepImpFace::EnumLoops\n"},
      {20, "FACE_GEOMETRY", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeFace_var(e)->GetSurface() ? S_OK : E_FAIL; }, true,
       "<E> Exception capturee dans KOVStepImpFace::GetSurface\n"},
      {21, "SEGMENTS", [&](const KOVBaseUnknown_var& e) { return KOVIExchangeLoop_var(e)->GetNumberOf3DEdge(); }, false,
       "<E> Exception in KOVStepImpBoundaryCurve::GetNumberOf3DEdge\n"},
  };
  for (const Case& c : cases) {
    // Names the instance and the expected line in every failure message, since all rows share the
    // same checks.
    SCOPED_TRACE(::testing::Message() << "#" << c.id << " " << c.trace);
    KOVBaseUnknown_var element = InternalMapping()->Construct(model->FindInstance(c.id), 1.0, 1.0);
    // A missing element ends the whole test here, because the calls below go through it.
    ASSERT_TRUE(element);
    // Getters that return a handle are turned into S_OK or E_FAIL by their row. The row of #21
    // hands over the edge count itself, and as S_OK is 0 it passes with a count of zero.
    ASSERT_EQ(c.call(element), S_OK) << "reads as it should before any failure";
    // A new element: the first one may keep what it built.
    element = InternalMapping()->Construct(model->FindInstance(c.id), 1.0, 1.0);
    // Cleared after the successful call and the second construction, so that the line found below
    // can only come from the failing call.
    GetStepTrace()->Clear();
    bool thrown = false;
    // Starts as S_OK, so an E_FAIL seen later was really answered by the getter.
    HRESULT answer = S_OK;
    {
      // The inner block ends the failure before the checks and before the next row builds its
      // element; otherwise that row's first, undisturbed call could fail too.
      FailingReads failing(c.attribute);
      try {
        // If this throws, the assignment does not happen and answer keeps S_OK.
        answer = c.call(element);
      } catch (const KOVError& error) {
        // Only KOVError counts as passed on; an exception of another type is not caught here and
        // fails the test.
        thrown = true;
        EXPECT_EQ(error.GetKind(), "DXSdaiError");
      }
    }
    EXPECT_EQ(thrown, c.passedOn);
    // The answer means something only for getters that swallow the error. For the others, the
    // check on thrown has already decided.
    if (!c.passedOn) {
      EXPECT_EQ(answer, E_FAIL);
    }
    // Required in both cases: a getter that passes the error on has to trace its line before the
    // exception leaves it.
    EXPECT_TRUE(GetStepTrace()->Contains(c.trace));
  }
}

}  // namespace

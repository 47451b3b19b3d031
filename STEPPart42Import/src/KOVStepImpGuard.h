// KOVStepImpGuard: what an element getter does with a platform error it caught, from the getter's row of one table.
#pragma once
#include "KOVError.h"
#include "KOVTypes.h"

// The getters that guard their reads; each names its row of the table.
enum class KOVStepGetter {
  BSplineCurveParamExtents,
  BSplineCurveData,
  BSplineSurfaceData,
  BoundaryCurveEdges,
  BoundaryCurveEdgeCount,
  CircleData,
  CirclePoints,
  CompositeCurveSegments,
  ConeData,
  ConeReference,
  ConeParamAtPoint,
  CurveBoundedSurfaceLoops,
  CurveBoundedSurfaceSurface,
  CylinderData,
  EdgeCurveCurve,
  EdgeLoopEdgeUses,
  ElementInstanceName,
  ElementName,
  ElementInfo,
  EllipseData,
  FaceLoops,
  FaceSurface,
  HyperbolaData,
  LineData,
  ParabolaData,
  PlaneData,
  PointData,
  PolyLineData,
  SphereData,
  SphereInfo,
  TorusData,
  TorusNormal,
  VertexPoint,
  Count
};

enum class KOVStepOnError {
  PassOn,  // thrown again from the getter
  Fail,    // the getter answers its failure: E_FAIL, or the value it names
};

struct KOVStepGuardRow {
  KOVStepGetter getter;
  KOVStepOnError policy;
  int level;          // of the trace line
  const char* trace;  // the line written to the STEP trace
};

const KOVStepGuardRow& KOVStepGuardRowOf(KOVStepGetter getter);

// The handler of every guarded getter, `catch (const KOVError& error) { return KOVStepCaught(getter, error); }`:
// traces the getter's line, then throws the error again from the handler's place or answers E_FAIL. A getter
// that answers something else than a result code returns its own failure value after the call.
HRESULT KOVStepCaught(KOVStepGetter getter, const KOVError& error, const char* file = __builtin_FILE(),
                      int line = __builtin_LINE());

// KOVStepImpVertexPoint: the point of a vertex, from its VERTEX_GEOMETRY or from the point it was given.
#include "KOVStepImpVertexPoint.h"

#include "DXSdaiAppInstance.h"
#include "KOVError.h"
#include "KOVStepImpGuard.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepReadTopology.h"
#include "KOVTrace.h"

// Answers the id and the coordinates of a vertex from one of two sources: a point instance handed
// over through SetPoint, or else the entity the element was constructed on. SetPoint has to come
// before the getters for the first source to be used, and a null point falls back to the second.
KOVStepImpVertexPoint::KOVStepImpVertexPoint(DXSdaiAppInstance* instance) : KOVStepImpElement(instance) {}
KOVStepImpVertexPoint::KOVStepImpVertexPoint() = default;

void KOVStepImpVertexPoint::SetPoint(DXSdaiAppInstance* point) {
  _point = point;
  _directPoint = 1;
}

HRESULT KOVStepImpVertexPoint::GetId(int& id) {
  if (_directPoint && _point) {
    id = static_cast<int>(_point->GetId());
    return S_OK;
  }
  return KOVStepImpElement::GetId(id);
}

HRESULT KOVStepImpVertexPoint::GetPoint(double point[3]) {
  double angle = 1.0, length = 1.0;
  GetConversionFactors(&angle, &length);
  // Coordinates are read into a local array and copied out only after success, so a failed read
  // leaves the caller's array as it was.
  double values[3] = {0.0, 0.0, 0.0};
  if (_directPoint && _point) {
    if (!KOVStepReadCartesianPoint(_point, values, angle, length)) return E_FAIL;
    for (int k = 0; k < 3; ++k) point[k] = values[k];
    return S_OK;
  }
  try {
    DXSdaiAppInstance* instance = GetSdaiInstance();
    if (!instance || !KOVStepReadVertexGeometry(instance, values, angle, length)) return E_FAIL;
    for (int k = 0; k < 3; ++k) point[k] = values[k];
    return S_OK;
  } catch (const KOVError& error) {
    return KOVStepCaught(KOVStepGetter::VertexPoint, error);
  }
}

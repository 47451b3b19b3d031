// KOVStepSdaiPVN: the polylines, tessellated lines, arcs and triangulated surface sets of a PMI's presentation set.
//
// Every index of the file is checked before it is used: a line stops at its first index outside the coordinate
// list, a triangle with such an index is left out, and the record's counts always say what was copied.
#include <cmath>

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVMathConstants.h"
#include "KOVStepImportServices.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepSdaiPmiModel.h"
#include "KOVTrace.h"

namespace {
// The integers of a list attribute's members (a LIST OF LIST OF INTEGER), one vector per member.
std::vector<std::vector<int>> IntegerLists(const DXSdaiPrimitiveH& value) {
  // Members are numbered from 1. An empty member still gives an empty vector, so the result keeps
  // the positions of the file's list.
  std::vector<std::vector<int>> lists;
  int n = value.GetMemberCount();
  for (int i = 1; i <= n; ++i) {
    DXSdaiPrimitiveH member = value.GetMemberValue(i);
    int count = member.GetMemberCount();
    std::vector<int> list(static_cast<size_t>(count > 0 ? count : 0));
    // The list is cut to the number of integers really read, so no filler zeros pass for indices.
    if (count > 0) list.resize(static_cast<size_t>(member.GetIntegers(list.data(), count)));
    lists.push_back(std::move(list));
  }
  return lists;
}

std::vector<int> IntegerList(const DXSdaiPrimitiveH& value) {
  int count = value.GetMemberCount();
  std::vector<int> list(static_cast<size_t>(count > 0 ? count : 0));
  if (count > 0) list.resize(static_cast<size_t>(value.GetIntegers(list.data(), count)));
  return list;
}

void TraceRefusedIndex(DXSdaiAppInstance* instance, int index, int vertexCount) {
  GetStepTrace()->TraPut(2, "PMI %s: index %d outside the %d coordinates, left out\n", instance->GetLabel().c_str(),
                         index, vertexCount);
}

// The angle of a trimming point on a circle, in radians from its reference direction.
double AngleOnCircle(const double point[3], const double centre[3], const double axis[3], const double ref[3]) {
  // The point's offset from the centre is measured along ref and along axis x ref, so its distance
  // does not matter. With centre 0, axis (0,0,1) and ref (1,0,0), the point (0,2,0) gives atan2(2,
  // 0), a quarter turn. Results lie between -pi and pi; ArcSweep copes with an end below its
  // start.
  KOVMathVector d(point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]);
  KOVMathVector x(ref), z(axis);
  KOVMathVector y = z.Cross(x);
  return std::atan2(d.Dot(y), d.Dot(x));
}

// One end of a trimmed circle: a parameter times the angle factor, or the angle of a trimming point.
bool TrimAngle(DXSdaiAppInstance* trimmed, const char* attribute, const double centre[3], const double axis[3],
               const double ref[3], double angleFactor, double lengthFactor, double& angle) {
  DXSdaiPrimitiveH trims = trimmed->GetAttribute(attribute);
  // Only the first member of the trim is looked at. When the answer is false, angle keeps the
  // caller's value.
  if (trims.GetMemberCount() < 1) return false;
  DXSdaiPrimitiveH first = trims.GetMemberValue(1);
  DXSdaiSelectH select;
  if (first.GetSelect(select) && select.GetTypeName() == "PARAMETER_VALUE") {
    double value = 0;
    if (!select.GetReal(value)) return false;
    // With a file in degrees the factor is pi/180, so a parameter of 90 becomes pi/2.
    angle = value * angleFactor;
    return true;
  }
  DXSdaiAppInstance* point = first.GetInstance();
  double p[3] = {0, 0, 0};
  if (!point || !point->IsKindOf("CARTESIAN_POINT") || !KOVStepReadCartesianPoint(point, p, angleFactor, lengthFactor))
    return false;
  angle = AngleOnCircle(p, centre, axis, ref);
  return true;
}
}  // namespace

// Gives the scaled coordinates of an element's COORDINATES list as x, y, z triples and returns the
// number of points. Whenever it returns 0, xyz is empty.
int KOVStepSdaiPVN::GetVertices(DXSdaiAppInstance* instance, std::vector<float>& xyz) {
  xyz.clear();
  if (!Model || !instance) return 0;
  DXSdaiAppInstance* coordinates = KOVSdaiRead::Instance(instance, "COORDINATES");
  if (!coordinates) return 0;
  // A PMI's curves and faces usually share one coordinates list: it is read once.
  if (coordinates == _lastCoordinates && Model == _lastCoordinatesModel) {
    xyz = _lastVertices;
    return static_cast<int>(xyz.size() / 3);
  }
  DXSdaiPrimitiveH positions = coordinates->GetAttribute("POSITION_COORDS");
  int n = positions.GetMemberCount();
  if (n <= 0) return 0;
  // The length factor of the model's first draughting model with a context; none without a draughting model.
  const KOVStepSdaiPmiModel& shared = Shared();
  if (shared.DraughtingModels().empty()) return 0;
  const double factor = shared.LengthFactor();
  // Short coordinate lists read their missing components as 0.
  std::vector<double> rows(static_cast<size_t>(n) * 3);
  int fewest = 0, most = 0;
  // From here on n is the number of rows really read, and xyz is sized by it.
  n = positions.GetRealRows(rows.data(), 3, fewest, most);
  if (n <= 0) return 0;
  xyz.resize(static_cast<size_t>(n) * 3);
  // The scaling is done in double and rounded to float once, at the end.
  for (size_t i = 0; i < xyz.size(); ++i) xyz[i] = static_cast<float>(rows[i] * factor);
  // Only a successful read is remembered; a list that failed is tried again at the next call. The
  // model is part of the key along with the instance.
  _lastCoordinatesModel = Model;
  _lastCoordinates = coordinates;
  _lastVertices = xyz;
  return n;
}

// Counts the lines and points as the file states them, before any index is checked, so the totals
// can be higher than what GetTessellatedLineData copies. For a curve set the sizes are added to
// points, so the caller must have set it beforehand.
void KOVStepSdaiPVN::GetTessellatedLineInfo(DXSdaiAppInstance* instance, int& points, int& lines) {
  lines = 0;
  if (!instance) return;
  if (instance->IsKindOf("TESSELLATED_EDGE")) {
    DXSdaiPrimitiveH strip = instance->GetAttribute("LINE_STRIP");
    if (strip.IsAggregate()) {
      points = strip.GetMemberCount();
      lines = 1;
    }
  } else if (instance->IsKindOf("TESSELLATED_CURVE_SET")) {
    DXSdaiPrimitiveH strips = instance->GetAttribute("LINE_STRIPS");
    lines = strips.IsAggregate() ? strips.GetMemberCount() : 0;
    for (int i = 1; i <= lines; ++i) points += std::max(0, strips.GetMemberValue(i).GetMemberCount());
  }
}

// Gives the points of all strips one after the other and one size per strip, so the sizes always
// add up to the points in xyz. With 4 coordinates, the strips 1 2 3 and 2 9 4 give sizes 3 and 1:
// the second stops at index 9.
void KOVStepSdaiPVN::GetTessellatedLineData(DXSdaiAppInstance* instance, std::vector<float>& xyz,
                                            std::vector<int>& lineSizes) {
  xyz.clear();
  lineSizes.clear();
  if (!instance) return;
  std::vector<std::vector<int>> strips;
  if (instance->IsKindOf("TESSELLATED_EDGE")) {
    DXSdaiPrimitiveH strip = instance->GetAttribute("LINE_STRIP");
    if (!strip.IsAggregate()) return;
    strips.push_back(IntegerList(strip));
  } else if (instance->IsKindOf("TESSELLATED_CURVE_SET")) {
    strips = IntegerLists(instance->GetAttribute("LINE_STRIPS"));
  } else {
    return;
  }
  if (strips.empty()) return;
  std::vector<float> vertices;
  int n = GetVertices(instance, vertices);
  if (n == 0) return;
  for (const std::vector<int>& strip : strips) {
    int copied = 0;
    for (int index : strip) {
      if (index < 1 || index > n) {
        TraceRefusedIndex(instance, index, n);
        break;
      }
      // File indices start at 1 and each point takes three floats: index 2 begins at float 3.
      const float* v = &vertices[static_cast<size_t>(index - 1) * 3];
      xyz.insert(xyz.end(), v, v + 3);
      ++copied;
    }
    lineSizes.push_back(copied);
  }
}

// Sorts the elements of a PMI into polylines, arcs and face sets. The ids are gathered per kind
// and joined at the end, so that a fresh record's ElementIds lists one id per polyline, then one
// per arc, then one per face set, whatever the order in the file.
int KOVStepSdaiPVN::SetGSTableAnno(KOVStpPVN* record, const std::vector<DXSdaiAppInstance*>& elements,
                                   double angleFactor, double lengthFactor) {
  if (!record) return 0;
  KOVRawCollint polylineIds, arcIds, faceSetIds;
  std::vector<float> xyz;
  std::vector<int> lineSizes;
  for (DXSdaiAppInstance* element : elements) {
    if (!element) continue;
    int id = static_cast<int>(element->GetId());
    if (element->IsKindOf("POLYLINE")) {
      int n = 0;
      if (!KOVStepReadPolyLineInfo(element, &n) || n <= 0) {
        // A polyline that cannot be read keeps its place with 0 points, since counts and ids must
        // stay parallel.
        record->PolylinePointCounts.push_back(0);
        polylineIds.Append(id);
        continue;
      }
      size_t at = record->PolylinePoints.size();
      record->PolylinePoints.resize(at + static_cast<size_t>(n) * 3, 0.0);
      if (!KOVStepReadPolyLine(element, n, &record->PolylinePoints[at], angleFactor, lengthFactor)) {
        // Takes back the room made for the points, so that the next polyline begins where the
        // counts say it does.
        record->PolylinePoints.resize(at);
        n = 0;
      }
      record->PolylinePointCounts.push_back(n);
      polylineIds.Append(id);
    } else if (element->IsKindOf("TESSELLATED_EDGE") || element->IsKindOf("TESSELLATED_CURVE_SET")) {
      GetTessellatedLineData(element, xyz, lineSizes);
      if (xyz.size() / 3 <= 1) continue;  // a line needs more than one point
      record->PolylinePoints.insert(record->PolylinePoints.end(), xyz.begin(), xyz.end());
      // Each strip is a polyline of its own, so the element's id is repeated: a curve set with id
      // 12 and three strips gives 12 three times.
      for (int size : lineSizes) {
        record->PolylinePointCounts.push_back(size);
        polylineIds.Append(id);
      }
    } else if (element->IsKindOf("COMPLEX_TRIANGULATED_SURFACE_SET")) {
      record->FaceSets.Append(element);
      faceSetIds.Append(id);
    } else {
      // Anything else takes an arc slot; only a circle gives it a centre and a radius.
      double centre[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0}, radius = 0;
      double start = 0, end = 2 * KOVPI;
      DXSdaiAppInstance* curve = element;
      // A trimmed curve names its circle in BASIS_CURVE, while the trims stay on the element
      // itself; that is why both pointers are kept.
      if (DXSdaiAppInstance* basis = KOVSdaiRead::Instance(element, "BASIS_CURVE")) curve = basis;
      if (curve->IsKindOf("CIRCLE") &&
          KOVStepReadCircle(curve, centre, axis, ref, &radius, angleFactor, lengthFactor) &&
          element->IsAttributeSet("TRIM_1")) {
        // The second trim is read only after the first. An unreadable first trim leaves the full
        // circle from 0 to 2 pi, an unreadable second one leaves the arc ending at 2 pi.
        double a = start, b = end;
        if (TrimAngle(element, "TRIM_1", centre, axis, ref, angleFactor, lengthFactor, a)) {
          start = a;
          if (TrimAngle(element, "TRIM_2", centre, axis, ref, angleFactor, lengthFactor, b)) end = b;
        }
        if (!std::isfinite(start) || !std::isfinite(end)) {
          GetStepTrace()->TraPut(2, "PMI %s: trimming parameter not finite, arc left empty\n",
                                 element->GetLabel().c_str());
          start = end = 0;
        }
      }
      // The four arc lists grow together, one entry per arc with three values for the centre, so
      // that one arc number serves them all.
      record->ArcCentres.insert(record->ArcCentres.end(), centre, centre + 3);
      record->ArcRadii.push_back(radius);
      record->ArcStartParameters.push_back(start);
      record->ArcEndParameters.push_back(end);
      arcIds.Append(id);
    }
  }
  record->PolylineCount = static_cast<int>(record->PolylinePointCounts.size());
  record->ArcCount = static_cast<int>(record->ArcRadii.size());
  record->ElementIds.Append(polylineIds);
  record->ElementIds.Append(arcIds);
  record->ElementIds.Append(faceSetIds);
  return 0;
}

// Turns two arc parameters into a sweep from 0 to one turn. From 3 pi/2 to pi/2 the difference is
// -pi, and adding one turn gives pi. A difference of 5 pi loses two turns and gives pi. The
// tolerance of 0.001 keeps a full circle at 2 pi, where rounding could otherwise reduce it to
// almost nothing.
double KOVStepSdaiPVN::ArcSweep(double start, double end) {
  if (!std::isfinite(start) || !std::isfinite(end)) return 0;
  const double turn = 2 * KOVPI;
  double sweep = end - start;
  if (sweep < 0) sweep -= turn * std::floor(sweep / turn);
  if (sweep > turn + 0.001) sweep -= turn * std::ceil((sweep - turn - 0.001) / turn);
  return sweep;
}

// Fills data with the vertices and with triangles, strips and fans that refer to them. The stored
// indices are positions in the float array, already multiplied by three, and not point numbers.
void KOVStepSdaiPVN::GetFaceData(DXSdaiAppInstance* faceSet, FaceData& data) {
  data = FaceData();
  if (!faceSet) return;
  data.vertexCount = GetVertices(faceSet, data.vertices);
  const int n = data.vertexCount;
  // A non-empty PNINDEX lists the coordinates that the surface set's indices number.
  std::vector<int> pnindex = IntegerList(faceSet->GetAttribute("PNINDEX"));
  // Turns a file index into a position in the vertices, or -1 if it falls outside PNINDEX or the
  // coordinates. With PNINDEX 4, 7 the index 2 means coordinate 7 and gives 18.
  auto offset = [&](int index) -> int {
    if (!pnindex.empty()) {
      if (index < 1 || index > static_cast<int>(pnindex.size())) return -1;
      index = pnindex[static_cast<size_t>(index - 1)];
    }
    return index >= 1 && index <= n ? (index - 1) * 3 : -1;
  };
  auto refuse = [&](int index) { TraceRefusedIndex(faceSet, index, n); };
  auto addTriangle = [&](int a, int b, int c) {
    data.triangles.push_back(a);
    data.triangles.push_back(b);
    data.triangles.push_back(c);
  };
  for (const std::vector<int>& triangle : IntegerLists(faceSet->GetAttribute("TRIANGLES"))) {
    if (triangle.size() < 3) continue;
    int a = offset(triangle[0]), b = offset(triangle[1]), c = offset(triangle[2]);
    if (a < 0 || b < 0 || c < 0) {
      // Only the first bad corner is traced, with the number the file gives and not the one found
      // through PNINDEX.
      refuse(a < 0 ? triangle[0] : b < 0 ? triangle[1] : triangle[2]);
      continue;
    }
    addTriangle(a, b, c);
  }
  // A strip or fan with a bad index keeps its good triangles, as plain triangles in their own orientation.
  for (const std::vector<int>& strip : IntegerLists(faceSet->GetAttribute("TRIANGLE_STRIPS"))) {
    std::vector<int> offsets;
    bool good = true;
    for (int index : strip) {
      // A bad index is stored as -1 instead of being left out: the positions after it must not
      // shift, because the orientation below depends on them.
      offsets.push_back(offset(index));
      if (offsets.back() < 0) {
        refuse(index);
        good = false;
      }
    }
    if (good) {
      data.stripIndices.insert(data.stripIndices.end(), offsets.begin(), offsets.end());
      data.stripSizes.push_back(static_cast<int>(offsets.size()));
      continue;
    }
    for (size_t h = 0; h + 2 < offsets.size(); ++h) {
      int a = offsets[h], b = offsets[h + 1], c = offsets[h + 2];
      if (a < 0 || b < 0 || c < 0) continue;
      // Neighbouring triangles of a strip run in opposite directions, so each odd one has its
      // first two corners swapped. The offsets 0, 3, -1, 9, 12, 15 leave only the triangle at h =
      // 3, which is odd and becomes 12, 9, 15.
      if (h % 2 == 0) addTriangle(a, b, c);
      else addTriangle(b, a, c);
    }
  }
  for (const std::vector<int>& fan : IntegerLists(faceSet->GetAttribute("TRIANGLE_FANS"))) {
    std::vector<int> offsets;
    bool good = true;
    for (int index : fan) {
      offsets.push_back(offset(index));
      if (offsets.back() < 0) {
        refuse(index);
        good = false;
      }
    }
    if (good) {
      data.fanIndices.insert(data.fanIndices.end(), offsets.begin(), offsets.end());
      data.fanSizes.push_back(static_cast<int>(offsets.size()));
      continue;
    }
    // Each triangle of a fan joins the first point to two neighbours, so a bad first point loses
    // the whole fan. The offsets 0, 3, 6, -1, 12, 15 keep 0, 3, 6 and 0, 12, 15.
    for (size_t h = 1; h + 1 < offsets.size(); ++h) {
      int a = offsets[0], b = offsets[h], c = offsets[h + 1];
      if (a >= 0 && b >= 0 && c >= 0) addTriangle(a, b, c);
    }
  }
}

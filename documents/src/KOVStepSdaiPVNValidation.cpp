// KOVStepSdaiPVN: validation values of PMI (computed from the records, declared by the file), their hand-over to
// the collector, the report block of each PMI, and the default view.
#include <charconv>
#include <cmath>

#include "DXSdaiAppInstance.h"
#include "KOVDXAnnotationSetVP.h"
#include "KOVDXStats.h"
#include "KOVReport.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVStepImportServices.h"
#include "KOVStepOptions.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepSdaiPmiModel.h"
#include "KOVStepTools.h"

namespace {
// "%g" of the C locale, whatever the process's locale.
std::string G(double value) {
  // Six significant digits with sign, point and exponent, as in -1.23457e-308, fit well within 32
  // characters.
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the range. 1234567 becomes
  // "1.23457e+06".
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return error == std::errc() ? std::string(text, end) : std::string("0");
}
std::string D(int value) { return std::to_string(value); }

// Needs three consecutive doubles at the pointer.
KOVMathPoint PointAt(const double* xyz) { return KOVMathPoint(xyz[0], xyz[1], xyz[2]); }

// Running weighted centre: the centre moves to the weighted mean of itself and the new part.
void Merge(KOVMathPoint& centre, double& total, const KOVMathPoint& at, double weight) {
  // A centre at x = 0 with total 2 merged with a part at x = 3 of weight 1 gives (3·1 + 0·2) / 3 =
  // 1 and a new total of 3. The sum of total and weight must not be zero, which is why callers
  // pass positive weights alone.
  KOVMathVector c = centre - KOVMathPoint(), p = at - KOVMathPoint();
  centre = KOVMathPoint() + (p * weight + c * total) * (1.0 / (total + weight));
  total += weight;
}

void Store(const KOVMathPoint& point, double out[3]) {
  out[0] = point.GetX();
  out[1] = point.GetY();
  out[2] = point.GetZ();
}
}  // namespace

// Sums the areas of all triangles, strips and fans of a face set and takes the area-weighted mean
// of their centroids as the centre. The outputs are reset first, so a set without vertices yields
// zero area, zero facets and the origin.
void KOVStepSdaiPVN::ComputeFaceValues(DXSdaiAppInstance* faceSet, double& area, KOVMathPoint& centre, int& facets) {
  area = 0;
  facets = 0;
  centre = KOVMathPoint();
  FaceData data;
  GetFaceData(faceSet, data);
  if (data.vertices.empty()) return;
  KOVMathVector weighted;
  // The offset addresses a coordinate in the flat float array, not a vertex number: the third
  // vertex starts at offset 6.
  auto vertex = [&](int offset) {
    const float* v = &data.vertices[static_cast<size_t>(offset)];
    return KOVMathPoint(v[0], v[1], v[2]);
  };
  auto triangle = [&](int i, int j, int k) {
    KOVMathPoint a = vertex(i), b = vertex(j), c = vertex(k);
    // Half the length of the cross product is the area: corners (0,0,0), (2,0,0) and (0,2,0) give
    // 4 / 2 = 2. The norm has no sign, so the alternating winding of a strip does not matter.
    double part = (b - a).Cross(c - a).Norm() / 2;
    area += part;
    // The corner sum divided by 3 is the centroid; multiplied by the area it can be added up and
    // divided once at the end.
    weighted += ((a - KOVMathPoint()) + (b - KOVMathPoint()) + (c - KOVMathPoint())) * (part / 3);
  };
  for (size_t t = 0; t + 2 < data.triangles.size(); t += 3)
    triangle(data.triangles[t], data.triangles[t + 1], data.triangles[t + 2]);
  facets += data.TriangleCount();
  size_t at = 0;
  for (int size : data.stripSizes) {
    // A strip slides a window of three indices along, so 5 indices give 3 triangles; fewer than 3
    // give none.
    for (int h = 0; h + 2 < size; ++h)
      triangle(data.stripIndices[at + h], data.stripIndices[at + h + 1], data.stripIndices[at + h + 2]);
    facets += std::max(0, size - 2);
    // Sizes are stored apart from the indices, so the start moves on by the whole strip even if it
    // gave no triangle.
    at += static_cast<size_t>(size);
  }
  at = 0;
  for (int size : data.fanSizes) {
    // All triangles of a fan share its first index, which therefore does not move with h.
    for (int h = 0; h + 2 < size; ++h)
      triangle(data.fanIndices[at], data.fanIndices[at + h + 1], data.fanIndices[at + h + 2]);
    facets += std::max(0, size - 2);
    at += static_cast<size_t>(size);
  }
  // If all triangles are degenerate the centre stays at the origin, and a division by zero is
  // avoided.
  if (area > 0) centre = KOVMathPoint() + weighted * (1.0 / area);
}

// Measures a PMI's curves and faces, writes its report block if reporting is on, and stores the
// results in the record in either case. HandOverValidationProperties reads those stored values, so
// this has to run for a record before its hand-over.
void KOVStepSdaiPVN::WritePVNinReport(int index) {
  // Record 0 is excluded: ReadDeclaredValidationProperties uses it for product-level values.
  if (index < 1 || index >= static_cast<int>(Records.size())) return;
  KOVStpPVN& record = Records[static_cast<size_t>(index)];
  double length = 0;
  KOVMathPoint curveCentre;
  int segments = 0;
  size_t at = 0;
  for (int count : record.PolylinePointCounts) {
    // The bound tests the last coordinate of the segment's end point, so counts larger than the
    // stored points cannot read past the array.
    for (int i = 0; i + 1 < count && (at + i + 1) * 3 + 2 < record.PolylinePoints.size(); ++i) {
      KOVMathPoint p = PointAt(&record.PolylinePoints[(at + i) * 3]),
                   q = PointAt(&record.PolylinePoints[(at + i + 1) * 3]);
      if (record.GeometryKind == 1) ++segments;
      double d = q.DistanceTo(p);
      // A zero-length segment is still counted above but not merged, since with a zero total it
      // would divide by zero. A segment weighs in at its midpoint with its length.
      if (d > 0) Merge(curveCentre, length, p + (q - p) * 0.5, d);
    }
    at += static_cast<size_t>(std::max(0, count));
  }
  const KOVMathPoint origin = record.Plane.GetOrigin();
  const KOVMathVector u = record.Plane.GetFirstDirection(), v = record.Plane.GetSecondDirection();
  for (int a = 0; a < record.ArcCount; ++a) {
    const double start = record.ArcStartParameters[static_cast<size_t>(a)];
    const double sweep = ArcSweep(start, record.ArcEndParameters[static_cast<size_t>(a)]);
    const double radius = record.ArcRadii[static_cast<size_t>(a)];
    const double arcLength = radius * sweep;
    // Written as a negation so that a NaN length is skipped too.
    if (!(arcLength > 0)) continue;
    // The arc centre is expressed in the plane's two directions, because the arc's angles are
    // measured from the first of them.
    KOVMathVector c = PointAt(&record.ArcCentres[static_cast<size_t>(a) * 3]) - origin;
    const double cu = c.Dot(u), cv = c.Dot(v);
    // The centroid of an arc lies on its bisector at 2·r·sin(s/2)/s from the centre: a half circle
    // of radius 1 gives 2/π, about 0.637, and not the radius.
    const double rho = sweep > 0 ? radius * 2 * std::sin(sweep / 2) / sweep : radius;
    const double mid = start + sweep / 2;
    Merge(curveCentre, length, origin + u * (cu + rho * std::cos(mid)) + v * (cv + rho * std::sin(mid)), arcLength);
  }
  double area = 0;
  KOVMathPoint surfaceCentre;
  int facets = 0;
  for (DXSdaiAppInstance* faceSet : record.FaceSets) {
    double part = 0;
    KOVMathPoint centre;
    int count = 0;
    ComputeFaceValues(faceSet, part, centre, count);
    facets += count;
    // Sets without area add their facets to the count but have no influence on the centre.
    if (part > 0) Merge(surfaceCentre, area, centre, part);
  }
  // Here the centres were summed in plane coordinates, so X and Y are turned into a point in space
  // through the plane and Z is dropped. This must follow the last Merge.
  if (record.GeometryKind == 1 && record.PlaneKind == 2) {
    curveCentre = record.Plane.Evaluate(curveCentre.GetX(), curveCentre.GetY());
    surfaceCentre = record.Plane.Evaluate(surfaceCentre.GetX(), surfaceCentre.GetY());
  }

  KOVReport* report = StaticReport();
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  // The statistics further down sit inside this condition as well, so suppressing the report also
  // leaves them out.
  if (report && options && options->SuppressPVNReport() == 0) {
    std::string block = "    <PVN>\n          <TSTEP>" + record.CalloutName.str() + "</TSTEP> <ID>" +
                        record.Name.str() + "</ID>\n          <POL>" + D(record.PolylineCount + record.ArcCount) +
                        "</POL> <LN>" + G(length) + "</LN>";
    if (record.GeometryKind == 1)
      block += " <AR>" + G(area) + "</AR>\n          <NBS>" + D(segments) + "</NBS> <NBF>" + D(facets) +
               "</NBF>\n          <GEO>" + D(record.LinkCount) + "</GEO>\n";
    else block += " <GEO>" + D(record.LinkCount) + "</GEO>\n";
    block += "          <CNT><X>" + G(curveCentre.GetX()) + "</X><Y>" + G(curveCentre.GetY()) + "</Y><Z>" +
             G(curveCentre.GetZ()) + "</Z></CNT>\n";
    if (record.GeometryKind == 1)
      block += "          <CNTF><X>" + G(surfaceCentre.GetX()) + "</X><Y>" + G(surfaceCentre.GetY()) + "</Y><Z>" +
               G(surfaceCentre.GetZ()) + "</Z></CNT>\n";
    block += "    </PVN>";
    report->PutCharMsg(block);
    if (KOVDXStats* stats = KOVDXStats::KOVDXStatsCurrent()) {
      KOVUnicodeString type, subType;
      double centre[3];
      Store(curveCentre, centre);
      // The type and subtype texts are discarded here; the code alone is passed on, -1 included
      // for an unknown callout name.
      stats->ComposeGlobalGVPforPVN(length, centre, record.LinkCount,
                                    ComputeAnnoType(record.CalloutName, type, subType));
    }
  }
  // Outside the report condition, since the stored values are needed even when no block is
  // written.
  Store(curveCentre, record.CurveCentre);
  Store(surfaceCentre, record.SurfaceCentre);
  record.CurveLength = length;
  record.SurfaceArea = area;
  record.SegmentCount = segments;
  record.FacetCount = facets;
}

// Returns the items of the default view for a context and, when a collector exists, hands over
// that view's declared and computed counts. It succeeds even if no count is declared.
HRESULT KOVStepSdaiPVN::GetVisiblePMIList(DXSdaiAppInstance* context, std::vector<DXSdaiAppInstance*>& items) {
  items.clear();
  const KOVStepSdaiPmiModel& shared = Shared();
  DXSdaiAppInstance* model = shared.DefaultView(context);
  if (!model) return E_FAIL;
  items = KOVSdaiRead::Members(KOVSdaiRead::Aggregate(model, "ITEMS"));
  if (KOVDXAnnotationSetVP* collector = KOVDXAnnotationSetVP::GetCurrentInstance()) {
    std::vector<DXSdaiAppInstance*> representations;
    GetMappedAppInstanceHList(shared.ElemToVPRep(), model, representations);
    std::vector<DXSdaiAppInstance*> values =
        representations.empty() ? std::vector<DXSdaiAppInstance*>()
                                : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(representations.front(), "ITEMS"));
    int declared = 0;
    // A declared count is accepted only if the first representation holds exactly one item with an
    // integer value; otherwise the view is not entered in the collector.
    if (values.size() == 1 && values.front() && ReadAttrValueIntOfSdaiInstance(values.front(), "THE_VALUE", declared)) {
      const int id = static_cast<int>(model->GetId());
      collector->CreateNewPVNVP(id, KOVSdaiRead::Text(model, "NAME"), model->GetTypeName(),
                                KOVDXAnnotationSetVP::kCapture);
      // The computed count is one less than the number of items, so a view with 5 items is
      // reported as 4.
      collector->AddComputed_Capture_VP(id, static_cast<int>(items.size()) - 1);
      collector->AddRead_Capture_VP(id, declared, 0, nullptr, 0.0, 0.0, false, true);
    }
  }
  return S_OK;
}

// Passes the values computed for views and PMI to the collector, creating the entry for an id
// before values are added to it. It does nothing without a collector.
void KOVStepSdaiPVN::HandOverValidationProperties() {
  KOVDXAnnotationSetVP* collector = KOVDXAnnotationSetVP::GetCurrentInstance();
  if (!collector) return;
  for (int i = FirstGroupIndex; i < FirstGroupIndex + GroupCount; ++i) {
    const KOVStpPVN& group = Records[static_cast<size_t>(i)];
    const int id = group.GetId();
    collector->CreateNewPVNVP(id, group.Name, group.CalloutName, KOVDXAnnotationSetVP::kCapture);
    collector->AddComputed_Capture_VP(id, group.AssociatedCount);
    // A count the file does not declare is handed over as absent, not as 0.
    const int declared = _declaredViewCounts.count(i) ? group.ReadAnnotationCount : -1;
    collector->AddRead_Capture_VP(id, declared, group.LinkCount, group.LinkIds.data(), group.ReadAffectedArea,
                                  group.ReadAffectedCurveLength, group.HasMappedGeometry != 0, false);
  }
  // PMI records start at 1, so record 0 with its product-level values is left out.
  for (int i = 1; i <= PmiCount; ++i) {
    const KOVStpPVN& pmi = Records[static_cast<size_t>(i)];
    const int id = pmi.GetId();
    // The kind decides which entry is made: tessellated PMI also carry facets, segments and
    // surface values, the others just curve centre and length.
    if (pmi.GeometryKind != 0) {
      collector->CreateNewPVNVP(id, pmi.Name, pmi.CalloutName, KOVDXAnnotationSetVP::kTessellated);
      collector->AddComputed_PVNTess_VP(id, pmi.FacetCount, pmi.SegmentCount, pmi.CurveCentre, pmi.SurfaceArea,
                                        pmi.CurveLength, pmi.SurfaceCentre);
    } else {
      collector->CreateNewPVNVP(id, pmi.Name, pmi.CalloutName, KOVDXAnnotationSetVP::kPolyline);
      collector->AddComputed_PVNPolyline_VP(id, pmi.CurveCentre, pmi.CurveLength);
    }
  }
}

// Reads the values the file declares for PMI into the records, and to the collector if there is
// one. For each property it finds the record of its target, then sorts the items of its
// representation by type and name. The overall counts go to members that
// HandOverGlobalValidationProperties passes on, so that call must come later.
void KOVStepSdaiPVN::ReadDeclaredValidationProperties(DXSdaiAppInstance* context) {
  // -1 stands for a count that was not declared; 0 would read as a declared count of none.
  _readAnnotationCount = _readViewCount = -1;
  KOVDXAnnotationSetVP* collector = KOVDXAnnotationSetVP::GetCurrentInstance();
  // Both are kept across iterations, so consecutive properties of the same target reuse the record
  // without a new lookup.
  int current = 0;
  DXSdaiAppInstance* lastTarget = nullptr;
  // Only the properties in the context: the record a property reaches depends on its target alone, so that those of
  // other contexts, left out, change nothing for the others.
  for (const KOVStepSdaiPmiModel::ValidationProperty& property : Shared().ValidationProperties(context)) {
    DXSdaiAppInstance* target = property.target;
    if (target && target->IsKindOf("CHARACTERIZED_ITEM_WITHIN_REPRESENTATION")) {
      DXSdaiAppInstance* item = KOVSdaiRead::Instance(target, "ITEM");
      // The property may hang on a wrapper around the annotation; the records are searched by the
      // annotation itself.
      if (item && (item->IsKindOf("DRAUGHTING_CALLOUT") || item->IsKindOf("ANNOTATION_OCCURRENCE"))) target = item;
    }
    if (!target) continue;
    if (target != lastTarget) {
      int k = FindPmiRecord(target);
      // A callout's values may be declared on its annotation occurrence.
      if (!k) {
        auto content = _calloutOfContent.find(target);
        if (content != _calloutOfContent.end()) k = content->second;
      }
      if (k) {
        current = k;
        lastTarget = target;
      } else if (target->IsKindOf("PRODUCT_DEFINITION_SHAPE")) {
        // Product-level values give the global counts; they touch no annotation's record.
        current = 0;
        lastTarget = target;
      } else {
        // A target without a record is skipped before lastTarget changes, so the remembered pair
        // stays consistent.
        continue;
      }
    }
    DXSdaiAppInstance* representation = property.representation;
    DXSdaiAppInstance* repContext = KOVSdaiRead::Instance(representation, "CONTEXT_OF_ITEMS");
    if (context && repContext != context) continue;
    DXSdaiAggrInstance* items = KOVSdaiRead::Aggregate(representation, "ITEMS");
    if (!items) continue;
    // For product-level targets this is record 0, whose values are stored but not handed over as a
    // PMI because of the check after the loop.
    KOVStpPVN& record = Records[static_cast<size_t>(current)];
    for (DXSdaiAppInstance* item : KOVSdaiRead::Members(items)) {
      if (!item) continue;
      const KOVUnicodeString name = KOVSdaiRead::Text(item, "NAME");
      const std::string& exact = name.str();
      if (item->IsKindOf("VALUE_REPRESENTATION_ITEM")) {
        int value = 0;
        if (ReadAttrValueIntOfSdaiInstance(item, "VALUE_COMPONENT", value)) {
          // The two counts are taken from any target, not just the product, and a later value
          // replaces an earlier one.
          if (exact == "number of annotations") _readAnnotationCount = value;
          if (exact == "number of views") _readViewCount = value;
        }
      }
      if (item->IsKindOf("CARTESIAN_POINT")) {
        double angle = 1.0, length = 1.0;
        // Without a context the factors stay 1 and the coordinates are taken as written.
        if (repContext) KOVStepGetUnitOfContext(repContext, angle, length);
        double point[3] = {0, 0, 0};
        if (!KOVStepReadCartesianPoint(item, point, 1.0, length)) continue;
        if (exact == "tessellated curve centre point" || exact == "polyline centre point")
          std::copy(point, point + 3, record.ReadCurveCentre);
        else if (exact == "tessellated surface centre point") std::copy(point, point + 3, record.ReadSurfaceCentre);
      } else if (item->IsKindOf("MEASURE_REPRESENTATION_ITEM")) {
        double value = 0;
        KOVUnicodeString kind;
        if (FAILED(KOVSTEPToolsUnit::ReadSdaiMeasureWithUnit(item, "MILLI", value, kind))) continue;
        // The kind found while reading separates lengths from areas, so a name paired with the
        // wrong kind of measure is ignored.
        if (kind.str() == "length") {
          if (name.Compare("polyline curve length") || name.Compare("tessellated curve length"))
            record.ReadCurveLength = value;
          else if (name.Compare("affected curve length")) record.ReadAffectedCurveLength = value;
        } else if (kind.str() == "area") {
          if (name.Compare("tessellated surface area")) record.ReadSurfaceArea = value;
          else if (name.Compare("affected area")) record.ReadAffectedArea = value;
        }
      } else if (item->IsKindOf("INTEGER_REPRESENTATION_ITEM")) {
        int value = 0;
        if (!ReadAttrValueIntOfSdaiInstance(item, "THE_VALUE", value)) continue;
        if (exact == "number of segments") record.ReadSegmentCount = value;
        else if (exact == "number of facets") record.ReadFacetCount = value;
        else if (exact == "number of annotations") _readAnnotationCount = value;
        else if (exact == "number of views") _readViewCount = value;
      } else if (item->IsKindOf("DESCRIPTIVE_REPRESENTATION_ITEM")) {
        record.ReadDescription = KOVSdaiRead::Text(item, "DESCRIPTION");
      }
    }
    // This runs once per property, so a PMI with two of them is handed over twice, the second time
    // with the values of both.
    if (!collector || current == 0) continue;
    const int id = record.GetId();
    if (record.GeometryKind != 0)
      collector->AddRead_PVNTess_VP(id, record.LinkCount, record.LinkIds.data(), record.ReadFacetCount,
                                    record.ReadSegmentCount, record.ReadCurveCentre, record.ReadSurfaceArea,
                                    record.ReadCurveLength, record.ReadSurfaceCentre, record.ReadAffectedArea,
                                    record.ReadAffectedCurveLength);
    else
      collector->AddRead_PVNPolyline_VP(id, record.LinkCount, record.LinkIds.data(), record.ReadCurveCentre,
                                        record.ReadCurveLength, record.ReadAffectedArea,
                                        record.ReadAffectedCurveLength);
  }
}

// Passes the declared overall counts next to the computed numbers of PMI and view records. The
// declared ones are -1 where the file gave none.
void KOVStepSdaiPVN::HandOverGlobalValidationProperties() {
  KOVDXAnnotationSetVP* collector = KOVDXAnnotationSetVP::GetCurrentInstance();
  if (!collector) return;
  collector->AddRead_GlobalPVNGraphic_VP(_readAnnotationCount, _readViewCount);
  collector->AddComputed_GlobalPVNGraphic_VP(PmiCount, GroupCount);
}

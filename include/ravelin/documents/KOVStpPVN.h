// KOVStpPVN: plain record of one Part 21 PMI annotation, annotation plane (View), saved view (Group) or leader.
#pragma once
#include <cstdint>
#include <vector>

#include "KOVExport.h"
#include "KOVListPtr.h"
#include "KOVMathPlane.h"
#include "KOVRawColl.h"
#include "KOVUnicodeString.h"

class DXSdaiAppInstance;

// A record owns every array it holds: a copy is deep and each record frees its own arrays once. The counts
// below always equal the sizes of the arrays they describe, so a consumer may index either way.
class KOV_EXPORT KOVStpPVN {
 public:
  static constexpr double kNoPoint = 1.7976931348623157e308;

  KOVStpPVN() = default;
  // Copies every field of source but its leaders (none) and Flag (the argument).
  KOVStpPVN(const KOVStpPVN& source, int flag);
  KOVStpPVN(const KOVStpPVN&) = default;
  KOVStpPVN(KOVStpPVN&&) noexcept = default;
  KOVStpPVN& operator=(const KOVStpPVN&) = default;
  KOVStpPVN& operator=(KOVStpPVN&&) noexcept = default;
  ~KOVStpPVN() = default;

  // File id of Instance, -1 without one.
  int GetId() const;
  // Writes the record to the STEP trace at level 3.
  void dump() const;

  // -1 on a PMI record, 0 on View and Group records, the element count on a leader, the maker's value on a copy.
  int Flag = -2;
  // The DRAUGHTING_CALLOUT or annotation occurrence of a PMI; the named draughting model of a Group; else null.
  DXSdaiAppInstance* Instance = nullptr;
  KOVUnicodeString Type;         // "VURN_PVN_Datum", "VURN_PVN_Form", ..., "VURN_PVN_View"
  KOVUnicodeString SubType;      // "VURN_PVN_SUBTYPE_..."
  KOVUnicodeString Name;         // NAME of the PMI, of the annotation plane (View) or of the saved view (Group)
  KOVUnicodeString CalloutName;  // NAME of the presentation set; Type and SubType come from it
  KOVMathPlane Plane;            // origin, first direction, second direction
  int PlaneKind = 0;             // 0 none, 1 a plane (read or computed), 2 an axis placement (LOCATION)

  int PolylineCount = 0;
  std::vector<int> PolylinePointCounts;  // PolylineCount entries
  std::vector<double> PolylinePoints;    // x, y, z of every point, polyline after polyline
  int ArcCount = 0;
  std::vector<double> ArcCentres;          // x, y, z per arc
  std::vector<double> ArcRadii;            // one per arc
  std::vector<double> ArcStartParameters;  // radians, one per arc
  std::vector<double> ArcEndParameters;    // radians, one per arc

  int LinkCount = 0;         // ids of the PMI's own geometry (a Group: of the saved view's own geometry)
  int ExtraLinkCount = 0;    // a datum target: ids inherited from the datum that references it
  std::vector<int> LinkIds;  // LinkCount + ExtraLinkCount file ids, own ids first

  double Colour[3] = {1, 1, 1};
  std::uint16_t LinePattern = 0xFFFF;
  double LineWidth = 0.13;
  // File ids of the geometry elements: one per polyline (a tessellated curve set once per line), then one per
  // arc, then one per triangulated surface set.
  KOVRawCollint ElementIds;
  KOVListPtr<DXSdaiAppInstance> FaceSets;  // the COMPLEX_TRIANGULATED_SURFACE_SET instances

  std::vector<KOVStpPVN> Leaders;  // leader records of a callout, room for one per content
  int LeaderCount = 0;             // highest leader index used plus one
  int AssociatedCount = 0;
  std::vector<int> AssociatedIndices;  // record indices: a datum's targets, a View's or a Group's PMI

  int ReadAnnotationCount = 0;  // Group: "number of annotations" read from the file
  double CameraPosition[3] = {0, 0, 0};
  double CameraTarget[3] = {0, 0, 0};
  double CameraUp[3] = {0, 0, 0};
  double CameraDirection[3] = {0, 0, 0};

  // Validation values declared by the file.
  double ReadCurveCentre[3] = {kNoPoint, kNoPoint, kNoPoint};
  double ReadSurfaceCentre[3] = {kNoPoint, kNoPoint, kNoPoint};
  double ReadCurveLength = -1;
  double ReadSurfaceArea = -1;
  double ReadAffectedArea = -1;
  double ReadAffectedCurveLength = -1;
  KOVUnicodeString ReadDescription;
  int ReadSegmentCount = -1;
  int ReadFacetCount = -1;

  // Validation values computed from the record's geometry.
  double CurveCentre[3] = {kNoPoint, kNoPoint, kNoPoint};
  double SurfaceCentre[3] = {kNoPoint, kNoPoint, kNoPoint};
  double CurveLength = -1;
  double SurfaceArea = -1;
  double AffectedArea = -1;
  double AffectedCurveLength = -1;
  int SegmentCount = -1;
  int FacetCount = -1;

  int GeometryKind = -1;  // 0 GEOMETRIC_CURVE_SET, 1 TESSELLATED_GEOMETRIC_SET, 2 ANNOTATION_FILL_AREA
  std::int8_t Visible = 1;
  std::int8_t HasMappedGeometry = 0;  // Group: geometry of a mapped representation no shape definition uses
};

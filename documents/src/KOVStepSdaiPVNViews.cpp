// KOVStepSdaiPVN: View records (annotation planes) and Group records (saved views: camera, clipping, own geometry).
#include <cmath>
#include <unordered_map>

#include "DXSdaiAppInstance.h"
#include "KOVMathConstants.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVStepImportServices.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepSdaiPmiModel.h"
#include "KOVStepTools.h"
#include "KOVStepToolsPMI.h"

namespace {
KOVMathVector Vec(const double v[3]) { return KOVMathVector(v); }
void Store(const KOVMathVector& v, double out[3]) {
  out[0] = v.GetX();
  out[1] = v.GetY();
  out[2] = v.GetZ();
}

// The plane of a PLANE instance as origin, reference direction and axis x reference direction.
bool ReadPlaneOf(DXSdaiAppInstance* plane, double angleFactor, double lengthFactor, KOVMathPlane& out) {
  // The three arrays hold the standard XY placement until KOVStepReadPlane fills them. On failure
  // "out" is left untouched, so callers keep the plane they already had. The second in-plane
  // direction is axis x reference: axis (0,0,1) and reference (1,0,0) give (0,1,0).
  double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
  if (!plane || !KOVStepReadPlane(plane, origin, axis, ref, angleFactor, lengthFactor)) return false;
  out = KOVMathPlane(KOVMathPoint(origin), Vec(ref), Vec(axis).Cross(Vec(ref)));
  return true;
}

// Starts from 0, so an attribute the reader leaves unwritten counts as 0 in the camera arithmetic.
double Real(DXSdaiAppInstance* instance, const char* attribute) {
  double value = 0;
  ReadAttrValueDoubleOfSdaiInstance(instance, attribute, value);
  return value;
}
}  // namespace

// Returns 0 for "no PMI record", which lets callers test the result directly in an if. Indices
// above PmiCount belong to other records and are hidden too: with PmiCount 12, an instance mapped
// to 15 gives 0. The PMI records must therefore be in _recordOfInstance before views or saved
// views are read.
int KOVStepSdaiPVN::FindPmiRecord(DXSdaiAppInstance* instance) const {
  auto found = _recordOfInstance.find(instance);
  return found == _recordOfInstance.end() || found->second > PmiCount ? 0 : found->second;
}

void KOVStepSdaiPVN::ReadViews(DXSdaiAppInstance* context, double angleFactor, double lengthFactor) {
  for (DXSdaiAppInstance* draughting : Shared().UnnamedDraughtingModels(context, true)) {
    for (DXSdaiAppInstance* plane : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(draughting, "ITEMS"))) {
      if (!plane || !plane->IsKindOf("ANNOTATION_PLANE") || KOVStepToolsPMI::IsAnnotationPlaneOfPlaceHolder(plane))
        continue;
      KOVStpPVN& record = NextRecord();
      // Resets the slot to defaults first, so fields not assigned below hold known values.
      // RecordCount goes up only once the record is filled.
      record = KOVStpPVN();
      // A plane without a readable ITEM keeps the default plane.
      ReadPlaneOf(KOVSdaiRead::Instance(plane, "ITEM"), angleFactor, lengthFactor, record.Plane);
      record.PlaneKind = 1;
      record.Flag = 0;
      record.Name = KOVSdaiRead::Text(plane, "NAME");
      record.Type = "VURN_PVN_View";
      record.SubType = "VURN_PVN_SUBTYPE_View";
      // Elements without a PMI record are dropped, so AssociatedCount can be smaller than the size
      // of ELEMENTS: five elements of which three have records give 3.
      for (DXSdaiAppInstance* element : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(plane, "ELEMENTS")))
        if (int k = FindPmiRecord(element)) record.AssociatedIndices.push_back(k);
      record.AssociatedCount = static_cast<int>(record.AssociatedIndices.size());
      ++RecordCount;
    }
  }
}

void KOVStepSdaiPVN::ReadCamera(KOVStpPVN& record, DXSdaiAppInstance* camera, double angleFactor, double lengthFactor) {
  // Tangent of half a 27 degree opening angle. Dividing half the window diagonal by it gives the
  // distance at which that angle just spans the diagonal.
  const double tangent = std::tan(13.5 * KOVPI / 180.0);
  DXSdaiAppInstance* volume = KOVSdaiRead::Instance(camera, "PERSPECTIVE_OF_VOLUME");
  DXSdaiAppInstance* window = volume ? KOVSdaiRead::Instance(volume, "VIEW_WINDOW") : nullptr;
  if (volume && window) {
    double projection[3] = {0, 0, 0};
    if (DXSdaiAppInstance* point = KOVSdaiRead::Instance(volume, "PROJECTION_POINT"))
      KOVStepReadCartesianPoint(point, projection, angleFactor, lengthFactor);
    // Zeros mean "no placement". A failed read sets them back to zero, so partly filled values are
    // not used, and a zero axis cannot pass the wz[2] == 1 test below.
    double wo[3] = {0, 0, 0}, wz[3] = {0, 0, 0}, wx[3] = {0, 0, 0};
    if (DXSdaiAppInstance* placement = KOVSdaiRead::Instance(window, "PLACEMENT"))
      if (!KOVStepReadAxis2Placement3D(placement, wo, wz, wx, angleFactor, lengthFactor))
        wo[0] = wo[1] = wo[2] = wz[0] = wz[1] = wz[2] = wx[0] = wx[1] = wx[2] = 0;
    const double rawX = Real(window, "SIZE_IN_X"), rawY = Real(window, "SIZE_IN_Y");
    const double sx = rawX * lengthFactor, sy = rawY * lengthFactor;
    // Example: a 300 x 400 window with length factor 1 has a diagonal of 500, so the distance is
    // 250 / 0.2401, about 1041.
    const double distance = 0.5 * std::sqrt(sx * sx + sy * sy) / tangent;
    const bool atOrigin = projection[0] == 0 && projection[1] == 0 && projection[2] == 0;
    // Chooses between two ways of describing the camera. With the projection point at the origin
    // and the window axis exactly +Z, the window says nothing about orientation, so the view
    // reference system supplies it. Otherwise the window's own placement is used, looking along
    // its negative axis.
    if (atOrigin && wz[0] == 0 && wz[1] == 0 && wz[2] == 1) {
      double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
      DXSdaiAppInstance* system = KOVSdaiRead::Instance(camera, "VIEW_REFERENCE_SYSTEM");
      if (system && KOVStepReadAxis2Placement3D(system, origin, axis, ref, angleFactor, lengthFactor)) {
        KOVMathVector direction = Vec(axis);
        KOVMathPoint position(origin);
        Store(direction, record.CameraDirection);
        Store(direction.Cross(Vec(ref)), record.CameraUp);
        // The target lies on the view plane, measured from the system's origin along its axis, and
        // the position is then set back from it. With origin 0, axis (0,0,1), view plane distance
        // 100 and a camera distance of 1041, the target is (0,0,100) and the position (0,0,-941).
        KOVMathPoint target = position + direction * (Real(volume, "VIEW_PLANE_DISTANCE") * lengthFactor);
        Store(target - KOVMathPoint(), record.CameraTarget);
        Store((target - direction * distance) - KOVMathPoint(), record.CameraPosition);
      }
    } else {
      KOVMathVector z = Vec(wz), x = Vec(wx), up = z.Cross(x);
      std::copy(projection, projection + 3, record.CameraPosition);
      Store(-z, record.CameraDirection);
      Store(up, record.CameraUp);
      // The placement origin is treated as a corner of the window, so half of each side leads to
      // its centre. A 200 x 100 window at the origin with x (1,0,0) and up (0,1,0) has its target
      // at (100,50,0).
      KOVMathPoint target = KOVMathPoint(wo) + x * (sx / 2) + up * (sy / 2);
      Store(target - KOVMathPoint(), record.CameraTarget);
      // For a window of exactly 1000 x 1000, compared before unit scaling, the projection point
      // stored above stays as the position. Other sizes replace it with a point on the +z side of
      // the target, at the computed distance.
      if (!(rawX == 1000 && rawY == 1000)) Store((target - (-z) * distance) - KOVMathPoint(), record.CameraPosition);
    }
  }
  if (camera->IsKindOf("CAMERA_MODEL_D3_MULTI_CLIPPING")) {
    // A record has room for one plane, so the last readable clipping plane wins. PlaneKind stays
    // as it was when none can be read.
    for (DXSdaiAppInstance* plane : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(camera, "SHAPE_CLIPPING")))
      if (ReadPlaneOf(plane, angleFactor, lengthFactor, record.Plane)) record.PlaneKind = 1;
  }
}

void KOVStepSdaiPVN::ReadViewGeometry(KOVStpPVN& record, DXSdaiAppInstance* mapped) {
  record.LinkCount = 0;
  record.LinkIds.clear();
  DXSdaiAppInstance* source = KOVSdaiRead::Instance(mapped, "MAPPING_SOURCE");
  DXSdaiAppInstance* representation = source ? KOVSdaiRead::Instance(source, "MAPPED_REPRESENTATION") : nullptr;
  if (!representation) return;
  // A mapped product shape is the part itself and not geometry belonging to the view, so it leaves
  // no links and does not set HasMappedGeometry.
  if (Shared().IsProductShape(representation)) return;
  record.HasMappedGeometry = 1;
  for (DXSdaiAppInstance* item : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(representation, "ITEMS"))) {
    if (!item) continue;
    record.LinkIds.push_back(static_cast<int>(item->GetId()));
    // Solids are also collected across views in ViewSolidIds, besides being linked to this record.
    if (item->IsKindOf("MANIFOLD_SOLID_BREP")) ViewSolidIds.insert(item->GetId());
  }
  record.LinkCount = static_cast<int>(record.LinkIds.size());
}

void KOVStepSdaiPVN::ReadSavedViewValues(KOVStpPVN& record, DXSdaiAppInstance* view) {
  for (const KOVStepSdaiPmiModel::ValidationProperty* property : Shared().PmiValidationPropertiesOf(view)) {
    for (DXSdaiAppInstance* item : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(property->representation, "ITEMS"))) {
      if (!item) continue;
      KOVUnicodeString name = KOVSdaiRead::Text(item, "NAME");
      // Compare is used as a match test here: nonzero means the names agree.
      if (name.Compare("number of annotations")) {
        int count = 0;
        if (item->IsKindOf("VALUE_REPRESENTATION_ITEM")) ReadAttrValueIntOfSdaiInstance(item, "VALUE_COMPONENT", count);
        else if (item->IsKindOf("INTEGER_REPRESENTATION_ITEM"))
          ReadAttrValueIntOfSdaiInstance(item, "THE_VALUE", count);
        record.ReadAnnotationCount = count;
        // Marks the count as declared, so a declared 0 can be told from no declaration. The key is
        // RecordCount before the caller increments it, which is why ReadSavedViews must call this
        // method before ++RecordCount.
        _declaredViewCounts.insert(RecordCount);
      } else if ((name.Compare("affected area") || name.Compare("affected curve length") ||
                  name.Compare("visible geometry surface area") || name.Compare("visible geometry curve length")) &&
                 item->IsKindOf("MEASURE_REPRESENTATION_ITEM")) {
        double value = 0;
        KOVUnicodeString kind;
        if (FAILED(KOVSTEPToolsUnit::ReadSdaiMeasureWithUnit(item, "MILLI", value, kind))) continue;
        // The kind of the measure, not the item's name, picks the field. If several items give the
        // same kind, the last one read stays.
        if (kind.Compare("length")) record.ReadAffectedCurveLength = value;
        else if (kind.Compare("area")) record.ReadAffectedArea = value;
      }
    }
  }
}

void KOVStepSdaiPVN::ReadSavedViews(DXSdaiAppInstance* context, double angleFactor, double lengthFactor) {
  // Group records follow those already present. Since one pass of the loop raises RecordCount and
  // GroupCount together, the groups form an unbroken run of GroupCount records starting here.
  FirstGroupIndex = RecordCount;
  GroupCount = 0;
  const KOVStepSdaiPmiModel& shared = Shared();
  for (const KOVStepSdaiPmiModel::SavedView& pair : shared.SavedViews(context)) {
    DXSdaiAppInstance* saved = pair.saved;
    DXSdaiAggrInstance* items = KOVSdaiRead::Aggregate(saved, "ITEMS");
    // A saved model without ITEMS gets no record, so GroupCount can be lower than the number of
    // saved views.
    if (!items) continue;
    KOVUnicodeString name = KOVSdaiRead::Text(saved, "NAME");
    bool viewNamed = false;
    if (DXSdaiAppInstance* view = shared.ViewOfModel(saved)) {
      KOVUnicodeString named = KOVSdaiRead::Text(view, "NAME_CO");
      if (!named.str().empty()) {
        name = named;
        viewNamed = true;
      }
    }
    KOVStpPVN& record = NextRecord();
    record = KOVStpPVN();
    record.Instance = saved;
    record.Flag = 0;
    record.Name = name;
    record.Type = "VURN_PVN_NonSemantic";
    record.SubType = "VURN_PVN_SUBTYPE_Group";
    for (DXSdaiAppInstance* item : KOVSdaiRead::Members(items)) {
      if (!item) continue;
      if (item->IsKindOf("CAMERA_MODEL_D3")) {
        ReadCamera(record, item, angleFactor, lengthFactor);
        KOVUnicodeString cameraName = KOVSdaiRead::Text(item, "NAME");
        // Name priority is the view's NAME_CO, then the camera's NAME, then the saved model's own
        // NAME. With "Front", "Cam1" and "Model A" the record is called "Front"; without the first
        // it is "Cam1".
        if (!viewNamed && !cameraName.str().empty()) record.Name = cameraName;
      } else if (item->IsKindOf("MAPPED_ITEM")) {
        ReadViewGeometry(record, item);
      } else if (int k = FindPmiRecord(item)) {
        record.AssociatedIndices.push_back(k);
      }
    }
    record.AssociatedCount = static_cast<int>(record.AssociatedIndices.size());
    ReadSavedViewValues(record, saved);
    ++RecordCount;
    ++GroupCount;
  }
}

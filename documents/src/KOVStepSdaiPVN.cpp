// KOVStepSdaiPVN: the reading of a context's PMI into the record table, phase by phase, and the table's queries.
//
// The reading works on lists of its own: the model's extents are never edited. Every look-up a PMI needs (its
// annotation plane, its record, its datum targets, its default-view membership) goes through a map built once
// per reading, so that the reading stays linear in the annotations; the maps of the whole model are read once per
// model (KOVStepSdaiPmiModel), since the table is asked for once per product.
#include "KOVStepSdaiPVN.h"

#include <unordered_set>

#include "DXSdaiAppInstance.h"
#include "DXSdaiModel.h"
#include "KOVExchangeErr.h"
#include "KOVReport.h"
#include "KOVStepImportServices.h"
#include "KOVStepOptions.h"
#include "KOVStepReadGeometry.h"
#include "KOVStepSdaiPmiModel.h"
#include "KOVStepTools.h"
#include "KOVStepToolsPMI.h"
#include "KOVTrace.h"

namespace {
// Reports one PMI problem, with the PMI's name as the message's only parameter. Without an
// exchange channel the message is dropped, so callers need no test of their own.
void PutPmiMessage(const char* key, const KOVUnicodeString& parameter, int severity) {
  if (KOVExchangeErr* channel = GetExchangeErr()) channel->PutMsg(key, "KOVStepMsg", severity, {parameter});
}

// The members of a set's first present aggregate among the attributes, nulls left out.
std::vector<DXSdaiAppInstance*> FirstMembers(DXSdaiAppInstance* set, std::initializer_list<const char*> attributes) {
  // The order of the attributes is a priority. A present but empty aggregate still ends the
  // search, so the result is then empty even if a later attribute has members.
  std::vector<DXSdaiAppInstance*> members;
  for (const char* attribute : attributes) {
    DXSdaiAggrInstance* aggregate = KOVSdaiRead::Aggregate(set, attribute);
    if (!aggregate) continue;
    for (DXSdaiAppInstance* member : KOVSdaiRead::Members(aggregate))
      if (member) members.push_back(member);
    break;
  }
  return members;
}

// Tells a missing aggregate from an empty one, which FirstMembers cannot: ReadPmiRecord passes
// over a set without one silently, but reports a PMI whose aggregates gave no element.
bool HasAnyAggregate(DXSdaiAppInstance* set, std::initializer_list<const char*> attributes) {
  for (const char* attribute : attributes)
    if (KOVSdaiRead::Aggregate(set, attribute)) return true;
  return false;
}

// The answer becomes the record's GeometryKind. -1 stands for a null set or one this reader does
// not handle, so a failed ITEM look-up can be passed in directly.
int PresentationKind(DXSdaiAppInstance* set) {
  if (!set) return -1;
  if (set->IsKindOf("GEOMETRIC_CURVE_SET")) return 0;
  if (set->IsKindOf("TESSELLATED_GEOMETRIC_SET")) return 1;
  if (set->IsKindOf("ANNOTATION_FILL_AREA")) return 2;
  return -1;
}

// The name that decides where a PMI goes in the table: its first content's set's name for a callout.
std::string KeyName(DXSdaiAppInstance* member) {
  DXSdaiAppInstance* holder = member;
  if (member->IsKindOf("DRAUGHTING_CALLOUT")) {
    std::vector<DXSdaiAppInstance*> contents = KOVSdaiRead::Members(KOVSdaiRead::Aggregate(member, "CONTENTS"));
    // The first content can itself be null; the test on the next line covers that case as well as
    // an empty callout, and both give an empty name.
    holder = contents.empty() ? nullptr : contents.front();
  }
  DXSdaiAppInstance* item = holder ? KOVSdaiRead::Instance(holder, "ITEM") : nullptr;
  return item ? KOVSdaiRead::Text(item, "NAME").str() : std::string();
}

bool ReportTagsWanted() {
  KOVStepOptions* options = KOVStepTools::GetStepOptions();
  return StaticReport() && options && options->SuppressPVNReport() == 0;
}
}  // namespace

// The model is only forgotten here, not deleted: the table does not own it.
KOVStepSdaiPVN::~KOVStepSdaiPVN() { Model = nullptr; }

// The bound is RecordCount and not the vector's size, because the vector can hold one more slot
// while a PMI is being read or after it was rejected. In a filled table index 0 is valid and gives
// the empty placeholder; the PMI start at 1.
KOVStpPVN* KOVStepSdaiPVN::GetAnno(int index) {
  return index >= 0 && index < RecordCount ? &Records[static_cast<size_t>(index)] : nullptr;
}

const KOVStpPVN* KOVStepSdaiPVN::GetAnno(int index) const {
  return index >= 0 && index < RecordCount ? &Records[static_cast<size_t>(index)] : nullptr;
}

// Brings everything but Model back to the state before a reading. Dropping _shared gives up this
// table's reference only; a caller that holds the same maps keeps them.
void KOVStepSdaiPVN::ResetTable() {
  Records.clear();
  RecordCount = PmiCount = RejectedCount = PlaneCount = FirstGroupIndex = GroupCount = 0;
  ViewSolidIds.clear();
  _shared.reset();
  _recordOfInstance.clear();
  _calloutOfContent.clear();
  _declaredViewCounts.clear();
  _readAnnotationCount = _readViewCount = -1;
  // The coordinates cache is recognised by its pointers, and a later model could have other
  // instances at the same addresses, so it must not outlive the reading.
  _lastCoordinatesModel = nullptr;
  _lastCoordinates = nullptr;
  _lastVertices.clear();
}

// Builds the maps on first use and again when Model has changed. The reference holds only until
// the next ResetTable or change of model, so it should not be stored.
KOVStepSdaiPmiModel& KOVStepSdaiPVN::Shared() {
  if (!_shared || _shared->Model() != Model) _shared = std::make_shared<KOVStepSdaiPmiModel>(Model);
  return *_shared;
}

namespace {
// One empty map that lives as long as the program, so that the getters below can return a
// reference even when there is nothing to show.
const KOVAppInstanceMultiMap& NoMapping() {
  static const KOVAppInstanceMultiMap none;
  return none;
}
}  // namespace

// This getter and the three after it never build the maps: before a reading, or after one that
// found no PMI, they answer with the empty map.
const KOVAppInstanceMultiMap& KOVStepSdaiPVN::GetAOToSAMapping() const {
  return _shared ? _shared->AOToSA() : NoMapping();
}
const KOVAppInstanceMultiMap& KOVStepSdaiPVN::GetSAToGISUMapping() const {
  return _shared ? _shared->SAToGISU() : NoMapping();
}
const KOVAppInstanceMultiMap& KOVStepSdaiPVN::GetSARelationshipMapping() const {
  return _shared ? _shared->SARelationship() : NoMapping();
}
const KOVAppInstanceMultiMap& KOVStepSdaiPVN::GetElemToVPRepMapping() const {
  return _shared ? _shared->ElemToVPRep() : NoMapping();
}

// Gives the slot at RecordCount without taking it: only ReadPmiRecord's final increment does that.
// With RecordCount 1 and one record held, the vector grows to 2 and slot 1 is returned; if that
// PMI is rejected, the next call returns slot 1 again. Growing can move the records, so older
// references may become invalid.
KOVStpPVN& KOVStepSdaiPVN::NextRecord() {
  if (static_cast<size_t>(RecordCount) >= Records.size()) Records.resize(static_cast<size_t>(RecordCount) + 1);
  return Records[static_cast<size_t>(RecordCount)];
}

// Walks the items of the context's draughting models in order and keeps each annotation once, at
// its first place. It also counts the planes into PlaneCount, which is why CreateTableAnno resets
// the table even when the list comes back empty.
std::vector<DXSdaiAppInstance*> KOVStepSdaiPVN::CollectPmi(DXSdaiAppInstance* context) {
  std::vector<DXSdaiAppInstance*> list;
  std::unordered_set<DXSdaiAppInstance*> held;
  auto add = [&](DXSdaiAppInstance* instance) {
    if (instance && held.insert(instance).second) list.push_back(instance);
  };
  for (DXSdaiAppInstance* draughting : Shared().UnnamedDraughtingModels(context, false)) {
    // Annotations this model lists before its first plane with elements give way to that plane's; those of the
    // models before it stay.
    const size_t modelStart = list.size();
    bool beforeFirstPlane = true;
    for (DXSdaiAppInstance* item : KOVSdaiRead::Members(KOVSdaiRead::Aggregate(draughting, "ITEMS"))) {
      if (!item) continue;
      // ANNOTATION_PLANE has to be tested first: in the STEP schemas it is a subtype of
      // ANNOTATION_OCCURRENCE, so the other branch would take the plane itself for a PMI.
      if (item->IsKindOf("ANNOTATION_PLANE")) {
        if (KOVStepToolsPMI::IsAnnotationPlaneOfPlaceHolder(item)) continue;
        // A plane without elements is counted, but does not displace the annotations listed before
        // it.
        ++PlaneCount;
        DXSdaiAggrInstance* elements = KOVSdaiRead::Aggregate(item, "ELEMENTS");
        if (!elements) continue;
        if (beforeFirstPlane) {
          // The dropped annotations must leave the held set too, or the plane could not add them
          // again. With items A, B and a plane holding B and C, A and B are dropped and the list
          // becomes B, C; an annotation listed after the plane is still added.
          for (size_t i = modelStart; i < list.size(); ++i) held.erase(list[i]);
          list.resize(modelStart);
          beforeFirstPlane = false;
        }
        for (DXSdaiAppInstance* element : KOVSdaiRead::Members(elements)) add(element);
      } else if (item->IsKindOf("ANNOTATION_OCCURRENCE") || item->IsKindOf("DRAUGHTING_CALLOUT")) {
        if (!KOVStepToolsPMI::IsDraughtingCalloutOfPlaceHolder(item)) add(item);
      }
    }
  }
  return list;
}

// Moves the datums behind everything else, but only when the list has a datum target. Record
// indices follow this order. The others keep their order while the datums are filled in from the
// back and so come out reversed: datum A, target T, datum B, note N become T, N, B, A.
void KOVStepSdaiPVN::OrderDatumsLast(std::vector<DXSdaiAppInstance*>& list) {
  std::vector<std::string> keys;
  keys.reserve(list.size());
  bool targets = false;
  for (DXSdaiAppInstance* member : list) {
    keys.push_back(KeyName(member));
    targets = targets || keys.back() == "datum target";
  }
  if (!targets) return;
  std::vector<DXSdaiAppInstance*> ordered(list.size());
  size_t front = 0, back = list.size();
  for (size_t i = 0; i < list.size(); ++i) {
    // Each member takes one place from either end, so the two positions meet exactly and no slot
    // stays null.
    if (keys[i] == "datum") ordered[--back] = list[i];
    else ordered[front++] = list[i];
  }
  list.swap(ordered);
  KOVTrace* trace = GetStepTrace();
  trace->TraPut(2, "Liste reordonnee des PMI :\n");
  for (size_t i = 0; i < list.size(); ++i)
    trace->TraPut(2, "PMI num=%d - %s\n", static_cast<int>(i + 1), KOVSdaiRead::Text(list[i], "NAME").c_str());
}

// Fills the next free slot and returns true once the record is accepted. Until the increment at
// the end, each early return leaves RecordCount as it was, so the slot is used again. Only PMI
// without elements or without a usable plane count as rejected; unsupported members are passed
// over silently.
bool KOVStepSdaiPVN::ReadPmiRecord(DXSdaiAppInstance* member, double angleFactor, double lengthFactor, bool defaultView,
                                   const std::unordered_set<DXSdaiAppInstance*>& visible) {
  if (member->IsKindOf("OVER_RIDING_STYLED_ITEM")) return false;
  KOVStpPVN& record = NextRecord();
  // The slot may have been used by a rejected PMI, so it starts from a fresh record.
  record = KOVStpPVN();
  const KOVUnicodeString name = KOVSdaiRead::Text(member, "NAME");
  std::vector<DXSdaiAppInstance*> elements;
  KOVUnicodeString calloutName;
  if (member->IsKindOf("DRAUGHTING_CALLOUT")) {
    std::vector<DXSdaiAppInstance*> contents = KOVSdaiRead::Members(KOVSdaiRead::Aggregate(member, "CONTENTS"));
    // Numbers the contents that were used, which gives the leaders their index: after one ordinary
    // set, counted is 1 and a tessellated set with a LOCATION becomes leader 0.
    int counted = 0;
    for (DXSdaiAppInstance* content : contents) {
      DXSdaiAppInstance* set = content ? KOVSdaiRead::Instance(content, "ITEM") : nullptr;
      int kind = PresentationKind(set);
      if (kind < 0) continue;
      record.GeometryKind = kind;
      if (kind == 1 && counted >= 1 && KOVSdaiRead::Instance(set, "LOCATION")) {
        if (record.Leaders.empty()) record.Leaders.resize(contents.size());
        Manage3DLeader(&record, counted - 1, set, angleFactor, lengthFactor);
      }
      calloutName = KOVSdaiRead::Text(set, "NAME");
      // From the first leader on, sets add no more elements to the PMI's own geometry; the
      // leader's set has gone through Manage3DLeader instead.
      if (record.Leaders.empty()) {
        if (!HasAnyAggregate(set, {"ELEMENTS", "CHILDREN"})) continue;
        std::vector<DXSdaiAppInstance*> members = FirstMembers(set, {"ELEMENTS", "CHILDREN"});
        elements.insert(elements.end(), members.begin(), members.end());
      }
      ++counted;
    }
  } else {
    DXSdaiAppInstance* set = KOVSdaiRead::Instance(member, "ITEM");
    int kind = PresentationKind(set);
    if (kind < 0 || !HasAnyAggregate(set, {"ELEMENTS", "CHILDREN", "BOUNDARIES"})) {
      record = KOVStpPVN();
      return false;
    }
    record.GeometryKind = kind;
    calloutName = KOVSdaiRead::Text(set, "NAME");
    elements = FirstMembers(set, {"ELEMENTS", "CHILDREN", "BOUNDARIES"});
  }

  KOVUnicodeString type, subType;
  ComputeAnnoType(calloutName, type, subType);
  // An unrecognised name does not cost the PMI its place: it is kept as non-semantic, with a
  // warning.
  if (type.str().empty()) {
    PutPmiMessage("KOVStepMsg.Imp.PVN_Unknown", calloutName, KOVExchangeErr::kWarning);
    type = "VURN_PVN_NonSemantic";
    subType = "VURN_PVN_SUBTYPE_Noa";
  }
  if (elements.empty()) {
    PutPmiMessage("KOVStepMsg.Imp.PVN_Empty", calloutName, KOVExchangeErr::kWarning);
    ++RejectedCount;
    record = KOVStpPVN();
    return false;
  }
  record.Type = type;
  record.SubType = subType;
  record.Name = name;
  record.CalloutName = calloutName;
  record.Flag = -1;
  record.Instance = member;
  // Without a default view each PMI is visible; with one, only those it lists.
  record.Visible = !defaultView || visible.count(member) ? 1 : 0;

  GetGeometricalLinks(member, record.LinkIds);
  // LinkCount stays the number of the PMI's own links. LinkDatumTargets relies on it to cut off
  // ids that were inherited from a datum.
  record.LinkCount = static_cast<int>(record.LinkIds.size());
  if (record.LinkCount == 0) PutPmiMessage("KOVStepMsg.Imp.PVN_NoLinks", calloutName, KOVExchangeErr::kWarning);

  GetColorAndLineType(member, record.Colour, record.LinePattern, record.LineWidth);
  // Has to run before the plane is looked for: both the origin taken from the first point and the
  // computed plane need the geometry stored here.
  SetGSTableAnno(&record, elements, angleFactor, lengthFactor);

  // The plane: a LOCATION placement, else the annotation plane's PLANE (through the first point), else computed.
  double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
  bool placed = false;
  // A placement that is present but cannot be read goes straight to the computed plane; the
  // annotation plane is not tried in that case.
  if (DXSdaiAppInstance* location = GetAxis2Plament3DRepositionItemOfAO(member)) {
    if (KOVStepReadAxis2Placement3D(location, origin, axis, ref, angleFactor, lengthFactor)) {
      record.PlaneKind = 2;
      placed = true;
    }
  } else if (DXSdaiAppInstance* plane = GetAnnotationPlane(member)) {
    if (plane->IsKindOf("PLANE") && KOVStepReadPlane(plane, origin, axis, ref, angleFactor, lengthFactor)) {
      record.PlaneKind = 1;
      placed = true;
      // The annotation plane gives the directions, the PMI's first point the origin. The polylines
      // hold whole points, so a non-empty list has at least three values. With neither polyline
      // nor face vertices, the plane's own origin stays.
      if (!record.PolylinePoints.empty()) {
        std::copy(record.PolylinePoints.begin(), record.PolylinePoints.begin() + 3, origin);
      } else if (record.FaceSets.Size() > 0) {
        std::vector<float> vertices;
        if (GetVertices(record.FaceSets[1], vertices) > 0) std::copy(vertices.begin(), vertices.begin() + 3, origin);
      }
    }
  }
  if (placed) {
    // The plane is built from its origin and two directions, the second being axis x ref: axis
    // (0,0,1) and ref (1,0,0) give (0,1,0).
    KOVMathVector x(ref), z(axis);
    record.Plane = KOVMathPlane(KOVMathPoint(origin), x, z.Cross(x));
  } else {
    // No plane, or one that cannot be read: the plane through the PMI's own points.
    KOVMathPlane computed;
    HRESULT answer = ComputeAnnotationPlane(record, computed);
    bool ok = SUCCEEDED(answer);
    if (ok) {
      record.Plane = computed;
      record.PlaneKind = 1;
    }
    if (GetExchangeErr())
      PutPmiMessage("KOVStepMsg.Imp.PVN_NoAnnotationPlane", name,
                    ok ? KOVExchangeErr::kWarning : KOVExchangeErr::kError);
    if (!ok) {
      ++RejectedCount;
      record = KOVStpPVN();
      return false;
    }
  }
  // RecordCount is still this record's own index here, so the report line and the two maps must
  // come before the increment. They also come after the last rejection, so the maps never lead to
  // a discarded slot.
  WritePVNinReport(RecordCount);
  _recordOfInstance.emplace(member, RecordCount);
  if (member->IsKindOf("DRAUGHTING_CALLOUT"))
    for (DXSdaiAppInstance* content : KOVSdaiRead::Members(member, "CONTENTS"))
      if (content) _calloutOfContent.emplace(content, RecordCount);
  ++RecordCount;
  return true;
}

// Needs the whole table, since targets are found through _recordOfInstance. The first pass links
// each simple datum to its targets and hands its geometry links on, the second marks the targets
// that a datum reached, the third makes the unmarked ones non-semantic. All start at 1 to leave
// out the placeholder.
void KOVStepSdaiPVN::LinkDatumTargets() {
  const KOVStepSdaiPmiModel& shared = Shared();
  KOVTrace* trace = GetStepTrace();
  for (int i = 1; i < RecordCount; ++i) {
    KOVStpPVN& datum = Records[static_cast<size_t>(i)];
    if (datum.SubType.str() != "VURN_PVN_SUBTYPE_DatumSimple") continue;
    datum.AssociatedIndices.clear();
    const std::vector<DXSdaiAppInstance*>* targets = shared.RelatedCallouts(datum.Instance);
    if (!targets) {
      datum.AssociatedCount = 0;
      continue;
    }
    for (DXSdaiAppInstance* target : *targets) {
      auto index = _recordOfInstance.find(target);
      // A related callout that gave no record is passed over, so AssociatedCount can be lower than
      // the number of relations in the file.
      if (index == _recordOfInstance.end()) continue;
      KOVStpPVN& targetRecord = Records[static_cast<size_t>(index->second)];
      datum.AssociatedIndices.push_back(index->second);
      trace->TraPut(2, " Link Datum simple : %s - Datum Target : %s\n", datum.Name.c_str(), targetRecord.Name.c_str());
      // A datum without links is still associated with its target, but has nothing to hand on and
      // leaves the target's earlier ids alone.
      if (datum.LinkCount == 0) continue;
      // The target's own ids, then its datum's: an earlier inheritance is replaced.
      targetRecord.LinkIds.resize(static_cast<size_t>(targetRecord.LinkCount));
      targetRecord.LinkIds.insert(targetRecord.LinkIds.end(), datum.LinkIds.begin(),
                                  datum.LinkIds.begin() + datum.LinkCount);
      // LinkCount is left alone, so own and inherited ids stay apart: a target with ids 5, 6 and a
      // datum with 7, 8, 9 give five ids, LinkCount 2 and ExtraLinkCount 3. A second datum with id
      // 4 then leaves 5, 6, 4 and ExtraLinkCount 1.
      targetRecord.ExtraLinkCount = datum.LinkCount;
      trace->TraPut(2, "Datum Target %s has  %d indirect geometry links\n", targetRecord.Name.c_str(), datum.LinkCount);
    }
    datum.AssociatedCount = static_cast<int>(datum.AssociatedIndices.size());
  }
  std::vector<bool> marked(static_cast<size_t>(RecordCount), false);
  for (int i = 1; i < RecordCount; ++i) {
    const KOVStpPVN& datum = Records[static_cast<size_t>(i)];
    if (datum.SubType.str() != "VURN_PVN_SUBTYPE_DatumSimple") continue;
    std::string line = " Link Datum simple : " + datum.Name.str() + " - Datum targets : ";
    for (int index : datum.AssociatedIndices) {
      if (index < 0 || index >= RecordCount) continue;
      const KOVStpPVN& target = Records[static_cast<size_t>(index)];
      if (target.SubType.str() == "VURN_PVN_SUBTYPE_DatumTarget") marked[static_cast<size_t>(index)] = true;
      line += target.Name.str() + " -";
    }
    trace->TraPutText(2, line + "\n");
  }
  for (int i = 1; i < RecordCount; ++i) {
    KOVStpPVN& record = Records[static_cast<size_t>(i)];
    if (record.SubType.str() != "VURN_PVN_SUBTYPE_DatumTarget" || marked[static_cast<size_t>(i)]) continue;
    // Only the type changes; the subtype still says that the PMI is a datum target.
    record.Type = "VURN_PVN_NonSemantic";
    trace->TraPut(2, "%s : VURN_PVN_SUBTYPE_DatumTarget --> VURN_PVN_SUBTYPE_DatumTarget\n", record.Name.c_str());
  }
}

int KOVStepSdaiPVN::CreateTableAnno(DXSdaiModel* model, DXSdaiAppInstance* context) {
  // Alone, a reading cannot know whether a later model lives at this one's address: its maps are its own.
  std::shared_ptr<KOVStepSdaiPmiModel> own;
  return CreateTableAnno(model, context, own);
}

// The shared pointer goes in and out: a caller that passes the same one for each product of a
// model has the maps built once. The result is 0 without an accepted PMI, else RecordCount, which
// includes the placeholder.
int KOVStepSdaiPVN::CreateTableAnno(DXSdaiModel* model, DXSdaiAppInstance* context,
                                    std::shared_ptr<KOVStepSdaiPmiModel>& shared) {
  Model = model;
  // Comes before the test of the model, so that a call without one leaves an empty table and not
  // the previous reading.
  ResetTable();
  if (!model) return 0;
  // The table is asked for once per product: a model without annotation occurrences or draughting models holds no
  // PMI, and is answered before any walk of the whole model.
  if (KOVSdaiRead::ExtentCount(model, "ANNOTATION_OCCURRENCE") == 0 ||
      KOVSdaiRead::ExtentCount(model, "DRAUGHTING_MODEL") == 0)
    return 0;
  if (!shared || shared->Model() != model) shared = std::make_shared<KOVStepSdaiPmiModel>(model);
  // Must be set before the steps below, or Shared() would build a second set of maps for the same
  // model.
  _shared = shared;
  InitTabColorForPOLYLINE(model);

  if (!KOVSdaiRead::Knows(model, "ANNOTATION_OCCURRENCE") || !KOVSdaiRead::Knows(model, "DRAUGHTING_MODEL")) return 0;
  const double angleFactor = shared->AngleFactor(), lengthFactor = shared->LengthFactor();

  std::vector<DXSdaiAppInstance*> visibleItems;
  // A failure means that there is no default view to apply, and ReadPmiRecord then makes each PMI
  // visible.
  const bool defaultView = SUCCEEDED(GetVisiblePMIList(context, visibleItems));
  std::unordered_set<DXSdaiAppInstance*> visible(visibleItems.begin(), visibleItems.end());

  std::vector<DXSdaiAppInstance*> list = CollectPmi(context);
  if (list.empty()) {
    ResetTable();
    return 0;
  }
  OrderDatumsLast(list);

  // Room for the placeholder, the PMI candidates, the planes and the saved views: while the total
  // stays within it, references to records survive the filling.
  Records.reserve(1 + list.size() + static_cast<size_t>(PlaneCount) + shared->SavedViews(context).size());
  // Slot 0 is an empty placeholder, so the first PMI gets index 1 and PmiCount is RecordCount - 1.
  Records.emplace_back();
  RecordCount = 1;
  const bool tags = ReportTagsWanted();
  if (tags) StaticReport()->PutCharMsg("<I_PVN>");

  for (DXSdaiAppInstance* member : list) ReadPmiRecord(member, angleFactor, lengthFactor, defaultView, visible);
  LinkDatumTargets();
  if (tags) StaticReport()->PutCharMsg("</I_PVN>\n");
  // Taken before the views are read, because records added after this point are not PMI.
  PmiCount = RecordCount - 1;

  ReadViews(context, angleFactor, lengthFactor);
  ReadSavedViews(context, angleFactor, lengthFactor);
  HandOverValidationProperties();
  ReadDeclaredValidationProperties(context);

  if (KOVReport* report = StaticReport()) {
    if (PmiCount) report->PutReport("ANNOTATION_OCCURRENCE", 1, PmiCount);
    if (RejectedCount) report->PutReport("ANNOTATION_OCCURRENCE", 6, RejectedCount);
    if (PlaneCount) report->PutReport("ANNOTATION_PLANE", 1, PlaneCount);
    if (GroupCount) report->PutReport("DRAUGHTING_MODEL", 1, GroupCount);
  }
  HandOverGlobalValidationProperties();
  for (int i = 0; i < RecordCount; ++i) Records[static_cast<size_t>(i)].dump();
  // Cuts off the slot that a rejected last PMI leaves behind the counted records.
  Records.resize(static_cast<size_t>(RecordCount));
  return PmiCount ? RecordCount : 0;
}

// PMI records and the reader's readings of one presentation set: types, geometry, planes, colours and line styles.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DXSdaiModel.h"
#include "KOVMathConstants.h"
#include "KOVStepImportServices.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"

// Reaches the reader's steps one at a time.
struct KOVStepSdaiPVNProbe {
  // The reader is given a bare pointer to the model. The tests declare the model before the
  // reader, so the model is destroyed after it.
  static void SetModel(KOVStepSdaiPVN& pvn, DXSdaiModel* model) { pvn.Model = model; }
  // The two factors follow the elements: angle scales the parameters of arcs, so a file in degrees
  // passes pi / 180.
  static int SetGSTableAnno(KOVStepSdaiPVN& pvn, KOVStpPVN* record, const std::vector<DXSdaiAppInstance*>& elements,
                            double angle, double length) {
    return pvn.SetGSTableAnno(record, elements, angle, length);
  }
  static HRESULT ComputeAnnotationPlane(const KOVStpPVN& record, KOVMathPlane& plane) {
    return KOVStepSdaiPVN::ComputeAnnotationPlane(record, plane);
  }
  static void GetColorAndLineType(DXSdaiAppInstance* instance, double colour[3], std::uint16_t& pattern,
                                  double& width) {
    KOVStepSdaiPVN::GetColorAndLineType(instance, colour, pattern, width);
  }
  static DXSdaiAppInstance* GetAnnotationPlane(KOVStepSdaiPVN& pvn, DXSdaiAppInstance* instance) {
    return pvn.GetAnnotationPlane(instance);
  }
  static DXSdaiAppInstance* GetPlacement(KOVStepSdaiPVN& pvn, DXSdaiAppInstance* instance) {
    return pvn.GetAxis2Plament3DRepositionItemOfAO(instance);
  }
};

namespace {
using Probe = KOVStepSdaiPVNProbe;

std::string Fixture(const std::string& name) { return std::string(RAVELIN_FIXTURES) + "/documents/" + name; }

// EXPECT is used because a gtest ASSERT returns without a value and cannot stand in a function
// that returns one. A failed read therefore still hands back a model, and the path is printed with
// the failure.
std::unique_ptr<DXSdaiModel> Load(const std::string& path) {
  auto model = std::make_unique<DXSdaiModel>("pmi", "");
  EXPECT_EQ(model->ReadFile(path), 0) << path;
  return model;
}

// The members of a presentation set as the reader takes them: ELEMENTS, else CHILDREN, else BOUNDARIES.
std::vector<DXSdaiAppInstance*> SetElements(DXSdaiAppInstance* set) {
  // The first attribute that yields an aggregate decides, even when that aggregate is empty; the
  // later names are then not tried. Null members are dropped, so callers can use each pointer
  // without a check.
  for (const char* attribute : {"ELEMENTS", "CHILDREN", "BOUNDARIES"})
    if (DXSdaiAggrInstance* members = KOVSdaiRead::Aggregate(set, attribute)) {
      std::vector<DXSdaiAppInstance*> found;
      for (DXSdaiAppInstance* member : KOVSdaiRead::Members(members))
        if (member) found.push_back(member);
      return found;
    }
  return {};
}

// Lets the row tables write coordinates as one flat list, three numbers to a point.
std::vector<double> Points(std::initializer_list<double> xyz) { return std::vector<double>(xyz); }

// The whole name must match, whatever its case: "DATUM TARGET" is found, but "flatness " with its
// trailing space and "datum targets" are not. The answer is 1 for dimensions, 2 for datums, 3 for
// tolerances, 0 for names without semantics, and -1 for an unknown name, which leaves both texts
// empty.
TEST(PmiRecordsTest, CalloutNamesGiveTypesAndSubtypes) {
  struct Row {
    const char* name;
    const char* type;
    const char* subType;
    int code;
  } rows[] = {
      {"datum", "VURN_PVN_Datum", "VURN_PVN_SUBTYPE_DatumSimple", 2},
      {"datum target", "VURN_PVN_Datum", "VURN_PVN_SUBTYPE_DatumTarget", 2},
      {"linear dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_LinearDimension", 1},
      {"radial dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_LinearDimension", 1},
      {"diameter dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_LinearDimension", 1},
      {"curve dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_LinearDimension", 1},
      {"angular dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_AngularDimension", 1},
      {"general dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_BasicDim", 1},
      {"ordinate dimension", "VURN_PVN_SizeAndDimension", "VURN_PVN_SUBTYPE_BasicDim", 1},
      {"straightness", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_Straightness", 3},
      {"flatness", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_Flatness", 3},
      {"circularity", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_Circularity", 3},
      {"cylindricity", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_Cylindricity", 3},
      {"profile of line", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_ProfileOfAnyLine", 3},
      {"profile of surface", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_ProfileOfASurface", 3},
      {"angularity", "VURN_PVN_Orientation", "VURN_PVN_SUBTYPE_Angularity", 3},
      {"perpendicularity", "VURN_PVN_Orientation", "VURN_PVN_SUBTYPE_Perpendicularity", 3},
      {"parallelism", "VURN_PVN_Orientation", "VURN_PVN_SUBTYPE_Parallelism", 3},
      {"position", "VURN_PVN_Position", "VURN_PVN_SUBTYPE_Position", 3},
      {"concentricity", "VURN_PVN_Position", "VURN_PVN_SUBTYPE_Concentricity", 3},
      {"symmetry", "VURN_PVN_Position", "VURN_PVN_SUBTYPE_Symmetry", 3},
      {"total runout", "VURN_PVN_RunOut", "VURN_PVN_SUBTYPE_TotalRunOut", 3},
      {"circular runout", "VURN_PVN_RunOut", "VURN_PVN_SUBTYPE_CircularRunOut", 3},
      {"surface roughness", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_Roughness", 0},
      {"weld symbol", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_Weld", 0},
      {"label", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_Text", 0},
      {"note", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_FlagNote", 0},
      {"general tolerance", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_GeometricalTolerance", 0},
      {"general note", "VURN_PVN_NonSemantic", "VURN_PVN_SUBTYPE_Noa", 0},
      {"Flatness", "VURN_PVN_Form", "VURN_PVN_SUBTYPE_Flatness", 3},
      {"DATUM TARGET", "VURN_PVN_Datum", "VURN_PVN_SUBTYPE_DatumTarget", 2},
      {"flatness ", "", "", -1},
      {"", "", "", -1},
      {"datum targets", "", "", -1},
      {"dimension", "", "", -1},
  };
  for (const Row& row : rows) {
    KOVUnicodeString type, subType;
    EXPECT_EQ(KOVStepSdaiPVN::ComputeAnnoType(row.name, type, subType), row.code) << row.name;
    EXPECT_EQ(type.str(), row.type) << row.name;
    EXPECT_EQ(subType.str(), row.subType) << row.name;
  }
}

// Numbers that cannot be real results mark what has not been read: -1 for counts and lengths, and
// the largest double for centres. Code that uses these fields must test for the marks first.
TEST(PmiRecordsTest, RecordStartsAtItsDefaults) {
  KOVStpPVN record;
  EXPECT_EQ(record.Flag, -2);
  EXPECT_EQ(record.GetId(), -1);
  EXPECT_EQ(record.PlaneKind, 0);
  EXPECT_EQ(record.LinePattern, 0xFFFF);
  EXPECT_EQ(record.LineWidth, 0.13);
  // The three channels at 1 give white, the same colour the style reading falls back to.
  EXPECT_EQ(record.Colour[0] + record.Colour[1] + record.Colour[2], 3.0);
  EXPECT_EQ(record.ReadCurveCentre[2], 1.7976931348623157e308);
  EXPECT_EQ(record.SurfaceCentre[0], 1.7976931348623157e308);
  EXPECT_EQ(record.CurveLength, -1);
  EXPECT_EQ(record.ReadSegmentCount, -1);
  EXPECT_EQ(record.FacetCount, -1);
  EXPECT_EQ(record.GeometryKind, -1);
  EXPECT_EQ(record.Visible, 1);
  EXPECT_EQ(record.HasMappedGeometry, 0);
}

// Every copy holds its own arrays: destroying copies, whatever their flag, leaves the source whole.
TEST(PmiRecordsTest, CopiesOwnTheirArraysAndLeaveTheLeadersBehind) {
  // Held by pointer so that the source can be destroyed before the last copy is checked.
  auto source = std::make_unique<KOVStpPVN>();
  source->Flag = -1;
  source->PolylineCount = 1;
  source->PolylinePointCounts = {2};
  source->PolylinePoints = Points({0, 0, 0, 1, 2, 3});
  source->ArcCount = 1;
  source->ArcCentres = Points({4, 5, 6});
  source->ArcRadii = {7};
  source->ArcStartParameters = {0};
  source->ArcEndParameters = {1};
  source->LinkCount = 1;
  source->ExtraLinkCount = 1;
  // The list holds the linked ids and the extra ones together, so its length is LinkCount plus
  // ExtraLinkCount, here 1 + 1 = 2.
  source->LinkIds = {35, 36};
  source->AssociatedCount = 1;
  source->AssociatedIndices = {2};
  source->ElementIds.Append(19);
  source->Leaders.resize(2);
  source->Leaders[0].PolylinePoints = Points({9, 9, 9});
  source->LeaderCount = 1;
  // The copy made with a flag takes that flag and every array checked here, but starts without
  // leaders and with a leader count of 0.
  for (int flag : {5, -1}) {
    auto copy = std::make_unique<KOVStpPVN>(*source, flag);
    EXPECT_EQ(copy->Flag, flag);
    EXPECT_TRUE(copy->Leaders.empty());
    EXPECT_EQ(copy->LeaderCount, 0);
    EXPECT_EQ(copy->PolylinePoints, source->PolylinePoints);
    // Equal content at a different address shows that the points were copied and not shared.
    EXPECT_NE(copy->PolylinePoints.data(), source->PolylinePoints.data());
    EXPECT_EQ(copy->LinkIds, source->LinkIds);
    EXPECT_EQ(copy->ElementIds, source->ElementIds);
    // Writing into the copy and then destroying it must not reach the source, which is compared
    // after the loop.
    copy->PolylinePoints[0] = 99;
    copy.reset();
  }
  EXPECT_EQ(source->PolylinePoints, Points({0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(source->Leaders[0].PolylinePoints, Points({9, 9, 9}));
  // The plain copy, made without a flag, does take the leaders along.
  KOVStpPVN whole(*source);
  EXPECT_EQ(whole.Leaders.size(), 2u);
  // With the source gone, the reads below succeed only if the copy has arrays of its own.
  source.reset();
  EXPECT_EQ(whole.Leaders[0].PolylinePoints, Points({9, 9, 9}));
  EXPECT_EQ(whole.ArcCentres, Points({4, 5, 6}));
}

// The parts for associated annotations and linked entities are left out when they are empty. In
// the second row the text says 2 linked entities but lists three ids, because the printed number
// is LinkCount while the list also runs over the one extra link.
TEST(PmiRecordsTest, DumpWritesTheRecordToTheTrace) {
  struct Row {
    int linkCount, extraLinkCount;
    std::vector<int> links, associated;
    std::string expected;
  } rows[] = {
      {0, 0, {}, {}, "flag : -1Type : VURN_PVN_Datum SubType : S\n Name : n NbPolylines : 1\n"},
      {2,
       1,
       {35, 36, 37},
       {4},
       "flag : -1Type : VURN_PVN_Datum SubType : S\n Name : n NbPolylines : 1 NbAssociatedAnnotations : 1 (4 )\n"
       " NbLinkedEntities : 2 (35 36 37 )\n\n"},
  };
  for (const Row& row : rows) {
    // The trace is shared by the whole process, so it is emptied first; the check for exactly one
    // line depends on it.
    GetStepTrace()->Clear();
    KOVStpPVN record;
    record.Flag = -1;
    record.Type = "VURN_PVN_Datum";
    record.SubType = "S";
    record.Name = "n";
    record.PolylineCount = 1;
    record.LinkCount = row.linkCount;
    record.ExtraLinkCount = row.extraLinkCount;
    record.LinkIds = row.links;
    record.AssociatedIndices = row.associated;
    // The count is kept beside the array and not derived by the record, so whoever fills one must
    // fill the other.
    record.AssociatedCount = static_cast<int>(row.associated.size());
    record.dump();
    auto lines = GetStepTrace()->GetLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, 3);
    EXPECT_EQ(lines[0].text, row.expected);
  }
  GetStepTrace()->Clear();
}

// Both 0 and -1 are refused with a null pointer, so callers must check what GetAnno returns.
TEST(PmiRecordsTest, FreshReaderHoldsNoRecord) {
  KOVStepSdaiPVN pvn;
  EXPECT_EQ(pvn.GetAnnoSize(), 0);
  EXPECT_EQ(pvn.GetAnno(0), nullptr);
  EXPECT_EQ(pvn.GetAnno(-1), nullptr);
  EXPECT_EQ(pvn.GetRecordCount(), 0);
}

// The presentation sets of the tessellated PMI fixture: counts, points and element ids.
TEST(PmiRecordsTest, PresentationSetsFillTheRecordArrays) {
  auto model = Load(Fixture("pmi_f5.stp"));
  KOVStepSdaiPVN pvn;
  Probe::SetModel(pvn, model.get());
  // ElementIds has one entry for each line and each face set, not one for each element. In set 511
  // element 512 gives two lines and 513 one face set, hence 512, 512, 513. Its counts 2 and 3 make
  // 5 points, which are the 15 numbers listed.
  struct Row {
    int set;
    std::vector<int> counts;
    std::vector<double> points;
    int faceSets;
    std::vector<int> elementIds;
  } rows[] = {
      {511, {2, 3}, Points({0, 0, 0, 10, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0}), 1, {512, 512, 513}},
      {522, {3}, Points({20, 0, 0, 25, 0, 0, 25, 5, 0}), 0, {523}},
      {526, {2}, Points({0, 0, 0, 5, 0, 0}), 0, {528}},
      {542, {2}, Points({40, 0, 0, 45, 0, 0}), 0, {543}},
      {551, {3}, Points({0, 20, 0, 10, 20, 0, 10, 30, 0}), 0, {552}},
  };
  for (const Row& row : rows) {
    KOVStpPVN record;
    // The elements are gathered as the reader would gather them, so the test covers the filling of
    // the record and not the choice of attribute.
    std::vector<DXSdaiAppInstance*> elements = SetElements(model->FindInstance(row.set));
    EXPECT_EQ(Probe::SetGSTableAnno(pvn, &record, elements, 1.0, 1.0), 0);
    EXPECT_EQ(record.PolylineCount, static_cast<int>(row.counts.size())) << row.set;
    EXPECT_EQ(record.PolylinePointCounts, row.counts) << row.set;
    EXPECT_EQ(record.PolylinePoints, row.points) << row.set;
    EXPECT_EQ(record.ArcCount, 0) << row.set;
    EXPECT_EQ(record.FaceSets.Size(), row.faceSets) << row.set;
    EXPECT_EQ(std::vector<int>(record.ElementIds.begin(), record.ElementIds.end()), row.elementIds) << row.set;
  }
  // A null record with no elements is accepted and answers 0.
  EXPECT_EQ(Probe::SetGSTableAnno(pvn, nullptr, {}, 1.0, 1.0), 0);
}

// Polylines, lines of tessellated curves and edges, arcs and faces, with the indices of the file checked.
TEST(PmiRecordsTest, ElementsOfEveryKindTakeTheirSlots) {
  auto model = Load(Fixture("pmi_geometry.stp"));
  KOVStepSdaiPVN pvn;
  Probe::SetModel(pvn, model.get());
  const double quarter = KOVPI / 2, turn = 2 * KOVPI;
  // Rules shown by the rows: points of all lines lie in one flat list, cut up by the counts, so 3
  // and 4 make 7 points. An edge with a single index leaves neither a line nor an id. A line whose
  // first index is bad keeps its slot with 0 points, so ids and counts stay in step. Face sets are
  // listed after the lines even when they are given first, so 746, 711 becomes 711, 746.
  struct Row {
    const char* what;
    std::vector<int> elements;
    double angleFactor;
    std::vector<int> counts;
    std::vector<double> points;
    std::vector<double> starts, ends, radii;
    std::vector<int> elementIds;
  } rows[] = {
      {"two polylines and a circle",
       {711, 712, 14},
       1,
       {3, 4},
       Points({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}),
       {0},
       {turn},
       {10},
       {711, 712, 14}},
      {"three strips",
       {720},
       1,
       {2, 2, 2},
       Points({0, 0, 0, 10, 0, 0, 10, 0, 0, 0, 10, 0, 0, 10, 0, 10, 10, 0}),
       {},
       {},
       {},
       {720, 720, 720}},
      {"an edge of one index adds no line", {722}, 1, {}, {}, {}, {}, {}, {}},
      {"an edge of two indices", {723}, 1, {2}, Points({0, 0, 0, 10, 10, 0}), {}, {}, {}, {723}},
      {"parameters in degrees", {730}, KOVPI / 180, {}, {}, {0}, {quarter}, {10}, {730}},
      {"trimming points", {731}, 1, {}, {}, {0}, {quarter}, {10}, {731}},
      {"a line stops at an index outside the list",
       {740},
       1,
       {2, 0},
       Points({0, 0, 0, 10, 0, 0}),
       {},
       {},
       {},
       {740, 740}},
      {"short coordinates read 0", {744}, 1, {2}, Points({1, 2, 0, 3, 4, 5}), {}, {}, {}, {744}},
      {"a point takes an empty arc slot", {23}, 1, {}, {}, {0}, {turn}, {0}, {23}},
      {"faces come last", {746, 711}, 1, {3}, Points({0, 0, 0, 1, 0, 0, 1, 1, 0}), {}, {}, {}, {711, 746}},
  };
  for (const Row& row : rows) {
    std::vector<DXSdaiAppInstance*> elements;
    for (int id : row.elements) elements.push_back(model->FindInstance(id));
    KOVStpPVN record;
    // The angle factor turns file parameters into radians: with pi / 180 an end of 90 becomes pi /
    // 2, the quarter turn expected of element 730. The length factor stays 1, so coordinates and
    // radii are those of the file.
    Probe::SetGSTableAnno(pvn, &record, elements, row.angleFactor, 1.0);
    EXPECT_EQ(record.PolylinePointCounts, row.counts) << row.what;
    EXPECT_EQ(record.PolylineCount, static_cast<int>(row.counts.size())) << row.what;
    EXPECT_EQ(record.PolylinePoints, row.points) << row.what;
    EXPECT_EQ(record.ArcCount, static_cast<int>(row.starts.size())) << row.what;
    // A fatal check, because the loop below indexes the record's arrays by the number of expected
    // arcs.
    ASSERT_EQ(record.ArcStartParameters.size(), row.starts.size()) << row.what;
    for (size_t i = 0; i < row.starts.size(); ++i) {
      // Parameters are compared with a tolerance since they are computed, by scaling or from
      // trimming points. The radii must match exactly.
      EXPECT_NEAR(record.ArcStartParameters[i], row.starts[i], 1e-12) << row.what;
      EXPECT_NEAR(record.ArcEndParameters[i], row.ends[i], 1e-12) << row.what;
      EXPECT_EQ(record.ArcRadii[i], row.radii[i]) << row.what;
    }
    // Centres are stored flat, three numbers for each arc, so arc i begins at 3 * i.
    EXPECT_EQ(record.ArcCentres.size(), 3 * row.starts.size()) << row.what;
    EXPECT_EQ(std::vector<int>(record.ElementIds.begin(), record.ElementIds.end()), row.elementIds) << row.what;
  }
}

// The indices given out are offsets into the flat vertex array, so vertex n appears as 3 * n: 0,
// 3, 6, 9 are the first four vertices. In set 742 the strip 12, 9, 6 means vertices 4, 3 and 2,
// after the file's point index has been applied.
TEST(PmiRecordsTest, FaceDataChecksEveryIndexAndAppliesThePointIndex) {
  auto model = Load(Fixture("pmi_geometry.stp"));
  KOVStepSdaiPVN pvn;
  Probe::SetModel(pvn, model.get());
  // A strip or fan with good indices is kept whole, with its length in the sizes. When one index
  // is bad, the triangles that are still good go to the separate list and the strip itself is
  // dropped, as in 741, where 0, 3, 6 remains.
  struct Row {
    int faceSet;
    int vertexCount;
    std::vector<int> triangles, stripIndices, stripSizes, fanIndices, fanSizes;
  } rows[] = {
      {746, 4, {}, {0, 3, 6, 9}, {4}, {0, 3, 9, 6}, {4}},
      // The strip's first triangle is good; the fan's only triangle is not.
      {741, 4, {0, 3, 6}, {}, {}, {}, {}},
      {742, 5, {}, {12, 9, 6}, {3}, {3, 6, 9}, {3}},
  };
  for (const Row& row : rows) {
    // Emptied for each row, so that the message looked for at the end belongs to this face set.
    GetStepTrace()->Clear();
    KOVStepSdaiPVN::FaceData data;
    pvn.GetFaceData(model->FindInstance(row.faceSet), data);
    EXPECT_EQ(data.vertexCount, row.vertexCount) << row.faceSet;
    // Three coordinates are stored for each vertex.
    EXPECT_EQ(data.vertices.size(), 3u * row.vertexCount) << row.faceSet;
    EXPECT_EQ(data.triangles, row.triangles) << row.faceSet;
    EXPECT_EQ(data.stripIndices, row.stripIndices) << row.faceSet;
    EXPECT_EQ(data.stripSizes, row.stripSizes) << row.faceSet;
    EXPECT_EQ(data.fanIndices, row.fanIndices) << row.faceSet;
    EXPECT_EQ(data.fanSizes, row.fanSizes) << row.faceSet;
    // A refused index must leave a message in the trace, and sets with good indices must leave
    // none.
    EXPECT_EQ(GetStepTrace()->Contains("outside the"), row.faceSet == 741) << row.faceSet;
  }
  GetStepTrace()->Clear();
}

// The sweep runs forward from start to end. From 1 to 0 it goes round the rest of the circle, 2 pi
// - 1, and three full turns plus 1 come down to 1. An end just over a full turn, by 0.0005, is
// kept and not cut down to 0.0005, which would make a whole circle vanish. Infinite values and NaN
// give 0.
TEST(PmiRecordsTest, ArcSweepIsBoundedAndRefusesValuesNotFinite) {
  const double turn = 2 * KOVPI;
  struct Row {
    double start, end, sweep;
  } rows[] = {
      {0, turn, turn},
      {0, KOVPI / 2, KOVPI / 2},
      {1, 0, turn - 1},
      {0, 3 * turn + 1, 1},
      {0, turn + 0.0005, turn + 0.0005},
      {0, INFINITY, 0},
      {NAN, 1, 0},
      {0, 1e300, -1},  // huge values end quickly, in range
  };
  for (const Row& row : rows) {
    double sweep = KOVStepSdaiPVN::ArcSweep(row.start, row.end);
    // A negative sweep in the table means that no exact value is expected. At 1e300 a double can
    // no longer resolve a single turn, so only the range is checked: from 0 to one turn plus
    // 0.001.
    if (row.sweep < 0) {
      EXPECT_GE(sweep, 0) << row.end;
      EXPECT_LE(sweep, turn + 0.001) << row.end;
    } else {
      EXPECT_NEAR(sweep, row.sweep, 1e-9) << row.start << " " << row.end;
    }
  }
}

// The plane goes through the first point and the next ones that are not in line with it, taken
// across all polylines. In the first row the third point is collinear, so the fourth is used:
// (1,0,0) x (0,1,0) = (0,0,1). In the second, (1,0,0) x (0,0,5) = (0,-5,0), which has the unit
// normal (0,-1,0).
TEST(PmiRecordsTest, PlaneThroughThePolylinePoints) {
  struct Row {
    const char* what;
    std::vector<int> counts;
    std::vector<double> points;
    HRESULT answer;
    KOVMathVector normal;
  } rows[] = {
      {"first three collinear", {4}, Points({0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0}), S_OK, {0, 0, 1}},
      {"two lines of two points", {2, 2}, Points({0, 0, 0, 1, 0, 0, 0, 0, 5, 1, 0, 5}), S_OK, {0, -1, 0}},
      {"fewer than three points", {2}, Points({0, 0, 0, 1, 0, 0}), E_FAIL, {}},
      {"all collinear", {3}, Points({0, 0, 0, 1, 0, 0, 2, 0, 0}), E_FAIL, {}},
      {"no points", {}, {}, E_FAIL, {}},
  };
  for (const Row& row : rows) {
    KOVStpPVN record;
    record.PolylinePointCounts = row.counts;
    // The count has to be set along with the lengths, as the record does not derive it.
    record.PolylineCount = static_cast<int>(row.counts.size());
    record.PolylinePoints = row.points;
    KOVMathPlane plane;
    HRESULT answer = Probe::ComputeAnnotationPlane(record, plane);
    EXPECT_EQ(answer, row.answer) << row.what;
    // After a failure the plane holds nothing to compare, so the remaining checks are skipped.
    if (FAILED(answer)) continue;
    EXPECT_EQ(plane.GetOrigin(), KOVMathPoint(0, 0, 0)) << row.what;
    KOVMathVector normal = plane.GetNormal();
    // The length of the difference is tested, so a normal pointing the opposite way would fail as
    // well.
    EXPECT_NEAR((normal - row.normal).Norm(), 0, 1e-12) << row.what;
  }
}

TEST(PmiRecordsTest, AnnotationPlanesAndPlacementsOfThePmi) {
  auto model = Load(Fixture("pmi_f5.stp"));
  KOVStepSdaiPVN pvn;
  Probe::SetModel(pvn, model.get());
  // A 0 stands for no plane or no placement. Only 520 has both: it lies in plane 532 and is moved
  // by placement 527, while 510 and 550 share that plane without a placement.
  struct Row {
    int instance, plane, placement;
  } rows[] = {{510, 532, 0}, {520, 532, 527}, {550, 532, 0}, {521, 0, 0}, {600, 0, 0}};
  for (const Row& row : rows) {
    DXSdaiAppInstance* instance = model->FindInstance(row.instance);
    DXSdaiAppInstance* plane = Probe::GetAnnotationPlane(pvn, instance);
    DXSdaiAppInstance* placement = Probe::GetPlacement(pvn, instance);
    // A null pointer is turned into 0, so that one comparison serves both the found and the
    // missing case.
    EXPECT_EQ(plane ? static_cast<int>(plane->GetId()) : 0, row.plane) << row.instance;
    EXPECT_EQ(placement ? static_cast<int>(placement->GetId()) : 0, row.placement) << row.instance;
  }
}

// Colour, pattern and width are settled separately, so one may fall back to its default while the
// others come from the file. The font 'wavy' is unknown and gives the solid 0xFFFF, yet its width
// 0.2 and its blue are kept. 'DASHED' shows that the font name is matched whatever its case.
TEST(PmiRecordsTest, CurveStylesGiveTheColourPatternAndWidth) {
  // The pieces are joined into one string with no line breaks, which is valid since statements end
  // at the semicolon. Item 47 lists a fill style before its curve style, so the search must go
  // past the first style.
  const char* text =
      "ISO-10303-21;HEADER;FILE_DESCRIPTION((''),'2;1');FILE_NAME('','',(''),(''),'','','');"
      "FILE_SCHEMA(('AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }'));ENDSEC;DATA;"
      "#1=COLOUR_RGB('',0.,0.,1.);"
      "#2=DRAUGHTING_PRE_DEFINED_COLOUR('red');"
      "#10=DRAUGHTING_PRE_DEFINED_CURVE_FONT('DASHED');"
      "#11=DRAUGHTING_PRE_DEFINED_CURVE_FONT('continuous');"
      "#12=DRAUGHTING_PRE_DEFINED_CURVE_FONT('dotted');"
      "#13=DRAUGHTING_PRE_DEFINED_CURVE_FONT('chain');"
      "#14=DRAUGHTING_PRE_DEFINED_CURVE_FONT('chain double dash');"
      "#15=DRAUGHTING_PRE_DEFINED_CURVE_FONT('wavy');"
      "#20=CURVE_STYLE('',#10,POSITIVE_LENGTH_MEASURE(0.5),#1);"
      "#21=CURVE_STYLE('',#11,POSITIVE_LENGTH_MEASURE(0.2),#1);"
      "#22=CURVE_STYLE('',#12,POSITIVE_LENGTH_MEASURE(0.2),#1);"
      "#23=CURVE_STYLE('',#13,POSITIVE_LENGTH_MEASURE(0.2),#1);"
      "#24=CURVE_STYLE('',#14,POSITIVE_LENGTH_MEASURE(0.2),#1);"
      "#25=CURVE_STYLE('',#15,POSITIVE_LENGTH_MEASURE(0.2),#1);"
      "#26=CURVE_STYLE('',#11,POSITIVE_LENGTH_MEASURE(0.3),#2);"
      "#27=FILL_AREA_STYLE('',());"
      "#30=CARTESIAN_POINT('',(0.,0.,0.));"
      "#40=STYLED_ITEM('',(),#30);"
      "#41=STYLED_ITEM('',(#51),#30);#51=PRESENTATION_STYLE_ASSIGNMENT((#20));"
      "#42=STYLED_ITEM('',(#52),#30);#52=PRESENTATION_STYLE_ASSIGNMENT((#21));"
      "#43=STYLED_ITEM('',(#53),#30);#53=PRESENTATION_STYLE_ASSIGNMENT((#22));"
      "#44=STYLED_ITEM('',(#54),#30);#54=PRESENTATION_STYLE_ASSIGNMENT((#23));"
      "#45=STYLED_ITEM('',(#55),#30);#55=PRESENTATION_STYLE_ASSIGNMENT((#24));"
      "#46=STYLED_ITEM('',(#56),#30);#56=PRESENTATION_STYLE_ASSIGNMENT((#25));"
      "#47=STYLED_ITEM('',(#57),#30);#57=PRESENTATION_STYLE_ASSIGNMENT((#27,#20));"
      "#48=STYLED_ITEM('',(#58),#30);#58=PRESENTATION_STYLE_ASSIGNMENT((#26));"
      "ENDSEC;END-ISO-10303-21;";
  DXSdaiModel model("styles", "");
  ASSERT_EQ(model.ReadBuffer(text), 0);
  // Item 40 has no style at all and gives the defaults of a new record: white, 0xFFFF and 0.13.
  struct Row {
    int instance;
    double r, g, b;
    std::uint16_t pattern;
    double width;
  } rows[] = {
      {40, 1, 1, 1, 0xFFFF, 0.13},
      {41, 0, 0, 1, 0x7777, 0.5},
      {42, 0, 0, 1, 0xFFFF, 0.2},
      {43, 0, 0, 1, 0x3333, 0.2},
      {44, 0, 0, 1, 0x0C3F, 0.2},
      {45, 0, 0, 1, 0x5757, 0.2},
      {46, 0, 0, 1, 0xFFFF, 0.2},
      {47, 0, 0, 1, 0x7777, 0.5},
      // A named colour needs the file's colour table; without one the colour stays white.
      {48, 1, 1, 1, 0xFFFF, 0.3},
  };
  for (const Row& row : rows) {
    // No row expects 7 anywhere, so an output that was not written would show in the checks below.
    double colour[3] = {7, 7, 7}, width = 7;
    std::uint16_t pattern = 7;
    Probe::GetColorAndLineType(model.FindInstance(row.instance), colour, pattern, width);
    EXPECT_EQ(colour[0], row.r) << row.instance;
    EXPECT_EQ(colour[1], row.g) << row.instance;
    EXPECT_EQ(colour[2], row.b) << row.instance;
    EXPECT_EQ(pattern, row.pattern) << row.instance;
    EXPECT_EQ(width, row.width) << row.instance;
  }
}

// On every NIST model, each annotation occurrence's geometry reads without a refused index: the polyline points
// and triangles the records hold are those counted straight from the model.
TEST(PmiRecordsTest, NistAnnotationGeometryReadsWhole) {
  std::filesystem::path dir = std::filesystem::path(RAVELIN_SHARED_DIR) / "corpus/step/nist";
  // The models are not part of the fixtures, so the test is skipped where the folder does not
  // exist.
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no shared corpus";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".stp") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    auto model = Load(entry.path().string());
    KOVStepSdaiPVN pvn;
    Probe::SetModel(pvn, model.get());
    // Emptied after loading, so the search for refused indices below sees what reading the
    // geometry of this file wrote.
    GetStepTrace()->Clear();
    long readPoints = 0, readTriangles = 0, countedPoints = 0, countedTriangles = 0;
    for (DXSdaiAppInstance* occurrence : KOVSdaiRead::Extent(model.get(), "ANNOTATION_OCCURRENCE")) {
      // Planes come with the extent of occurrences but carry no drawn geometry to count.
      if (occurrence->IsKindOf("ANNOTATION_PLANE")) continue;
      DXSdaiAppInstance* set = KOVSdaiRead::Instance(occurrence, "ITEM");
      if (!set) continue;
      std::vector<DXSdaiAppInstance*> elements = SetElements(set);
      KOVStpPVN record;
      // Both factors are 1, since only numbers of points and triangles are compared and scaling
      // does not change them.
      Probe::SetGSTableAnno(pvn, &record, elements, 1.0, 1.0);
      ASSERT_EQ(record.PolylinePoints.size() % 3, 0u) << name;
      // The lengths of the lines must account for every stored coordinate: their sum times 3 is
      // the size of the flat list.
      long inCounts = 0;
      for (int count : record.PolylinePointCounts) inCounts += count;
      EXPECT_EQ(inCounts * 3, static_cast<long>(record.PolylinePoints.size())) << name;
      readPoints += inCounts;
      for (DXSdaiAppInstance* faceSet : record.FaceSets) {
        KOVStepSdaiPVN::FaceData data;
        pvn.GetFaceData(faceSet, data);
        // Separate triangles are counted as they are, including those saved from a broken strip. A
        // strip or fan of n indices holds n - 2 triangles, so one of 4 adds 2.
        readTriangles += data.TriangleCount();
        for (int size : data.stripSizes) readTriangles += size - 2;
        for (int size : data.fanSizes) readTriangles += size - 2;
      }
      // The same figures from the file's lists, with no reader of ours in between.
      for (DXSdaiAppInstance* element : elements) {
        if (element->IsKindOf("POLYLINE")) {
          countedPoints += element->GetAttribute("POINTS").GetMemberCount();
        } else if (element->IsKindOf("TESSELLATED_CURVE_SET")) {
          DXSdaiPrimitiveH strips = element->GetAttribute("LINE_STRIPS");
          // Members are numbered from 1. The points of all strips in the set are added before the
          // test, so a set with a single point in total counts for nothing, as the reader makes no
          // line of it.
          long points = 0;
          for (int i = 1; i <= strips.GetMemberCount(); ++i) points += strips.GetMemberValue(i).GetMemberCount();
          if (points > 1) countedPoints += points;
        } else if (element->IsKindOf("COMPLEX_TRIANGULATED_SURFACE_SET")) {
          for (const char* attribute : {"TRIANGLE_STRIPS", "TRIANGLE_FANS"}) {
            DXSdaiPrimitiveH lists = element->GetAttribute(attribute);
            // A list of fewer than 3 indices holds no triangle, and the lower limit of 0 keeps it
            // from reducing the total.
            for (int i = 1; i <= lists.GetMemberCount(); ++i)
              countedTriangles += std::max(0, lists.GetMemberValue(i).GetMemberCount() - 2);
          }
        }
      }
    }
    EXPECT_EQ(readPoints, countedPoints) << name;
    EXPECT_EQ(readTriangles, countedTriangles) << name;
    // Equal totals could hide an index refused on one side and a miscount on the other, so the
    // trace must also be without refusals.
    EXPECT_FALSE(GetStepTrace()->Contains("outside the")) << name;
    std::printf("%-40s polyline points %6ld  triangles %6ld\n", name.c_str(), readPoints, readTriangles);
  }
  // A folder that exists but holds no .stp file fails here, where otherwise the test would pass
  // without having read anything.
  EXPECT_GT(files, 0);
  GetStepTrace()->Clear();
}
}  // namespace

// The PMI table read end to end through the file's link: records, views, saved views, report, messages, the
// validation collector and the saved views' geometrical sets.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "DocumentHarness.h"
#include "KOVDXAnnotationSetVP.h"
#include "KOVDXStats.h"
#include "KOVSdaiRead.h"
#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepColourImported.h"
#include "KOVStepSdaiPVN.h"
#include "KOVStepSdaiPmiModel.h"

namespace {

// Each test starts with Read or ReadVariant, which open a document into _document and have its
// link fill _pvn; the checks then go through _pvn. The tables read here share one layout: a
// placeholder at index 0, then the PMI, the annotation plane if there is one, and the saved view.
// The number a reading returns counts all of these, so the plain fixture gives 1 + 4 + 1 + 1 = 7.
class PmiTableTest : public DocumentTest {
 protected:
  void SetUp() override {
    // The base set-up runs first and the two import switches after it, so that nothing the base
    // does can undo them. The test that calls ResetProcessState itself has to set both again.
    DocumentTest::SetUp();
    KOVStepTools::SetAnnotationsImported(1);
    KOVStepTools::SetImportColorsLayers(1);
  }
  void TearDown() override {
    // The fixture owns the table that FindAnnotations hands back through the pointer, so it is
    // deleted here. It is null if a test never read anything or has already deleted it, and
    // deleting null does nothing.
    delete _pvn;
    _pvn = nullptr;
    _document = nullptr;
    KOVDXStats::DeleteCurrent();
    // The folder exists only after ReadVariant; with Read the path stays empty and there is
    // nothing to remove.
    if (!_dir.empty()) std::filesystem::remove_all(_dir);
    DocumentTest::TearDown();
  }

  // Opens the fixture and reads its PMI; the answer of FindAnnotations.
  int Read(const std::string& fixture) {
    HRESULT hr = E_FAIL;
    _document = Open(Fixture(fixture), hr);
    EXPECT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(_document);
    // -1 stands for a document without a link. It matches none of the counts the tests expect, so
    // their opening ASSERT stops them before _pvn is used.
    return link ? link->FindAnnotations(0, _pvn) : -1;
  }

  // The fixture with lines replaced (a line starting with a key) or added before ENDSEC, written to a folder of
  // the test's own; FindAnnotations's answer.
  int ReadVariant(const std::map<std::string, std::string>& replaced, const std::string& added) {
    std::ifstream in(Fixture("pmi_f5.stp"));
    std::string text, line;
    while (std::getline(in, line)) {
      // The keys include the equals sign, so "#500=" cannot match "#5000=". The match is on one
      // line of text, so an entity to be replaced must stand whole on a single line of the
      // fixture.
      for (const auto& [key, value] : replaced)
        if (line.rfind(key, 0) == 0) line = value;
      // The header section ends with ENDSEC too. Looking for DATA; in the text gathered so far
      // puts the added entities at the end of the data section, where they are read as instances.
      if (line == "ENDSEC;" && text.find("DATA;") != std::string::npos) text += added;
      // An empty replacement deletes the entity, as {"#530=", ""} does: the line becomes empty and
      // is not copied. Blank lines of the fixture are dropped in the same way.
      if (!line.empty()) text += line + "\n";
    }
    _dir = MakeTempDir("pmi-table");
    const std::filesystem::path path = _dir / "variant.stp";
    // The stream is a temporary, destroyed at the end of this statement. The text is therefore
    // flushed and the file closed before Open reads it.
    std::ofstream(path) << text;
    HRESULT hr = E_FAIL;
    _document = Open(path.string(), hr);
    EXPECT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(_document);
    return link ? link->FindAnnotations(0, _pvn) : -1;
  }

  // Keeps the texts written through one report call, in the order they were written, so a test can
  // compare the sequence as well as the content.
  static std::vector<std::string> ReportTexts(const char* call) {
    std::vector<std::string> texts;
    for (const auto& line : StaticReport()->GetLines())
      if (line.call == call) texts.push_back(line.text);
    return texts;
  }

  // What a reading gave: its counts, then each record's name, kind, links, members and points.
  static std::vector<std::string> Table(const KOVStepSdaiPVN& pvn) {
    std::vector<std::string> table{std::to_string(pvn.GetPmiCount()) + " " + std::to_string(pvn.GetPlaneCount()) + " " +
                                   std::to_string(pvn.GetGroupCount())};
    // Starts at 0, so the placeholder is part of the comparison, and relies on every index below
    // GetRecordCount giving a record.
    for (int i = 0; i < pvn.GetRecordCount(); ++i) {
      const KOVStpPVN* r = pvn.GetAnno(i);
      table.push_back(r->Name.str() + "|" + r->SubType.str() + "|" + std::to_string(r->LinkIds.size()) + "|" +
                      std::to_string(r->AssociatedIndices.size()) + "|" + std::to_string(r->PolylinePoints.size()) +
                      "|" + std::to_string(r->Visible));
    }
    return table;
  }

  // The three overloads turn arrays, points and vectors into the same type, so that coordinates
  // compare as whole lists and a failure prints all three.
  static std::vector<double> Xyz(const double v[3]) { return {v[0], v[1], v[2]}; }
  static std::vector<double> Xyz(const KOVMathPoint& p) { return {p.GetX(), p.GetY(), p.GetZ()}; }
  static std::vector<double> Xyz(const KOVMathVector& v) { return {v.GetX(), v.GetY(), v.GetZ()}; }

  KOVIExchangeInputDocument_var _document;
  // Owned by the fixture. A test that reads twice into it must delete it first, or the earlier
  // table is lost.
  KOVStepSdaiPVN* _pvn = nullptr;
  // Set by ReadVariant alone, and removed with its content in TearDown.
  std::filesystem::path _dir;
};

TEST_F(PmiTableTest, TessellatedFixtureGivesItsRecords) {
  ASSERT_EQ(Read("pmi_f5.stp"), 7);
  ASSERT_NE(_pvn, nullptr);
  // Six is the number of real records, the placeholder at index 0 not counted.
  EXPECT_EQ(_pvn->GetAnnoSize(), 6);
  EXPECT_EQ(_pvn->GetPmiCount(), 4);
  EXPECT_EQ(_pvn->GetPlaneCount(), 1);
  EXPECT_EQ(_pvn->GetRejectedCount(), 0);
  // The saved views follow the PMI and the planes: 1 + 4 + 1 = 6.
  EXPECT_EQ(_pvn->GetFirstGroupIndex(), 6);
  EXPECT_EQ(_pvn->GetGroupCount(), 1);
  // The last valid index is 6; the one after it gives null and not a stray record.
  EXPECT_EQ(_pvn->GetAnno(7), nullptr);
  EXPECT_EQ(_pvn->GetAnno(0)->GetId(), -1);

  // One row for each real record. Their order is that of the reordered table: datum A (520) comes
  // last of the PMI, after its target (540), though its id is lower. Target A1 shows inherited
  // geometry, with 36 as its own link and 35 taken from the datum, hence one link and one extra
  // link. Datum A and target A1 have the same colour, pattern and width as the view and the group,
  // which have no polylines.
  struct Row {
    int index, id, flag;
    const char *type, *subType, *name, *calloutName;
    int visible;
    std::vector<int> links;
    int linkCount, extraLinkCount;
    std::vector<double> colour;
    int pattern;
    double width;
    int geometryKind;
    std::vector<int> pointCounts;
    std::vector<double> origin;
    int planeKind;
    std::vector<int> associated;
  } rows[] = {
      {1,
       510,
       -1,
       "VURN_PVN_Form",
       "VURN_PVN_SUBTYPE_Flatness",
       "flatness1",
       "flatness",
       1,
       {32},
       1,
       0,
       {0, 0, 1},
       0x7777,
       0.35,
       1,
       {2, 3},
       {0, 0, 0},
       1,
       {}},
      {2,
       540,
       -1,
       "VURN_PVN_Datum",
       "VURN_PVN_SUBTYPE_DatumTarget",
       "target A1",
       "datum target",
       0,
       {36, 35},
       1,
       1,
       {1, 1, 1},
       0xFFFF,
       0.13,
       1,
       {2},
       {40, 0, 0},
       1,
       {}},
      {3,
       550,
       -1,
       "VURN_PVN_NonSemantic",
       "VURN_PVN_SUBTYPE_FlagNote",
       "note1",
       "note",
       1,
       {},
       0,
       0,
       {0, 0, 1},
       0x7777,
       0.35,
       0,
       {3},
       {0, 20, 0},
       1,
       {}},
      {4,
       520,
       -1,
       "VURN_PVN_Datum",
       "VURN_PVN_SUBTYPE_DatumSimple",
       "datum A",
       "datum",
       1,
       {35},
       1,
       0,
       {1, 1, 1},
       0xFFFF,
       0.13,
       1,
       {3},
       {30, 0, 0},
       2,
       {2}},
      {5,
       -1,
       0,
       "VURN_PVN_View",
       "VURN_PVN_SUBTYPE_View",
       "",
       "",
       1,
       {},
       0,
       0,
       {1, 1, 1},
       0xFFFF,
       0.13,
       -1,
       {},
       {0, 0, 0},
       1,
       {1, 4, 2, 3}},
      {6,
       600,
       0,
       "VURN_PVN_NonSemantic",
       "VURN_PVN_SUBTYPE_Group",
       "Front",
       "",
       1,
       {35, 36},
       2,
       0,
       {1, 1, 1},
       0xFFFF,
       0.13,
       -1,
       {},
       {0, 0, 0},
       0,
       {1, 3}},
  };
  // The row index is streamed into each check, since a bare mismatch of values would not tell
  // which record failed.
  for (const Row& row : rows) {
    const KOVStpPVN* record = _pvn->GetAnno(row.index);
    ASSERT_NE(record, nullptr) << row.index;
    EXPECT_EQ(record->GetId(), row.id) << row.index;
    EXPECT_EQ(record->Flag, row.flag) << row.index;
    EXPECT_EQ(record->Type.str(), row.type) << row.index;
    EXPECT_EQ(record->SubType.str(), row.subType) << row.index;
    EXPECT_EQ(record->Name.str(), row.name) << row.index;
    EXPECT_EQ(record->CalloutName.str(), row.calloutName) << row.index;
    EXPECT_EQ(record->Visible, row.visible) << row.index;
    EXPECT_EQ(record->LinkIds, row.links) << row.index;
    EXPECT_EQ(record->LinkCount, row.linkCount) << row.index;
    EXPECT_EQ(record->ExtraLinkCount, row.extraLinkCount) << row.index;
    EXPECT_EQ(Xyz(record->Colour), row.colour) << row.index;
    EXPECT_EQ(record->LinePattern, row.pattern) << row.index;
    // Compared exactly, without a tolerance: the width must arrive as the same double that the
    // literal gives.
    EXPECT_EQ(record->LineWidth, row.width) << row.index;
    EXPECT_EQ(record->GeometryKind, row.geometryKind) << row.index;
    EXPECT_EQ(record->PolylinePointCounts, row.pointCounts) << row.index;
    EXPECT_EQ(Xyz(record->Plane.GetOrigin()), row.origin) << row.index;
    // The directions are the same for all six records, so they are checked here and have no column
    // in the rows.
    EXPECT_EQ(Xyz(record->Plane.GetFirstDirection()), (std::vector<double>{1, 0, 0})) << row.index;
    EXPECT_EQ(Xyz(record->Plane.GetSecondDirection()), (std::vector<double>{0, 1, 0})) << row.index;
    EXPECT_EQ(record->PlaneKind, row.planeKind) << row.index;
    // The indices point into the reordered table. The view lists {1, 4, 2, 3}, which are the ids
    // 510, 520, 540 and 550 in ascending order, so a change in the order of records changes these
    // numbers too.
    EXPECT_EQ(record->AssociatedIndices, row.associated) << row.index;
    // The count is kept beside the list and the two must stay equal.
    EXPECT_EQ(record->AssociatedCount, static_cast<int>(row.associated.size())) << row.index;
  }

  const KOVStpPVN* flatness = _pvn->GetAnno(1);
  EXPECT_EQ(flatness->FaceSets.Size(), 1);
  EXPECT_EQ(std::vector<int>(flatness->ElementIds.begin(), flatness->ElementIds.end()),
            (std::vector<int>{512, 512, 513}));
  // Computed from the points, so a small tolerance is allowed. The declared length checked further
  // down is the rounded 34.1421 and is compared exactly.
  EXPECT_NEAR(flatness->CurveLength, 20 + 10 * std::sqrt(2.0), 1e-9);
  EXPECT_EQ(flatness->SurfaceArea, 100);
  // A polyline of n points has n - 1 segments: point counts of 2 and 3 give 1 + 2 = 3.
  EXPECT_EQ(flatness->SegmentCount, 3);
  EXPECT_EQ(flatness->FacetCount, 2);
  EXPECT_EQ(flatness->ReadCurveLength, 34.1421);
  EXPECT_EQ(flatness->ReadSegmentCount, 3);
  EXPECT_EQ(flatness->ReadFacetCount, 2);
  EXPECT_EQ(flatness->ReadSurfaceArea, 100);
  EXPECT_EQ(Xyz(flatness->ReadCurveCentre), (std::vector<double>{5, 5, 0}));

  const KOVStpPVN* datum = _pvn->GetAnno(4);
  // These points are relative to the datum's own placement, whose origin is (30, 0, 0). The centre
  // in the report block is the absolute one.
  EXPECT_EQ(datum->PolylinePoints, (std::vector<double>{20, 0, 0, 25, 0, 0, 25, 5, 0}));
  ASSERT_EQ(datum->LeaderCount, 1);
  // A leader is a record of its own inside the datum. It repeats the datum's plane but has its own
  // type, points and element ids, and it does not show up in the PMI count.
  const KOVStpPVN& leader = datum->Leaders[0];
  EXPECT_EQ(leader.Flag, 1);
  EXPECT_EQ(leader.PlaneKind, 2);
  EXPECT_EQ(Xyz(leader.Plane.GetOrigin()), (std::vector<double>{30, 0, 0}));
  EXPECT_EQ(leader.Type.str(), "VURN_PVN_NonSemantic");
  EXPECT_EQ(leader.SubType.str(), "VURN_PVN_SUBTYPE_Text");
  EXPECT_EQ(leader.PolylinePoints, (std::vector<double>{0, 0, 0, 5, 0, 0}));
  EXPECT_EQ(std::vector<int>(leader.ElementIds.begin(), leader.ElementIds.end()), (std::vector<int>{528}));

  const KOVStpPVN* group = _pvn->GetAnno(6);
  EXPECT_EQ(group->HasMappedGeometry, 1);
  // The count declared in the file, which agrees with the two associated records, 1 and 3.
  EXPECT_EQ(group->ReadAnnotationCount, 2);
  EXPECT_EQ(Xyz(group->CameraPosition), (std::vector<double>{0, 0, 100}));
  EXPECT_EQ(Xyz(group->CameraDirection), (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(Xyz(group->CameraUp), (std::vector<double>{0, -1, 0}));
  EXPECT_EQ(Xyz(group->CameraTarget), (std::vector<double>{500, -500, 0}));
}

TEST_F(PmiTableTest, ReportMessagesAndTraceOfTheFixture) {
  ASSERT_EQ(Read("pmi_f5.stp"), 7);
  // The blocks come in table order, inside one opening and one closing element. The datum's centre
  // shows the computation: its two segments are 5 long each, with midpoints (22.5, 0) and (25,
  // 2.5), which average to (23.75, 1.25); the placement's origin at x = 30 makes it (53.75, 1.25).
  // Its length of 10 is that of its own two segments, without the leader's 5. The note, of
  // geometry kind 0, has no area, segment or facet values.
  const std::vector<std::string> blocks = {
      "<I_PVN>",
      "    <PVN>\n          <TSTEP>flatness</TSTEP> <ID>flatness1</ID>\n          <POL>2</POL> <LN>34.1421</LN> "
      "<AR>100</AR>\n"
      "          <NBS>3</NBS> <NBF>2</NBF>\n          <GEO>1</GEO>\n          <CNT><X>5</X><Y>5</Y><Z>0</Z></CNT>\n"
      "          <CNTF><X>5</X><Y>5</Y><Z>0</Z></CNT>\n    </PVN>",
      "    <PVN>\n          <TSTEP>datum target</TSTEP> <ID>target A1</ID>\n          <POL>1</POL> <LN>5</LN> "
      "<AR>0</AR>\n"
      "          <NBS>1</NBS> <NBF>0</NBF>\n          <GEO>1</GEO>\n          <CNT><X>42.5</X><Y>0</Y><Z>0</Z></CNT>\n"
      "          <CNTF><X>0</X><Y>0</Y><Z>0</Z></CNT>\n    </PVN>",
      "    <PVN>\n          <TSTEP>note</TSTEP> <ID>note1</ID>\n          <POL>1</POL> <LN>20</LN> <GEO>0</GEO>\n"
      "          <CNT><X>7.5</X><Y>22.5</Y><Z>0</Z></CNT>\n    </PVN>",
      "    <PVN>\n          <TSTEP>datum</TSTEP> <ID>datum A</ID>\n          <POL>1</POL> <LN>10</LN> <AR>0</AR>\n"
      "          <NBS>2</NBS> <NBF>0</NBF>\n          <GEO>1</GEO>\n          "
      "<CNT><X>53.75</X><Y>1.25</Y><Z>0</Z></CNT>\n"
      "          <CNTF><X>30</X><Y>0</Y><Z>0</Z></CNT>\n    </PVN>",
      "</I_PVN>\n",
  };
  std::vector<std::string> texts = ReportTexts("PutCharMsg");
  std::vector<std::string> pmi;
  // The pattern fits the outer I_PVN elements as well as the PVN blocks, so the comparison also
  // proves that the list is opened and closed once.
  for (const std::string& text : texts)
    if (text.find("PVN>") != std::string::npos) pmi.push_back(text);
  EXPECT_EQ(pmi, blocks);
  EXPECT_EQ(ReportTexts("PutReport"),
            (std::vector<std::string>{"ANNOTATION_OCCURRENCE : code 1 : count 4", "ANNOTATION_PLANE : code 1 : count 1",
                                      "DRAUGHTING_MODEL : code 1 : count 1"}));
  // The note is the one PMI without linked geometry, so exactly one message is expected, with the
  // note's callout name as its parameter.
  auto noLinks = MessagesWithKey("KOVStepMsg.Imp.PVN_NoLinks");
  ASSERT_EQ(noLinks.size(), 1u);
  EXPECT_EQ(noLinks[0].parameters, (std::vector<std::string>{"note"}));
  for (const char* key :
       {"KOVStepMsg.Imp.PVN_Unknown", "KOVStepMsg.Imp.PVN_Empty", "KOVStepMsg.Imp.PVN_NoAnnotationPlane"})
    EXPECT_EQ(CountKey(key), 0) << key;
  // The trace must show both the new numbering and the link between datum and target. Each line is
  // searched for separately, so their order and whatever else is traced do not matter here.
  const std::string trace = TraceText();
  for (const char* line :
       {"Liste reordonnee des PMI :\n", "PMI num=1 - flatness1\n", "PMI num=2 - target A1\n", "PMI num=3 - note1\n",
        "PMI num=4 - datum A\n", " Link Datum simple : datum A - Datum Target : target A1\n",
        "Datum Target target A1 has  1 indirect geometry links\n",
        " Link Datum simple : datum A - Datum targets : target A1 -\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line;
}

TEST_F(PmiTableTest, CollectorReceivesComputedAndDeclaredValues) {
  ASSERT_EQ(Read("pmi_f5.stp"), 7);
  KOVDXAnnotationSetVP* collector = KOVDXAnnotationSetVP::GetCurrentInstance();
  ASSERT_NE(collector, nullptr);
  // The collector is keyed by entity id, not by table index. Kind 3 is expected for the saved
  // view, 1 for the note and 0 for the PMI of geometry kind 1.
  struct Row {
    int id;
    const char *name, *secondName;
    int kind;
  } rows[] = {{600, "Front", "", 3},
              {510, "flatness1", "flatness", 0},
              {540, "target A1", "datum target", 0},
              {550, "note1", "note", 1},
              {520, "datum A", "datum", 0}};
  for (const Row& row : rows) {
    const KOVDXAnnotationSetVP::Record* record = collector->GetRecord(row.id);
    ASSERT_NE(record, nullptr) << row.id;
    EXPECT_EQ(record->name, row.name);
    EXPECT_EQ(record->secondName, row.secondName);
    EXPECT_EQ(record->kind, row.kind);
  }
  // Four PMI and one saved view. The annotation plane's record has the id -1 and is not collected.
  EXPECT_EQ(collector->GetRecordCount(), 5);
  const auto* capture = collector->GetRecord(600);
  EXPECT_EQ(capture->computed.at("annotation count"), 2);
  EXPECT_EQ(capture->read.at("annotation count"), 2);
  EXPECT_EQ(capture->read.at("read link count"), 2);
  const auto* flatness = collector->GetRecord(510);
  EXPECT_EQ(flatness->computed.at("facet count"), 2);
  EXPECT_EQ(flatness->computed.at("segment count"), 3);
  EXPECT_EQ(flatness->computed.at("surface area"), 100);
  EXPECT_EQ(flatness->computed.at("curve centre.x"), 5);
  EXPECT_EQ(flatness->read.at("curve length"), 34.1421);
  EXPECT_EQ(flatness->read.at("facet count"), 2);
  // A value that was not read has no key at all, so it cannot be mistaken for a declared zero.
  EXPECT_EQ(flatness->read.count("surface centre.x"), 0u);
  EXPECT_EQ(collector->GetRecord(550)->computed.at("curve length"), 20);
  // Read and computed agree: the comparison passes.
  EXPECT_EQ(collector->CompareAllPVNVP(nullptr), 1);
}

TEST_F(PmiTableTest, SavedViewGeometryMakesGeometricalSets) {
  ASSERT_EQ(Read("pmi_f5.stp"), 7);
  std::unordered_map<int, KOVBaseUnknown_var> mapping;
  EXPECT_EQ(_pvn->BuildFakeGeometricalSetMapping(mapping), S_OK);
  // The keys are 35 and 36, the geometry linked to the saved view Front.
  ASSERT_EQ(mapping.size(), 2u);
  ASSERT_TRUE(mapping.count(35) && mapping.count(36));
  // Both entities of the view lead to the same object: there is one set for the view, not one for
  // each entity.
  EXPECT_EQ(mapping[35].get(), mapping[36].get());
  KOVStepSdaiPVN empty;
  // A table that was never read has no saved view to build from and reports failure, even though
  // the map passed in already has entries.
  EXPECT_EQ(empty.BuildFakeGeometricalSetMapping(mapping), E_FAIL);
}

TEST_F(PmiTableTest, SecondReadingGivesTheSameTable) {
  ASSERT_EQ(Read("pmi_f5.stp"), 7);
  // The model is taken from the open document so that the table can be read again directly,
  // without going through FindAnnotations.
  DXSdaiModel* model = LinkOf(_document)->GetSdaiModel();
  std::vector<std::string> first;
  for (int i = 0; i < _pvn->GetRecordCount(); ++i) {
    const KOVStpPVN* r = _pvn->GetAnno(i);
    first.push_back(r->Name.str() + "|" + r->SubType.str() + "|" + std::to_string(r->LinkIds.size()) + "|" +
                    std::to_string(r->AssociatedIndices.size()) + "|" + std::to_string(r->PolylinePoints.size()));
  }
  const int extent = static_cast<int>(KOVSdaiRead::ExtentCount(model, "ANNOTATION_OCCURRENCE"));
  // Fills the same object a second time. The records must be replaced and not appended, so the
  // answer is 7 again.
  EXPECT_EQ(_pvn->CreateTableAnno(model, nullptr), 7);
  for (int i = 0; i < _pvn->GetRecordCount(); ++i) {
    const KOVStpPVN* r = _pvn->GetAnno(i);
    EXPECT_EQ(r->Name.str() + "|" + r->SubType.str() + "|" + std::to_string(r->LinkIds.size()) + "|" +
                  std::to_string(r->AssociatedIndices.size()) + "|" + std::to_string(r->PolylinePoints.size()),
              first[static_cast<size_t>(i)]);
  }
  // The count of rejected records must start afresh with each reading too.
  EXPECT_EQ(_pvn->GetRejectedCount(), 0);
  // Reading must leave the model as it was: an unchanged extent shows that no annotation instance
  // was added or removed.
  EXPECT_EQ(KOVSdaiRead::ExtentCount(model, "ANNOTATION_OCCURRENCE"), extent);
}

// The report switch and the report itself gate only the writing: the values are computed either way.
TEST_F(PmiTableTest, ReportSwitchAndAbsentReportKeepTheValues) {
  // Each row turns off one of the two gates and leaves the other open, so either must be enough by
  // itself to keep the blocks out.
  struct Row {
    bool suppress, report;
  } rows[] = {{true, true}, {false, false}};
  for (const Row& row : rows) {
    // Clears what the previous pass left behind, which is why the import switches are set again
    // right after it.
    ResetProcessState();
    KOVStepTools::SetAnnotationsImported(1);
    KOVStepTools::SetImportColorsLayers(1);
    KOVStepOptions options;
    options.SetSuppressPVNReport(row.suppress ? 1 : 0);
    // Only the address of a local object is handed over, so the pointer is set back to null at the
    // end of the pass, before the options go out of scope.
    KOVStepTools::SetStepOptions(&options);
    KOVSetStaticReportActive(row.report);
    KOVDXStats::CreateCurrent();
    // Frees the table of an earlier reading before Read overwrites the pointer.
    delete _pvn;
    _pvn = nullptr;
    ASSERT_EQ(Read("pmi_f5.stp"), 7);
    const KOVStpPVN* flatness = _pvn->GetAnno(1);
    EXPECT_EQ(flatness->SurfaceArea, 100);
    EXPECT_EQ(flatness->FacetCount, 2);
    // The values above are computed, yet none of them is passed on to the statistics.
    EXPECT_EQ(KOVDXStats::KOVDXStatsCurrent()->GetPVNCalls().size(), 0u);
    // Made active again before its lines are looked at, as the second row had turned it off.
    KOVSetStaticReportActive(true);
    for (const auto& line : StaticReport()->GetLines()) EXPECT_EQ(line.text.find("PVN>"), std::string::npos);
    delete _pvn;
    _pvn = nullptr;
    _document = nullptr;
    KOVStepTools::SetStepOptions(nullptr);
    KOVDXStats::DeleteCurrent();
  }
}

// Without the annotation plane each PMI without a placement takes the plane of its own points: the datum target's
// two points make none, so it is dropped, and the datum keeps no target.
TEST_F(PmiTableTest, NoAnnotationPlane) {
  // The model #500 has to be rewritten together with the removal of #530: it now lists the four
  // annotations directly, without the plane. The answer is 1 + 3 + 0 + 1 = 5, since one PMI is
  // dropped and there is no plane record.
  ASSERT_EQ(ReadVariant({{"#500=", "#500=DRAUGHTING_MODEL('',(#510,#520,#540,#550),#1);"}, {"#530=", ""}}, ""), 5);
  EXPECT_EQ(_pvn->GetPlaneCount(), 0);
  EXPECT_EQ(_pvn->GetPmiCount(), 3);
  EXPECT_EQ(_pvn->GetRejectedCount(), 1);
  EXPECT_EQ(_pvn->GetFirstGroupIndex(), 4);
  // With the target gone the later records move up, so datum A is at 3 instead of 4. It keeps
  // plane kind 2 and its origin, because it has a placement of its own.
  struct Row {
    int index;
    const char* name;
    int planeKind;
    std::vector<double> origin;
  } rows[] = {{1, "flatness1", 1, {0, 0, 0}}, {2, "note1", 1, {0, 20, 0}}, {3, "datum A", 2, {30, 0, 0}}};
  for (const Row& row : rows) {
    const KOVStpPVN* record = _pvn->GetAnno(row.index);
    EXPECT_EQ(record->Name.str(), row.name);
    EXPECT_EQ(record->PlaneKind, row.planeKind) << row.name;
    EXPECT_EQ(Xyz(record->Plane.GetOrigin()), row.origin) << row.name;
  }
  EXPECT_TRUE(_pvn->GetAnno(3)->AssociatedIndices.empty());
  // Severity 1 goes with the PMI that found a plane in their own points, 0 with the one that was
  // dropped. Datum A needs no such plane and gets no message.
  std::vector<std::pair<std::string, int>> messages;
  for (const auto& message : MessagesWithKey("KOVStepMsg.Imp.PVN_NoAnnotationPlane"))
    messages.emplace_back(message.parameters.at(0), message.severity);
  EXPECT_EQ(messages, (std::vector<std::pair<std::string, int>>{{"flatness1", 1}, {"target A1", 0}, {"note1", 1}}));
  EXPECT_NE(ReportTexts("PutReport").end(), std::find(ReportTexts("PutReport").begin(), ReportTexts("PutReport").end(),
                                                      "ANNOTATION_OCCURRENCE : code 6 : count 1"));
}

// A datum holds every target it has, each inheriting the datum's geometry.
TEST_F(PmiTableTest, DatumWithElevenTargets) {
  // Each pass adds a callout, #800 to #810, and a relationship, #900 to #910, that ties it to
  // datum #520. All the callouts share the one annotation #541.
  std::string added, items;
  for (int i = 0; i < 11; ++i) {
    const std::string callout = "#" + std::to_string(800 + i), relation = "#" + std::to_string(900 + i);
    added += callout + "=DRAUGHTING_CALLOUT('t" + std::to_string(i) + "',(#541));\n";
    added += relation + "=DRAUGHTING_CALLOUT_RELATIONSHIP('','',#520," + callout + ");\n";
    // The leading comma lets the whole list be appended straight after #550 in the plane's items.
    items += "," + callout;
  }
  // On the annotation plane, so that each target has a plane.
  ASSERT_EQ(
      ReadVariant({{"#530=", "#530=ANNOTATION_PLANE('',(#531),#532,(#510,#520,#540,#550" + items + "));"}}, added), 18);
  EXPECT_EQ(_pvn->GetPmiCount(), 15);
  // The datum is found by name, as its index depends on the reordering. 0 can mean "not found"
  // because the search starts at 1, after the placeholder.
  int datum = 0;
  for (int i = 1; i <= _pvn->GetPmiCount(); ++i)
    if (_pvn->GetAnno(i)->Name.str() == "datum A") datum = i;
  ASSERT_NE(datum, 0);
  const KOVStpPVN* record = _pvn->GetAnno(datum);
  // The eleven added targets and target A1 of the fixture.
  ASSERT_EQ(record->AssociatedCount, 12);
  ASSERT_EQ(record->AssociatedIndices.size(), 12u);
  for (int index : record->AssociatedIndices) {
    const KOVStpPVN* target = _pvn->GetAnno(index);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->SubType.str(), "VURN_PVN_SUBTYPE_DatumTarget");
    EXPECT_EQ(target->Type.str(), "VURN_PVN_Datum");
    EXPECT_EQ(target->ExtraLinkCount, 1);
    // The inherited link is appended after the target's own links and is not part of LinkCount, so
    // the list is one longer than the count and ends with the datum's 35.
    ASSERT_EQ(target->LinkIds.size(), static_cast<size_t>(target->LinkCount + 1));
    EXPECT_EQ(target->LinkIds.back(), 35);
  }
}

// The table is read once per product: the readings of one model share its maps, read at the first, and each
// gives what a reading of its own gives, for the context with the fixture's PMI, one with a single annotation,
// one without any and none (every context).
TEST_F(PmiTableTest, ReadingsOfOneModelShareItsMaps) {
  // Two further contexts: #2000 has a draughting model that holds just the flatness #510, while
  // #2002 has no model at all.
  const std::string second =
      "#2000=(GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNIT_ASSIGNED_CONTEXT((#2,#3,#4)) "
      "REPRESENTATION_CONTEXT('second','3D'));\n#2001=DRAUGHTING_MODEL('',(#510),#2000);\n"
      "#2002=(GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNIT_ASSIGNED_CONTEXT((#2,#3,#4)) "
      "REPRESENTATION_CONTEXT('empty','3D'));\n";
  ASSERT_EQ(ReadVariant({}, second), 7);
  DXSdaiModel* model = LinkOf(_document)->GetSdaiModel();
  KOVStepColourImported* colours = LinkOf(_document)->StepColourImported();
  ASSERT_NE(colours, nullptr);
  // Taken after the first reading has stored its styles, so any growth later on comes from a
  // repeated reading.
  const int styles = colours->StepAttrCurveStyle()->GetNbCurveStyles();
  struct Row {
    DXSdaiInstanceId context;
    int pmi;
  } rows[] = {{1, 4}, {2000, 1}, {2002, 0}, {0, 4}};
  std::shared_ptr<KOVStepSdaiPmiModel> shared;
  for (const Row& row : rows) {
    DXSdaiAppInstance* context = row.context ? model->FindInstance(row.context) : nullptr;
    // A null context means every context. Without this check an id missing from the model would
    // silently be read as that case.
    ASSERT_EQ(context == nullptr, row.context == 0);
    // The same context is read twice, with maps of its own and with the shared ones, and the two
    // tables must be equal.
    KOVStepSdaiPVN alone, together;
    alone.CreateTableAnno(model, context);
    // Null before the first row, whose reading creates the maps. From then on the pointer must
    // stay the same, or the maps were read again.
    const KOVStepSdaiPmiModel* before = shared.get();
    together.CreateTableAnno(model, context, shared);
    EXPECT_EQ(together.GetPmiCount(), row.pmi) << row.context;
    EXPECT_EQ(Table(together), Table(alone)) << row.context;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Model(), model);
    EXPECT_TRUE(!before || shared.get() == before) << row.context;
    // The styles of the annotations' curves are in the file's table once, however often it is read.
    EXPECT_EQ(colours->StepAttrCurveStyle()->GetNbCurveStyles(), styles) << row.context;
  }
  // Maps of another model are not used: the reading reads the model's own.
  DXSdaiModel other("other", "");
  const KOVStepSdaiPmiModel* kept = shared.get();
  KOVStepSdaiPVN pvn;
  // The other model is empty and gives 0. Its reading must leave the caller's maps in place, and
  // the next reading of the first model uses them again.
  EXPECT_EQ(pvn.CreateTableAnno(&other, nullptr, shared), 0);
  EXPECT_EQ(shared.get(), kept);
  EXPECT_EQ(pvn.CreateTableAnno(model, nullptr, shared), 7);
  // The opposite case: the maps passed in belong to the wrong model. The reading must not use them
  // but replace them, so that the caller ends up with maps of the model it has just read.
  shared = std::make_shared<KOVStepSdaiPmiModel>(&other);
  EXPECT_EQ(pvn.CreateTableAnno(model, nullptr, shared), 7);
  EXPECT_EQ(shared->Model(), model);
}

}  // namespace

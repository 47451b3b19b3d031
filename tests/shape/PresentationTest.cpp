// Presentation tables of a Part 21 file (colours, curve and point styles, layers, visibility, groups) and what the
// elements of the shape import answer from them.
#include <cmath>
#include <limits>
#include <set>
#include <sstream>

#include "KOVExchangeErr.h"
#include "KOVStepAttrCurveStyleImp.h"
#include "KOVStepAttrPointStyle.h"
#include "KOVStepColourImported.h"
#include "KOVStepImpGroups.h"
#include "KOVStepImpVisibilityMngr.h"
#include "KOVStepImportLayer.h"
#include "KOVStepOptions.h"
#include "KOVTrace.h"
#include "ShapeFixture.h"

namespace {

// Checks the tables that hold a STEP file's colours, line and point styles, layers, groups and
// visibility, and what the walked elements answer from them. The first tests drive the style and
// colour tables by hand; later ones fill tables from a fixture or a small inline model and look
// instances up by id. The order number returned by a colour lookup also serves as the index into
// the curve and point style tables. Options, trace, group pointer and visibility manager are
// shared static state, so tests set or clear them around their own use. The last tests compare the
// elements that WalkModel delivers.
const char* kStyles = "presentation-styles.stp";
const char* kLayers = "presentation-layers-groups-invisibility.stp";

// Current STEP options for one test, with the instance styling it asks for.
class ScopedOptions {
 public:
  // Current options are global. Any that are left over are deleted first, so that the test starts
  // from newly created ones.
  explicit ScopedOptions(int instanceStyling = 1) {
    KOVStepOptions::DeleteCurrentOptions();
    _options = KOVStepOptions::CreateCurrentOptions(0);
    _options->SetInstanceStyling(instanceStyling);
  }
  // Deletes whatever is current and restores nothing, so two of these must not overlap.
  ~ScopedOptions() { KOVStepOptions::DeleteCurrentOptions(); }
  KOVStepOptions* operator->() { return _options; }

 private:
  // Borrowed from the current options: it is valid only until they are deleted, which the
  // destructor does.
  KOVStepOptions* _options;
};

// One lookup in the colour table. Order 0 means that the id has no record, and the colour is then
// the default white with alpha 0; components of -1 mean a record with a transparency but no
// colour.
struct Answer {
  int order;
  double red, green, blue, alpha;
  int visibility;
};

// The answer starts zeroed, so a field that the lookup did not write would not hold a random
// value.
Answer Look(KOVStepColourImported& table, int id) {
  Answer a{};
  a.order = table.GetPropertieImport(id, &a.red, &a.green, &a.blue, &a.alpha, &a.visibility);
  return a;
}

// The caller need not allocate the table first: InitTabEntiteAndColor does it, even for a null
// model, as a test below shows.
std::unique_ptr<KOVStepColourImported> ColoursOf(DXSdaiModel* model) {
  auto table = std::make_unique<KOVStepColourImported>();
  table->InitTabEntiteAndColor(model);
  return table;
}

// Returns a pointer into the vector, so the vector has to outlive it unchanged. Looks only at
// top-level elements; faces inside shells need FindFace.
const KOVHostShapeWalk::Element* FindById(const std::vector<KOVHostShapeWalk::Element>& elements, int id) {
  for (const auto& element : elements)
    if (element.id == id) return &element;
  return nullptr;
}

// A face as the host receives it inside the shells of the volumes.
const KOVHostShapeWalk::Face* FindFace(const std::vector<KOVHostShapeWalk::Element>& elements, int id) {
  for (const auto& element : elements)
    for (const auto& shell : element.shells)
      for (const auto& face : shell.faces)
        if (face.id == id) return &face;
  return nullptr;
}

// The list counts from 1. A null list and an empty one both give an empty vector, so tests that
// care about the difference check the pointer themselves.
std::vector<std::string> Names(KOVListValKOVUnicodeString* list) {
  std::vector<std::string> names;
  if (list)
    for (int k = 1; k <= list->Size(); ++k) names.push_back((*list)[k].str());
  return names;
}

}  // namespace

TEST(CurveStyleTable, FontNamesGiveLineTypesAndPatterns) {
  // Names must match whole and in lower case: "DASHED" and "chain double" fall back to the values
  // of a continuous line.
  struct Case {
    const char* font;
    int lineType;
    std::uint16_t pattern;
  } cases[] = {{"continuous", 1, 0xFFFF}, {"dotted", 2, 0x3333},         {"dashed", 3, 0x7777},
               {"chain", 4, 0x0C3F},      {"chain double dash", 5, 0x5757}, {"DASHED", 1, 0xFFFF},
               {"", 1, 0xFFFF},           {"chain double", 1, 0xFFFF}};
  for (const Case& c : cases) {
    EXPECT_EQ(KOVStepAttrCurveStyleImp::LineTypeToInt(KOVUnicodeString(c.font)), c.lineType) << c.font;
    EXPECT_EQ(KOVStepAttrCurveStyleImp::MappingStrPattern(KOVUnicodeString(c.font)), c.pattern) << c.font;
  }
}

TEST(CurveStyleTable, EntriesOutsideTheTableAnswerTheDefaultLine) {
  KOVStepAttrCurveStyleImp styles;
  styles.SetLineTypeAndWidth(KOVUnicodeString("dashed"), 0.5, 0);  // before initialisation: not stored
  styles.InitTabCurveStyleImport();
  // Entries are numbered from 1 in the order they are set: this one becomes 1 and the next becomes
  // 2. The call before initialisation took no number.
  styles.SetLineTypeAndWidth(KOVUnicodeString("dashed"), 0.5, 0);
  // With 1 as the last argument the entry answers the pattern of its font: row 2 expects 0x0C3F,
  // not line type 4.
  styles.SetLineTypeAndWidth(KOVUnicodeString("chain"), 0.7, 1);
  styles.UpdateLineTypeAndWidth(3, KOVUnicodeString("dotted"), 9.0, 0);  // above the count: nothing
  // Replaces entry 1 in place, so its row expects dotted (2) and 0.25 instead of dashed and 0.5,
  // and the count stays at 2.
  styles.UpdateLineTypeAndWidth(1, KOVUnicodeString("dotted"), 0.25, 0);
  EXPECT_EQ(styles.GetNbCurveStyles(), 2);
  struct Row {
    int index, lineType;
    double width;
  } rows[] = {{1, 2, 0.25}, {2, 0x0C3F, 0.7}, {0, 1, 0.13}, {3, 1, 0.13}, {-1, 1, 0.13}};
  for (const Row& row : rows) {
    // Start values that no entry can give, so an output left unwritten shows up, even for indexes
    // outside the table.
    int lineType = -7;
    double width = -7;
    styles.GetLineTypeAndWidth(row.index, lineType, width);
    EXPECT_EQ(lineType, row.lineType) << row.index;
    EXPECT_EQ(width, row.width) << row.index;
  }
  styles.FreeTabCurveStyleImport();
  int lineType = 0;
  double width = 0;
  // Index 1 was valid before the table was freed; now it answers the same default as an index out
  // of range.
  styles.GetLineTypeAndWidth(1, lineType, width);
  EXPECT_EQ(lineType, 1);
  EXPECT_EQ(width, 0.13);
}

TEST(ColourTable, PaletteRecordsOrdersAndTransparency) {
  KOVStepColourImported table;
  EXPECT_EQ(table.SetPropertieImport(1, 1, 0, 0, 1), 0);  // not allocated: nothing
  EXPECT_EQ(Look(table, 1).order, 0);
  table.AllocateColourImported();
  ASSERT_NE(table.StepAttrCurveStyle(), nullptr);
  ASSERT_NE(table.StepAttrPointStyle(), nullptr);
  EXPECT_EQ(table.SetPropertieImport(10, 1, 0, 0, 1), 0);
  // Same colour and same visibility as the entry of #10, so the second record refers to the
  // existing palette entry.
  EXPECT_EQ(table.SetPropertieImport(11, 1, 0, 0, 1), 0);
  EXPECT_EQ(table.GetNbPaletteEntries(), 1);  // shared
  EXPECT_EQ(table.SetPropertieImport(12, 1, 0, 0, 0), 0);
  EXPECT_EQ(table.GetNbPaletteEntries(), 2);  // the visibility tells entries apart
  // The call answers 1 because #10 already has a record, where a new id gives 0. The record
  // changes in place and keeps its order.
  EXPECT_EQ(table.SetPropertieImport(10, 0, 0, 1, 1), 1);  // red, then blue: blue with the first order
  Answer a = Look(table, 10);
  EXPECT_EQ(a.order, 1);
  EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue}), std::vector<double>({0, 0, 1}));
  // Visible red, still used by #11, the red with visibility 0 of #12, and now blue.
  EXPECT_EQ(table.GetNbPaletteEntries(), 3);
  table.UpdateAlpha(20, 0.4);  // a transparency alone
  a = Look(table, 20);
  // The records of 10, 11 and 12 took orders 1 to 3, so this new one is the fourth.
  EXPECT_EQ(a.order, 4);
  EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue, a.alpha}), std::vector<double>({-1, -1, -1, 0.4}));
  EXPECT_EQ(a.visibility, 1);
  EXPECT_EQ(table.StepAttrCurveStyle()->GetNbCurveStyles(), 1);  // its default style entries
  EXPECT_EQ(table.StepAttrPointStyle()->GetNbPointStyles(), 1);
  table.SetPropertieImport(20, 0, 1, 0, 1);  // a colour after a transparency keeps the alpha
  a = Look(table, 20);
  EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue, a.alpha}), std::vector<double>({0, 1, 0, 0.4}));
  EXPECT_EQ(a.order, 4);
  table.DeleteColourImported();
  a = Look(table, 10);
  EXPECT_EQ(a.order, 0);
  // Without storage every id answers the defaults: order 0, white, alpha 0. Setting a colour is
  // ignored again until the next allocation.
  EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue, a.alpha}), std::vector<double>({1, 1, 1, 0}));
  EXPECT_EQ(table.SetPropertieImport(10, 1, 0, 0, 1), 0);
  EXPECT_EQ(Look(table, 10).order, 0);
  table.AllocateColourImported();
  table.SetPropertieImport(30, 1, 0, 0, 1);
  EXPECT_EQ(Look(table, 30).order, 1);  // orders start again after emptying
}

TEST(ColourTable, PredefinedColourNames) {
  struct Case {
    const char* name;
    double red, green, blue;
  } cases[] = {{"red", 1, 0, 0},     {"green", 0, 1, 0},   {"blue", 0, 0, 1}, {"yellow", 1, 1, 0},
               {"magenta", 1, 0, 1}, {"cyan", 0, 1, 1},    {"white", 1, 1, 1}, {"black", 0, 0, 0},
               {"Red", 7, 7, 7},     {"mauve", 7, 7, 7}};
  for (const Case& c : cases) {
    // 7 is no valid component, so it shows that an unknown name leaves the outputs untouched.
    // "Red" counts as unknown, since case matters.
    double r = 7, g = 7, b = 7;
    KOVStepColourImported::PredifineToRGB(c.name, &r, &g, &b);
    EXPECT_EQ(std::vector<double>({r, g, b}), std::vector<double>({c.red, c.green, c.blue})) << c.name;
  }
}

TEST(StyledItems, WithoutInstanceStyling) {
  ScopedOptions options(0);
  auto model = ReadFixture(kStyles);
  // The trace is shared and keeps earlier lines, so it is cleared to make sure that the count
  // found below belongs to this reading.
  GetStepTrace()->Clear();
  auto table = ColoursOf(model.get());
  EXPECT_TRUE(GetStepTrace()->Contains("Nombre de MDGPR = 1\n"));
  // Orders follow the sequence in which the styled items are read. Line type 1, width 0.13 and
  // point type 1 are the defaults for a record whose styles give nothing else.
  struct Row {
    int id, order;
    double red, green, blue, alpha;
    int lineType;
    double width;
    int pointType;
  } rows[] = {
      {34, 1, 1, 0, 0, 0.25, 1, 0.13, 1},  // fill and transparency; the curve style of a solid is not taken
      {14, 2, 0, 0, 1, 0, 3, 0.35, 1},     // the style of a trimmed curve goes to its basis
      {22, 3, 0, 1, 0, 0, 2, 0.7, 1},      // "DOTTED" lower-cased
      {19, 4, 0, 1, 0, 0, 2, 0.7, 1},      // members of the set
      {20, 5, 0, 1, 0, 0, 2, 0.7, 1},
      {21, 6, 0, 1, 0, 0, 2, 0.7, 1},
      {23, 7, 1, 1, 1, 0, 1, 0.13, 4},     // "mauve" is white; the draughting model is not read
      {32, 8, -1, -1, -1, 0.4, 1, 0.13, 1},  // a transparency alone
  };
  for (const Row& row : rows) {
    const Answer a = Look(*table, row.id);
    EXPECT_EQ(a.order, row.order) << "#" << row.id;
    EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue, a.alpha}),
              std::vector<double>({row.red, row.green, row.blue, row.alpha}))
        << "#" << row.id;
    EXPECT_EQ(a.visibility, 1) << "#" << row.id;
    int lineType = 0;
    double width = 0;
    // The order of the colour record is the index here, so this also checks that the three tables
    // stay in step.
    table->StepAttrCurveStyle()->GetLineTypeAndWidth(a.order, lineType, width);
    EXPECT_EQ(lineType, row.lineType) << "#" << row.id;
    EXPECT_EQ(width, row.width) << "#" << row.id;
    EXPECT_EQ(table->StepAttrPointStyle()->GetPointTypeImp(a.order), row.pointType) << "#" << row.id;
  }
  // The negative side, the trimmed curve itself, the style by context, the marker given as an enumeration.
  for (int id : {31, 15, 10, 17, 109, 106}) EXPECT_EQ(Look(*table, id).order, 0) << "#" << id;
  // As many records as rows, so nothing beyond the rows was stored.
  EXPECT_EQ(table->GetNbRecords(), 8);
  // Eight records share five entries: red with alpha 0.25, blue, the green used by four records,
  // white, and the one with a transparency but no colour.
  EXPECT_EQ(table->GetNbPaletteEntries(), 5);
}

TEST(StyledItems, InstanceStylingGivesTheProductItsHiddenColour) {
  // The only difference from the first test of this group: with the option at 1, the style given
  // by context is read as well, and product #106 gets a record.
  ScopedOptions options(1);
  auto model = ReadFixture(kStyles);
  auto table = ColoursOf(model.get());
  const Answer a = Look(*table, 106);
  // Comes after the eight records that the file gives without instance styling.
  EXPECT_EQ(a.order, 9);
  EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue, a.alpha}), std::vector<double>({1, 0, 0, 0.25}));
  EXPECT_EQ(a.visibility, 0);  // the invisibility lists the styled item
  // Colour and alpha equal those of #34, but the visibility is 0, so the product needs a sixth
  // entry of its own.
  EXPECT_EQ(table->GetNbPaletteEntries(), 6);
  EXPECT_EQ(Look(*table, 10).order, 0);
}

TEST(StyledItems, WithoutOptionsTheStyleByContextIsNotRead) {
  // Options left current by another test could switch instance styling on, so they are removed
  // instead of created. The result matches styling set to 0.
  KOVStepOptions::DeleteCurrentOptions();
  auto model = ReadFixture(kStyles);
  auto table = ColoursOf(model.get());
  EXPECT_EQ(Look(*table, 106).order, 0);
  EXPECT_EQ(table->GetNbRecords(), 8);
}

TEST(StyledItems, DraughtingModelsAreReadOnlyWithoutPresentationRepresentation) {
  ScopedOptions options;
  // Styled item #9 is listed by a draughting model alone, and the file has no presentation
  // representation, so this is the case where the draughting model is read.
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=COLOUR_RGB('',0.,1.,0.);\n"
      "#3=FILL_AREA_STYLE_COLOUR('',#2);\n"
      "#4=FILL_AREA_STYLE('',(#3));\n"
      "#5=SURFACE_STYLE_FILL_AREA(#4);\n"
      "#6=SURFACE_SIDE_STYLE('',(#5));\n"
      "#7=SURFACE_STYLE_USAGE(.POSITIVE.,#6);\n"
      "#8=PRESENTATION_STYLE_ASSIGNMENT((#7));\n"
      "#9=STYLED_ITEM('',(#8),#1);\n"
      "#10=DRAUGHTING_MODEL('',(#9),$);\n");
  auto table = ColoursOf(model.get());
  const Answer a = Look(*table, 1);
  EXPECT_EQ(a.order, 1);
  EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue}), std::vector<double>({0, 1, 0}));
}

// Styled items that only a layer assignment names are read after the walk, by the same rules.
TEST(StyledItems, ListedByNoRepresentationAreReadLast) {
  ScopedOptions options;
  auto model = ReadFixture("presentation-unlisted-styled-items.stp");
  // Both lines checked below have to come from this reading, and the count of 0 shows that the
  // walk itself found no representation.
  GetStepTrace()->Clear();
  auto table = ColoursOf(model.get());
  EXPECT_TRUE(GetStepTrace()->Contains("Nombre de MDGPR = 0\n"));
  EXPECT_TRUE(GetStepTrace()->Contains("<W> 3 styled items that no presentation representation lists are read last\n"));
  struct Row {
    int id, order;
    double red, green, blue;
    int lineType, pointType;
  } rows[] = {{34, 1, 1, 0, 0, 1, 1}, {14, 2, 0, 0, 1, 3, 1}, {23, 3, 0, 1, 0, 1, 4}};
  for (const Row& row : rows) {
    const Answer a = Look(*table, row.id);
    EXPECT_EQ(a.order, row.order) << "#" << row.id;
    EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue}), std::vector<double>({row.red, row.green, row.blue}))
        << "#" << row.id;
    int lineType = 0;
    double width = 0;
    table->StepAttrCurveStyle()->GetLineTypeAndWidth(a.order, lineType, width);
    EXPECT_EQ(lineType, row.lineType) << "#" << row.id;
    EXPECT_EQ(table->StepAttrPointStyle()->GetPointTypeImp(a.order), row.pointType) << "#" << row.id;
  }
  // The three rows are the whole table, one record for each unlisted styled item.
  EXPECT_EQ(table->GetNbRecords(), 3);
}

// What the walk found for an instance stays; unlisted styled items fill only what it left, the later one winning.
TEST(StyledItems, UnlistedStyledItemsOnlyFillWhatTheWalkLeft) {
  ScopedOptions options;
  // Representation #50 lists only #40, so point #1 is red. #41 and #42 style the same point with
  // green and with a transparency of 0.5, but neither is taken. #43 and then #44 style #2, which
  // ends up blue. #46 alone styles #4. #45 belongs to draughting model #51, so it does not count
  // as unlisted and #3 keeps the default answer with order 0.
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
      "#3=CARTESIAN_POINT('',(2.,0.,0.));\n"
      "#4=CARTESIAN_POINT('',(3.,0.,0.));\n"
      "#10=COLOUR_RGB('',1.,0.,0.);\n"
      "#11=COLOUR_RGB('',0.,1.,0.);\n"
      "#12=COLOUR_RGB('',0.,0.,1.);\n"
      "#20=PRE_DEFINED_MARKER('dot');\n"
      "#21=POINT_STYLE('',#20,POSITIVE_LENGTH_MEASURE(1.),#10);\n"
      "#22=POINT_STYLE('',#20,POSITIVE_LENGTH_MEASURE(1.),#11);\n"
      "#23=POINT_STYLE('',#20,POSITIVE_LENGTH_MEASURE(1.),#12);\n"
      "#24=SURFACE_STYLE_TRANSPARENT(0.5);\n"
      "#25=SURFACE_STYLE_RENDERING_WITH_PROPERTIES(.NORMAL_SHADING.,#12,(#24));\n"
      "#26=SURFACE_SIDE_STYLE('',(#25));\n"
      "#27=SURFACE_STYLE_USAGE(.BOTH.,#26);\n"
      "#30=PRESENTATION_STYLE_ASSIGNMENT((#21));\n"
      "#31=PRESENTATION_STYLE_ASSIGNMENT((#22));\n"
      "#32=PRESENTATION_STYLE_ASSIGNMENT((#23));\n"
      "#33=PRESENTATION_STYLE_ASSIGNMENT((#27));\n"
      "#40=STYLED_ITEM('',(#30),#1);\n"
      "#41=STYLED_ITEM('',(#31),#1);\n"
      "#42=STYLED_ITEM('',(#33),#1);\n"
      "#43=STYLED_ITEM('',(#31),#2);\n"
      "#44=OVER_RIDING_STYLED_ITEM('',(#32),#2,#43);\n"
      "#45=STYLED_ITEM('',(#32),#3);\n"
      "#46=STYLED_ITEM('',(#31),#4);\n"
      "#50=MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(#40),$);\n"
      "#51=DRAUGHTING_MODEL('',(#45),$);\n");
  auto table = ColoursOf(model.get());
  struct Row {
    int id, order;
    double red, green, blue, alpha;
    const char* why;
  } rows[] = {
      {1, 1, 1, 0, 0, 0, "the walk's colour and alpha stay"},
      {2, 2, 0, 0, 1, 0, "unlisted items among themselves: the later wins"},
      {3, 0, 1, 1, 1, 0, "a draughting model's item stays unread beside a presentation representation"},
      {4, 3, 0, 1, 0, 0, "an instance nothing else styles"},
  };
  for (const Row& row : rows) {
    const Answer a = Look(*table, row.id);
    EXPECT_EQ(a.order, row.order) << row.why;
    EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue, a.alpha}),
              std::vector<double>({row.red, row.green, row.blue, row.alpha}))
        << row.why;
  }
}

// Faults of the file: each is traced and skipped, and the rest of the table is still filled.
TEST(StyledItems, UnreadableStylesAndRepeatedStyledItemsAreSkipped) {
  ScopedOptions options;
  // Each styled item has one peculiarity: #40 a colour with components out of range and a second
  // listing, #41 a first style whose green is unset, #43 a transparency without a value. #42 is
  // sound and shows that reading goes on after them.
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
      "#3=CARTESIAN_POINT('',(2.,0.,0.));\n"
      "#4=CARTESIAN_POINT('',(3.,0.,0.));\n"
      "#10=COLOUR_RGB('',1.5,-0.25,0.5);\n"
      "#11=COLOUR_RGB('',1.,$,0.);\n"
      "#12=COLOUR_RGB('',0.,0.,1.);\n"
      "#20=PRE_DEFINED_MARKER('dot');\n"
      "#21=POINT_STYLE('',#20,POSITIVE_LENGTH_MEASURE(1.),#10);\n"
      "#22=POINT_STYLE('',#20,POSITIVE_LENGTH_MEASURE(1.),#11);\n"
      "#23=POINT_STYLE('',#20,POSITIVE_LENGTH_MEASURE(1.),#12);\n"
      "#30=PRESENTATION_STYLE_ASSIGNMENT((#21));\n"
      "#31=PRESENTATION_STYLE_ASSIGNMENT((#22,#23));\n"
      "#32=PRESENTATION_STYLE_ASSIGNMENT((#23));\n"
      "#33=SURFACE_STYLE_TRANSPARENT($);\n"
      "#34=SURFACE_STYLE_RENDERING_WITH_PROPERTIES(.NORMAL_SHADING.,#12,(#33));\n"
      "#35=SURFACE_SIDE_STYLE('',(#34));\n"
      "#36=SURFACE_STYLE_USAGE(.BOTH.,#35);\n"
      "#37=PRESENTATION_STYLE_ASSIGNMENT((#36));\n"
      "#40=STYLED_ITEM('',(#30),#1);\n"
      "#41=STYLED_ITEM('',(#31),#2);\n"
      "#42=STYLED_ITEM('',(#32),#3);\n"
      "#43=STYLED_ITEM('',(#37),#4);\n"
      "#50=MECHANICAL_DESIGN_GEOMETRIC_PRESENTATION_REPRESENTATION('',(#40,#41,#42,#40,#43),$);\n");
  GetStepTrace()->Clear();
  auto table = ColoursOf(model.get());
  Answer a = Look(*table, 1);  // components outside 0..1 are clamped
  // 1.5 becomes 1 and -0.25 becomes 0, while 0.5 lies within the range and stays.
  EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue}), std::vector<double>({1, 0, 0.5}));
  a = Look(*table, 2);  // the unreadable colour is skipped, the next style of the styled item is taken
  EXPECT_EQ(std::vector<double>({a.red, a.green, a.blue}), std::vector<double>({0, 0, 1}));
  EXPECT_EQ(a.order, 2);
  EXPECT_EQ(Look(*table, 3).order, 3);
  EXPECT_EQ(Look(*table, 4).order, 0);  // a transparency without value gives nothing
  // Index 1 is the order of point #1, whose style uses the 'dot' marker; the default would be 1.
  EXPECT_EQ(table->StepAttrPointStyle()->GetPointTypeImp(1), 2);
  EXPECT_TRUE(GetStepTrace()->Contains("<W> Colour #11 of style #22 cannot be read: skipped\n"));
  EXPECT_TRUE(GetStepTrace()->Contains("<W> Styled item #40 listed again: skipped\n"));
  EXPECT_TRUE(GetStepTrace()->Contains("<W> Transparency #33 of style #36 cannot be read: skipped\n"));
  // Point #4 has no record, so the loop covers the default answer as well as the stored ones.
  for (int id = 1; id <= 4; ++id) {
    double r = 0, g = 0, b = 0, alpha = 0;
    int visibility = 0;
    table->GetPropertieImport(id, &r, &g, &b, &alpha, &visibility);
    EXPECT_TRUE(std::isfinite(r) && std::isfinite(g) && std::isfinite(b) && std::isfinite(alpha)) << id;
  }
}

TEST(StyledItems, NothingToReadLeavesAnEmptyAllocatedTable) {
  // A null model is accepted: the table is allocated and stays empty, so callers can still ask it
  // for styles.
  auto table = ColoursOf(nullptr);
  EXPECT_NE(table->StepAttrCurveStyle(), nullptr);
  EXPECT_EQ(table->GetNbRecords(), 0);
  // A model without presentation data ends the same way, but this time the count of 0 is traced.
  auto model = ReadData("#1=CARTESIAN_POINT('',(0.,0.,0.));\n");
  GetStepTrace()->Clear();
  table = ColoursOf(model.get());
  EXPECT_EQ(table->GetNbRecords(), 0);
  EXPECT_TRUE(GetStepTrace()->Contains("Nombre de MDGPR = 0\n"));
}

TEST(Layers, AssignmentsDirectThroughSetsAndTrimmedItems) {
  ScopedOptions options;
  auto model = ReadFixture(kLayers);
  // Messages are shared by all tests, so they are emptied before and after; an older message could
  // otherwise satisfy the search.
  KOVResetExchangeErr();
  // The message level is raised only around the mapping, whose count is searched for below, and
  // then set back to 0.
  GetExchangeErr()->SetCurLevel(2);
  KOVStepImportLayer layers;
  // 0 reports that the mapping was made; with layers switched off the answer is 1.
  EXPECT_EQ(layers.InitializeEntityToLayerMapping(*model), 0u);
  GetExchangeErr()->SetCurLevel(0);
  bool counted = false;
  for (const auto& message : GetExchangeErr()->GetMessages())
    counted |= message.text == "Number of entity <> layer pairs = 7";
  EXPECT_TRUE(counted);
  KOVResetExchangeErr();
  // 10000 is the answer for an instance without a layer, and 0 is a layer like the others. Trimmed
  // curve #15 has none itself, because its layer 12 went to the basis #14.
  struct Row {
    int id, layer;
  } rows[] = {{34, 12}, {14, 12}, {15, 10000}, {23, 0},   {19, 0},
              {20, 7},  {21, 5},  {22, 10000}, {31, 999}, {10, 10000}};
  for (const Row& row : rows) {
    DXSdaiAppInstance* instance = model->FindInstance(static_cast<DXSdaiInstanceId>(row.id));
    EXPECT_EQ(layers.GetEntityLayer(instance), row.layer) << "#" << row.id;
  }
  DXSdaiAppInstance* none = nullptr;
  EXPECT_EQ(layers.GetEntityLayer(none), 10000);
  // Exactly the rows above whose layer is not 10000.
  EXPECT_EQ(layers.GetNbPairs(), 7u);
  layers.ClearMapping();
  DXSdaiAppInstance* solid = model->FindInstance(34);
  // The solid answered 12 before the mapping was cleared.
  EXPECT_EQ(layers.GetEntityLayer(solid), 10000);
}

TEST(Layers, NamesGiveLayerNumbers) {
  ScopedOptions options;
  // Only whole numbers from 0 to 999 are kept. All other names put the point on layer 0, not on
  // 10000, because it is still assigned to a layer.
  struct Case {
    const char* name;
    int layer;
  } cases[] = {{"12", 12}, {"999", 999}, {"1000", 0}, {"4500", 0}, {"70000", 0}, {"abc", 0}, {"", 0}, {"-3", 0}};
  for (const Case& c : cases) {
    auto model = ReadData("#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=PRESENTATION_LAYER_ASSIGNMENT('" +
                          std::string(c.name) + "','',(#1));\n");
    KOVStepImportLayer layers;
    layers.InitializeEntityToLayerMapping(*model);
    DXSdaiAppInstance* point = model->FindInstance(1);
    EXPECT_EQ(layers.GetEntityLayer(point), c.layer) << c.name;
  }
}

TEST(Layers, SwitchedOffOrSetsThatHoldThemselves) {
  ScopedOptions options;
  // Set #2 holds itself and also #3, which holds #2 again. The mapping must end all the same and
  // reach point #1.
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=GEOMETRIC_SET('',(#1,#2,#3));\n"
      "#3=GEOMETRIC_SET('',(#2));\n"
      "#4=PRESENTATION_LAYER_ASSIGNMENT('8','',(#2));\n");
  KOVStepImportLayer layers;
  EXPECT_EQ(layers.InitializeEntityToLayerMapping(*model), 0u);
  DXSdaiAppInstance* point = model->FindInstance(1);
  EXPECT_EQ(layers.GetEntityLayer(point), 8);
  // Only the point has a pair; the sets that were opened on the way get none.
  EXPECT_EQ(layers.GetNbPairs(), 1u);
  options->SetImportLayers(0);
  KOVStepImportLayer off;
  // The same model gave a pair before; with the option at 0 the call answers 1 and stores nothing.
  EXPECT_EQ(off.InitializeEntityToLayerMapping(*model), 1u);
  EXPECT_EQ(off.GetNbPairs(), 0u);
}

TEST(Groups, NamesOfTheGroupsThatHoldAnInstance) {
  auto model = ReadFixture(kLayers);
  // A marker address that is only compared and never followed. It proves that the call leaves its
  // argument alone while no table is published.
  KOVListValKOVUnicodeString* untouched = reinterpret_cast<KOVListValKOVUnicodeString*>(0x1);
  KOVStepImpGroups::SetStaticPtr(nullptr);
  EXPECT_EQ(KOVStepImpGroups::StaticGetGroupsNames(untouched, model->FindInstance(32)), 0);
  EXPECT_EQ(untouched, reinterpret_cast<KOVListValKOVUnicodeString*>(0x1));
  KOVStepImpGroups groups;
  // Init answers a count: 4 for this fixture, 1 for the single named group of the next test.
  EXPECT_EQ(groups.Init(model.get()), 4);
  // Publishes the address of a local object, so the pointer has to be reset before groups goes out
  // of scope.
  KOVStepImpGroups::SetStaticPtr(&groups);
  // Names are not made unique: #23 answers "Fasteners" twice.
  struct Row {
    int id;
    std::vector<std::string> names;
  } rows[] = {{32, {"Fasteners"}},
              {23, {"Fasteners", "Fasteners"}},
              {19, {"Groupe A"}},
              {20, {"Groupe A"}},
              {21, {"Groupe A"}},
              {22, {}},
              {36, {"Group#217"}},
              {34, {}}};
  for (const Row& row : rows) {
    // Each call that finds names makes a new list, which the caller deletes; starting from null
    // shows whether one was made.
    KOVListValKOVUnicodeString* names = nullptr;
    EXPECT_EQ(KOVStepImpGroups::StaticGetGroupsNames(names, model->FindInstance(static_cast<DXSdaiInstanceId>(row.id))),
              static_cast<int>(row.names.size()))
        << "#" << row.id;
    EXPECT_EQ(Names(names), row.names) << "#" << row.id;
    // An instance in no group leaves the pointer null, unlike the null instance below, which gets
    // an empty list.
    EXPECT_EQ(names == nullptr, row.names.empty()) << "#" << row.id;
    delete names;
  }
  KOVListValKOVUnicodeString* names = nullptr;
  EXPECT_EQ(KOVStepImpGroups::StaticGetGroupsNames(names, nullptr), 0);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->Size(), 0);
  delete names;
  // Withdrawn while groups still exists, so later tests do not reach a destroyed object through
  // the static pointer.
  KOVStepImpGroups::SetStaticPtr(nullptr);
}

TEST(Groups, ContainersAreOpenedOneLevelDeep) {
  // Assignment #31 names set #4 and wireframe #9. Opening #4 gives #2 and #3, but #3 is not
  // opened, so #1 gets nothing. Opening #9 goes through edge set #8 to edge #7, and #8 itself gets
  // no name. The text 'Ignored' of the language assignment must not turn up as a second name.
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
      "#3=GEOMETRIC_SET('',(#1));\n"
      "#4=GEOMETRIC_SET('',(#2,#3));\n"
      "#5=VERTEX_POINT('',#1);\n"
      "#6=VERTEX_POINT('',#2);\n"
      "#7=EDGE_CURVE('',#5,#6,#20,.T.);\n"
      "#8=CONNECTED_EDGE_SET('',(#7));\n"
      "#9=EDGE_BASED_WIREFRAME_MODEL('',(#8));\n"
      "#20=LINE('',#1,#21);\n"
      "#21=VECTOR('',#22,1.);\n"
      "#22=DIRECTION('',(1.,0.,0.));\n"
      "#30=GROUP('Named','');\n"
      "#31=APPLIED_GROUP_ASSIGNMENT(#30,(#4,#9));\n"
      "#32=MULTI_LANGUAGE_ATTRIBUTE_ASSIGNMENT('name',LABEL('Ignored'),#33,(#30));\n"
      "#33=OBJECT_ROLE('alternate language','');\n");
  KOVStepImpGroups groups;
  EXPECT_EQ(groups.Init(model.get()), 1);
  // The static lookup works on this local table, so it is withdrawn again at the end of the test.
  KOVStepImpGroups::SetStaticPtr(&groups);
  // A set's members answer the name, not the set; a set inside it answers it, but not its own members.
  struct Row {
    int id;
    int count;
  } rows[] = {{2, 1}, {3, 1}, {4, 0}, {1, 0}, {7, 1}, {8, 0}, {9, 0}};
  for (const Row& row : rows) {
    KOVListValKOVUnicodeString* names = nullptr;
    EXPECT_EQ(KOVStepImpGroups::StaticGetGroupsNames(names, model->FindInstance(static_cast<DXSdaiInstanceId>(row.id))),
              row.count)
        << "#" << row.id;
    if (row.count) {
      EXPECT_EQ(Names(names), std::vector<std::string>{"Named"}) << "#" << row.id;
    }
    delete names;
  }
  KOVStepImpGroups::SetStaticPtr(nullptr);
}

TEST(Visibility, InvisibleEntitiesSetMembersShellsAndSolids) {
  auto model = ReadFixture(kLayers);
  DXSdaiModel* raw = model.get();
  // The lines expected below are traced while the manager is being created, so older ones have to
  // go first.
  GetStepTrace()->Clear();
  KOVStepImpVisibilityMngr::CreateStepVisibilityMngr(raw);
  for (const char* line : {"Nombre d'entites INVISIBILITY = 2\n", "KOVStepImpVisibilityMngr::TraiteFaces\n",
                           "Nombre de solides = 2\n", "Nombre de SBSMs = 1\n"})
    EXPECT_TRUE(GetStepTrace()->Contains(line)) << line;
  struct Row {
    int id, visible;
  } rows[] = {{19, 0}, {20, 0}, {21, 0}, {22, 1}, {34, 0}, {243, 0}, {244, 1}, {248, 1}, {241, 1}, {23, 1}};
  for (const Row& row : rows) EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(row.id), row.visible) << "#" << row.id;
  // For the solid the two answers are opposites: it is hidden for IsVisible, yet IsGSVisible gives
  // 1. Making it visible below swaps both.
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsGSVisible(34), 1);
  KOVStepImpVisibilityMngr::UpdateVisibility(34, true);
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(34), 1);
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsGSVisible(34), 0);
  // An update also works for an instance that the file does not hide.
  KOVStepImpVisibilityMngr::UpdateVisibility(23, false);
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(23), 0);
  KOVStepImpVisibilityMngr::DeleteStepVisibilityMngr();
  // Hidden states belong to the manager, so once it is deleted #19 answers visible like any other
  // id.
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(19), 1);
  KOVStepImpVisibilityMngr::UpdateVisibility(19, false);  // without a manager: nothing
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(19), 1);
}

TEST(Visibility, ShellsSolidsAndVoids) {
  // Invisibility #50 lists faces #10 and #11, set #40 and trimmed curve #42. Both #20 and #31 are
  // made of these two faces, while the void shell #22 of solid #30 has the unlisted #12 and #13.
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=AXIS2_PLACEMENT_3D('',#1,$,$);\n"
      "#3=PLANE('',#2);\n"
      "#10=ADVANCED_FACE('',(),#3,.T.);\n"
      "#11=ADVANCED_FACE('',(),#3,.T.);\n"
      "#12=ADVANCED_FACE('',(),#3,.T.);\n"
      "#13=ADVANCED_FACE('',(),#3,.T.);\n"
      "#20=CLOSED_SHELL('',(#10,#11));\n"
      "#21=ORIENTED_CLOSED_SHELL('',*,#22,.F.);\n"
      "#22=CLOSED_SHELL('',(#12,#13));\n"
      "#30=BREP_WITH_VOIDS('',#20,(#22));\n"
      "#31=CLOSED_SHELL('',(#10,#11));\n"
      "#32=MANIFOLD_SOLID_BREP('',#31);\n"
      "#40=GEOMETRIC_SET('',(#41,#1));\n"
      "#41=GEOMETRIC_SET('',(#40));\n"
      "#42=TRIMMED_CURVE('',#43,(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.);\n"
      "#43=CIRCLE('',#2,1.);\n"
      "#50=INVISIBILITY((#10,#11,#40,#42));\n");
  DXSdaiModel* raw = model.get();
  KOVStepImpVisibilityMngr::CreateStepVisibilityMngr(raw);
  // The outer shell's faces are all listed, its void's are not: the solid stays; the faces counted for it
  // count for no other shell. A set that holds itself ends; a trimmed curve hides its basis.
  struct Row {
    int id, visible;
  } rows[] = {{30, 1}, {32, 1}, {10, 1}, {1, 0}, {40, 1}, {43, 0}, {42, 1}};
  for (const Row& row : rows) EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(row.id), row.visible) << "#" << row.id;
  // There is one static manager, so it is deleted before the next one is made.
  KOVStepImpVisibilityMngr::DeleteStepVisibilityMngr();
  DXSdaiModel* none = nullptr;
  // A null model is accepted, and nothing is hidden then.
  KOVStepImpVisibilityMngr::CreateStepVisibilityMngr(none);
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(1), 1);
  KOVStepImpVisibilityMngr::DeleteStepVisibilityMngr();
}

TEST(Visibility, DeeplyNestedSetsHideTheirInnermostMembers) {
  ScopedOptions options;
  // Deep enough that following the sets with one call per level could exhaust the stack.
  const int depth = 100000;
  std::ostringstream data;
  data << "#1=CARTESIAN_POINT('',(0.,0.,0.));\n#2=GEOMETRIC_SET('',(#1));\n";
  // Each set holds the one before it, so #100000 is the outermost and point #1 lies inside all of
  // them.
  for (int k = 3; k <= depth; ++k) data << "#" << k << "=GEOMETRIC_SET('',(#" << k - 1 << "));\n";
  // The layer names the outermost set, and the invisibility names the layer. Hiding therefore has
  // to pass from the layer through every set down to the point.
  data << "#" << depth + 1 << "=PRESENTATION_LAYER_ASSIGNMENT('4','',(#" << depth << "));\n";
  data << "#" << depth + 2 << "=INVISIBILITY((#" << depth + 1 << "));\n";
  auto model = ReadData(data.str());
  DXSdaiModel* raw = model.get();
  KOVStepImpVisibilityMngr::CreateStepVisibilityMngr(raw);
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(1), 0);
  KOVStepImpVisibilityMngr::DeleteStepVisibilityMngr();
  KOVStepImportLayer layers;
  layers.InitializeEntityToLayerMapping(*model);
  DXSdaiAppInstance* point = model->FindInstance(1);
  // The layer mapping goes through the same nesting and has to reach the point too.
  EXPECT_EQ(layers.GetEntityLayer(point), 4);
}

// The elements of the shape import answer from the tables that the link builds when it opens the file.
TEST(PresentationOfElements, ColoursLineStylesAndPointTypes) {
  // Set before the file is opened, because the tables are filled at that moment.
  ScopedOptions options(0);
  ShapeFile link(std::string(RAVELIN_FIXTURES) + "/shape/" + kStyles);
  ASSERT_NE(link.GetSdaiModel(), nullptr);
  const auto elements = WalkModel(link.GetSdaiModel());
  // The styled item names the trimmed curve #15, but the element that carries the style is its
  // basis circle.
  const auto* circle = FindById(elements, 14);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->kind, "circle");
  ASSERT_TRUE(circle->presentation.colour);
  EXPECT_EQ(*circle->presentation.colour, (std::array<double, 3>{0, 0, 1}));
  EXPECT_EQ(circle->presentation.lineType, 3);
  EXPECT_EQ(circle->presentation.lineWidth, 0.35);
  // Elements answer 1 minus the alpha of the table: alpha 0 gives 1.0 here, and the solid's 0.25
  // gives 0.75.
  EXPECT_EQ(circle->presentation.transparency, 1.0);
  EXPECT_TRUE(circle->presentation.shown);
  const auto* marked = FindById(elements, 23);
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(marked->presentation.pointType, 4);
  // The file names the colour "mauve", which is not a known name, so white arrives.
  EXPECT_EQ(*marked->presentation.colour, (std::array<double, 3>{1, 1, 1}));
  const auto* plain = FindById(elements, 17);
  ASSERT_NE(plain, nullptr);
  // Point #17 has no record: colour, point type and transparency are absent, not filled with
  // defaults.
  EXPECT_FALSE(plain->presentation.colour);
  EXPECT_FALSE(plain->presentation.pointType);
  EXPECT_FALSE(plain->presentation.transparency);
  const auto* plane = FindById(elements, 31);
  ASSERT_NE(plane, nullptr);
  EXPECT_FALSE(plane->presentation.colour);
  // Line type and width behave differently from the colour: without a record they still come, with
  // the default values.
  EXPECT_EQ(plane->presentation.lineType, 1);
  EXPECT_EQ(plane->presentation.lineWidth, 0.13);
  for (const auto& element : elements) EXPECT_FALSE(element.presentation.layer) << element.id;
  // The solid takes the fill colour and the transparency of its styled item; a face its transparency alone.
  const auto* solid = FindById(elements, 34);
  ASSERT_NE(solid, nullptr);
  EXPECT_EQ(solid->kind, "volume");
  EXPECT_EQ(solid->presentation.colour, (std::array<double, 3>{1, 0, 0}));
  EXPECT_EQ(solid->presentation.transparency, 0.75);
  const auto* face = FindFace(elements, 32);
  ASSERT_NE(face, nullptr);
  // The table holds -1 for each component of this face; that must not arrive as a colour.
  EXPECT_FALSE(face->presentation.colour);
  // The table has alpha 0.4, which gives 0.6. Neither has an exact binary form, hence the
  // tolerance, while 0.75 above is compared exactly.
  EXPECT_NEAR(*face->presentation.transparency, 0.6, 1e-12);
  ASSERT_NE(FindFace(elements, 35), nullptr);
  EXPECT_FALSE(FindFace(elements, 35)->presentation.transparency);
}

TEST(PresentationOfElements, StyledItemsNamedOnlyByALayer) {
  ScopedOptions options;
  ShapeFile link(std::string(RAVELIN_FIXTURES) + "/shape/presentation-unlisted-styled-items.stp");
  ASSERT_NE(link.GetSdaiModel(), nullptr);
  const auto elements = WalkModel(link.GetSdaiModel());
  struct Row {
    int id;
    std::array<double, 3> colour;
  } rows[] = {{34, {1, 0, 0}}, {14, {0, 0, 1}}, {23, {0, 1, 0}}};
  // The ids and colours are those expected from the table in the earlier test on the same fixture;
  // here they have to arrive on the elements.
  for (const Row& row : rows) {
    const auto* element = FindById(elements, row.id);
    ASSERT_NE(element, nullptr) << "#" << row.id;
    EXPECT_EQ(element->presentation.colour, row.colour) << "#" << row.id;
  }
}

TEST(PresentationOfElements, LayersGroupsAndVisibility) {
  ScopedOptions options;
  ShapeFile link(std::string(RAVELIN_FIXTURES) + "/shape/" + kLayers);
  ASSERT_NE(link.GetSdaiModel(), nullptr);
  const auto elements = WalkModel(link.GetSdaiModel());
  // An element without a layer has an empty optional where the table answers 10000. Layer 0, as
  // for #23, is a real value.
  struct Row {
    int id;
    std::optional<int> layer;
    std::vector<std::string> groups;
  } rows[] = {{14, 12, {}}, {23, 0, {"Fasteners", "Fasteners"}}, {31, 999, {}}, {17, std::nullopt, {}}};
  for (const Row& row : rows) {
    const auto* element = FindById(elements, row.id);
    ASSERT_NE(element, nullptr) << "#" << row.id;
    EXPECT_EQ(element->presentation.layer, row.layer) << "#" << row.id;
    EXPECT_EQ(element->presentation.groups, row.groups) << "#" << row.id;
    EXPECT_TRUE(element->presentation.shown) << "#" << row.id;
  }
  // The solid hidden through its styled item, with its layer; faces with the names of their groups.
  const auto* solid = FindById(elements, 34);
  ASSERT_NE(solid, nullptr);
  // A hidden solid is still delivered, flagged as not shown, and keeps its layer.
  EXPECT_FALSE(solid->presentation.shown);
  EXPECT_EQ(solid->presentation.layer, 12);
  struct FaceRow {
    int id;
    std::vector<std::string> groups;
  } faces[] = {{32, {"Fasteners"}}, {35, {}}, {36, {"Group#217"}}};
  // Faces are looked up inside the shells and carry their own group names, so face #35 answers
  // none although others have some.
  for (const FaceRow& row : faces) {
    const auto* face = FindFace(elements, row.id);
    ASSERT_NE(face, nullptr) << "#" << row.id;
    EXPECT_EQ(face->presentation.groups, row.groups) << "#" << row.id;
    EXPECT_TRUE(face->presentation.shown) << "#" << row.id;
  }
}

TEST(PresentationOfElements, HiddenThroughAnInvisibleLayer) {
  ScopedOptions options;
  // Invisibility #5 names layer assignment #4, not a point. Point #2 is on that layer and is
  // hidden through it; #1 lies in the same set without a layer and stays shown.
  auto model = ReadData(
      "#1=CARTESIAN_POINT('',(0.,0.,0.));\n"
      "#2=CARTESIAN_POINT('',(1.,0.,0.));\n"
      "#3=GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION('',(#6),$);\n"
      "#6=GEOMETRIC_SET('',(#1,#2));\n"
      "#4=PRESENTATION_LAYER_ASSIGNMENT('3','construction',(#2));\n"
      "#5=INVISIBILITY((#4));\n");
  const auto elements = WalkModel(model.get());
  // Both points must arrive, also the hidden one, since the checks below read through the
  // pointers.
  ASSERT_NE(FindById(elements, 1), nullptr);
  ASSERT_NE(FindById(elements, 2), nullptr);
  EXPECT_TRUE(FindById(elements, 1)->presentation.shown);
  EXPECT_FALSE(FindById(elements, 2)->presentation.shown);
  EXPECT_EQ(KOVStepImpVisibilityMngr::IsVisible(2), 1);  // the manager lives as long as the walk
}

TEST(PresentationOfElements, EmptiedTablesAnswerTheDefaults) {
  ScopedOptions options(0);
  ShapeFile link(std::string(RAVELIN_FIXTURES) + "/shape/" + kStyles);
  ASSERT_NE(link.GetSdaiModel(), nullptr);
  // Emptied after opening and before the walk: the link still has its table object, but there are
  // no records left for the elements to answer from.
  link.StepColourImported()->DeleteColourImported();
  const auto elements = WalkModel(link.GetSdaiModel());
  const auto* circle = FindById(elements, 14);
  ASSERT_NE(circle, nullptr);
  // With the table filled, this circle was blue with line type 3 and width 0.35; now the colour is
  // absent and the line has the default type and width.
  EXPECT_FALSE(circle->presentation.colour);
  EXPECT_EQ(circle->presentation.lineType, 1);
  EXPECT_EQ(circle->presentation.lineWidth, 0.13);
}

// Services over a read model: unit factors, measures, attribute readers, entity lists, reverse maps, header.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DXSdaiModel.h"
#include "DXSdaiSchemaDictionary.h"
#include "DXSdaiSession.h"
#include "DXSdaiSourceFile.h"
#include "KOVSTEPToolsUnit.h"
#include "KOVStepSdaiReaders.h"
#include "KOVStepTools.h"
#include "KOVStepToolsPMI.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {
const std::string kFixtures = std::string(RAVELIN_FIXTURES) + "/stepservices/";
constexpr double kPi = 3.14159265358979323846;

// Gives each test a model of its own, read by Load from the derived SetUp and deleted in TearDown.
// A fatal failure in Load keeps the test body from running.
class ModelTest : public ::testing::Test {
 protected:
  void Load(const std::string& fixture) {
    DXSdaiVolatileModelRepo* repo = DXSdaiSession::CurrentSession()->OpenVolatileModelRepo("REPO-OPEN");
    ASSERT_NE(repo, nullptr);
    // The model pointer is null on entry and is filled in by the read.
    ASSERT_EQ(KOVStepTools::ReadStepFile(_model, kFixtures + fixture, repo), 0) << fixture;
    ASSERT_NE(_model, nullptr);
    // Set only once the model exists, so TearDown has nothing to delete after a failed read.
    _repo = repo;
    // The fixtures are well-formed: only entities of our own may draw a message.
    for (const DXSdaiDiagnostic& d : _model->GetDiagnostics())
      EXPECT_EQ(d.kind, DXSdaiDiagnosticKind::UnknownEntity) << fixture << ":" << d.line << ": " << d.message;
  }
  void TearDown() override {
    if (_repo && _model) _repo->DeleteModel(_model);
  }
  // Uses EXPECT because the fatal ASSERT macros cannot stand in a function that returns a value;
  // after a failure the null goes on to the caller.
  DXSdaiAppInstance* At(DXSdaiInstanceId id) {
    DXSdaiAppInstance* instance = _model->FindInstance(id);
    EXPECT_NE(instance, nullptr) << "#" << id;
    return instance;
  }

  DXSdaiModel* _model = nullptr;
  DXSdaiRepo* _repo = nullptr;
};

class UnitTest : public ModelTest {
 protected:
  void SetUp() override { Load("unit-contexts.stp"); }
};

TEST_F(UnitTest, ContextFactors) {
  struct Case {
    DXSdaiInstanceId context;  // 0: a null context
    int result;
    double angle, length;
  };
  // Lengths are expected in millimetres and angles in radians, so a metre gives 1000 and a degree
  // π/180. When the answer is 0 both factors must be 1.0, which leaves a caller with unscaled
  // values.
  const Case cases[] = {
      {10, 1, 1.0, 1.0},         // mm, radian
      {20, 1, kPi / 180, 1000},  // metre, degree
      {30, 1, 1.0, 25.4},        // inch, radian
      {50, 1, 1.0, 10.0},        // centimetre only
      {40, 0, 1.0, 1.0},         // no units
      {60, 0, 1.0, 1.0},         // a unit without factor
      {63, 0, 1.0, 1.0},         // a looping conversion
      {0, 0, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    // No row expects -5, so a factor the call did not write fails the comparison.
    double angle = -5, length = -5;
    DXSdaiAppInstance* context = c.context ? At(c.context) : nullptr;
    EXPECT_EQ(KOVSTEPToolsUnit::GetUnitOfContext(context, angle, length), c.result) << "#" << c.context;
    EXPECT_NEAR(angle, c.angle, 1e-12) << "#" << c.context;
    EXPECT_NEAR(length, c.length, 1e-9) << "#" << c.context;
  }
}

// The system chooses the unit of the result: 250 square millimetres read as 250 under MILLI and as
// 250e-6 under MKS. Mass is the same number under both.
TEST_F(UnitTest, MeasuresWithUnits) {
  struct Case {
    // S_FALSE goes with a number whose kind is UNKNOWN; E_FAIL goes with no number, and the value
    // then still reads as the -1.0 it started with.
    DXSdaiInstanceId item;
    const char* system;
    HRESULT result;
    double value;
    const char* kind;
  };
  const Case cases[] = {
      {80, "MILLI", S_OK, 250.0, "area"},      {80, "MKS", S_OK, 250e-6, "area"},
      {81, "MILLI", S_OK, 2000.0, "volume"},   {81, "MKS", S_OK, 2e-6, "volume"},
      {82, "MILLI", S_OK, 50.8, "length"},     {82, "MKS", S_OK, 0.0508, "length"},
      {85, "MKS", S_OK, 0.025, "length"},      {86, "MILLI", S_OK, 0.5, "length"},
      {86, "MKS", S_OK, 0.0005, "length"},     {83, "MKS", S_OK, 1.5, "mass"},
      {83, "MILLI", S_OK, 1.5, "mass"},        {88, "MKS", S_OK, kPi / 2, "angle"},
      {84, "MKS", S_FALSE, 3.0, "UNKNOWN"},    {89, "MILLI", S_FALSE, 1.0, "UNKNOWN"},
      {90, "MKS", S_FALSE, 4.0, "UNKNOWN"},    {299, "MKS", S_OK, 0.001, "length"},    {87, "MKS", E_FAIL, -1.0, "UNKNOWN"},
      {85, "IMPERIAL", E_FAIL, -1.0, "UNKNOWN"},
  };
  for (const Case& c : cases) {
    double value = -1.0;
    // The kind must be overwritten even on failure, where UNKNOWN is expected in place of this
    // text.
    KOVUnicodeString kind("stale");
    EXPECT_EQ(KOVSTEPToolsUnit::ReadSdaiMeasureWithUnit(At(c.item), c.system, value, kind), c.result)
        << "#" << c.item << " " << c.system;
    // The relative part alone would be about 2e-18 for a value of 2e-6, finer than the arithmetic
    // can promise, so a small absolute part is added.
    EXPECT_NEAR(value, c.value, std::abs(c.value) * 1e-12 + 1e-15) << "#" << c.item << " " << c.system;
    EXPECT_EQ(kind.str(), c.kind) << "#" << c.item << " " << c.system;
  }
  double value = 0;
  KOVUnicodeString kind;
  EXPECT_EQ(KOVSTEPToolsUnit::ReadSdaiMeasureWithUnit(nullptr, "MKS", value, kind), E_FAIL);
}

TEST_F(UnitTest, FactorConversionOfUnits) {
  struct Case {
    DXSdaiInstanceId unit;
    double factor;
    const char* kind;
  };
  const Case cases[] = {{1, 1e-3, "length"},  {11, 1.0, "length"},  {23, 0.0254, "length"}, {14, kPi / 180, "angle"},
                        {3, 1.0, "solid angle"}, {73, 1.0, "mass"}, {70, 1e-6, "area"},     {72, 1e-9, "volume"},
                        {51, -1.0, "UNKNOWN"}};
  for (const Case& c : cases) {
    // The row for the unit of unknown kind expects this same -1.0, so it shows that no usable
    // factor came back.
    double factor = -1.0;
    EXPECT_EQ(KOVSTEPToolsUnit::GetFactorConversion(At(c.unit), "MKS", factor).str(), c.kind) << "#" << c.unit;
    EXPECT_NEAR(factor, c.factor, std::abs(c.factor) * 1e-12) << "#" << c.unit;
  }
}

TEST(UnitKinds, Magnitudes) {
  for (const char* kind : {"length", "area", "volume", "mass", "angle", "solid angle", "time", "ratio"})
    EXPECT_TRUE(KOVSTEPToolsUnit::IsAMagnitude(kind)) << kind;
  // The comparison is by exact spelling, so "Length" with a capital is refused. UNKNOWN, the kind
  // that failed measure reads give, is no magnitude either.
  for (const char* kind : {"string", "integer", "real", "boolean", "UNKNOWN", "Length", ""})
    EXPECT_FALSE(KOVSTEPToolsUnit::IsAMagnitude(kind)) << kind;
}

class ReaderTest : public ModelTest {
 protected:
  void SetUp() override { Load("attribute-readers.stp"); }
};

// The reader succeeds only for a string: an aggregate, an instance and an attribute that does not
// exist are all refused.
TEST_F(ReaderTest, StringReads) {
  struct Case {
    DXSdaiInstanceId id;
    const char* attribute;
    bool ok;
    const char* value;
  };
  const Case cases[] = {
      {3, "NAME", true, "Bolt \xC3\xA9 'M6'"},   // \X2\ escape and doubled quote decoded
      {3, "name", true, "Bolt \xC3\xA9 'M6'"},   // attribute names ignore case
      {16, "DESCRIPTION", true, "A\\B"},
      {3, "FRAME_OF_REFERENCE", false, "stale"},  // an aggregate
      {3, "NO_SUCH_ATTRIBUTE", false, "stale"},
      {17, "CONTEXT_OF_ITEMS", false, "stale"},   // an instance
  };
  for (const Case& c : cases) {
    // A failed read must leave the caller's text alone, which the refused rows check by expecting
    // this word back.
    KOVUnicodeString value("stale");
    EXPECT_EQ(ReadAttrStringOfSdaiInstance(At(c.id), c.attribute, value), c.ok) << c.attribute;
    EXPECT_EQ(value.str(), c.value) << c.attribute;
  }
  KOVUnicodeString value;
  EXPECT_FALSE(ReadAttrStringOfSdaiInstance(nullptr, "NAME", value));
}

TEST_F(ReaderTest, InstanceVectorAndIntegerReads) {
  DXSdaiAppInstance* out = nullptr;
  EXPECT_TRUE(ReadAttrSdaiInstanceOfSdaiInstance(At(9), "DEFINITION", out));  // a select
  EXPECT_EQ(out, At(8));
  EXPECT_TRUE(ReadAttrSdaiInstanceOfSdaiInstance(At(4), "OF_PRODUCT", out));
  EXPECT_EQ(out, At(3));
  // ID holds no instance, so the read fails and out keeps the result of the call before.
  EXPECT_FALSE(ReadAttrSdaiInstanceOfSdaiInstance(At(4), "ID", out));
  EXPECT_EQ(out, At(3));

  std::vector<DXSdaiPrimitiveH> values;
  ASSERT_TRUE(ReadAttrVectorOfSdaiInstance(At(13), "ASSIGNED_ITEMS", values));
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[1].GetInstance(), At(12));
  // Starts longer than the answer, so the comparison shows that the call replaces the contents
  // instead of appending or overwriting in place.
  std::vector<DXSdaiAppInstance*> instances{nullptr, nullptr, nullptr};
  ASSERT_TRUE(ReadAttrVectorOfSdaiInstance(At(13), "ASSIGNED_ITEMS", instances));
  EXPECT_EQ(instances, (std::vector<DXSdaiAppInstance*>{At(11), At(12)}));
  // A refused read does not clear the vector: the two instances from the call before are still
  // there.
  EXPECT_FALSE(ReadAttrVectorOfSdaiInstance(At(13), "NAME", instances));
  EXPECT_EQ(instances.size(), 2u);
  std::vector<DXSdaiAppInstance*> coordinates;
  // The members are numbers, yet the read succeeds: each member that is no instance becomes a
  // null, so positions and size match the aggregate.
  ASSERT_TRUE(ReadAttrVectorOfSdaiInstance(At(12), "COORDINATES", coordinates));
  EXPECT_EQ(coordinates, (std::vector<DXSdaiAppInstance*>{nullptr, nullptr, nullptr}));

  struct IntCase {
    DXSdaiInstanceId id;
    const char* attribute;
    bool ok;
    int value;
  };
  const IntCase ints[] = {{14, "VALUE_COMPONENT", true, 2}, {15, "THE_VALUE", true, 36},
                          {15, "NAME", false, -1},          {8, "PRODUCT_DEFINITIONAL", false, -1},
                          {15, "NO_SUCH", false, -1}};
  for (const IntCase& c : ints) {
    // The refused rows expect -1 back, so a failed read may not touch the value.
    int value = -1;
    EXPECT_EQ(ReadAttrValueIntOfSdaiInstance(At(c.id), c.attribute, value), c.ok) << c.attribute;
    EXPECT_EQ(value, c.value) << c.attribute;
  }
}

// A request for a supertype also finds its subtypes, in the order of the model and not grouped by
// type. Entity names ignore case.
TEST_F(ReaderTest, EntityListsIncludeSubtypesInModelOrder) {
  struct Case {
    const char* entity;
    std::vector<DXSdaiInstanceId> ids;
  };
  const Case cases[] = {
      {"PROPERTY_DEFINITION", {7, 9, 10}},  // PRODUCT_DEFINITION_SHAPE is a subtype
      {"cartesian_point", {11, 12}},
      {"SAMPLE_ENTITY_OF_OUR_OWN", {19}},  // outside the schema, kept under its own name
      {"REPRESENTATION_ITEM", {11, 12, 14, 15, 16}},
      {"SURFACE", {}},
  };
  for (const Case& c : cases) {
    std::vector<DXSdaiAppInstance*> expected;
    for (DXSdaiInstanceId id : c.ids) expected.push_back(At(id));
    // The null must be gone afterwards, also for SURFACE, which has no instances: the call empties
    // the vector first.
    std::vector<DXSdaiAppInstance*> found{nullptr};
    EXPECT_EQ(CreateListWithNameEntity(_model, c.entity, found), static_cast<int>(expected.size())) << c.entity;
    EXPECT_EQ(found, expected) << c.entity;
    // This overload hands over a list of its own, and an entity without instances gives an empty
    // list, not null.
    std::unique_ptr<KOVListPtrDXSdaiAppInstance> list = CreateListWithNameEntity(_model, c.entity);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), static_cast<int>(expected.size())) << c.entity;
    // The list counts from 1 and the vector from 0, hence the shift.
    for (int i = 1; i <= list->Size(); ++i) EXPECT_EQ((*list)[i], expected[static_cast<size_t>(i - 1)]);
  }
  std::vector<DXSdaiAppInstance*> none;
  EXPECT_EQ(CreateListWithNameEntity(nullptr, "PRODUCT", none), 0);
}

TEST_F(ReaderTest, ReverseMaps) {
  // Maps the instance an attribute refers to back to the instance that holds the attribute.
  KOVAppInstanceMap map;
  // The answer counts keys, not instances: of the three property definitions #9 and #10 both refer
  // to #8, which leaves the keys #6 and #8.
  EXPECT_EQ(BuildAppInstanceMapping(_model, "PROPERTY_DEFINITION", "DEFINITION", map), 2);
  EXPECT_EQ(GetMappedAppInstanceH(map, At(8)), At(9)) << "the first in model order holds";
  EXPECT_EQ(GetMappedAppInstanceH(map, At(6)), At(7));
  EXPECT_EQ(GetMappedAppInstanceH(map, At(3)), nullptr);
  KOVAppInstanceMap sdr;
  BuildAppInstanceMapping(_model, "SHAPE_DEFINITION_REPRESENTATION", "DEFINITION", sdr);
  // Two maps chained: #8 leads to the property definition #9, and that one to the representation
  // #18 that refers to it.
  EXPECT_EQ(GetMappedAppInstanceH(sdr, GetMappedAppInstanceH(map, At(8))), At(18));

  KOVAppInstanceMultiMap multi;
  // Still 2, as the count is of keys here too, although this map keeps all three instances.
  EXPECT_EQ(BuildAppInstanceMapping(_model, "PROPERTY_DEFINITION", "DEFINITION", multi), 2);
  std::vector<DXSdaiAppInstance*> values{At(1)};
  // Appends to what the vector holds and answers how many were added, unlike the attribute
  // readers, which replace the contents.
  EXPECT_EQ(GetMappedAppInstanceHList(multi, At(8), values), 2);
  EXPECT_EQ(values, (std::vector<DXSdaiAppInstance*>{At(1), At(9), At(10)}));

  KOVAppInstanceMap layers;
  // With an aggregate attribute each member becomes a key, so the one layer is reached from both
  // of its items.
  EXPECT_EQ(BuildAppInstanceMapping(_model, "PRESENTATION_LAYER_ASSIGNMENT", "ASSIGNED_ITEMS", layers), 2);
  EXPECT_EQ(GetMappedAppInstanceH(layers, At(12)), At(13));
}

class PlaceholderTest : public ModelTest {
 protected:
  void SetUp() override { Load("placeholders.stp"); }
};

TEST_F(PlaceholderTest, MembershipOfCalloutsAndPlanes) {
  struct Case {
    DXSdaiInstanceId id;
    int callout, plane;
  };
  const Case cases[] = {{20, 1, 0}, {21, 0, 0}, {30, 0, 1}, {31, 0, 1}, {32, 0, 0}, {33, 0, 0}, {10, 0, 0}};
  for (const Case& c : cases) {
    // The queries answer with an int used as a flag, so both sides are reduced to bool before
    // comparing.
    EXPECT_EQ(KOVStepToolsPMI::IsDraughtingCalloutOfPlaceHolder(At(c.id)) != 0, c.callout != 0) << "#" << c.id;
    EXPECT_EQ(KOVStepToolsPMI::IsAnnotationPlaneOfPlaceHolder(At(c.id)) != 0, c.plane != 0) << "#" << c.id;
  }
  EXPECT_EQ(KOVStepToolsPMI::IsAnnotationPlaneOfPlaceHolder(nullptr), 0);
}

// ---- header queries ---------------------------------------------------------------------------

class HeaderTest : public ::testing::Test {
 protected:
  // Each test writes into a directory of its own, which TearDown removes with everything in it.
  void SetUp() override {
    _dir = MakeTempDir("ravelin-header").string();
    ASSERT_FALSE(_dir.empty());
  }
  void TearDown() override { fs::remove_all(_dir); }
  // The counter gives each text a new file, so one test can write several. Binary mode keeps CR LF
  // and NUL bytes as given, and the temporary stream is closed at the end of its statement, before
  // the path is handed out.
  std::string Write(const std::string& text) {
    std::string path = _dir + "/h" + std::to_string(_count++) + ".stp";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string _dir;
  int _count = 0;
};

// The schema goes in with its own quotes, so several names can be passed and an empty string gives
// an empty list. The name is put between quotes as it is and must already be in the file's
// encoding.
std::string Header(const std::string& schema, const std::string& name = "part.stp") {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('" + name +
         "','2026-01-01T00:00:00',(''),(''),'','sys','');\nFILE_SCHEMA((" + schema + "));\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n";
}

TEST_F(HeaderTest, SchemaNameChoice) {
  // Expected names come from the dictionary, so the test checks which schema is chosen and does
  // not repeat its spelling.
  const char* ap203e1 = DXSdaiSchemaDictionary::Get(DXSdaiSchemaId::AP203e1).SchemaName();
  const char* ap203e2 = DXSdaiSchemaDictionary::Get(DXSdaiSchemaId::AP203e2).SchemaName();
  const char* ap214 = DXSdaiSchemaDictionary::Get(DXSdaiSchemaId::AP214).SchemaName();
  const char* ap242e1 = DXSdaiSchemaDictionary::Get(DXSdaiSchemaId::AP242e1).SchemaName();
  const char* ap242e2 = DXSdaiSchemaDictionary::Get(DXSdaiSchemaId::AP242e2).SchemaName();
  struct Case {
    const char* what;
    std::string text;
    const char* expected;  // null: an "ERROR" text
  };
  // The identifier after a name decides the edition: AP242 with one ending in 1 1 4 is the first
  // edition, and without an identifier the second is taken. The binary row passes its length of
  // 16, because a plain literal would end at the first NUL.
  const Case cases[] = {
      {"AP203", Header("'CONFIG_CONTROL_DESIGN'"), ap203e1},
      {"AP214 with identifier", Header("'AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'"), ap214},
      {"conformance class", Header("'AUTOMOTIVE_DESIGN_CC2'"), ap214},
      {"lower case",
       "iso-10303-21;\nheader;\nfile_description((''),'2;1');\nfile_schema(('automotive_design'));\nendsec;\n", ap214},
      {"AP242 ed1", Header("'AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }'"), ap242e1},
      {"AP242 without identifier", Header("'AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF'"), ap242e2},
      {"first known of several", Header("'SOMETHING_ELSE','CONFIG_CONTROL_DESIGN'"), ap203e1},
      {"comments and CR LF",
       "ISO-10303-21;\r\n/* a ; comment ( */HEADER;\r\nFILE_SCHEMA(/* x */('CONFIG_CONTROL_DESIGN'));\r\nENDSEC;\r\n",
       ap203e1},
      {"header longer than one read",
       "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('" + std::string(300000, 'x') +
           "'),'2;1');\nFILE_SCHEMA(('CONFIG_CONTROL_DESIGN'));\nENDSEC;\n",
       ap203e1},
      {"AP203 ed2 short name", Header("'CONFIGURATION_CONTROL_3D_DESIGN_ED2_MIM_LF'"), ap203e2},
      {"AP242 short name", Header("'AP242_MANAGED_MODEL_BASED_3D_ENGINEERING'"), ap242e2},
      {"AP242 ed1 short name", Header("'ap242_managed_model_based_3d_engineering { 1 0 10303 442 1 1 4 }'"), ap242e1},
      {"unknown schema", Header("'NOT_A_SCHEMA'"), nullptr},
      {"no schema", Header(""), nullptr},
      {"no header", "DATA;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\nENDSEC;\n", nullptr},
      {"header never closed", "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('CONFIG_CONTROL_DESIGN'));\n", nullptr},
      {"unterminated string", "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('CONFIG_CONTROL_DESIGN));\nENDSEC;\n", nullptr},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), nullptr},
      {"empty", "", nullptr},
      {"deep nesting", "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(" + std::string(5000, '(') + ");\nENDSEC;\n", nullptr},
  };
  for (const Case& c : cases) {
    // Failure is told through the text itself, which then begins with ERROR, so the pointer is
    // expected to be non-null in either case.
    const char* name = KOVStepTools::GetReadSchemaName(Write(c.text));
    ASSERT_NE(name, nullptr) << c.what;
    if (c.expected)
      EXPECT_STREQ(name, c.expected) << c.what;
    else
      EXPECT_EQ(std::string(name).rfind("ERROR", 0), 0u) << c.what << ": " << name;
  }
  // A file that cannot be opened is told in the same way as a header that cannot be read.
  EXPECT_EQ(std::string(KOVStepTools::GetReadSchemaName(_dir + "/missing.stp")).rfind("ERROR", 0), 0u);
}

TEST(HeaderReader, EveryTruncationIsRefusedAndTheWholeAccepted) {
  // The text stops right at the semicolon of ENDSEC. With a newline after it, the longest
  // truncation would be a complete header and the loop below would fail.
  const std::string text =
      "ISO-10303-21;\nHEADER;/* c ) ; */\nFILE_DESCRIPTION(('a;b','c'),'2;1');\nFILE_NAME('n''1','t',('x'),(''),'p','o''s',$);\n"
      "FILE_SCHEMA(('CONFIG_CONTROL_DESIGN'));\nENDSEC;";
  // Runs from the empty text to the one lacking just the last character; each must be refused with
  // an error text.
  for (size_t n = 0; n < text.size(); ++n) {
    DXSdaiSourceFile source;
    source.OpenBuffer(std::string_view(text).substr(0, n));
    EXPECT_FALSE(source.HasHeader()) << n;
    EXPECT_FALSE(source.GetError().empty()) << n;
  }
  DXSdaiSourceFile source;
  source.OpenBuffer(text);
  ASSERT_TRUE(source.HasHeader()) << source.GetError();
  // A doubled quote inside a string stands for one quote, so it must not end the string.
  EXPECT_EQ(source.GetHeader().name, "n'1");
  EXPECT_EQ(source.GetHeader().originatingSystem, "o's");
  EXPECT_EQ(source.GetHeader().schemas, std::vector<std::string>{"CONFIG_CONTROL_DESIGN"});
}

TEST(HeaderReader, TheFirstFaultOfAHeaderIsLocatedAndAMissingSchemaRecordIsTold) {
  const std::string open = "ISO-10303-21;\nHEADER;\n";
  const std::string close = "ENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n";
  struct Case {
    const char* what;
    std::string text;
    // An empty text is found in any message, so the syntax error row checks only the position.
    const char* fault;  // a part of the fault's text; null: no fault
    std::uint32_t line, column;
    bool schemaRecord;
  };
  const Case cases[] = {
      {"sound", open + "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\n" + close, nullptr, 0, 0, true},
      {"no FILE_SCHEMA", open + "FILE_NAME('a','',(''),(''),'','','');\n" + close, nullptr, 0, 0, false},
      {"empty FILE_SCHEMA", open + "FILE_SCHEMA(());\n" + close, nullptr, 0, 0, true},
      {"NUL in a schema name", open + "FILE_SCHEMA(('AUTO" + std::string(1, '\0') + "MOTIVE'));\n" + close, "NUL byte",
       3, 19, true},
      {"NUL before the schema list", open + "FILE_SCHEMA(" + std::string(1, '\0') + "('A'));\n" + close, "NUL byte", 3,
       13, false},
      {"NUL in HEADER", "ISO-10303-21;\r\nHEA" + std::string(1, '\0') + "DER;\n" + close, "NUL byte", 2, 4, false},
      {"syntax error", open + "FILE_NAME('a',,);\nFILE_SCHEMA(('X'));\n" + close, "", 3, 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DXSdaiSourceFile source;
    source.OpenBuffer(c.text);
    DXSdaiDiagnostic fault;
    ASSERT_EQ(source.GetHeaderFault(fault), c.fault != nullptr) << fault.message;
    // A record counts as present even when its list is empty or a name in it is faulty, but not
    // when the fault comes before the list.
    EXPECT_EQ(source.GetHeader().hasSchemaRecord, c.schemaRecord);
    // Rows without a fault end here, so their zero positions are never compared.
    if (!c.fault) continue;
    EXPECT_NE(fault.message.find(c.fault), std::string::npos) << fault.message;
    EXPECT_EQ(fault.line, c.line);
    EXPECT_EQ(fault.column, c.column);
  }
}

// The schema is named from the header first, the model is created with that name, and the same
// opened source is then read into it. All three steps must agree on one dictionary.
TEST_F(HeaderTest, TheModelReadsTheSchemaTheHeaderQueryNamed) {
  struct Case {
    const char* what;
    std::string schemas;
    DXSdaiSchemaId id;
  } cases[] = {
      {"one name", "'AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'", DXSdaiSchemaId::AP214},
      {"AP242 edition from its identifier", "'AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF { 1 0 10303 442 1 1 4 }'",
       DXSdaiSchemaId::AP242e1},
      {"first known of several", "'SOMETHING_ELSE','CONFIG_CONTROL_DESIGN'", DXSdaiSchemaId::AP203e1},
  };
  DXSdaiVolatileModelRepo* repo = DXSdaiSession::CurrentSession()->OpenVolatileModelRepo("REPO-OPEN");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DXSdaiSourceFile source;
    ASSERT_TRUE(source.Open(Write(Header(c.schemas))));
    const char* named = KOVStepTools::GetReadSchemaName(source);
    EXPECT_STREQ(named, DXSdaiSchemaDictionary::Get(c.id).SchemaName());
    DXSdaiModel* model = repo->CreateModel("m", named);
    // The source is handed over by move, so the schema query has to come before this call.
    ASSERT_EQ(KOVStepTools::ReadStepFile(model, std::move(source), repo), 0);
    ASSERT_NE(model->GetDictionary(), nullptr);
    EXPECT_EQ(model->GetDictionary()->Id(), c.id);
    EXPECT_EQ(model->GetHeader().name, "part.stp");
    EXPECT_FALSE(source.IsOpen());  // the model took the mapping over
    // Deleted before the next row creates another model called "m".
    repo->DeleteModel(model);
  }
}

TEST_F(HeaderTest, FileNameIsDecoded) {
  EXPECT_EQ(KOVStepTools::GetFileNameFromHeader(Write(Header("'CONFIG_CONTROL_DESIGN'", "D:\\\\parts\\\\it''s \\X2\\00E9\\X0\\.stp"))).str(),
            "D:\\parts\\it's \xC3\xA9.stp");
  EXPECT_EQ(KOVStepTools::GetFileNameFromHeader(Write("not a step file")).str(), "");
}

TEST_F(HeaderTest, AHeaderTheModelReadsIsReadHereToo) {
  // A byte order mark and a broken header record: the model reads past both, so must the header queries.
  const std::string bom = "\xEF\xBB\xBF" + Header("'CONFIG_CONTROL_DESIGN'");
  // The FILE_DESCRIPTION record lacks its closing parenthesis, while the records after it are
  // whole.
  const std::string broken =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1';\nFILE_NAME('b.stp','',(''),(''),'','sys','');\n"
      "FILE_SCHEMA(('CONFIG_CONTROL_DESIGN'));\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n";
  DXSdaiVolatileModelRepo* repo = DXSdaiSession::CurrentSession()->OpenVolatileModelRepo("REPO-OPEN");
  for (const std::string& text : {bom, broken}) {
    const std::string path = Write(text);
    // Null again for each text, so the read creates a new model that is deleted at the end of the
    // round.
    DXSdaiModel* model = nullptr;
    ASSERT_EQ(KOVStepTools::ReadStepFile(model, path, repo), 0);
    EXPECT_STREQ(KOVStepTools::GetReadSchemaName(path), DXSdaiSchemaDictionary::Get(DXSdaiSchemaId::AP203e1).SchemaName());
    EXPECT_EQ(KOVStepTools::GetFileNameFromHeader(path).str(), model->GetHeader().name);
    repo->DeleteModel(model);
  }
  // The loop shows only that the query and the model agree; this pins the name itself.
  EXPECT_EQ(KOVStepTools::GetFileNameFromHeader(Write(bom)).str(), "part.stp");
}

TEST_F(HeaderTest, ReadStepFileAnswersAndOriginatingSystem) {
  DXSdaiVolatileModelRepo* repo = DXSdaiSession::CurrentSession()->OpenVolatileModelRepo("REPO-OPEN");
  DXSdaiModel* model = nullptr;
  ASSERT_EQ(KOVStepTools::ReadStepFile(model, Write(Header("'CONFIG_CONTROL_DESIGN'")), repo), 0);
  ASSERT_NE(model, nullptr);
  // The query takes no argument and answers for the file read last.
  EXPECT_EQ(KOVStepTools::GetDocumentOriginatingSystem().str(), "sys");
  // Failed reads answer with a positive code.
  EXPECT_GT(KOVStepTools::ReadStepFile(model, Write("garbage"), repo), 0);
  EXPECT_GT(KOVStepTools::ReadStepFile(model, _dir + "/missing.stp", repo), 0);
  // The failed reads must have cleared the earlier "sys", so a caller never gets the system of a
  // file read before.
  EXPECT_EQ(KOVStepTools::GetDocumentOriginatingSystem().str(), "");
  repo->DeleteModel(model);
  // Deleting through the repository also sets the caller's pointer to null.
  EXPECT_EQ(model, nullptr);
  DXSdaiModel* none = nullptr;
  // The file itself is readable here; it is the null repository that is refused.
  EXPECT_GT(KOVStepTools::ReadStepFile(none, Write(Header("'CONFIG_CONTROL_DESIGN'")), nullptr), 0);
}

// Goes through the corpus directory and its subdirectories and is skipped where there is none.
TEST(CorpusHeaders, EveryCorpusFileNamesAKnownSchema) {
  fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    std::string ext = entry.path().extension().string();
    // The comparison is case-sensitive, so a file ending in .STP is passed over.
    if (ext != ".stp" && ext != ".step") continue;
    ++files;
    const char* name = KOVStepTools::GetReadSchemaName(entry.path().string());
    EXPECT_NE(std::string(name).rfind("ERROR", 0), 0u) << entry.path();
  }
  // A corpus directory without any matching file would otherwise pass with nothing checked.
  EXPECT_GT(files, 0);
}
}  // namespace

namespace {
// Reads the whole corpus into models, unlike the schema test above, which asks for the schema name
// only.
TEST(CorpusUnits, EveryUnitContextGivesKnownFactors) {
  fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus";
  DXSdaiVolatileModelRepo* repo = DXSdaiSession::CurrentSession()->OpenVolatileModelRepo("REPO-OPEN");
  int contexts = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    std::string ext = entry.path().extension().string();
    if (ext != ".stp" && ext != ".step") continue;
    // One model at a time: each is created by the read and deleted before the next file, so the
    // corpus is not held in memory at once.
    DXSdaiModel* model = nullptr;
    ASSERT_EQ(KOVStepTools::ReadStepFile(model, entry.path().string(), repo), 0) << entry.path();
    std::vector<DXSdaiAppInstance*> found;
    CreateListWithNameEntity(model, "GLOBAL_UNIT_ASSIGNED_CONTEXT", found);
    for (DXSdaiAppInstance* context : found) {
      ++contexts;
      // Zero is no accepted factor, so a value the call left alone fails the checks below.
      double angle = 0, length = 0;
      EXPECT_EQ(KOVSTEPToolsUnit::GetUnitOfContext(context, angle, length), 1) << entry.path() << context->GetLabel();
      // Millimetres and inches are the only length units accepted, and radians and degrees the
      // only angles. A corpus file in metres would give 1000 and fail here, so adding one means
      // widening this check.
      EXPECT_TRUE(std::abs(length - 1.0) < 1e-9 || std::abs(length - 25.4) < 1e-9)
          << entry.path() << " " << context->GetLabel() << " length " << length;
      EXPECT_TRUE(std::abs(angle - 1.0) < 1e-12 || std::abs(angle - kPi / 180) < 1e-9)
          << entry.path() << " " << context->GetLabel() << " angle " << angle;
    }
    repo->DeleteModel(model);
  }
  // Counts contexts, not files, so the test also fails when files are read but no unit context is
  // found in them.
  EXPECT_GT(contexts, 0);
}
}  // namespace

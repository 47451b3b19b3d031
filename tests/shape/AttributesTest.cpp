// User-defined attributes: what the reader finds for each owner, its traces, the counters and the check report.
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "KOVMsgCatalog.h"
#include "KOVReport.h"
#include "KOVStepImpUDA.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"
#include "ShapeFixture.h"

namespace {

// One attribute as GetUDA delivers it, gathered from four parallel lists. The flag is 1 for a
// supported attribute and 0 for one that could only be delivered as text, such as a measure whose
// unit is of unknown kind.
struct Row {
  std::string name, value, type;
  int flag;
  bool operator==(const Row& o) const { return name == o.name && value == o.value && type == o.type && flag == o.flag; }
};

// Lets GoogleTest print rows readably when a comparison fails. It must stay in the namespace of
// Row to be found.
std::ostream& operator<<(std::ostream& out, const Row& r) {
  return out << "(" << r.name << ", " << r.value << ", " << r.type << ", " << r.flag << ")";
}

// Starts with fresh lists on each call, because GetUDA appends to what it is given. An owner
// without attributes gives an empty vector.
std::vector<Row> Owned(const KOVStepImpUDA& uda, int id) {
  KOVListValKOVUnicodeString names, values, types;
  KOVRawCollint flags;
  uda.GetUDA(id, names, values, types, flags);
  std::vector<Row> rows;
  // These lists count from 1, and one index runs through all four, so they must be equally long.
  for (int i = 1; i <= names.Size(); ++i) rows.push_back({names[i].str(), values[i].str(), types[i].str(), flags[i]});
  return rows;
}

std::string FixtureText() {
  // Binary mode keeps the line ends of the fixture as they are on disk.
  std::ifstream in(std::string(RAVELIN_FIXTURES) + "/shape/user-attributes.stp", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The attribute fixture with further DATA lines.
std::unique_ptr<DXSdaiModel> ReadWith(const std::string& lines) {
  std::string text = FixtureText();
  // The last ENDSEC; closes the DATA section, while the first closes the header. Inserting in
  // front of the last one makes the new lines ordinary instances of the model.
  const size_t end = text.rfind("ENDSEC;");
  // An EXPECT, since GoogleTest's ASSERT macros work only in functions that return void.
  EXPECT_NE(end, std::string::npos);
  text.insert(end, lines);
  auto model = std::make_unique<DXSdaiModel>("attributes", "");
  EXPECT_EQ(model->ReadBuffer(text), 0);
  return model;
}

// Trace lines bring their own line ends, so joining them without a separator gives text in which a
// whole line can be searched for, newline included.
std::string TraceText() {
  std::string text;
  for (const auto& line : GetStepTrace()->GetLines()) text += line.text;
  return text;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // The 1 makes setenv replace a value that is already there.
  ScopedEnv(const char* name, const char* value) : _name(name) { setenv(name, value, 1); }
  // The variable is removed, not put back to an earlier value.
  ~ScopedEnv() { unsetenv(_name); }

 private:
  // The pointer is kept without a copy, so the name must outlive the object; a string literal
  // does.
  const char* _name;
};

// The reader, trace, report and flags share state that outlives a single test. This fixture
// returns it to a known start, and its helpers build the expected report from the same message
// catalog the product uses.
class Attributes : public ::testing::Test {
 protected:
  // Resetting both before and after keeps a test independent of what ran earlier and leaves
  // nothing behind for the next, even if it stopped at a failed assertion.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    unsetenv("KOVDXSTEPUDA_OLD");
    KOVStepTools::InitFlags(0);
    KOVResetStaticReport();
    // One test switches the report off, and the other tests read it through StaticReport().
    KOVSetStaticReportActive(true);
    GetStepTrace()->Clear();
    // This points to an instance in a model owned by a test, so it must not be carried into the
    // next test.
    KOVStepImpUDA::_CurrentStepPD = nullptr;
  }

  // Delivers the attributes of an owner as the exchange objects do, counting each under that owner kind.
  static void Deliver(KOVStepImpUDA& uda, int id, const char* ownerKind) {
    // The counts go to the product in _CurrentStepPD at the time of the call, so a test has to set
    // that first. Get_Current_VP_Computed and Check_VP then find them under the same pointer.
    KOVListValKOVUnicodeString names, values, types;
    KOVRawCollint flags;
    uda.GetUDA(id, names, values, types, flags);
    KOVUnicodeString kind(ownerKind);
    for (int i = 1; i <= types.Size(); ++i) uda.StoreUDA_VPcomputed(kind, types[i], flags[i]);
  }

  static std::vector<std::string> ReportLines() {
    std::vector<std::string> lines;
    for (const auto& line : StaticReport()->GetLines()) lines.push_back(line.text);
    return lines;
  }

  // Expected texts are built from message keys, so rewording the catalog does not break the tests.
  static std::string Msg(const char* key, const std::vector<std::string>& parameters = {}) {
    return KOVMsgCatalog::BuildMessage("KOVStepMsg", key, parameters);
  }
  // The first number is what was counted on delivery, the second what the file declares. The label
  // is a message key of its own and is looked up before it is inserted.
  static std::string Line(const char* label, int computed, int read) {
    return Msg("KOVStepMsg.Imp.UDA_ComputedReadProperties",
               {Msg(label), std::to_string(computed), std::to_string(read)});
  }
  // The title and the dashes form one report entry with a line break inside, not two entries.
  static std::string Header(const std::string& product) {
    return Msg("KOVStepMsg.Imp.UDA_ValidationProperties", {product}) +
           "\n-------------------------------------------------";
  }
};

// Attributes of the same name stay separate: there are three rows called Flags and two called
// Length. Comparing whole vectors checks the reading order too. The digits after 0.025 are no
// mistake, since the nearest double lies slightly above that value and 20 decimals show it.
TEST_F(Attributes, ProductAttributesInReadingOrderWithTheirTypesAndFlags) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  const std::vector<Row> expected = {
      {"Material", "Steel", "string", 1},
      {"Count", "42", "integer", 1},
      {"Weight", "0.1", "real", 1},
      {"Flags", "TRUE", "boolean", 1},
      {"Flags", "false", "string", 1},  // only the exact upper-case words are booleans
      {"Flags", "7", "integer", 1},
      {"Length", "0.02500000000000000139", "length", 1},  // 25 mm in metres, 20 decimals
      {"Length", "3.00000000000000000000", "string", 0},  // a unit of unknown kind: text, not supported
  };
  EXPECT_EQ(Owned(uda, 106), expected);
}

// A shape aspect is a carrier, not normally an owner: its attributes are stored under the item it
// points to, here #14, and asking for #440 gives nothing. Geometric sets are the exception and
// keep the attributes under their own id.
TEST_F(Attributes, ShapeAspectsHandTheirAttributesToItemsOrKeepThemAsSets) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  const struct Case {
    int id;
    std::vector<Row> rows;
    const char* why;
  } cases[] = {
      {14, {{"Colour code", "RAL3000", "string", 1}}, "the trimmed curve hands over to its basis circle"},
      {15, {}, "the trimmed curve itself owns nothing"},
      {440, {}, "a plain shape aspect owns nothing"},
      {450, {{"Set tag", "A", "string", 1}}, "a geometric set owns its attributes"},
      {999, {}, "an id without attributes"},
  };
  for (const Case& c : cases) EXPECT_EQ(Owned(uda, c.id), c.rows) << "#" << c.id << ": " << c.why;
}

// The trace texts are fixed French strings compared to the letter. For #440 the line gives the id
// of the basis curve, #14, along with the type of the trimmed curve that led to it.
TEST_F(Attributes, TracesNameTheOwnersAndTheValues) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  const std::string trace = TraceText();
  for (const char* line : {"<I> UDA sur Produit #106\n", "<I> UDA de Rep=#403 - Name=Material - Value=Steel\n",
                           "<I> UDA sur SHAPE_ASPECT #440 sur entite #14 de type TRIMMED_CURVE\n",
                           "<I> UDA de Rep=#446 - Name=Colour code - Value=RAL3000\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line;
  // Every line that mentions UDA must be written at level 2, warnings and information alike.
  for (const auto& line : GetStepTrace()->GetLines())
    if (line.text.find("UDA") != std::string::npos) {
      EXPECT_EQ(line.level, 2) << line.text;
    }
}

// GetUDA neither clears its lists nor evens them out. Here names starts with one entry more than
// the others, so index 2 in names goes with index 1 in values. Callers who want matching indexes
// must pass lists of equal length.
TEST_F(Attributes, GetUDAAppendsToWhatTheListsHold) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  KOVListValKOVUnicodeString names, values, types;
  KOVRawCollint flags;
  names.Append(KOVUnicodeString("mine"));
  uda.GetUDA(450, names, values, types, flags);
  ASSERT_EQ(names.Size(), 2);
  EXPECT_EQ(names[1].str(), "mine");
  EXPECT_EQ(names[2].str(), "Set tag");
  uda.GetUDA(999, names, values, types, flags);
  EXPECT_EQ(names.Size(), 2);
}

// Each case adds lines to the fixture and reads the attributes of one owner. #570 is a second product definition
// of the part, #504 a representation holding one text item.
TEST_F(Attributes, OwnersItemsAndRepresentations) {
  // Common lines for every case. Most cases attach #504 as their value, which is why the text x
  // appears in so many expected rows.
  const std::string common =
      "#570=PRODUCT_DEFINITION('other','',#104,#105);\n"
      "#504=REPRESENTATION('',(#505),#1);\n"
      "#505=DESCRIPTIVE_REPRESENTATION_ITEM('x','x');\n";
  // An attribute takes a chain of instances: a property definition naming the owner, a general
  // property association pointing to it, and a representation holding the value. Its name comes
  // from the property definition, so the item names b, c, r and a in the last cases but one do not
  // show up in the rows.
  const struct Case {
    const char* why;
    std::string lines;
    // The id whose attributes are asked for, which need not be the id the property definition
    // names: with a shape aspect it is the item that receives them.
    int id;
    // The rows expected for that id, in order. A measure with a unit is written with 20 decimals
    // (0.50000000000000000000), a typed value without one in short form (2.5). Of two property
    // definition representations, #553 and #554, only the value of the first is stored.
    std::vector<Row> rows;
    // A trace line that must occur. Null means the trace is not checked, not that it is empty.
    const char* traced;
  } cases[] = {
      {"a product definition whose formation names no product",
       "#500=PRODUCT_DEFINITION_FORMATION('','',$);\n#501=PRODUCT_DEFINITION('d','',#500,#105);\n"
       "#502=PROPERTY_DEFINITION('Orphan','',#501);\n#503=GENERAL_PROPERTY_ASSOCIATION('','',#400,#502);\n"
       "#506=PROPERTY_DEFINITION_REPRESENTATION(#502,#504);\n",
       501, {}, nullptr},
      {"an assembly occurrence",
       "#510=NEXT_ASSEMBLY_USAGE_OCCURRENCE('1','n','',#106,#570,$);\n#511=PROPERTY_DEFINITION('Occ','',#510);\n"
       "#512=GENERAL_PROPERTY_ASSOCIATION('','',#400,#511);\n#513=PROPERTY_DEFINITION_REPRESENTATION(#511,#504);\n",
       510, {}, "<I> UDA sur NAUO non traite\n"},
      {"an ordered geometric set",
       "#520=SHAPE_ASPECT('ogs','Halvane Ordered Geometric Set',#107,.F.);\n#521=PROPERTY_DEFINITION('Ord','',#520);\n"
       "#522=GENERAL_PROPERTY_ASSOCIATION('','',#400,#521);\n#523=PROPERTY_DEFINITION_REPRESENTATION(#521,#504);\n",
       520, {{"Ord", "x", "string", 1}}, nullptr},
      {"a shape aspect without a shape representation: traced, not stored",
       "#530=SHAPE_ASPECT('bare','',#107,.F.);\n#531=PROPERTY_DEFINITION('Bare','',#530);\n"
       "#532=GENERAL_PROPERTY_ASSOCIATION('','',#400,#531);\n#533=PROPERTY_DEFINITION_REPRESENTATION(#531,#504);\n",
       530, {}, "<I> UDA de Rep=#504 - Name=Bare - Value=x\n"},
      {"the last geometric item of the shape representation wins",
       "#535=SHAPE_ASPECT('two','',#107,.F.);\n#536=SHAPE_REPRESENTATION('',(#23,#505,#34),#1);\n"
       "#537=SHAPE_DEFINITION_REPRESENTATION(#535,#536);\n#538=PROPERTY_DEFINITION('Two','',#535);\n"
       "#539=GENERAL_PROPERTY_ASSOCIATION('','',#400,#538);\n#534=PROPERTY_DEFINITION_REPRESENTATION(#538,#504);\n",
       34, {{"Two", "x", "string", 1}}, "<I> UDA sur SHAPE_ASPECT #535 sur entite #23 de type DESCRIPTIVE_REPRESENTATION_ITEM\n"},
      {"an item of a kind the tables do not read is traced and not stored",
       "#540=PROPERTY_DEFINITION('Mixed','',#570);\n#541=GENERAL_PROPERTY_ASSOCIATION('','',#400,#540);\n"
       "#542=REPRESENTATION('',(#23,#543),#1);\n#543=DESCRIPTIVE_REPRESENTATION_ITEM('m','after');\n"
       "#544=PROPERTY_DEFINITION_REPRESENTATION(#540,#542);\n",
       570, {{"Mixed", "after", "string", 1}},
       "<W> UDA de Rep=#542 - Name=Mixed - entite #23 de type CARTESIAN_POINT non lue\n"},
      {"two associations of one property definition store its attributes twice",
       "#545=PROPERTY_DEFINITION('Twice','',#570);\n#546=GENERAL_PROPERTY_ASSOCIATION('','',#400,#545);\n"
       "#547=GENERAL_PROPERTY_ASSOCIATION('','',#406,#545);\n#548=PROPERTY_DEFINITION_REPRESENTATION(#545,#504);\n",
       570, {{"Twice", "x", "string", 1}, {"Twice", "x", "string", 1}}, nullptr},
      {"a shape definition representation of the property definition is not its value",
       "#550=PROPERTY_DEFINITION('Shaped','',#570);\n#551=GENERAL_PROPERTY_ASSOCIATION('','',#400,#550);\n"
       "#552=SHAPE_DEFINITION_REPRESENTATION(#550,#441);\n#553=PROPERTY_DEFINITION_REPRESENTATION(#550,#504);\n"
       "#554=PROPERTY_DEFINITION_REPRESENTATION(#550,#403);\n",
       570, {{"Shaped", "x", "string", 1}}, nullptr},
      {"booleans, typed reals and angles",
       "#560=PROPERTY_DEFINITION('Kinds','',#570);\n#561=GENERAL_PROPERTY_ASSOCIATION('','',#400,#560);\n"
       "#562=REPRESENTATION('',(#563,#564,#565,#566),#1);\n#563=BOOLEAN_REPRESENTATION_ITEM('b',.T.);\n"
       "#564=BOOLEAN_REPRESENTATION_ITEM('c',.F.);\n#565=VALUE_REPRESENTATION_ITEM('r',POSITIVE_LENGTH_MEASURE(2.5));\n"
       "#566=MEASURE_REPRESENTATION_ITEM('a',PLANE_ANGLE_MEASURE(0.5),#3);\n"
       "#567=PROPERTY_DEFINITION_REPRESENTATION(#560,#562);\n",
       570,
       {{"Kinds", "TRUE", "boolean", 1},
        {"Kinds", "FALSE", "boolean", 1},
        {"Kinds", "2.5", "real", 1},
        {"Kinds", "0.50000000000000000000", "angle", 1}},
       nullptr},
      {"an item without a value is traced and not stored",
       "#580=PROPERTY_DEFINITION('Empty','',#570);\n#581=GENERAL_PROPERTY_ASSOCIATION('','',#400,#580);\n"
       "#582=REPRESENTATION('',(#583,#505),#1);\n#583=INTEGER_REPRESENTATION_ITEM('i',$);\n"
       "#584=PROPERTY_DEFINITION_REPRESENTATION(#580,#582);\n",
       570, {{"Empty", "x", "string", 1}},
       "<W> UDA de Rep=#582 - Name=Empty - entite #583 de type INTEGER_REPRESENTATION_ITEM non lue\n"},
  };
  for (const Case& c : cases) {
    // Without this, a line traced by an earlier case could satisfy the search below.
    GetStepTrace()->Clear();
    // Each case gets its own model, so lines added for one owner cannot affect another.
    auto model = ReadWith(common + c.lines);
    KOVStepImpUDA uda;
    uda.InitializeImportUDA(model.get());
    EXPECT_EQ(Owned(uda, c.id), c.rows) << c.why;
    if (c.traced) {
      // In the case of #535 the traced line pairs entity #23 with the type of the text item #505:
      // an item that is not geometric leaves the id found so far in place. The point #34 comes
      // last and ends up with the attribute.
      EXPECT_NE(TraceText().find(c.traced), std::string::npos) << c.why << "\n" << TraceText();
    }
    // The fixture's own attributes are read as before whatever was added.
    EXPECT_EQ(Owned(uda, 106).size(), 8u) << c.why;
  }
}

// The value -3.9 becomes -3, cut towards zero; rounding or flooring would give -4. The result must
// be the same with and without the AP242 request.
TEST_F(Attributes, IntegersAreTruncatedRealsUnderAP242) {
  auto model = ReadWith(
      "#590=PROPERTY_DEFINITION('Int','',#106);\n#591=GENERAL_PROPERTY_ASSOCIATION('','',#400,#590);\n"
      "#592=REPRESENTATION('',(#593,#594),#1);\n#593=INTEGER_REPRESENTATION_ITEM('a',-3.9);\n"
      "#594=INTEGER_REPRESENTATION_ITEM('b',5);\n#595=PROPERTY_DEFINITION_REPRESENTATION(#590,#592);\n");
  for (bool ap242 : {false, true}) {
    KOVStepTools::SetAP242Requested(ap242);
    KOVStepImpUDA uda;
    uda.InitializeImportUDA(model.get());
    const std::vector<Row> rows = Owned(uda, 106);
    // The fixture gives #106 eight attributes, so the two added here sit at indexes 8 and 9. The
    // assertion stops the test before those are read from a shorter vector.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[8], (Row{"Int", "-3", "integer", 1})) << ap242;
    EXPECT_EQ(rows[9], (Row{"Int", "5", "integer", 1})) << ap242;
  }
}

// The reader walks populations that belong to the model, so it must not take members out of them
// or later users of the model would miss instances.
TEST_F(Attributes, TheModelsPopulationsAreLeftWhole) {
  auto model = ReadFixture("user-attributes.stp");
  DXSdaiAggrInstance* extent = model->GetEntityDefinition("PROPERTY_DEFINITION_REPRESENTATION")->GetExtent();
  const int before = extent->GetMemberCount();
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  // The extent is fetched again so that the count reflects the model as it is now.
  EXPECT_EQ(model->GetEntityDefinition("PROPERTY_DEFINITION_REPRESENTATION")->GetExtent()->GetMemberCount(), before);
  // A second reading finds the same attributes.
  uda.InitializeImportUDA(model.get());
  // Still 8 and not 16: a second call on the same reader replaces the earlier result instead of
  // adding to it.
  EXPECT_EQ(Owned(uda, 106).size(), 8u);
}

// _CurrentStepImpUDA and _CurrentStepPD are static pointers that other code can reach without
// holding the reader. They may be set only while the objects behind them exist.
TEST_F(Attributes, TheCurrentReaderIsSetOnceAReadingRanToItsEnd) {
  EXPECT_EQ(KOVStepImpUDA::_CurrentStepImpUDA, nullptr);
  {
    auto model = ReadFixture("user-attributes.stp");
    KOVStepImpUDA uda;
    // A null model is accepted, but it does not make this reader the current one.
    uda.InitializeImportUDA(nullptr);
    EXPECT_EQ(KOVStepImpUDA::_CurrentStepImpUDA, nullptr);
    uda.InitializeImportUDA(model.get());
    EXPECT_EQ(KOVStepImpUDA::_CurrentStepImpUDA, &uda);
    // Set by hand to show that the end of the scope clears it too. The reader is declared after
    // the model and so is destroyed first, while the instance still exists.
    KOVStepImpUDA::_CurrentStepPD = model->FindInstance(106);
  }
  EXPECT_EQ(KOVStepImpUDA::_CurrentStepImpUDA, nullptr);
  EXPECT_EQ(KOVStepImpUDA::_CurrentStepPD, nullptr);

  // A schema the dictionary does not know defines nothing to read.
  auto model = std::make_unique<DXSdaiModel>("unknown schema", "");
  // An unknown schema does not make reading fail: the instances load, but entity definitions
  // cannot be looked up.
  ASSERT_EQ(model->ReadBuffer("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                              "FILE_NAME('','',(''),(''),'','','');\nFILE_SCHEMA(('NO_SUCH_SCHEMA'));\n"
                              "ENDSEC;\nDATA;\n#1=PRODUCT_DEFINITION('design','',$,$);\n"
                              "#2=PROPERTY_DEFINITION('Material','',#1);\nENDSEC;\nEND-ISO-10303-21;\n"),
            0);
  // Confirms the condition under test: the lookup gives null, and the reading that follows has to
  // cope with that.
  ASSERT_EQ(model->GetEntityDefinition("GENERAL_PROPERTY_ASSOCIATION"), nullptr);
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  EXPECT_EQ(Owned(uda, 1).size(), 0u);
}

// With the variable set, attributes come from property definitions called 'user defined
// attribute', and each item of the representation supplies its own name. No general property
// association is needed, and the ones in the fixture are ignored.
TEST_F(Attributes, OlderReadingTakesTheItemNames) {
  // Declared first so that the variable is set during the reading and removed at the end of the
  // test.
  ScopedEnv older("KOVDXSTEPUDA_OLD", "1");
  auto model = ReadWith(
      "#600=PROPERTY_DEFINITION('user defined attribute','',#106);\n"
      "#601=REPRESENTATION('',(#602,#603,#604,#605,#606),#1);\n"
      "#602=DESCRIPTIVE_REPRESENTATION_ITEM('Supplier','ACME');\n"
      "#603=VALUE_REPRESENTATION_ITEM('Holes',COUNT_MEASURE(4.));\n"
      "#604=VALUE_REPRESENTATION_ITEM('Ratio',RATIO_MEASURE(0.25));\n"
      "#605=MEASURE_REPRESENTATION_ITEM('Thickness',LENGTH_MEASURE(2500.),#2);\n"
      "#606=CARTESIAN_POINT('Where',(0.,0.,0.));\n"
      "#607=PROPERTY_DEFINITION_REPRESENTATION(#600,#601);\n"
      "#610=PROPERTY_DEFINITION('user defined attribute','',#440);\n"
      "#611=SHAPE_DEFINITION_REPRESENTATION(#610,#441);\n"
      "#612=REPRESENTATION('',(#613),#1);\n#613=DESCRIPTIVE_REPRESENTATION_ITEM('Finish','matt');\n"
      "#614=PROPERTY_DEFINITION_REPRESENTATION(#610,#612);\n"
      "#620=NEXT_ASSEMBLY_USAGE_OCCURRENCE('1','n','',#106,#106,$);\n"
      "#621=PROPERTY_DEFINITION('user defined attribute','',#620);\n"
      "#622=PROPERTY_DEFINITION_REPRESENTATION(#621,#612);\n");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  // The measure type decides the attribute type: a count of 4. becomes the integer 4, and a ratio
  // stays real. The length of 2500 mm is written as 2.5, without the 20 decimals of the newer
  // reading. The point #606 has no readable value and gives no row.
  const std::vector<Row> product = {
      {"Supplier", "ACME", "string", 1},
      {"Holes", "4", "integer", 1},
      {"Ratio", "0.25", "real", 1},
      {"Thickness", "2.5", "length", 1},  // millimetres written as metres
  };
  EXPECT_EQ(Owned(uda, 106), product);
  // The property names shape aspect #440, but #611 ties it to a shape representation, and the
  // attribute lands on item #14 just as in the newer reading.
  EXPECT_EQ(Owned(uda, 14), (std::vector<Row>{{"Finish", "matt", "string", 1}}));
  EXPECT_EQ(Owned(uda, 620).size(), 0u);
  const std::string trace = TraceText();
  // The older reading reports assembly occurrences as a warning, the newer one as information, so
  // the two prefixes differ on purpose.
  EXPECT_NE(trace.find("<W> UDA sur NAUO non traite\n"), std::string::npos);
  EXPECT_NE(trace.find("<W> UDA de Rep=#601 - Name=Where - entite #606 de type CARTESIAN_POINT non lue\n"),
            std::string::npos);
  // The associations of the current reading are not read.
  EXPECT_EQ(trace.find("Name=Material"), std::string::npos);
}

// The call returns S_OK even for a null unit or one it does not recognise. Only the text UNKNOWN
// tells the caller, so the return code is not enough.
TEST_F(Attributes, UnitKinds) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  const struct Case {
    DXSdaiInstanceId id;
    const char* type;
  } cases[] = {{2, "length"}, {3, "angle"}, {4, "solid angle"}, {5, "area"}, {432, "UNKNOWN"}, {0, "UNKNOWN"}};
  for (const Case& c : cases) {
    // Id 0 stands for no unit at all and passes a null pointer.
    DXSdaiAppInstance* unit = c.id ? model->FindInstance(c.id) : nullptr;
    // Starts with a wrong text to prove that the function overwrites it in every case.
    KOVUnicodeString type("stale");
    EXPECT_EQ(uda.CheckSdaiUnitandGetUDAType(unit, type), S_OK) << c.id;
    EXPECT_EQ(type.str(), c.type) << c.id;
  }
}

TEST_F(Attributes, DeclaredCountsOfTheProduct) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  // Left unset, because GetUDA_VP has to fill every entry itself.
  int declared[KOVStpUDA::CounterCount];
  uda.GetUDA_VP(model.get(), model->FindInstance(106), declared);
  // The order is part, point, curve, surface and solid, then text, integer, real, boolean and
  // measure, then unsupported and geometric set. A -1 means the file declares nothing for that
  // counter, which differs from declaring 0.
  const int expected[KOVStpUDA::CounterCount] = {8, -1, -1, -1, -1, 2, 2, 3, 1, 1, -1, -1};
  for (int i = 0; i < KOVStpUDA::CounterCount; ++i) EXPECT_EQ(declared[i], expected[i]) << i;
  // The same array is passed again while it still holds the product's counts. An instance without
  // declarations must turn all of them back to -1.
  uda.GetUDA_VP(model.get(), model->FindInstance(450), declared);
  for (int i = 0; i < KOVStpUDA::CounterCount; ++i) EXPECT_EQ(declared[i], -1) << i;
}

TEST_F(Attributes, DeclarationNamesAndLaterItems) {
  // The names select the counter and the items are taken in file order. Two names lead to the
  // geometric-set counter, so 5 is replaced by 6, and the vertex count goes from 1 to 11. The name
  // 'something else' falls back to the part counter.
  auto model = ReadWith(
      "#700=PRODUCT_DEFINITION('other','',#104,#105);\n"
      "#701=PROPERTY_DEFINITION('attribute validation property','',#700);\n"
      "#702=REPRESENTATION('',(#703,#704,#705,#706,#707,#708,#709,#710,#711,#712,#713),#1);\n"
      "#703=VALUE_REPRESENTATION_ITEM('vertex user attributes',COUNT_MEASURE(1.));\n"
      "#704=VALUE_REPRESENTATION_ITEM('edge user attributes',COUNT_MEASURE(2.));\n"
      "#705=VALUE_REPRESENTATION_ITEM('face user attributes',COUNT_MEASURE(3.));\n"
      "#706=VALUE_REPRESENTATION_ITEM('solid user attributes',COUNT_MEASURE(4.));\n"
      "#707=VALUE_REPRESENTATION_ITEM('Halvane Geometric Set user attributes',COUNT_MEASURE(5.));\n"
      "#708=VALUE_REPRESENTATION_ITEM('geometric set user attributes',COUNT_MEASURE(6.));\n"
      "#709=VALUE_REPRESENTATION_ITEM('something else',COUNT_MEASURE(7.));\n"
      "#710=VALUE_REPRESENTATION_ITEM('text user attributes',POSITIVE_LENGTH_MEASURE(9.));\n"
      "#711=INTEGER_REPRESENTATION_ITEM('integer user attributes',9);\n"
      "#712=VALUE_REPRESENTATION_ITEM('vertex user attributes',COUNT_MEASURE(11));\n"
      "#713=DESCRIPTIVE_REPRESENTATION_ITEM('real user attributes','9');\n"
      "#714=PROPERTY_DEFINITION_REPRESENTATION(#701,#702);\n");
  KOVStepImpUDA uda;
  int declared[KOVStpUDA::CounterCount];
  uda.GetUDA_VP(model.get(), model->FindInstance(700), declared);
  // A later item overwrites an earlier one; an unknown name declares part attributes; only counts count.
  const int expected[KOVStpUDA::CounterCount] = {7, 11, 2, 3, 4, -1, -1, -1, -1, -1, -1, 6};
  // The text, integer and real entries stay at -1 although items with those names exist: a length
  // measure, an integer item and a text item are not counts.
  for (int i = 0; i < KOVStpUDA::CounterCount; ++i) EXPECT_EQ(declared[i], expected[i]) << i;
}

TEST_F(Attributes, CountersByOwnerKindAndType) {
  KOVStepImpUDA uda;
  // An invented address that serves only as a key. The counting code must not follow the pointer,
  // or this test would crash.
  auto* pd = reinterpret_cast<DXSdaiAppInstance*>(0x40);
  KOVStepImpUDA::_CurrentStepPD = pd;
  const struct Case {
    const char* owner;
    const char* type;
    int flag;
  } delivered[] = {
      {"PRODUCT_DEFINITION", "string", 1}, {"CARTESIAN_POINT", "integer", 1}, {"LINE", "real", 1},
      {"POLYLINE", "boolean", 1},          {"COMPOSITE_CURVE", "length", 1},  {"PLANE", "mass", 1},
      {"OPEN_SHELL", "string", 0},         {"MANIFOLD_SOLID_BREP", "odd", 1}, {"ADVANCED_FACE", "string", 1},
      {"SHAPE_ASPECT", "string", 0},       {"SHAPE_ASPECT", "length", 1},
  };
  // Each call raises one owner counter and, unless the owner is a geometric set, the type and
  // support counters as well. Of the eleven deliveries, two are sets, and the other nine spread
  // over the owner counters as 2+1+3+2+1.
  for (const Case& c : delivered) {
    KOVUnicodeString owner(c.owner), type(c.type);
    uda.StoreUDA_VPcomputed(owner, type, c.flag);
  }
  const KOVStpUDA* record = uda.Get_Current_VP_Computed(pd);
  ASSERT_NE(record, nullptr);
  // Geometric-set attributes count only as such: neither their types nor their flags.
  const int expected[KOVStpUDA::CounterCount] = {2, 1, 3, 2, 1, 3, 1, 3, 1, 2, 1, 2};
  for (int i = 0; i < KOVStpUDA::CounterCount; ++i) EXPECT_EQ(record->_Counters[i], expected[i]) << i;
  // Asking for a product without counts gives null and does not create a record.
  EXPECT_EQ(uda.Get_Current_VP_Computed(reinterpret_cast<DXSdaiAppInstance*>(0x41)), nullptr);
}

// The file declares 2 texts and 3 reals, but 3 and 2 were delivered, because one real measure has
// an unknown unit and arrived as text. The check allows for that single unsupported attribute: 3-1
// texts and 2+1 reals match the declaration.
TEST_F(Attributes, TheCheckAgreesWhenMeasuresOfUnknownUnitsWereDeliveredAsText) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  DXSdaiAppInstance* pd = model->FindInstance(106);
  // Must come before Deliver, which counts under whatever product is current.
  KOVStepImpUDA::_CurrentStepPD = pd;
  Deliver(uda, 106, "PRODUCT_DEFINITION");
  // The type counters add up to 9 for 8 attributes, since a length counts both as a real and as a
  // measure.
  const int counted[KOVStpUDA::CounterCount] = {8, 0, 0, 0, 0, 3, 2, 2, 1, 1, 1, 0};
  for (int i = 0; i < KOVStpUDA::CounterCount; ++i) EXPECT_EQ(uda.Get_Current_VP_Computed(pd)->_Counters[i], counted[i]);

  KOVUnicodeString name("Part1");
  uda.Check_VP(model.get(), pd, name);
  // A counter that is neither delivered nor declared gets no line, so points, curves, surfaces,
  // solids and sets are missing here. The status comes last, after the warning about unsupported
  // attributes.
  const std::vector<std::string> expected = {
      Header("Part1"),
      Line("KOVStepMsg.Imp.UDA_Part", 8, 8),
      Line("KOVStepMsg.Imp.UDA_String", 3, 2),
      Line("KOVStepMsg.Imp.UDA_Integer", 2, 2),
      Line("KOVStepMsg.Imp.UDA_Real", 2, 3),
      Line("KOVStepMsg.Imp.UDA_Boolean", 1, 1),
      Line("KOVStepMsg.Imp.UDA_Measure", 1, 1),
      Msg("KOVStepMsg.Imp.Warning_UDA_unsupported", {"1"}),
      Msg("KOVStepMsg.Imp.UDA_StatusOK", {"Part1"}),
  };
  EXPECT_EQ(ReportLines(), expected);
  // The status is 1 when the check agrees, 0 when it fails and -1 when no check has written a
  // result.
  EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("UDA")), 1);
}

TEST_F(Attributes, TheCheckFailsOnACountTheFileDeclaresOtherwise) {
  // #460 is the property definition that already carries the product's declarations. This second
  // representation declares 3 integers, replacing the earlier 2, while 2 are delivered.
  auto model = ReadWith("#720=VALUE_REPRESENTATION_ITEM('integer user attributes',COUNT_MEASURE(3.));\n"
                        "#721=REPRESENTATION('',(#720),#1);\n#722=PROPERTY_DEFINITION_REPRESENTATION(#460,#721);\n");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  DXSdaiAppInstance* pd = model->FindInstance(106);
  KOVStepImpUDA::_CurrentStepPD = pd;
  Deliver(uda, 106, "PRODUCT_DEFINITION");
  // Elements of the part count in the same record: a point's attribute the file never declared.
  Deliver(uda, 450, "CARTESIAN_POINT");
  KOVUnicodeString name("Part1");
  uda.Check_VP(model.get(), pd, name);
  // The extra text raises the string count to 4 and the point count to 1, but the part count stays
  // at 8, because the owner kind passed was a point. The undeclared point counter is shown as 0,
  // not as -1.
  const std::vector<std::string> expected = {
      Header("Part1"),
      Line("KOVStepMsg.Imp.UDA_Part", 8, 8),
      Line("KOVStepMsg.Imp.UDA_Point", 1, 0),
      Line("KOVStepMsg.Imp.UDA_String", 4, 2),
      Line("KOVStepMsg.Imp.UDA_Integer", 2, 3),
      Line("KOVStepMsg.Imp.UDA_Real", 2, 3),
      Line("KOVStepMsg.Imp.UDA_Boolean", 1, 1),
      Line("KOVStepMsg.Imp.UDA_Measure", 1, 1),
      Msg("KOVStepMsg.Imp.Warning_UDA_unsupported", {"1"}),
      Msg("KOVStepMsg.Imp.UDA_StatusKO", {"Part1"}),
  };
  EXPECT_EQ(ReportLines(), expected);
  EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("UDA")), 0);
}

// The check depends on delivery, not on declarations: the fixture declares counts for #106, yet
// without a record for that product there is no header, no line and no status.
TEST_F(Attributes, TheCheckWritesNothingWithoutDeliveredAttributes) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  KOVUnicodeString name("Part1");
  uda.Check_VP(model.get(), model->FindInstance(106), name);
  EXPECT_TRUE(ReportLines().empty());
  EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("UDA")), -1);

  // Attributes delivered before any product count against no product, which is never checked.
  KOVStepImpUDA::_CurrentStepPD = nullptr;
  // With no current product the counts are filed under null. They must not reach the next product
  // checked, and a check of null itself writes nothing.
  Deliver(uda, 106, "PRODUCT_DEFINITION");
  ASSERT_NE(uda.Get_Current_VP_Computed(nullptr), nullptr);
  EXPECT_EQ(uda.Get_Current_VP_Computed(model->FindInstance(106)), nullptr);
  uda.Check_VP(model.get(), nullptr, name);
  uda.Check_VP(model.get(), model->FindInstance(106), name);
  EXPECT_TRUE(ReportLines().empty());
}

// Delivered counts exist here, so Check_VP has something to say and must get through without an
// active report to write to.
TEST_F(Attributes, TheCheckRunsWithoutAReport) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  KOVStepImpUDA::_CurrentStepPD = model->FindInstance(106);
  Deliver(uda, 106, "PRODUCT_DEFINITION");
  KOVSetStaticReportActive(false);
  KOVUnicodeString name("Part1");
  uda.Check_VP(model.get(), model->FindInstance(106), name);
  // Switched on again before ReportLines, which reads the report through StaticReport().
  KOVSetStaticReportActive(true);
  EXPECT_TRUE(ReportLines().empty());
}

// A single delivered set attribute is enough to create the record, so the check runs. Its text
// type is not counted, which is why the string line shows 0 against 2 and only the set line shows
// 1.
TEST_F(Attributes, GeometricSetAttributesCountOnlyAsSets) {
  auto model = ReadFixture("user-attributes.stp");
  KOVStepImpUDA uda;
  uda.InitializeImportUDA(model.get());
  DXSdaiAppInstance* pd = model->FindInstance(106);
  KOVStepImpUDA::_CurrentStepPD = pd;
  Deliver(uda, 450, "SHAPE_ASPECT");
  KOVUnicodeString name("Part1");
  uda.Check_VP(model.get(), pd, name);
  // The file declares product counts that were never delivered: each is written, and each fails.
  const std::vector<std::string> expected = {
      Header("Part1"),
      Line("KOVStepMsg.Imp.UDA_Part", 0, 8),
      Line("KOVStepMsg.Imp.UDA_String", 0, 2),
      Line("KOVStepMsg.Imp.UDA_Integer", 0, 2),
      Line("KOVStepMsg.Imp.UDA_Real", 0, 3),
      Line("KOVStepMsg.Imp.UDA_Boolean", 0, 1),
      Line("KOVStepMsg.Imp.UDA_Measure", 0, 1),
      Line("KOVStepMsg.Imp.UDA_GeoSet", 1, 0),
      Msg("KOVStepMsg.Imp.UDA_StatusKO", {"Part1"}),
  };
  EXPECT_EQ(ReportLines(), expected);
}

}  // namespace

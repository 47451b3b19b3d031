// User-defined attributes through the stand-in host: products and elements deliver them, the report checks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "KOVHostImport.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostSummary.h"
#include "KOVMsgCatalog.h"
#include "KOVReport.h"
#include "KOVStepTools.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

using Attribute = KOVHostShapeWalk::Attribute;

// Imports STEP files through the host and checks user-defined attributes from two sides: what the
// record holds for products, elements, faces, edges and vertices, and what the static report says
// of their totals. A test calls Import, reads the record with Texts or ElementAttributes, then
// asks the report through ReportHas for lines that Line and Msg build from the message catalog.
// Switches and the static report outlive a single import, so the fixture resets both around every
// test.
class HostAttributes : public ::testing::Test {
 protected:
  void SetUp() override {
    KOVHostImport::ResetSwitches();
    KOVResetStaticReport();
  }
  void TearDown() override {
    KOVHostImport::ResetSwitches();
    KOVResetStaticReport();
  }

  // A failed import is only recorded as a non-fatal failure and the outcome is still returned, so
  // callers must assert outcome.record before they dereference it.
  static KOVHostImport::Outcome Import(const std::string& path,
                                       const std::vector<std::pair<std::string, std::string>>& switches = {}) {
    KOVHostImport::Request request;
    request.path = path;
    request.switches = switches;
    KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
    EXPECT_EQ(outcome.exitCode, 0) << path << ": " << outcome.reason;
    return outcome;
  }

  static std::string Fixture() { return std::string(RAVELIN_FIXTURES) + "/host/part-with-attributes.stp"; }

  // name=value:type of every attribute, for short comparisons.
  static std::vector<std::string> Texts(const std::vector<Attribute>& attributes) {
    // Comparing through this helper also checks that no attribute carries a value with unit or a
    // unit, so a test that calls it need not repeat that.
    std::vector<std::string> texts;
    for (const Attribute& a : attributes) {
      texts.push_back(a.name + "=" + a.value + ":" + a.type);
      EXPECT_FALSE(a.valueWithUnit) << a.name;
      EXPECT_FALSE(a.unit) << a.name;
    }
    return texts;
  }

  // The attributes of every element of the part document, by element id, in walk order.
  static std::vector<std::pair<int, std::vector<std::string>>> ElementAttributes(const KOVHostRecord::Product& part) {
    // Elements without attributes are left out, and a product without a document gives an empty
    // list. Attributes of faces, edges and vertices are not collected here.
    std::vector<std::pair<int, std::vector<std::string>>> found;
    if (!part.document) return found;
    for (const auto& rep : part.document->representations)
      for (const auto& element : rep.elements)
        if (!element.attributes.empty()) found.emplace_back(element.id, Texts(element.attributes));
    return found;
  }

  // The whole line must match, so a line with the right label but another count is not found.
  static bool ReportHas(const std::string& text) {
    for (const auto& line : StaticReport()->GetLines())
      if (line.text == text) return true;
    return false;
  }
  static std::string Msg(const char* key, const std::vector<std::string>& parameters = {}) {
    return KOVMsgCatalog::BuildMessage("KOVStepMsg", key, parameters);
  }
  // The label is itself a catalog key and is resolved first, then passed as the first parameter.
  // The order of the numbers matters: computed is what the import delivered, read is what the file
  // declares.
  static std::string Line(const char* label, int computed, int read) {
    return Msg("KOVStepMsg.Imp.UDA_ComputedReadProperties",
               {Msg(label), std::to_string(computed), std::to_string(read)});
  }
};

// The three attributes are counted twice over in the report. By owner, Material and the circle's
// attribute make 2 for the part and the line's makes 1 for the wire. By type, Material and Finish
// make 2 strings, while Diameter counts both as a real and as a measure.
TEST_F(HostAttributes, TheProductAndItsCurvesDeliverTheirAttributesAndAgreeWithTheFile) {
  KOVHostImport::Outcome outcome = Import(Fixture());
  ASSERT_TRUE(outcome.record);
  const KOVHostRecord& record = *outcome.record;
  const KOVHostRecord::Product* plate = record.Find("PLATE#31");
  ASSERT_TRUE(plate);
  EXPECT_EQ(Texts(plate->userProperties), (std::vector<std::string>{"Material=Steel:string"}));
  // Values are compared as text, so the conversion to metres and the printed digits of the double
  // nearest 0.008 must both stay exactly as they are.
  const std::vector<std::pair<int, std::vector<std::string>>> elements = {
      {101, {"Finish=ground:string"}},
      {102, {"Diameter=0.00800000000000000017:length"}},  // 8 mm in metres
  };
  EXPECT_EQ(ElementAttributes(*plate), elements);
  EXPECT_EQ(record.AttributeCount(), 3u);

  const nlohmann::json json = nlohmann::json::parse(KOVHostJsonWriter::ToText(record));
  EXPECT_EQ(json["counts"]["attributes"], 3);
  const nlohmann::json& material = json["products"]["PLATE#31"]["user_properties"][0];
  EXPECT_EQ(material, (nlohmann::json{{"name", "Material"}, {"value", "Steel"}, {"type", "string"},
                                      {"value_with_unit", nullptr}, {"unit", nullptr}}));
  EXPECT_NE(KOVHostSummary::ToText(record).find("User-defined attributes: 3\n"), std::string::npos);

  // The circle counts with the part; the line is a wire.
  for (const std::string& line : {Line("KOVStepMsg.Imp.UDA_Part", 2, 2), Line("KOVStepMsg.Imp.UDA_Wire", 1, 1),
                                   Line("KOVStepMsg.Imp.UDA_String", 2, 2), Line("KOVStepMsg.Imp.UDA_Real", 1, 1),
                                   Line("KOVStepMsg.Imp.UDA_Measure", 1, 1), Msg("KOVStepMsg.Imp.UDA_StatusOK", {"PLATE"})})
    EXPECT_TRUE(ReportHas(line)) << line;
  EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("UDA")), 1);
}

TEST_F(HostAttributes, ElementsWalkedTwiceAreCountedTwice) {
  // The top document and the part document both hand out the part's elements.
  KOVHostImport::Outcome outcome = Import(Fixture(), {{"PrdTo3DPart", "1"}});
  ASSERT_TRUE(outcome.record);
  // The product's one attribute is counted once and the two on its elements twice: 1 + 2 * 2 = 5.
  EXPECT_EQ(outcome.record->AttributeCount(), 5u);
  EXPECT_TRUE(ReportHas(Line("KOVStepMsg.Imp.UDA_Wire", 2, 1)));
  EXPECT_TRUE(ReportHas(Msg("KOVStepMsg.Imp.UDA_StatusKO", {"PLATE"})));
  // One disagreeing counter, wire 2 against 1, is enough to turn the status from 1 to 0.
  EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("UDA")), 0);
}

TEST_F(HostAttributes, WithoutTheSwitchNothingIsDeliveredOrChecked) {
  KOVHostImport::Outcome outcome = Import(Fixture(), {{"UDA", "0"}});
  ASSERT_TRUE(outcome.record);
  EXPECT_EQ(outcome.record->AttributeCount(), 0u);
  const KOVHostRecord::Product* plate = outcome.record->Find("PLATE#31");
  ASSERT_TRUE(plate && plate->document);
  // The lookup with at() throws when an element has no recorded answer, so this also requires that
  // the host asked each element it walked.
  for (const auto& rep : plate->document->representations)
    for (const auto& element : rep.elements) EXPECT_EQ(element.answers.at("user_properties"), E_FAIL) << element.id;
  // -1 means that no check took place, as distinct from 0 for a check that disagreed.
  EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("UDA")), -1);
  EXPECT_EQ(KOVHostSummary::ToText(*outcome.record).find("User-defined attributes"), std::string::npos);
}

// The cube of the shape tests with one attribute on its solid, a face, an edge and a vertex, each through the shape
// aspect that designates it.
TEST_F(HostAttributes, SolidsFacesEdgesAndVerticesDeliverTheirAttributesOnce) {
  const fs::path dir = MakeTempDir("ravelin-attributes");
  ASSERT_FALSE(dir.empty());
  std::ifstream in(std::string(RAVELIN_FIXTURES) + "/shape/cube-brep-mm.stp", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string file = text.str();
  std::ostringstream lines;
  // These ids, like #318 and #5 below, are entities of the cube fixture; renumbering that file
  // breaks the test.
  const struct Owner {
    int item;
    const char* name;
  } owners[] = {{306, "Solid tag"}, {93, "Face tag"}, {26, "Edge tag"}, {7, "Vertex tag"}};
  // Each owner takes a block of ten ids and uses nine: 900 to 908 for the solid, up to 930 to 938
  // for the vertex. The fixture must leave these ids free.
  int id = 900;
  for (const Owner& o : owners) {
    // For the solid, #901 holds item #306 and #902 ties it to the aspect #900. Property #903 names
    // that aspect as its owner, #905 links it to the general property #904, and #908 links it to
    // #906, whose item #907 holds the value 'on #306'.
    lines << "#" << id << "=SHAPE_ASPECT('','',#318,.F.);\n"
          << "#" << id + 1 << "=SHAPE_REPRESENTATION('',(#" << o.item << "),#5);\n"
          << "#" << id + 2 << "=SHAPE_DEFINITION_REPRESENTATION(#" << id << ",#" << id + 1 << ");\n"
          << "#" << id + 3 << "=PROPERTY_DEFINITION('" << o.name << "','',#" << id << ");\n"
          << "#" << id + 4 << "=GENERAL_PROPERTY('','" << o.name << "','');\n"
          << "#" << id + 5 << "=GENERAL_PROPERTY_ASSOCIATION('','',#" << id + 4 << ",#" << id + 3 << ");\n"
          << "#" << id + 6 << "=REPRESENTATION('',(#" << id + 7 << "),#5);\n"
          << "#" << id + 7 << "=DESCRIPTIVE_REPRESENTATION_ITEM('','on #" << o.item << "');\n"
          << "#" << id + 8 << "=PROPERTY_DEFINITION_REPRESENTATION(#" << id + 3 << ",#" << id + 6 << ");\n";
    id += 10;
  }
  // The last ENDSEC closes the data section; the first one closes the header, where these entities
  // would not be valid.
  file.insert(file.rfind("ENDSEC;"), lines.str());
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the import opens it.
  std::ofstream(dir / "cube.stp", std::ios::binary) << file;

  KOVHostImport::Outcome outcome = Import((dir / "cube.stp").string());
  ASSERT_TRUE(outcome.record);
  const KOVHostRecord::Product* cube = outcome.record->Find("cube#315");
  ASSERT_TRUE(cube && cube->document);
  // The expected list follows the order of the loops below: an element, its faces, then the edges
  // and vertices of the representation. Comparing the whole list also catches an attribute
  // delivered twice or by the wrong kind of owner.
  std::vector<std::string> found;
  for (const auto& rep : cube->document->representations) {
    for (const auto& element : rep.elements) {
      for (const std::string& t : Texts(element.attributes)) found.push_back("element " + t);
      for (const auto& shell : element.shells)
        for (const auto& face : shell.faces)
          for (const std::string& t : Texts(face.attributes)) found.push_back("face " + t);
    }
    for (const auto& [edgeId, edge] : rep.topology.edges)
      for (const std::string& t : Texts(edge.attributes)) found.push_back("edge " + t);
    for (const auto& [vertexId, vertex] : rep.topology.vertices)
      for (const std::string& t : Texts(vertex.attributes)) found.push_back("vertex " + t);
  }
  EXPECT_EQ(found, (std::vector<std::string>{"element Solid tag=on #306:string", "face Face tag=on #93:string",
                                             "edge Edge tag=on #26:string", "vertex Vertex tag=on #7:string"}));
  EXPECT_EQ(outcome.record->AttributeCount(), 4u);
  // Each was delivered once: none of these kinds has a counter of its own, so all four count with the part.
  EXPECT_TRUE(ReportHas(Line("KOVStepMsg.Imp.UDA_Part", 4, 0)));
  EXPECT_TRUE(ReportHas(Line("KOVStepMsg.Imp.UDA_String", 4, 0)));
  fs::remove_all(dir);
}

// The models of the corpus that carry user-defined attributes: each product's, with its first and last ones.
TEST_F(HostAttributes, CorpusModelsDeliverTheirAttributes) {
  const fs::path nist = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step" / "nist";
  if (!fs::exists(nist)) GTEST_SKIP() << "no corpus at " << nist;
  // A null first or last means that text is not checked for the file; the count always is.
  const struct Case {
    const char* file;
    size_t count;
    const char* first;
    const char* last;
  } cases[] = {
      {"nist_ctc_01_asme1_ap242-e1.stp", 3, "Modeled By=Engineer:string", "Company=ACME:string"},
      {"nist_ctc_03_asme1_ap242-e2.stp", 3, nullptr, nullptr},
      {"nist_ctc_04_asme1_ap242-e1.stp", 37, "Modeled By=Lipman:string", nullptr},
      {"nist_ctc_05_asme1_ap242-e1.stp", 12, nullptr, nullptr},
      {"nist_ftc_07_asme1_ap242-e2.stp", 225, nullptr, nullptr},
      {"nist_ftc_10_asme1_ap242-e2.stp", 16, nullptr, nullptr},
      {"nist_ftc_11_asme1_ap242-e1.stp", 21, nullptr, nullptr},
      {"nist_ftc_06_asme1_ap242-e1.stp", 0, nullptr, nullptr},
      {"nist_ftc_08_asme1_ap242-e1.stp", 0, nullptr, nullptr},  // its attributes belong to annotations
  };
  for (const Case& c : cases) {
    // SetUp resets the report only once per test, so without this a file would be judged together
    // with those before it, and one without attributes could not give -1.
    KOVResetStaticReport();
    KOVHostImport::Outcome outcome = Import((nist / c.file).string());
    ASSERT_TRUE(outcome.record) << c.file;
    std::vector<std::string> delivered;
    for (const auto& [key, product] : outcome.record->products)
      for (const std::string& text : Texts(product.userProperties)) delivered.push_back(text);
    EXPECT_EQ(delivered.size(), c.count) << c.file;
    // The total also includes attributes on elements, so its equality with the products' count
    // shows that these files deliver none below product level.
    EXPECT_EQ(outcome.record->AttributeCount(), c.count) << c.file;
    // A wrong count does not stop the test, so the list may be empty here, and front() on an empty
    // vector is undefined.
    if (c.first && !delivered.empty()) {
      EXPECT_EQ(delivered.front(), c.first) << c.file;
    }
    if (c.last && !delivered.empty()) {
      EXPECT_EQ(delivered.back(), c.last) << c.file;
    }
    // Each product that delivered attributes is checked; the declarations of these files are not counts the check
    // reads, so nothing is declared against what was delivered.
    EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("UDA")), c.count ? 1 : -1) << c.file;
  }
}

}  // namespace

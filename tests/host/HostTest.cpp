// The stand-in host and ravelin-import: the summary tree, exit codes, the corpus and the sample's JSON record.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "DXSdaiSession.h"
#include "KOVComponentRegistry.h"
#include "KOVHostImport.h"
#include "KOVHostJsonWriter.h"
#include "KOVHostOutputDocument.h"
#include "KOVHostShapeWalk.h"
#include "KOVHostSummary.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVStepBoundaryRepresentation.h"
#include "KOVStepSdaiLink.h"
#include "KOVStepToZ5.h"
#include "KOVStpAsmProd.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Tests the import from several sides: the program as a user starts it, the import called in this
// process, and the writers and the walk fed with records or documents made here. The Cli fixture
// finds the program, runs it through the shell and returns its exit code and output; most of its
// tests then read the JSON record the run wrote. Tests within the process reach what a command
// line cannot, such as failing allocations or a product that contains itself. Switches,
// environment and hooks are shared by the process, so tests that change them put them back.
struct CliRun {
  int exitCode = -1;
  bool signalled = false;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, with no error of its own.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Within single quotes the shell takes all characters literally except the quote itself, which has
// to be closed, escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef RAVELIN_IMPORT_EXE
    _exe = RAVELIN_IMPORT_EXE;
#else
    // Beside this test program in the build tree.
    char buf[PATH_MAX] = {};
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    ASSERT_GT(n, 0);
    _exe = fs::path(std::string(buf, static_cast<size_t>(n))).parent_path() / "ravelin-import";
#endif
    ASSERT_TRUE(fs::exists(_exe)) << _exe;
    // Loading the library registers its input documents: a lost static registration fails here.
    ASSERT_TRUE(KOVComponentRegistry::Instance().IsRegistered("Input_stp"));
    _dir = MakeTempDir("ravelin-host");
    ASSERT_FALSE(_dir.empty());
  }
  void TearDown() override { fs::remove_all(_dir); }

  // Runs the program through the shell with both output streams captured in files named "out" and
  // "err" in the test's folder, overwritten by the next run. Standard input is /dev/null, so the
  // program cannot wait for a terminal.
  CliRun Import(const std::vector<std::string>& args) {
    std::string cmd = Quote(_exe.string());
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " > " + Quote((_dir / "out").string()) + " 2> " + Quote((_dir / "err").string()) + " < /dev/null";
    int status = std::system(cmd.c_str());
    CliRun r;
    // This covers a signal that ended the shell itself; one that ended the program arrives as an
    // exit code above 128 and is caught below.
    if (WIFSIGNALED(status)) r.signalled = true;
    else if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    // The shell reports a signal of its child as 128 + the signal number.
    if (r.exitCode > 128) r.signalled = true;
    r.out = ReadAll(_dir / "out");
    r.err = ReadAll(_dir / "err");
    return r;
  }

  // The boundary representation a recorded document answered: its result, element kinds and element names.
  struct Shape {
    std::string result;
    std::map<std::string, int> kinds;
    std::vector<std::string> names;
  };
  // Reads a document's boundary representation from the JSON. A null document, as a product
  // without one has, gives an empty Shape instead of an error, so callers can pass any product's
  // entry.
  static Shape ShapeOf(const nlohmann::json& document) {
    Shape shape;
    if (!document.is_object()) return shape;
    for (const auto& rep : document["representations"]) {
      if (rep["name"] != "BoundaryRepresentation") continue;
      shape.result = rep["result"].get<std::string>();
      // A representation that was refused has a result but may have no elements, so the result is
      // taken first.
      if (!rep.contains("elements")) continue;
      for (const auto& element : rep["elements"]) {
        ++shape.kinds[element["kind"].get<std::string>()];
        shape.names.push_back(element["name"].get<std::string>());
      }
    }
    return shape;
  }

  fs::path _exe, _dir;
};

// Covers three kinds of failure: 2 for a path that cannot be read, 3 for content that is not STEP,
// and 5 for a bad option or switch.
TEST_F(Cli, FailuresExitNonZeroWithOneLineReason) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* reason;
  };
  const std::string fixtures = RAVELIN_FIXTURES;
  const std::vector<Case> cases = {
      {{"/no/such/file.stp"}, 2, "no such file: /no/such/file.stp"},
      {{fixtures}, 2, "cannot read: "},
      {{fixtures + "/host/must-fail-not-step.txt"}, 3, "not a STEP file: "},
      {{RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp", "--option", "NoEquals"}, 5, "--option wants NAME=VALUE"},
      {{RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp", "--set", "NoSuchSwitch=1"}, 5, "unknown switch"},
      {{RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp", "--set", "GVP=maybe"}, 5, "unknown switch or value"},
  };
  for (const Case& c : cases) {
    CliRun r = Import(c.args);
    EXPECT_FALSE(r.signalled) << c.args[0];
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << "\n" << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // Exactly one line break means one line of reason, with no usage text or trace around it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(Cli, EveryCorpusFileImportsWithoutACrash) {
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  // The corpus lies outside the sources and may be absent, in which case there is nothing to test.
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".stp" && ext != ".step")) continue;
    ++files;
    const fs::path json = _dir / "record.json";
    // The record of the preceding file is removed, so finding one after the run proves that this
    // run wrote it.
    fs::remove(json);
    CliRun r = Import({entry.path().string(), "--json", json.string()});
    EXPECT_FALSE(r.signalled) << entry.path() << "\n" << r.err;
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 4) << entry.path() << " exit " << r.exitCode << "\n" << r.err;
    // The record is demanded for exit code 4 as well: a conversion that failed still writes what
    // it received.
    ASSERT_TRUE(fs::exists(json)) << entry.path();
    nlohmann::json record = nlohmann::json::parse(ReadAll(json));
    EXPECT_EQ(r.exitCode, 0) << entry.path() << "\n" << r.err;
    // The two CAx-IF files are one assembly (9 products, 5 of them parts, 13 placed instances); the other files
    // are single parts, each opening its part document.
    const std::string dir = entry.path().parent_path().filename().string();
    // The name of the containing folder decides which set of counts applies.
    const bool assembly = dir == "caxif";
    EXPECT_EQ(record["counts"]["products"].get<int>(), assembly ? 9 : 1) << entry.path();
    EXPECT_EQ(record["counts"]["instances"].get<int>(), assembly ? 13 : 0) << entry.path();
    EXPECT_EQ(record["counts"]["documents"].get<int>(), assembly ? 5 : 1) << entry.path();
  }
  // Without this, a corpus with no matching file would pass without testing anything.
  EXPECT_GT(files, 0);
}

TEST_F(Cli, SampleAssemblyGivesTheGoldenRecord) {
  const fs::path json = _dir / "sample.json";
  CliRun r = Import({RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp", "--json", json.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string text = ReadAll(json);
  // The record names the sample by the path it was given; the golden file by its place in the repository.
  for (size_t at; (at = text.find(RAVELIN_SOURCE_DIR)) != std::string::npos;)
    text.replace(at, std::string(RAVELIN_SOURCE_DIR).size(), "$SOURCE");
  // Both texts are parsed before comparing, so layout does not matter but values and the order of
  // arrays do.
  const std::string golden = ReadAll(RAVELIN_FIXTURES "/host/bracket-assembly.golden.json");
  EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(golden)) << text;
  EXPECT_NE(r.out.find("PIN.2 -> PIN"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Presentation: 4 colours, 1 layer, 0 groups, 0 hidden elements\n"
                       "Topology: 3 solids, 3 shells, 15 faces, 27 edges, 18 vertices\n"
                       "User-defined attributes: 1\n"),
            std::string::npos)
      << r.out;
}

// A record with a sub-assembly used twice and a product that the walk found inside itself.
KOVHostRecord TreeRecord() {
  KOVHostRecord r;
  r.input = "tree.stp";
  r.outputDocument = "PLMZ5";
  // Adds a product under its key and derives the name from the part before '#': "SUB#2" is named
  // SUB. Each pair gives an instance's name and the key of the product it places.
  auto product = [&](const std::string& key, std::vector<std::pair<std::string, std::string>> children) {
    KOVHostRecord::Product& p = r.products[key];
    p.key = key;
    p.name = key.substr(0, key.find('#'));
    for (auto& [name, child] : children) {
      KOVHostRecord::Instance i;
      i.name = name;
      i.product = child;
      // The last coordinate is a tiny negative number, as rounding leaves behind; both writers
      // must show it as 0 and not as "-0".
      i.translation = std::array<double, 3>{1, 2.5, -0.0000000001};
      i.matrix = std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1};
      p.instances.push_back(i);
    }
  };
  // TOP places SUB twice, and SUB places LEAF and itself. That gives four stored instances.
  product("TOP#1", {{"S.1", "SUB#2"}, {"S.2", "SUB#2"}});
  product("SUB#2", {{"L.1", "LEAF#3"}, {"X.1", "SUB#2"}});
  product("LEAF#3", {});
  // Only LEAF gets a document, which is why it alone is marked "[part]" in the tree.
  r.products["LEAF#3"].document = std::make_unique<KOVHostRecord::Document>();
  r.roots = {"TOP#1"};
  // Severity 1 is what the summary and the JSON call a warning.
  r.messages.push_back({1, "KOVStepMsg", "KOVStepMsg.Imp.AssemblyCycle", "The assembly is cyclic."});
  return r;
}

// The tree repeats SUB's contents under both of its uses, so it prints six instance lines for four
// stored instances. X.1 is printed but not entered, since SUB is already open above it.
TEST(HostSummary, TreeRepeatsSharedSubAssembliesStopsAtCyclesAndIsBounded) {
  KOVHostRecord r = TreeRecord();
  const std::string full = KOVHostSummary::ToText(r);
  const std::string expectedTree =
      "Products and instances:\n"
      "  TOP\n"
      "  +- S.1 -> SUB  at (1, 2.5, 0)\n"
      "  |  +- L.1 -> LEAF  [part]  at (1, 2.5, 0)\n"
      "  |  `- X.1 -> SUB  at (1, 2.5, 0)\n"
      "  `- S.2 -> SUB  at (1, 2.5, 0)\n"
      "     +- L.1 -> LEAF  [part]  at (1, 2.5, 0)\n"
      "     `- X.1 -> SUB  at (1, 2.5, 0)\n";
  EXPECT_NE(full.find(expectedTree), std::string::npos) << full;
  // The totals count the stored instances, 2 in TOP and 2 in SUB, not the lines of the tree.
  EXPECT_NE(full.find("Received: 3 products, 4 instances, 1 part document"), std::string::npos) << full;
  EXPECT_NE(full.find("  warning: The assembly is cyclic. [KOVStepMsg.Imp.AssemblyCycle]"), std::string::npos) << full;
  // Three lines hold TOP, S.1 and L.1; X.1 would be the fourth, so it has to be missing and the
  // cut announced.
  const std::string cut = KOVHostSummary::ToText(r, 3);
  EXPECT_NE(cut.find("|  +- L.1"), std::string::npos) << cut;
  EXPECT_EQ(cut.find("X.1"), std::string::npos) << cut;
  EXPECT_NE(cut.find("tree cut at 3 lines"), std::string::npos) << cut;
}

TEST(HostJson, KeysSortedOrderKeptUnansweredNullAndRealsRounded) {
  KOVHostRecord r = TreeRecord();
  r.options = {{"Zeta", "1"}, {"Alpha", "2"}};
  nlohmann::json j = nlohmann::json::parse(KOVHostJsonWriter::ToText(r));
  EXPECT_EQ(j["format"], "ravelin-import/1");
  EXPECT_EQ(j["options"][0]["name"], "Zeta");  // the order handed over, not sorted
  std::vector<std::string> keys;
  for (auto it = j["products"].begin(); it != j["products"].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"LEAF#3", "SUB#2", "TOP#1"}));
  const auto& sub = j["products"]["SUB#2"];
  // What was not answered is written as null, so a reader finds the key in either case.
  EXPECT_TRUE(sub["version"].is_null());
  EXPECT_TRUE(sub["document"].is_null());
  EXPECT_EQ(sub["instances"][1]["name"], "X.1");
  // The third coordinate was stored as -0.0000000001 and must come out as 0.
  EXPECT_EQ(sub["instances"][0]["placement"]["translation"], nlohmann::json::parse("[1, 2.5, 0]"));
  EXPECT_EQ(j["counts"]["instances"], 4);
  EXPECT_EQ(j["messages"][0]["severity"], "warning");
  // A result code without a name of its own is written as eight hexadecimal digits.
  EXPECT_EQ(KOVHostJsonWriter::ResultName(static_cast<HRESULT>(0x80001234u)), "0x80001234");
}

// Five elements cover unset, complete, partial and hidden presentation, and one nested in a face.
// The JSON must show what was set on each, and the counts must take a value shared by several
// elements once.
TEST(HostJson, ElementsCarryTheirPresentationAndTheCountsTheDistinctOnes) {
  KOVHostRecord r;
  r.input = "styled.stp";
  KOVHostRecord::Representation rep;
  rep.name = "BoundaryRepresentation";
  rep.present = true;
  // plain keeps its defaults, to show which keys stay out of the JSON when nothing was set.
  KOVHostShapeWalk::Element plain, red, point, hidden;
  plain.kind = "line";
  red.kind = "circle";
  red.presentation.colour = std::array<double, 3>{1, 0, 0};
  red.presentation.transparency = 0.75;
  red.presentation.lineType = 3;
  red.presentation.lineWidth = 0.35;
  red.presentation.layer = 12;
  red.presentation.groups = {"Fasteners", "Bolts"};
  point.kind = "point";
  // The same red as the circle above, so the two elements add one colour to the count.
  point.presentation.colour = std::array<double, 3>{1, 0, 0};
  point.presentation.pointType = 4;
  // 0 is a layer like any other and is counted; a layer that was not set is something else.
  point.presentation.layer = 0;
  point.presentation.groups = {"Fasteners"};
  hidden.kind = "plane";
  hidden.presentation.colour = std::array<double, 3>{0, 0, 1};
  hidden.presentation.shown = false;
  KOVHostShapeWalk::Element volume;
  volume.kind = "volume";
  KOVHostShapeWalk::Shell shell;
  KOVHostShapeWalk::Face face;
  face.id = 9;
  // This colour and group are set on a face inside the volume's shell, so the counts come out
  // right only if they descend into shells and faces.
  face.presentation.colour = std::array<double, 3>{0, 1, 0};
  face.presentation.groups = {"Faces"};
  shell.faces.push_back(face);
  volume.shells.push_back(shell);
  // The order fixes the indexes used below: 0 plain, 1 circle, 2 point, 3 plane, 4 volume.
  rep.elements = {plain, red, point, hidden, volume};
  r.document.representations.push_back(rep);
  nlohmann::json j = nlohmann::json::parse(KOVHostJsonWriter::ToText(r));
  const auto& elements = j["document"]["representations"][0]["elements"];
  // Unset attributes have no key at all here, unlike a product's unanswered fields, which are
  // null.
  EXPECT_FALSE(elements[0].contains("colour"));
  EXPECT_FALSE(elements[0].contains("layer"));
  EXPECT_FALSE(elements[0].contains("groups"));
  // Visibility is written even at its default, so its absence never has to be interpreted.
  EXPECT_EQ(elements[0]["shown"], true);
  EXPECT_EQ(elements[1]["colour"], nlohmann::json::parse("[1, 0, 0]"));
  EXPECT_EQ(elements[1]["transparency"], 0.75);
  EXPECT_EQ(elements[1]["line_type"], 3);
  EXPECT_EQ(elements[1]["line_width"], 0.35);
  EXPECT_EQ(elements[1]["layer"], 12);
  EXPECT_EQ(elements[1]["groups"], nlohmann::json::parse(R"(["Fasteners", "Bolts"])"));
  EXPECT_EQ(elements[2]["point_type"], 4);
  EXPECT_FALSE(elements[2].contains("line_type"));
  EXPECT_EQ(elements[3]["shown"], false);
  const auto& faceRecord = elements[4]["shells"][0]["faces"][0];
  EXPECT_EQ(faceRecord["colour"], nlohmann::json::parse("[0, 1, 0]"));
  EXPECT_EQ(faceRecord["shown"], true);
  // Red, blue and the face's green make 3 colours; 12 and 0 make 2 layers; Fasteners, Bolts and
  // Faces make 3 groups.
  EXPECT_EQ(j["counts"]["colours"], 3);
  EXPECT_EQ(j["counts"]["layers"], 2);
  EXPECT_EQ(j["counts"]["groups"], 3);
  EXPECT_NE(KOVHostSummary::ToText(r).find("Presentation: 3 colours, 2 layers, 3 groups, 1 hidden element\n"),
            std::string::npos)
      << KOVHostSummary::ToText(r);
  // A record without any presentation must not produce a line of zeros.
  EXPECT_EQ(KOVHostSummary::ToText(KOVHostRecord()).find("Presentation:"), std::string::npos);
}

// A product that places itself, handed over by a document whose product structure has it as its only root.
class LoopInstance : public KOVIExchangeProductInstance {
  KOV_IMPLEMENTS(LoopInstance, KOVIExchangeProductInstance)
 public:
  explicit LoopInstance(KOVIExchangeProduct* parent) : _parent(parent) {}  // not held: the parent outlives it
  HRESULT GetReferenceProduct(KOVIExchangeProduct_var& product) override {
    // Handing back the parent as the placed product is what closes the loop.
    product = _parent;
    return S_OK;
  }
  HRESULT GetNameAndDescription(KOVUnicodeString& name, KOVUnicodeString& description) override {
    name = "LOOP.1";
    description = "";
    return S_OK;
  }
  // No placement is given, so the walk must cope with an instance that has none.
  HRESULT GetPlacement(double (&)[9], double (&)[3]) override { return E_FAIL; }

 private:
  KOVIExchangeProduct* _parent;
};

// Answers what the walk asks of a product: the name LOOP and the id 5, which together form the key
// LOOP#5, no document of its own, and one instance that leads back to itself.
class LoopProduct : public KOVIExchangeProduct {
  KOV_IMPLEMENTS(LoopProduct, KOVIExchangeProduct)
 public:
  HRESULT GetDocument(KOVIExchangeInputDocument_var& document) override {
    document = nullptr;
    return E_FAIL;
  }
  HRESULT GetFilePath(KOVUnicodeString&) override { return S_FALSE; }
  HRESULT GetUID(int& uid) override {
    uid = 5;
    return S_OK;
  }
  // A new instance object is made at each call, so a walk cannot notice the loop by comparing
  // instances; it has to recognise the product.
  HRESULT GetInstanceList(KOVListValKOVIExchangeProductInstance_var& instances) override {
    KOVIExchangeProductInstance_var instance;
    instance.Attach(new LoopInstance(this));
    instances.Append(instance);
    return S_OK;
  }
  HRESULT GetProductAttributes(KOVUnicodeString& name, KOVUnicodeString&, KOVUnicodeString&, KOVUnicodeString&,
                               KOVUnicodeString&, SourceTypes& source) override {
    name = "LOOP";
    source = SourceMade;
    return S_OK;
  }
};

// One object serves as both the general representation and the product structure, so the walk can
// obtain it by type and then ask it for its roots.
class LoopStructure : public KOVIExchangeRepresentation, public KOVIExchangeProductRepresentation {
  KOV_IMPLEMENTS(LoopStructure, KOVIExchangeRepresentation, KOVIExchangeProductRepresentation)
 public:
  // The root is made once and kept, so repeated calls hand out the same product.
  LoopStructure() { _root.Attach(new LoopProduct()); }
  HRESULT GetRepresentationType(KOVUnicodeString& type) override {
    type = "ProductStructureRepresentation";
    return S_OK;
  }
  HRESULT GetRepresentationName(KOVUnicodeString&) override { return E_FAIL; }
  HRESULT GetRootProducts(KOVListValKOVIExchangeProduct_var& products) override {
    products.Append(_root);
    return S_OK;
  }

 private:
  KOVIExchangeProduct_var _root;
};

// The smallest document the host can convert: it knows the product structure and nothing else, and
// needs no file.
class LoopDocument : public KOVIExchangeInputDocument {
  KOV_IMPLEMENTS(LoopDocument, KOVIExchangeInputDocument)
 public:
  HRESULT Initialize(const KOVUnicodeString&) override { return S_OK; }
  HRESULT GetRepresentation(const KOVUnicodeString& name, KOVIExchangeRepresentation_var& representation) override {
    // The output is cleared first, so a request for another representation returns S_FALSE
    // together with null.
    representation = nullptr;
    if (name != KOVUnicodeString("ProductStructureRepresentation")) return S_FALSE;
    representation.Attach(new LoopStructure());
    return S_OK;
  }
  HRESULT GetDocumentPATH(KOVUnicodeString& path) override {
    path = "loop.stp";
    return S_OK;
  }
  HRESULT GetDocumentURL(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT GetDocumentDescription(KOVUnicodeString&) override { return E_NOTIMPL; }
  HRESULT SetLogError(KOVIExchangeLogError*) override { return S_OK; }
  HRESULT Close() override { return S_OK; }
  HRESULT SetOption(const KOVUnicodeString&, const KOVUnicodeString&) override { return E_FAIL; }
};

// Converts the document directly, without a reader in between. The walk must record the product
// and its instance, stop at the second meeting with the product, and still succeed.
TEST(HostWalk, AProductPlacingItselfIsRecordedOnceAndReported) {
  KOVVar<KOVHostOutputDocument> output;
  output.Attach(new KOVHostOutputDocument("PLMZ5"));
  KOVIExchangeInputDocument_var input;
  input.Attach(new LoopDocument());
  ASSERT_EQ(output->Convert(input), S_OK);
  std::shared_ptr<KOVHostRecord> record = output->GetRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->roots, (std::vector<std::string>{"LOOP#5"}));
  ASSERT_EQ(record->products.size(), 1u);
  const KOVHostRecord::Product& loop = record->products.at("LOOP#5");
  ASSERT_EQ(loop.instances.size(), 1u);
  EXPECT_EQ(loop.instances[0].product, "LOOP#5");
  // The stop is recorded as a single error that names the product by its key.
  EXPECT_EQ(record->walkErrors, (std::vector<std::string>{"product LOOP#5 contains itself; not walked again"}));
}

TEST_F(Cli, LogReportAndTraceAreWrittenOnlyWhereNamed) {
  const std::string sample = RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp";
  const fs::path log = _dir / "run.log", report = _dir / "run.report", trace = _dir / "run.trace";
  CliRun r = Import({sample, "--log", log.string(), "--report", report.string(), "--trace", trace.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The three files are told apart by content or existence: the log by the host's line, the trace
  // by a phrase of its own. The report need only exist, as this sample may give it nothing to say.
  EXPECT_NE(ReadAll(log).find("Conversion by the stand-in host: PLMZ5"), std::string::npos);
  EXPECT_TRUE(fs::exists(report));
  EXPECT_NE(ReadAll(trace).find("Lecture d'un fichier STEP par VURN"), std::string::npos);
  // Without the options nothing is written beside the outputs asked for.
  fs::remove(log);
  // The files of the first run are removed, so whatever the listing finds afterwards comes from
  // the second run or the fixture.
  fs::remove(report);
  fs::remove(trace);
  r = Import({sample, "--json", (_dir / "only.json").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(_dir)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  // "err" and "out" are the fixture's captured streams; the record is the one output that was
  // requested.
  EXPECT_EQ(files, (std::vector<std::string>{"err", "only.json", "out"}));
}

TEST_F(Cli, ADamagedFileTellsItsFaultsAndOneOfWhichNothingParsedFails) {
  const std::string sample = ReadAll(RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp");
  // Locates the end of the header, so that a sound header can be joined to a faulty data section.
  const size_t data = sample.find("DATA;");
  ASSERT_NE(data, std::string::npos);
  struct Case {
    const char* name;
    std::string text;
    int exitCode;
    const char* key;      // the first of the reader's messages
    const char* summary;  // a part of the summary's line for it
  };
  const std::string header = sample.substr(0, data);
  // A file cut at two thirds still holds readable entities, so it imports with warnings. One whose
  // single entity is malformed leaves nothing and fails with 4. In both the messages must reach
  // the record and the summary.
  const std::vector<Case> cases = {
      {"cut in the middle", sample.substr(0, sample.size() * 2 / 3), 0, "KOVStepMsg.Imp.Read.", "warning: "},
      {"nothing but faults", header + "DATA;\n#1=A(,);\nENDSEC;\nEND-ISO-10303-21;\n", 4,
       "KOVStepMsg.Imp.Read.NothingRead", "error: Nothing of the file could be read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = _dir / "damaged.stp", json = _dir / "damaged.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the program opens it.
    std::ofstream(file, std::ios::binary) << c.text;
    CliRun r = Import({file.string(), "--json", json.string()});
    EXPECT_FALSE(r.signalled);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out.find("Messages: none"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
    if (c.exitCode) {
      EXPECT_NE(r.err.find("Nothing of the file could be read."), std::string::npos) << r.err;
    }
    const nlohmann::json record = nlohmann::json::parse(ReadAll(json));
    bool found = false;
    for (const auto& m : record["messages"]) {
      const std::string key = m["key"].get<std::string>();
      // A search at position 0 is a test for a prefix, so "KOVStepMsg.Imp.Read." accepts any of
      // the reader's messages while the second case asks for one exact key.
      if (key.rfind(c.key, 0) != 0) continue;
      found = true;
      if (m["severity"] == "warning") {
        // Warnings of the reader are expected to carry four parameters; the error of the second
        // case is exempt.
        EXPECT_EQ(m["parameters"].size(), 4u) << m;
      }
    }
    EXPECT_TRUE(found) << record["messages"];
  }
}

TEST_F(Cli, AReportThatCannotBeWrittenFailsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The file opens, and only the write of the buffered lines fails: an entity without element gives one.
  CliRun r = Import({RAVELIN_FIXTURES "/host/part-with-unsupported-curve.stp", "--report", "/dev/full"});
  EXPECT_FALSE(r.signalled);
  // Output that cannot be written ends with 6 even though the import itself went through.
  EXPECT_EQ(r.exitCode, 6) << r.err;
  EXPECT_NE(r.err.find("cannot write /dev/full"), std::string::npos) << r.err;
}

TEST_F(Cli, OptionsAndSwitchesReachTheImport) {
  const std::string sample = RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp";
  const fs::path json = _dir / "r.json";
  // Repeated options before the file name take one pair each.
  CliRun r = Import({"--set", "PrdTo3DPart=1", "--set", "Annotations=0", sample, "--json", json.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(ReadAll(json));
  // The switch changes the kind of output document, and below it also appears as the first option
  // handed over, although no --option was given.
  EXPECT_EQ(j["task"]["output_document"], "PrdTo3DPart");
  EXPECT_EQ(j["options"][0], (nlohmann::json{{"name", "ProductTo3DPart"}, {"value", "True"}}));
  // In PDM mode a referenced file is handed over as a reference (S_FALSE) instead of being opened.
  for (bool pdm : {false, true}) {
    std::vector<std::string> args = {RAVELIN_FIXTURES "/task/ext-assembly.stp", "--json", json.string()};
    // The option is added for the second run only, so the two results differ by nothing else.
    if (pdm) args.insert(args.end(), {"--option", "STP_to_PDM_Mode=TRUE"});
    r = Import(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    j = nlohmann::json::parse(ReadAll(json));
    EXPECT_EQ(j["products"]["P_OK#201"]["document_result"], pdm ? "S_FALSE" : "S_OK");
  }
}

// An empty verdict means that the file is accepted. The cases hold a few leading bytes each, so
// the check must decide from the start of a file without needing the rest.
TEST(HostImport, FileCheckKnowsPart21TextCompressedCopiesAndXml) {
  const fs::path dir = MakeTempDir("ravelin-check");
  ASSERT_FALSE(dir.empty());
  struct Case {
    const char* name;
    std::string bytes;
    const char* verdict;
  };
  // A byte order mark and blanks may precede the Part 21 keyword. The two packed cases give the
  // length 4 explicitly because the gzip bytes end in a zero, which would otherwise end the string
  // after three.
  const Case cases[] = {
      {"plain.stp", "ISO-10303-21;\nHEADER;", ""},
      {"bom.stp", "\xEF\xBB\xBF  \r\nISO-10303-21;", ""},
      {"packed.stpZ", std::string("\x1f\x8b\x08\x00", 4), ""},
      {"zipped.stpZ", std::string("PK\x03\x04", 4), ""},
      {"model.stpx", "<?xml version=\"1.0\"?>", ""},
      {"empty.stp", "", "not STEP"},
      {"text.stp", "solid cube\nfacet normal", "not STEP"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    EXPECT_EQ(KOVHostImport::CheckFile((dir / c.name).string()), c.verdict) << c.name;
  }
  // A path that does not exist and one that exists but is a folder give different verdicts.
  EXPECT_EQ(KOVHostImport::CheckFile((dir / "absent.stp").string()), "missing");
  EXPECT_EQ(KOVHostImport::CheckFile(dir.string()), "unreadable");
  fs::remove_all(dir);
}

TEST(HostImport, SwitchValuesBeyondAnIntAreRefused) {
  // 4294967297 is 2^32 + 1 and would become the valid value 1 if cut to 32 bits. -2147483649 lies
  // one below the smallest int, and the last value exceeds 64 bits as well.
  EXPECT_FALSE(KOVHostImport::SetSwitch("GVP", "4294967297"));
  EXPECT_FALSE(KOVHostImport::SetSwitch("GVP", "-2147483649"));
  EXPECT_FALSE(KOVHostImport::SetSwitch("GVP", "99999999999999999999"));
  EXPECT_TRUE(KOVHostImport::SetSwitch("GVP", "0"));
  // Switches belong to the process, so the one accepted above must not carry over into later
  // tests.
  KOVHostImport::ResetSwitches();
}

// A record only held for its summary lets the elements walked go: the summary is the same, and no representation
// keeps elements or topology.
TEST(HostImport, ARecordWithoutItsShapesGivesTheSameSummary) {
  const char* files[] = {
      RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp", RAVELIN_FIXTURES "/host/assembly-parts-with-curves.stp",
      RAVELIN_FIXTURES "/host/part-with-attributes.stp", RAVELIN_FIXTURES "/host/cube-in-two-representations.stp"};
  for (const char* file : files) {
    std::string summaries[2];
    // The flag also serves as the index: summaries[1] comes from the record that kept its shapes,
    // summaries[0] from the one that released them.
    for (bool keep : {true, false}) {
      KOVHostImport::Request request;
      request.path = file;
      request.keepShapes = keep;
      KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
      ASSERT_EQ(outcome.exitCode, 0) << file;
      summaries[keep] = KOVHostSummary::ToText(*outcome.record);
      size_t held = 0, released = 0;
      // Adds up what a document still holds, elements, edges and vertices, and how many of its
      // representations are marked as released.
      auto count = [&](const KOVHostRecord::Document& document) {
        for (const KOVHostRecord::Representation& rep : document.representations) {
          held += rep.elements.size() + rep.topology.edges.size() + rep.topology.vertices.size();
          released += rep.released ? 1 : 0;
        }
      };
      // The elements can sit in the top document or in those of the products, so both have to be
      // counted.
      count(outcome.record->document);
      for (const auto& [key, product] : outcome.record->products)
        if (product.document) count(*product.document);
      // The comparison works in both directions: with keep something must be held, without it
      // nothing may be.
      EXPECT_EQ(held == 0, !keep) << file;
      EXPECT_EQ(released == 0, keep) << file;
    }
    EXPECT_EQ(summaries[false], summaries[true]) << file;
  }
}

// The request names a valid input and a trace file, but an option with an empty name. It must be
// refused before the trace is opened.
TEST(HostImport, ABadRequestSetsNothingUp) {
  const fs::path dir = MakeTempDir("ravelin-request");
  ASSERT_FALSE(dir.empty());
  KOVHostImport::Request request;
  request.path = RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp";
  request.tracePath = (dir / "run.trace").string();
  request.options = {{"", "TRUE"}};
  KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
  EXPECT_EQ(outcome.exitCode, 5);
  // The reason repeats the option as NAME=VALUE, and with an empty name that leaves "=TRUE".
  EXPECT_EQ(outcome.reason, "bad option: =TRUE");
  // The trace would otherwise stay open on that file for the rest of the process.
  EXPECT_FALSE(fs::exists(dir / "run.trace"));
  fs::remove_all(dir);
}

TEST_F(Cli, CompressedCopyOfTheSampleImportsLikeTheSample) {
  const std::string text = ReadAll(RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp");
  const fs::path packed = _dir / "bracket.stpZ";
  gzFile gz = gzopen(packed.c_str(), "wb");
  ASSERT_NE(gz, nullptr);
  // gzwrite returns the number of uncompressed bytes it took, so it is compared with the length of
  // the text.
  ASSERT_EQ(gzwrite(gz, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
  gzclose(gz);
  const fs::path json = _dir / "packed.json";
  CliRun r = Import({packed.string(), "--json", json.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(ReadAll(json));
  EXPECT_EQ(j["counts"]["products"], 4);
  EXPECT_EQ(j["counts"]["instances"], 4);
  // The path shown is that of the sample and not the name of the packed copy, bracket.stpZ.
  EXPECT_EQ(j["products"]["BRACKET_ASM#21"]["file"]["original_path"], "bracket-assembly.stp");
}

}  // namespace

namespace {

using Kinds = std::map<std::string, int>;

}  // namespace

// Runs files with one or two parts and checks which document answers with which elements. Normally
// the parts' documents do and the top document refuses; with PurePartWanted or PrdTo3DPart the top
// document answers as well.
TEST_F(Cli, PartDocumentsListTheElementsOfTheirShapes) {
  struct Case {
    const char* file;
    std::vector<std::string> extra;
    const char* topResult;  // the top document answers for the whole model only when asked to
    std::map<std::string, Kinds> products;
    const char* summary;
  };
  const Kinds plate = {{"circle", 1}, {"line", 1}};
  // In the last two cases the plate's circle and line arrive twice, from the top document and from
  // the part, so the summary shows 2 of each instead of 1.
  const std::vector<Case> cases = {
      {"assembly-parts-with-curves.stp", {}, "E_FAIL", {{"PLATE#31", plate}, {"PIN#41", {{"ellipse", 1}, {"point", 1}}}},
       "Elements: 1 circle 1 ellipse 1 line 1 point\n"},
      {"part-with-curves.stp", {}, "E_FAIL", {{"PLATE#31", plate}}, "Elements: 1 circle 1 line\n"},
      {"part-with-curves.stp", {"--option", "PurePartWanted=TRUE"}, "S_OK", {{"PLATE#31", plate}},
       "Elements: 2 circle 2 line\n"},
      {"part-with-curves.stp", {"--set", "PrdTo3DPart=1"}, "S_OK", {{"PLATE#31", plate}}, "Elements: 2 circle 2 line\n"},
  };
  const fs::path json = _dir / "r.json";
  for (const Case& c : cases) {
    // extra[1] is the value behind the option or switch, which tells apart the cases that share a
    // file.
    SCOPED_TRACE(std::string(c.file) + (c.extra.empty() ? "" : " " + c.extra[1]));
    std::vector<std::string> args = {std::string(RAVELIN_FIXTURES) + "/host/" + c.file, "--json", json.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    CliRun r = Import(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(c.summary), std::string::npos) << r.out;
    nlohmann::json j = nlohmann::json::parse(ReadAll(json));
    Shape top = ShapeOf(j["document"]);
    EXPECT_EQ(top.result, c.topResult);
    // A top document that refuses must list nothing; one that answers must list the elements of
    // the plate.
    EXPECT_EQ(top.kinds, std::string(c.topResult) == "S_OK" ? plate : Kinds{});
    // With two parts the assembly is a product too, which makes three; a single part stands alone.
    ASSERT_EQ(j["products"].size(), c.products.size() + (c.products.size() > 1 ? 1 : 0));
    for (const auto& [key, kinds] : c.products) {
      Shape part = ShapeOf(j["products"][key]["document"]);
      EXPECT_EQ(part.result, "S_OK") << key;
      EXPECT_EQ(part.kinds, kinds) << key;
    }
    EXPECT_EQ(ShapeOf(j["products"]["PLATE#31"]["document"]).names,
              (std::vector<std::string>{"plate edge", "plate hole"}));
  }
}

TEST_F(Cli, PurePartWantedRefusesAnAssemblyAndKeepsAPart) {
  struct Case {
    const char* file;
    const char* option;
    int exitCode;
  };
  // TRUE, true and 1 switch the option on, "yes" does not, and the option's name must match in
  // letter case. When on, it refuses the assembly with 4 but lets a single part through.
  const std::vector<Case> cases = {
      {"assembly-parts-with-curves.stp", "PurePartWanted=TRUE", 4},
      {"assembly-parts-with-curves.stp", "PurePartWanted=true", 4},
      {"assembly-parts-with-curves.stp", "PurePartWanted=1", 4},
      {"assembly-parts-with-curves.stp", "PurePartWanted=yes", 0},
      {"assembly-parts-with-curves.stp", "purepartwanted=TRUE", 0},
      {"part-with-curves.stp", "PurePartWanted=TRUE", 0},
  };
  const fs::path json = _dir / "r.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.option);
    // The file name is used again for each case, so the old record is removed before its existence
    // is taken as proof.
    fs::remove(json);
    CliRun r = Import({std::string(RAVELIN_FIXTURES) + "/host/" + c.file, "--option", c.option, "--json", json.string()});
    EXPECT_FALSE(r.signalled);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // A refused assembly still leaves a record, with status 1 and converted false.
    ASSERT_TRUE(fs::exists(json));
    nlohmann::json j = nlohmann::json::parse(ReadAll(json));
    EXPECT_EQ(j["task"]["status"], c.exitCode == 0 ? 0 : 1);
    EXPECT_EQ(j["task"]["converted"], c.exitCode == 0);
  }
}

// Compares two routes to the same elements: the counts by kind from the program's JSON, summed
// over the products, and those from walking the representations directly in this process.
TEST_F(Cli, EveryCorpusPartDocumentListsTheElementsOfItsFlattenedItems) {
  const fs::path corpus = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int withElements = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".stp" && ext != ".step")) continue;
    SCOPED_TRACE(entry.path().string());
    const fs::path json = _dir / "record.json";
    CliRun r = Import({entry.path().string(), "--json", json.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(ReadAll(json));
    Kinds received = ShapeOf(j["document"]).kinds;
    EXPECT_TRUE(received.empty()) << "the top document answers for the whole model only when asked to";
    for (const auto& [key, product] : j["products"].items())
      for (const auto& [kind, n] : ShapeOf(product["document"]).kinds) received[kind] += n;

    // What the walk of the same documents in this process gives (the shape tests hold that walk to the flattened
    // items): a single part answers for the whole model, a part of an assembly for the representations of its product.
    auto link = std::make_unique<KOVStepSdaiLink>();
    ASSERT_EQ(link->CreateSdaiModel(KOVUnicodeString(entry.path().string()), 0), 0);
    DXSdaiModel* model = link->GetSdaiModel();
    Kinds expected;
    for (int rank = 0; rank < link->GetProdSize(); ++rank) {
      KOVStpAsmProd* product = link->GetProd(rank);
      // Assemblies have no shapes of their own to count here, so only products marked as parts are
      // walked.
      if (!product || product->isAPart <= 0) continue;
      Kinds kinds;
      if (product->isAPart == 3) {
        auto* whole = new KOVStepBoundaryRepresentation(model, nullptr, "model", nullptr);
        kinds = KOVHostShapeWalk::Count(KOVHostShapeWalk::Walk(whole));
        // The object counts its references and was made with one, so it is given up by Release
        // instead of delete.
        whole->Release();
      } else {
        // Restricting the walk to the product's own representations keeps the other parts'
        // elements out of its count.
        KOVListPtr<DXSdaiAppInstance> roots;
        for (DXSdaiAppInstance* rep : product->shapeRepresentations) roots.Append(rep);
        auto* part = new KOVStepBoundaryRepresentation(model, roots, "part", nullptr, nullptr);
        kinds = KOVHostShapeWalk::Count(KOVHostShapeWalk::Walk(part));
        part->Release();
      }
      for (const auto& [kind, n] : kinds) expected[kind] += n;
    }
    // Closed after the last walk, since the walks read the entities of this model.
    link->CloseSdaiModel();
    EXPECT_EQ(received, expected);
    // Files without elements compare as equal too, so the test also requires at least one file
    // that has some.
    if (!received.empty()) ++withElements;
  }
  EXPECT_GT(withElements, 0);
}

// ---- archives, bounds, deep structures and outputs that cannot be written ------------------------------------

namespace {

// A chain of assemblies: product 0 holds product 1, which holds product 2, and so on to the part at the end.
void WriteChain(const fs::path& file, int levels) {
  std::ofstream out(file);
  out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('chain'),'2;1');\n"
         "FILE_NAME('chain.stp','2026-01-01T00:00:00',(''),(''),'','','');\n"
         "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
         "#1=APPLICATION_CONTEXT('');\n#2=PRODUCT_CONTEXT('',#1,'');\n#3=PRODUCT_DEFINITION_CONTEXT('',#1,'');\n"
         "#4=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));\n"
         "#5=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNIT_ASSIGNED_CONTEXT((#4))REPRESENTATION_CONTEXT('',''));\n"
         "#6=CARTESIAN_POINT('',(0.,0.,0.));\n#7=DIRECTION('',(0.,0.,1.));\n#8=DIRECTION('',(1.,0.,0.));\n"
         "#9=AXIS2_PLACEMENT_3D('',#6,#7,#8);\n";
  // Writes levels + 1 products, numbered from 0, each but the first linked to the one before it.
  for (long i = 0; i <= levels; ++i) {
    // Product i owns the entity numbers from 100 + 16 i. It uses at most eleven of them, b to b +
    // 10, so neighbours cannot collide: product 1 has 116 to 126, product 2 starts at 132.
    const long b = 100 + 16 * i;
    out << "#" << b << "=PRODUCT('P" << i << "','','',(#2));\n#" << b + 1 << "=PRODUCT_DEFINITION_FORMATION('','',#"
        << b << ");\n#" << b + 2 << "=PRODUCT_DEFINITION('','',#" << b + 1 << ",#3);\n#" << b + 3
        << "=PRODUCT_DEFINITION_SHAPE('','',#" << b + 2 << ");\n#" << b + 4 << "=SHAPE_DEFINITION_REPRESENTATION(#"
        << b + 3 << ",#" << b + 5 << ");\n#" << b + 5 << "=SHAPE_REPRESENTATION('',(#9),#5);\n";
    // Product 0 is the root and has no parent to be placed in.
    if (i == 0) continue;
    const long p = b - 16;
    // Links the parent's product definition, p + 2, to this one's, b + 2. The entities after it
    // tie the link to both shape representations, with a transformation between two identical
    // placements.
    out << "#" << b + 6 << "=NEXT_ASSEMBLY_USAGE_OCCURRENCE('U" << i << "','','',#" << p + 2 << ",#" << b + 2
        << ",$);\n#" << b + 7 << "=PRODUCT_DEFINITION_SHAPE('','',#" << b + 6 << ");\n#" << b + 8
        << "=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#" << b + 9 << ",#" << b + 7 << ");\n#" << b + 9
        << "=(REPRESENTATION_RELATIONSHIP('','',#" << b + 5 << ",#" << p + 5
        << ")REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#" << b + 10
        << ")SHAPE_REPRESENTATION_RELATIONSHIP());\n#" << b + 10 << "=ITEM_DEFINED_TRANSFORMATION('','',#9,#9);\n";
  }
  out << "ENDSEC;\nEND-ISO-10303-21;\n";
}

// A zip archive of the entries, made with libzip.
void WriteArchive(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  int error = 0;
  zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  // libzip reads the buffers when the archive is closed, so the contents must live and stay in
  // place until then. A deque does not move its elements as it grows; a vector would.
  std::deque<std::string> keep;
  for (const auto& [name, content] : entries) {
    keep.push_back(content);
    // The last argument, 0, tells libzip not to free the buffer, which belongs to the deque.
    zip_source_t* source = zip_source_buffer(zip, keep.back().data(), keep.back().size(), 0);
    ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(zip), 0);
}

}  // namespace

// Stack use does not grow with the depth of the structure: the run finishes, in the test's own process.
TEST(HostImport, AHundredThousandLevelChainImports) {
  const fs::path dir = MakeTempDir("ravelin-chain");
  ASSERT_FALSE(dir.empty());
  // Deep enough that a function calling itself once per level would be likely to exhaust an
  // ordinary stack.
  const int levels = 100000;
  WriteChain(dir / "chain.stp", levels);
  KOVHostImport::Request request;
  request.path = (dir / "chain.stp").string();
  KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.reason;
  ASSERT_TRUE(outcome.record);
  EXPECT_EQ(outcome.record->products.size(), static_cast<size_t>(levels) + 1);
  // The last product that still holds another. In its key the number is that of its formation
  // entity, b + 1: 100 + 16 x 99999 + 1 = 1600085.
  const KOVHostRecord::Product* deepest = outcome.record->Find("P" + std::to_string(levels - 1) + "#" +
                                                               std::to_string(100 + 16 * (levels - 1) + 1));
  ASSERT_TRUE(deepest);
  ASSERT_EQ(deepest->instances.size(), 1u);
  // A long chain is not a cycle, so the walk must not have given up on any product.
  EXPECT_TRUE(outcome.record->walkErrors.empty());
  fs::remove_all(dir);
}

// Memory that cannot be had, while the file is opened or while it is converted, fails that import with a
// message; the process goes on.
TEST(HostImport, AnAllocationThatFailsIsAFailedImportWithAMessage) {
  struct Case {
    const char* when;
    const char* attribute;  // whose reads find no memory
    HRESULT result;         // the task's: the open fails, or the conversion stops
  } cases[] = {{"opening", "NAME", E_FAIL}, {"converting", "EDGE_GEOMETRY", E_OUTOFMEMORY}};
  const fs::path dir = MakeTempDir("ravelin-no-memory");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // The hook throws whenever an attribute of this name is read, so the failure comes at a known
    // point and does not depend on the memory of the machine.
    DXSdaiErrorEvent::SetFailingAttribute(c.attribute, [](std::string_view) { throw std::bad_alloc(); });
    KOVHostImport::Request request;
    request.path = RAVELIN_FIXTURES "/shape/cube-brep-mm.stp";
    // Written as the host walks: the elements, and so their geometry, are read.
    request.recordPath = (dir / "record.json").string();
    request.laterOutputs.emplace_back("the record", request.recordPath);
    const KOVHostImport::Outcome outcome = KOVHostImport::Run(request);
    // The hook stays set for the whole process, so it is removed right after the run, before an
    // assertion can leave the test.
    DXSdaiErrorEvent::SetFailingAttribute("", nullptr);
    EXPECT_EQ(outcome.exitCode, 4);
    EXPECT_NE(outcome.reason.find("There is not enough memory to import"), std::string::npos) << outcome.reason;
    ASSERT_TRUE(outcome.record);
    EXPECT_EQ(outcome.record->taskResult, c.result);
    // The message must be there exactly once, however many layers the failure passes on its way
    // out.
    EXPECT_EQ(std::count_if(outcome.record->messages.begin(), outcome.record->messages.end(),
                            [](const auto& m) { return m.key == "KOVStepMsg.Imp.OutOfMemory"; }),
              1);
  }
  fs::remove_all(dir);
}

TEST_F(Cli, AnArchiveImportsEndToEnd) {
  const fs::path archive = _dir / "bracket.stpa";
  // A text file comes first in the archive, so the import has to choose the STEP entry instead of
  // taking the first one.
  WriteArchive(archive, {{"readme.txt", "the sample"}, {"bracket-assembly.stp",
                                                        ReadAll(RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp")}});
  const fs::path tmp = _dir / "tmp";
  fs::create_directory(tmp);
  const fs::path json = _dir / "archive.json";
  CliRun r = Import({archive.string(), "--json", json.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(ReadAll(json));
  EXPECT_EQ(j["counts"]["products"], 4);
  EXPECT_EQ(j["counts"]["instances"], 4);
  EXPECT_EQ(j["products"]["BRACKET_ASM#21"]["file"]["original_path"], "bracket-assembly.stp");
  // The extra entry must not cause a message.
  EXPECT_EQ(j["counts"]["messages"], 0);
}

// Each run must fail with 4, give its reason and leave the unpacking folder empty.
TEST_F(Cli, HostileAndOversizedInputsFailLeavingNothing) {
  const fs::path tmp = _dir / "tmp";
  fs::create_directory(tmp);
  const std::string sample = ReadAll(RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp");
  // The first entry is a sound model and the second has a name that leads out of the folder, so
  // the archive must be refused as a whole and not just in part.
  WriteArchive(_dir / "evil.stpa", {{"bracket.stp", sample}, {"../evil.stp", "evil"}});
  const fs::path packed = _dir / "bracket.stpZ";
  gzFile gz = gzopen(packed.c_str(), "wb");
  ASSERT_NE(gz, nullptr);
  gzwrite(gz, sample.data(), static_cast<unsigned>(sample.size()));
  gzclose(gz);
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // The third case breaks both rules; the expected reason shows that names are judged before the
  // size limit.
  const Case cases[] = {
      {{(_dir / "evil.stpa").string()}, "unsafe entry name: ../evil.stp"},
      {{packed.string(), "--set", "UnpackLimit=1024"}, "unpack limit"},
      {{(_dir / "evil.stpa").string(), "--set", "UnpackLimit=1024"}, "unsafe entry name"},
  };
  // The children unpack below this test's folder.
  const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    CliRun r = Import(c.args);
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    // tmp is where the program unpacks, so leftovers would show here; the line after next looks
    // one level higher for the file named in the archive.
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_FALSE(fs::exists(_dir / "evil.stp"));
  }
  if (saved.empty()) ::unsetenv("TMPDIR");
  else ::setenv("TMPDIR", saved.c_str(), 1);
}

TEST_F(Cli, RequestsThatCannotBeMetSayWhy) {
  const std::string sample = RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp";
  // The two links point at each other, so resolving either one ends in the system's error for too
  // many links. The first can be made before its target exists.
  fs::create_symlink(_dir / "loop-b.stp", _dir / "loop-a.stp");
  fs::create_symlink(_dir / "loop-a.stp", _dir / "loop-b.stp");
  // The content is XML but the extension is not one the import reads as XML, so the reason has to
  // name the one that is.
  std::ofstream(_dir / "model.xml") << "<?xml version=\"1.0\"?>\n<Uos/>\n";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string reason;
  };
  // The requests fail in order of code: outputs with 6, inputs with 2 and 3, switch values with 5.
  // The values are whole numbers outside the switch's range, or no number at all.
  const std::vector<Case> cases = {
      {{sample, "--log", (_dir / "no/such/folder/run.log").string()}, 6, "cannot write the log "},
      {{sample, "--trace", (_dir / "no/such/folder/run.trace").string()}, 6, "cannot write the trace "},
      {{sample, "--log", _dir.string()}, 6, "cannot write the log "},
      {{(_dir / "loop-a.stp").string()}, 2, "Too many levels of symbolic links"},
      {{(_dir / "model.xml").string()}, 3, "give it the extension \".stpx\""},
      {{sample, "--set", "GVP=2"}, 5, "unknown switch or value: GVP=2"},
      {{sample, "--set", "GVP=true"}, 5, "unknown switch or value"},
      {{sample, "--set", "GVP=-1"}, 5, "unknown switch or value"},
      {{sample, "--set", "Annotations=3"}, 5, "unknown switch or value"},
      {{sample, "--set", "UnpackLimit=-5"}, 5, "unknown switch or value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    CliRun r = Import(c.args);
    EXPECT_FALSE(r.signalled);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Failing to open an output must not have created the folders missing on its path.
  EXPECT_FALSE(fs::exists(_dir / "no"));
}

// Digits alone are taken: "01" passes as 1, while a leading blank, "1e6" and an empty value are
// refused. GVP ends at 1 and Annotations at 2, whereas UnpackLimit takes 1048576.
TEST(HostImport, SwitchesTakeOnlyTheirOwnValues) {
  struct Case {
    const char* name;
    const char* value;
    bool taken;
  } cases[] = {
      {"GVP", "0", true},          {"GVP", "1", true},          {"GVP", "2", false},
      {"GVP", "true", false},      {"GVP", "01", true},         {"GVP", " 1", false},
      {"Annotations", "2", true},  {"Annotations", "3", false}, {"UnpackLimit", "0", true},
      {"UnpackLimit", "1048576", true}, {"UnpackLimit", "1e6", false}, {"UnpackLimit", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KOVHostImport::SetSwitch(c.name, c.value), c.taken) << c.name << "=" << c.value;
  KOVHostImport::ResetSwitches();
}

// None of these files exists: after Initialize the task must know its road from the name alone.
// ".xml" and the compressed ".stpZ" choose neither XML nor archive.
TEST(HostImport, ExtensionsChooseTheirRoadInAnyLetterCase) {
  struct Case {
    const char* path;
    bool xml;
    bool archive;
  } cases[] = {
      {"a.stpx", true, false},  {"a.STPX", true, false},  {"a.stpxZ", true, false}, {"a.stpXZ", true, false},
      {"a.stpxz", true, false}, {"a.stpa", false, true},  {"a.STPA", false, true},  {"a.STEP", false, false},
      {"a.stp", false, false},  {"a.stpZ", false, false}, {"a.xml", false, false},
  };
  for (const Case& c : cases) {
    KOVVar<KOVStepToZ5> task;
    task.Attach(new KOVStepToZ5());
    task->Initialize(KOVUnicodeString(c.path), nullptr);
    EXPECT_EQ(task->IsXMLMode(), c.xml) << c.path;
    EXPECT_EQ(task->IsArchiveMode(), c.archive) << c.path;
  }
}

// The fixture's assembly has a reference to an entity that is not there. The import succeeds, but
// gives one product with one document and no instances.
TEST_F(Cli, AFailedStructureIsImportedAsTheOnePartItIsCalled) {
  const fs::path json = _dir / "dangling.json";
  CliRun r = Import({std::string(RAVELIN_FIXTURES) + "/documents/asm_dangling.stp", "--json", json.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  nlohmann::json j = nlohmann::json::parse(ReadAll(json));
  EXPECT_EQ(j["counts"]["products"], 1);
  EXPECT_EQ(j["counts"]["instances"], 0);
  EXPECT_EQ(j["counts"]["documents"], 1);
  // The reader's warning on the dangling reference comes first, from the read; then the builder's message.
  ASSERT_EQ(j["messages"].size(), 2u);
  EXPECT_EQ(j["messages"][0]["key"], "KOVStepMsg.Imp.Read.DanglingReference");
  // The second message tells the user that an assembly was taken as a part, so the missing
  // instances do not go unexplained.
  EXPECT_EQ(j["messages"][1]["key"], "KOVStepMsg.Imp.AssemblyAsPart");
}

// /proc takes no new directory, whoever asks: the unpacking fails before writing anything, and says so.
TEST_F(Cli, ATemporaryFolderThatTakesNothingIsNamedInTheReason) {
  const std::string sample = ReadAll(RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp");
  const fs::path packed = _dir / "bracket.stpZ";
  gzFile gz = gzopen(packed.c_str(), "wb");
  ASSERT_NE(gz, nullptr);
  gzwrite(gz, sample.data(), static_cast<unsigned>(sample.size()));
  gzclose(gz);
  // Taken before the change, so that TMPDIR can be restored once the program, which inherits it,
  // has ended.
  const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  ::setenv("TMPDIR", "/proc", 1);
  CliRun r = Import({packed.string()});
  if (saved.empty()) ::unsetenv("TMPDIR");
  else ::setenv("TMPDIR", saved.c_str(), 1);
  EXPECT_EQ(r.exitCode, 4) << r.err;
  // The open bracket at the end shows that a cause follows the name of the folder.
  EXPECT_NE(r.err.find("no temporary directory can be made in /proc ("), std::string::npos) << r.err;
}

// An AP242 XML assembly reaches the host as the same kind of tree as a Part 21 one, down to its nested files.
TEST_F(Cli, XmlAssemblyGivesItsProductTreeInAnyExtensionCase) {
  const fs::path fixtures = fs::path(RAVELIN_FIXTURES) / "xml" / "products";
  // The whole folder is copied, so the files the assembly refers to, such as geometry/bolt.stpx,
  // lie beside each of the renamed copies.
  fs::copy(fixtures, _dir, fs::copy_options::recursive);
  const std::string text = ReadAll(_dir / "asm.stpx");
  {
    // The stream lives in a block of its own, so the copy is flushed and closed before the program
    // reads it.
    std::ofstream out(_dir / "ASM.STPX", std::ios::binary);
    out << text;
  }
  gzFile packed = gzopen((_dir / "asm.stpXZ").c_str(), "wb");
  ASSERT_NE(packed, nullptr);
  ASSERT_EQ(gzwrite(packed, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
  gzclose(packed);
  for (const char* name : {"asm.stpx", "ASM.STPX", "asm.stpXZ"}) {
    SCOPED_TRACE(name);
    CliRun r = Import({(_dir / name).string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The lines hold names, placements and indentation together. Those with "=>" show the file
    // opened behind an instance and the product found in it.
    for (const std::string& line : std::vector<std::string>{"  Top assembly\n", "  +- PLATE-01.1 -> Plate  [part]  at (10, 0, 0)\n",
                                   "  |  => Bracket  [part]  (" + (_dir / "plate.stp").string() + ")\n",
                                   "  +- PLATE-01.2 -> Plate  [part]  at (0, 50, 0)\n",
                                   "  `- SUB-01.1 -> Sub assembly  at (0, 0, 100)\n",
                                   "     `- BOLT-M6.1 -> BOLT-M6  [part]  at (10, 20, 0)\n",
                                   "        => Bolt M6  ", (_dir / "geometry" / "bolt.stpx").string() + ")\n"})
      EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    EXPECT_EQ(r.out.find("(no product structure)"), std::string::npos);
    // The nested file's part refers back to asm.stpx: open above, it is not opened again; other copies may open it.
    const bool reopened = r.out.find("=> Top assembly  (" + (_dir / "asm.stpx").string()) != std::string::npos;
    // For asm.stpx the reference leads to the file already open above. For the other two names it
    // leads to a different file, which is then opened, so the line appears.
    EXPECT_EQ(reopened, std::string(name) != "asm.stpx");
  }
}

TEST_F(Cli, TessellatedNodesReachTheRecordWithTheirCounts) {
  const fs::path json = _dir / "t.json";
  CliRun r = Import({RAVELIN_FIXTURES "/documents/tessellated-inch.stp", "--json", json.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Tessellated: "), std::string::npos) << r.out;
  nlohmann::json j = nlohmann::json::parse(ReadAll(json));
  nlohmann::json tess;
  for (const auto& rep : j["document"]["representations"])
    if (rep["name"] == "TessellatedRepresentation") tess = rep;
  // If no representation had the name, tess would still be null and this comparison would end the
  // test.
  ASSERT_EQ(tess["result"], "S_OK");
  ASSERT_EQ(tess["tessellated"].size(), 1u);
  std::map<std::string, nlohmann::json> byId;
  // Walks the tree of nodes and files them by id. It is a std::function because a lambda cannot
  // call itself by its own name.
  std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& nodes) {
    for (const auto& n : nodes) {
      // The first node met with an id is kept, so a node reached by two paths is entered once.
      if (!byId.count(n["id"].get<std::string>())) byId[n["id"].get<std::string>()] = n;
      if (n.contains("children")) collect(n["children"]);
    }
  };
  collect(tess["tessellated"]);
  // Ids are the file's: #21 (three points by PNINDEX, one triangle), #22 (an index past the points, refused),
  // #24 (two strips and a fan), #30 the point set and #31 the surface set, each its own child.
  EXPECT_EQ(byId["21"]["points"], 3);
  EXPECT_EQ(byId["21"]["triangles"], 1);
  EXPECT_EQ(byId["21"]["type"], 2);
  // The faulty node is recorded with its failure, while the nodes around it are still converted.
  EXPECT_EQ(byId["22"]["geometry_result"], "E_FAIL");
  // Strips and fans are counted apart from listed triangles: this node contributes 3 + 1 = 4 to
  // the total below.
  EXPECT_EQ(byId["24"]["strip_triangles"], 3);
  EXPECT_EQ(byId["24"]["fan_triangles"], 1);
  EXPECT_EQ(byId["30"]["kind"], 3);
  EXPECT_EQ(byId["30"]["children"][0]["points"], 2);
  EXPECT_EQ(byId["31"]["children"][0]["kind"], 6);
  EXPECT_EQ(byId["40"]["type_name"], "TESSELLATED_SHAPE_REPRESENTATION");
  // Listed triangles and those of strips and fans, each distinct node once: #21, #24 (3 + 1), #31, #35 (2), #36.
  EXPECT_EQ(j["counts"]["triangles"], 9);
  // The record's count must equal the number of different ids collected here, so a node that is
  // shared may not be counted again.
  EXPECT_EQ(j["counts"]["tessellated_nodes"], byId.size());
}

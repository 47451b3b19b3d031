// Node tree built by the SAX reader: golden dumps of small files, and the node tree's own rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "KOVStepXMLNodeContainer.h"
#include "XmlTreeSupport.h"

namespace fs = std::filesystem;
using namespace xmltest;

namespace {
const fs::path kTree = fs::path(RAVELIN_FIXTURES) / "xml/tree";

// Set RAVELIN_UPDATE_GOLDEN=1 to rewrite the .tree files after a deliberate change.
TEST(XmlTree, GoldenDumps) {
  for (const char* name : {"asm_two_level", "bad_nesting", "empty_uid", "reference_keeps_definition", "leaf_texts",
                           "containers"}) {
    SCOPED_TRACE(name);
    Parsed parsed = ParseFile((kTree / (std::string(name) + ".stpx")).string());
    // A fatal assertion leaves the whole test, so the fixtures after a failing one are not
    // compared in that run.
    ASSERT_EQ(parsed.hr, S_OK);
    std::string dump = Dump(parsed);
    fs::path golden = kTree / (std::string(name) + ".tree");
    // Any value of the variable turns this on, even 0. The temporary stream closes at the end of
    // the statement, so the comparison below already reads the new text.
    if (std::getenv("RAVELIN_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << dump;
    EXPECT_EQ(dump, ReadText(golden));
  }
}
}  // namespace

namespace {
TEST(XmlTree, TrackedKeysFollowNameTypeAndSetting) {
  const std::string file = (kTree / "tracking.stpx").string();
  for (bool advancedFilter : {false, true}) {
    SCOPED_TRACE(advancedFilter ? "with the advanced filter setting" : "without it");
    // The variable is set or removed before ParseFile creates the reader, so an inherited value
    // affects neither round.
    if (advancedFilter)
      setenv("STEPPDM_AdvancedFilter_Definition", "", 1);
    else
      unsetenv("STEPPDM_AdvancedFilter_Definition");
    Parsed parsed = ParseFile(file);
    ASSERT_EQ(parsed.hr, S_OK);
    EXPECT_EQ(Uids(parsed.reader->tracked["OccurrenceSingleOccurrence"]), " o1");
    EXPECT_EQ(Uids(parsed.reader->tracked["RepresentationLinkMotionAlongPath"]), " r1");
    // Ask count before using operator[] on this key: operator[] would insert an empty list and
    // make the count 1.
    EXPECT_EQ(parsed.reader->tracked.count("ProductConfiguration"), advancedFilter ? 1u : 0u);
    if (advancedFilter) {
      EXPECT_EQ(Uids(parsed.reader->tracked["ProductConfiguration"]), " pc1");
    }
    KOVVar<KOVStepXMLNodeContainer> container;
    parsed.reader->GetNodeContainer(container);
    // The setting changes only the tracking; the node itself is in the tree in both rounds.
    EXPECT_EQ(container->FindNode("pc1")->GetName().str(), "ProductConfiguration");
  }
  unsetenv("STEPPDM_AdvancedFilter_Definition");
}

TEST(XmlTree, RootNamesTheFileAndItsAbsoluteFolder) {
  fs::path before = fs::current_path();
  fs::current_path(kTree);
  Parsed parsed = ParseFile("bad_nesting.stpx");
  // Restored before the first assertion, so a failure cannot leave later tests in the wrong
  // folder, and a relative fixture path below resolves as it did at the start.
  fs::current_path(before);
  ASSERT_EQ(parsed.hr, S_OK);
  KOVVar<KOVStepXMLNodeContainer> container;
  parsed.reader->GetNodeContainer(container);
  EXPECT_EQ(container->GetRootNode()->GetAttribute("FilePath").str(), "bad_nesting.stpx");
  // FilePath stays as passed, while Path is the absolute folder with a closing slash, which kTree
  // lacks and the test adds.
  EXPECT_EQ(container->GetRootNode()->GetAttribute("Path").str(), fs::absolute(kTree).lexically_normal().string() + "/");
}
}  // namespace

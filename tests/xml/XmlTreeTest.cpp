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
  for (const char* name : {"asm_two_level", "bad_nesting", "empty_uid", "reference_keeps_definition", "leaf_texts"}) {
    SCOPED_TRACE(name);
    Parsed parsed = ParseFile((kTree / (std::string(name) + ".stpx")).string());
    ASSERT_EQ(parsed.hr, S_OK);
    std::string dump = Dump(parsed);
    fs::path golden = kTree / (std::string(name) + ".tree");
    if (std::getenv("RAVELIN_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << dump;
    EXPECT_EQ(dump, ReadText(golden));
  }
}
}  // namespace

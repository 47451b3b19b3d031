// What the import says of a product structure agrees with what the host receives, and one document answers
// its description the same way through each of its interfaces.
#include <gtest/gtest.h>

#include <filesystem>

#include "DocumentHarness.h"
#include "KOVIExchangeDocumentHeaderInfo.h"

namespace {

std::string TaskFixture(const std::string& name) { return std::string(RAVELIN_FIXTURES) + "/task/" + name; }

TEST_F(DocumentTest, TheAssemblyIsCalledOnePartOnlyWhenItIsOne) {
  // multiRoot is the input, written into the option as TRUE or FALSE; onePart and products are the
  // expected outcome. The three expectations vary separately: the dangling and the cyclic file
  // still list 3 products although they count as one part.
  struct Case {
    const char* what;
    std::string file;
    bool multiRoot;
    bool onePart;
    int products;
  };
  const Case cases[] = {
      {"an occurrence without its relationship", Fixture("asm_dangling.stp"), false, true, 3},
      {"a cycle below the root", Fixture("cycle_below_root.stp"), false, true, 3},
      {"further roots without shape", TaskFixture("pdm-approval-date-owner-document.stp"), true, false, 4},
      {"a sound assembly", Fixture("asm_basic.stp"), false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProcessState();
    KOVStepOptionsFromVURN::CreateInstance();
    HRESULT hr;
    auto document =
        Open(c.file, hr, {{"VURN_STP_CREATE_ASSEMBLY_FOR_MULTIROOT_ALONE", c.multiRoot ? "TRUE" : "FALSE"}});
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    // The message must appear exactly once when the file is taken as one part and not at all
    // otherwise, so a repeated message fails as well.
    EXPECT_EQ(CountKey("KOVStepMsg.Imp.AssemblyAsPart"), c.onePart ? 1 : 0);
    EXPECT_EQ(link->GetProdSize(), c.products);
    if (c.onePart) {
      // One part: the root is product 0 standing for the whole file, and no occurrence is left to walk.
      EXPECT_EQ(link->IsAnAssembly(), 0);
      EXPECT_EQ(link->GetRootRank(), 0);
      EXPECT_EQ(link->GetProd(0)->isAPart, 3);
      EXPECT_EQ(link->GetNodeSize(), 0);
      for (int i = 0; i < link->GetProdSize(); ++i) EXPECT_TRUE(link->GetProd(i)->children.empty()) << i;
    } else {
      // A real tree shows in two places that must agree: nodes to walk, and children under the
      // product at the root rank.
      EXPECT_GT(link->GetNodeSize(), 0);
      EXPECT_FALSE(link->GetProd(link->GetRootRank())->children.empty());
    }
  }
}

TEST_F(DocumentTest, TheDescriptionIsTheSameThroughTheDocumentAndItsHeader) {
  for (const std::string& file :
       {TaskFixture("pdm-approval-date-owner-document.stp"), TaskFixture("pdm-part-header.stp"),
        Fixture("part_single.stp")}) {
    SCOPED_TRACE(file);
    ResetProcessState();
    HRESULT hr;
    auto document = Open(file, hr, {{"PurePartWanted", "TRUE"}});
    ASSERT_TRUE(document);
    KOVIExchangeDocumentHeaderInfo_var header(document);
    ASSERT_TRUE(header);
    // Both strings start with the same text. If neither call writes, they still match; if just one
    // of them writes, the comparison below shows the difference.
    KOVUnicodeString fromDocument("unset"), fromHeader("unset");
    HRESULT a = document->GetDocumentDescription(fromDocument);
    HRESULT b = header->GetDocumentDescription(fromHeader);
    // Two calls that both answer E_NOTIMPL would pass the equality check, so that answer is
    // excluded first.
    EXPECT_NE(a, E_NOTIMPL);
    EXPECT_EQ(a, b);
    EXPECT_EQ(fromDocument.str(), fromHeader.str());
  }
}

}  // namespace

namespace {

// Real assemblies of two CAD systems: a tree of several products, and no word of a single part.
TEST_F(DocumentTest, RealAssembliesAreTreesWithoutTheOnePartMessage) {
  const std::filesystem::path folder = std::filesystem::path(RAVELIN_SHARED_DIR) / "corpus/step/caxif";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder;
  // Counts the files really opened. A folder that exists but holds no .stp file would otherwise
  // pass without checking anything; the final expectation turns that into a failure.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".stp") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ResetProcessState();
    KOVStepOptionsFromVURN::CreateInstance();
    HRESULT hr;
    // The multi-root option is on for every file here, and even so none of them may be reported as
    // one part.
    auto document = Open(entry.path().string(), hr, {{"VURN_STP_CREATE_ASSEMBLY_FOR_MULTIROOT_ALONE", "TRUE"}});
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(CountKey("KOVStepMsg.Imp.AssemblyAsPart"), 0);
    EXPECT_NE(link->IsAnAssembly(), 0);
    EXPECT_GT(link->GetNodeSize(), 1);
    EXPECT_FALSE(link->GetProd(link->GetRootRank())->children.empty());
    ++files;
  }
  EXPECT_GT(files, 0);
}

}  // namespace

// Real files of the shared corpus open, with the structure their kind implies.
#include <filesystem>

#include "DocumentHarness.h"

namespace {
std::string CorpusDir(const char* sub) { return std::string(RAVELIN_SHARED_DIR) + "/corpus/step/" + sub; }
}  // namespace

// The two files must give the same answers: assembly kind 1, exactly 13 nodes, a transformation on
// each node and a root product at the root rank. Without the corpus directory the test skips
// instead of failing.
TEST_F(DocumentTest, CaxifAssembliesHaveThirteenOccurrences) {
  if (!std::filesystem::is_directory(CorpusDir("caxif"))) GTEST_SKIP() << "no shared corpus";
  for (const char* name : {"as1-oc-214.stp", "as1_pe_203.stp"}) {
    SCOPED_TRACE(name);
    // Both files are opened in one process, so the state is reset before each of them.
    ResetProcessState();
    HRESULT hr;
    auto document = Open(CorpusDir("caxif") + "/" + name, hr);
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->IsAnAssembly(), 1);
    EXPECT_EQ(link->GetNodeSize(), 13);
    for (int i = 0; i < link->GetNodeSize(); ++i) EXPECT_NE(link->GetNode(i)->transformation, nullptr);
    EXPECT_TRUE(link->GetProd(link->GetRootRank())->IsRoot());
  }
}

// A model may answer kind 0 or kind 2; kind 1, the answer of the caxif assemblies, fails here.
// Kind 0 requires product 0 to carry isAPart 3, kind 2 requires at least one node.
TEST_F(DocumentTest, NistModelsArePartsOrOldStyleAssemblies) {
  if (!std::filesystem::is_directory(CorpusDir("nist"))) GTEST_SKIP() << "no shared corpus";
  for (const auto& entry : std::filesystem::directory_iterator(CorpusDir("nist"))) {
    if (entry.path().extension() != ".stp") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ResetProcessState();
    HRESULT hr;
    auto document = Open(entry.path().string(), hr);
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    ASSERT_NE(link, nullptr);
    int kind = link->IsAnAssembly();
    EXPECT_TRUE(kind == 0 || kind == 2) << kind;
    EXPECT_GE(link->GetProdSize(), 1);
    if (kind == 0) {
      EXPECT_EQ(link->GetProd(0)->isAPart, 3);
    }
    if (kind == 2) {
      EXPECT_GT(link->GetNodeSize(), 0);
    }
  }
}

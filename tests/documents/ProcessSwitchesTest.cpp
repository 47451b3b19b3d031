// Switches read once per process: each case runs in a fresh copy of the test program.
#include <cstdlib>

#include "DocumentHarness.h"
#include "KOVDXStats.h"

namespace {

// Calling rfind with position 0 allows a match at index 0 alone, so this is a plain prefix test
// that never searches further into the line.
bool ReportHasLineStarting(const std::string& prefix) {
  for (const auto& line : StaticReport()->GetLines())
    if (line.text.rfind(prefix, 0) == 0) return true;
  return false;
}

}  // namespace

TEST_F(DocumentTest, MappedItemRuleSwitchedOffMakesThePart) {
  // The threadsafe style starts the test program anew for the child, so a switch read once per
  // process has not been read when setenv runs.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("KOVDXSTEP_MAPPED_ITEM", "0", 1);
        HRESULT hr;
        auto document = Open(Fixture("mapped_items.stp"), hr);
        bool part = hr == S_OK && LinkOf(document) && LinkOf(document)->IsAnAssembly() == 0 &&
                    LinkOf(document)->GetNodeSize() == 0 && CountKey("KOVStepMsg.Imp.OldStyleAssemblyStructure") == 0;
        std::_Exit(part ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(DocumentTest, MemoryTraceLinesAfterReadingAndClosing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's verdict travels as its exit code, 0 meaning both lines were found. The closing
  // line is looked for after the document is released, since it belongs to closing.
  EXPECT_EXIT(
      {
        setenv("KOVDXTraceMemory", "1", 1);
        KOVDXStats::CreateCurrent();
        HRESULT hr;
        auto document = Open(Fixture("part_single.stp"), hr);
        bool read = hr == S_OK && ReportHasLineStarting("[MEM] : Apres ReadStepFile : part_single.stp : Memory : ");
        document = nullptr;
        bool closed = ReportHasLineStarting("[MEM] : Apres CloseSdaiModel : part_single.stp : Memory : ");
        std::_Exit(read && closed ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

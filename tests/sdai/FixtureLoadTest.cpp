// Hand-written fixtures: those that must load do so without a fault; those that must fail say why.
#include <gtest/gtest.h>

#include <filesystem>

#include "SdaiTestText.h"

namespace {
// Reads small STEP files from disk and compares the result code, instance count and diagnostics
// with a table. Files in must-load have to give no diagnostic at all, while those in must-fail
// have to name the expected fault first.
const std::string kDir = std::string(RAVELIN_FIXTURES) + "/sdai/";

TEST(FixtureLoad, MustLoadFilesLoadCleanly) {
  const struct {
    const char* file;
    size_t instances;
    const char* name;
  } cases[] = {
      {"brep-cube-face.stp", 20, "cube-face.stp"},
      {"edition3-two-sections.stp", 4, "Mod\xC3\xA8le.stp"},
      {"crlf-config-control.stp", 3, "crlf.stp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    DXSdaiModel m("fixture", "");
    ASSERT_EQ(m.ReadFile(kDir + "must-load/" + c.file), 0);
    EXPECT_EQ(m.GetInstanceCount(), c.instances);
    EXPECT_EQ(m.GetHeader().name, c.name);
    for (const DXSdaiDiagnostic& d : m.GetDiagnostics()) ADD_FAILURE() << d.line << ":" << d.column << " " << d.message;
  }
}

TEST(FixtureLoad, MustFailFilesReportTheirFault) {
  // A fault need not stop the read: without a header or data section the result is nonzero and no
  // instance is kept, but an unterminated string or a duplicate id gives result 0 and keeps the
  // instances that could be read.
  const struct {
    const char* file;
    int result;
    DXSdaiDiagnosticKind kind;
    std::uint32_t line;
    size_t instances;
  } cases[] = {
      {"no-data-section.stp", 3, DXSdaiDiagnosticKind::MissingData, 5, 0},
      {"not-part21.stp", 2, DXSdaiDiagnosticKind::MissingHeader, 1, 0},
      {"truncated-in-string.stp", 0, DXSdaiDiagnosticKind::UnterminatedString, 7, 1},
      {"dangling-and-duplicate.stp", 0, DXSdaiDiagnosticKind::DuplicateId, 7, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    DXSdaiModel m("fixture", "");
    EXPECT_EQ(m.ReadFile(kDir + "must-fail/" + c.file), c.result);
    ASSERT_FALSE(m.GetDiagnostics().empty());
    // Only the first diagnostic is compared, so later ones may follow without failing the test.
    EXPECT_EQ(static_cast<int>(m.GetDiagnostics().front().kind), static_cast<int>(c.kind));
    EXPECT_EQ(m.GetDiagnostics().front().line, c.line);
    EXPECT_EQ(m.GetInstanceCount(), c.instances);
  }
}
}  // namespace

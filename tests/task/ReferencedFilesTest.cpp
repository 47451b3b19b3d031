// The import end to end through the stand-in host: PDM getters of products and files referenced by products.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "KOVComponentRegistry.h"
#include "KOVHostImport.h"
#include "KOVStepInputDocument.h"
#include "KOVStepTools.h"
#include "KOVTrace.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Copies the fixtures into a fresh directory, adds the files that have to be made on the spot, and
// lets the tests run a complete import on one of them. The tests then compare the record left by
// the host, which holds the products found and, nested below them, the documents they refer to.
class ThroughHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Another test of this program may have put a scripted document in its place.
    KOVComponentRegistry::Instance().Register(
        "Input_stp", [] { return static_cast<KOVIExchangeInputDocument*>(new KOVStepInputDocument()); }, {"stp", "step"});
    // The flags are shared by the whole program, so each test starts by initialising them.
    KOVStepTools::InitFlags(0);
    // A directory name with ".stp" in it: only a file's own extension may change when a packed copy is looked for.
    _dir = MakeTempDir("ravelin-task.stp");
    ASSERT_FALSE(_dir.empty());
    // The files are copied, not read in place, so that references between them resolve in the same
    // directory as the packed, native and broken files made below.
    for (const char* f : {"ext-assembly.stp", "ext-part.stp", "ext-cycle-a.stp", "ext-cycle-b.stp",
                          "pdm-approval-date-owner-document.stp", "pdm-part-header.stp"})
      fs::copy_file(fs::path(RAVELIN_FIXTURES) / "task" / f, _dir / f);
    std::ifstream in(_dir / "ext-part.stp", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Holds the content of ext-part.stp in gzip form. No packed.stp is written beside it, so a
    // reference can be served by the compressed file alone.
    gzFile gz = gzopen((_dir / "packed.stpZ").c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    // gzwrite returns the number of uncompressed bytes it took, which is why it is compared with
    // the text's size and not with the size of the file.
    ASSERT_EQ(gzwrite(gz, text.str().data(), static_cast<unsigned>(text.str().size())), static_cast<int>(text.str().size()));
    // Closing writes out what zlib still buffers; before that the packed file is incomplete.
    gzclose(gz);
    // The content does not matter, but the file has to exist for its path to be answered.
    std::ofstream(_dir / "model.qelt") << "not read here\n";
    // A header with no data section: the file is found, so its path is answered, but it cannot be
    // opened as a document.
    std::ofstream(_dir / "broken-ref.stp") << "ISO-10303-21;\nHEADER;\nENDSEC;\n";
  }
  void TearDown() override { fs::remove_all(_dir); }

  // Sets nothing but the path, so the import runs with the default values of every other request
  // field.
  KOVHostImport::Outcome Import(const std::string& file) {
    KOVHostImport::Request request;
    request.path = (_dir / file).string();
    return KOVHostImport::Run(request);
  }
  std::string In(const std::string& name) const { return (_dir / name).string(); }

  fs::path _dir;
};

TEST_F(ThroughHost, ReferencedFilesByKind) {
  // The trace is shared by the program's tests. Without clearing it, the search for the missing
  // reference at the end could match text from an earlier import.
  GetStepTrace()->Clear();
  KOVHostImport::Outcome outcome = Import("ext-assembly.stp");
  // The record is dereferenced next, so a failed import has to stop the test here and show its
  // reason.
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostRecord& r = *outcome.record;
  struct Case {
    const char* product;
    // The result the host got when it asked the product for its document. It is independent of the
    // path: P_BROKEN has a path and still fails.
    HRESULT document;
    std::string filePath;  // empty: GetFilePath answered nothing
    std::string documentPath;
  };
  const Case cases[] = {
      {"P_OK#201", S_OK, In("ext-part.stp"), In("ext-part.stp")},
      {"P_AGAIN#301", S_OK, In("ext-part.stp"), In("ext-part.stp")},  // the same file again is no cycle
      {"P_PACKED#401", S_OK, In("packed.stpZ"), In("packed.stpZ")},   // only the compressed file exists
      {"P_MISSING#501", E_FAIL, "", ""},
      {"P_NATIVE#601", E_FAIL, In("model.qelt"), ""},  // served by a host component this build lacks
      {"P_BROKEN#701", E_FAIL, In("broken-ref.stp"), ""},  // a referenced file that does not open is not kept
  };
  for (const Case& c : cases) {
    const KOVHostRecord::Product* p = r.Find(c.product);
    ASSERT_NE(p, nullptr) << c.product;
    EXPECT_EQ(p->documentResult, c.document) << c.product;
    // value_or turns an absent path into an empty text, so this comparison does not tell the two
    // apart.
    EXPECT_EQ(p->filePath.value_or(""), c.filePath) << c.product;
    // A null document counts as an empty path, so the failing cases also check that no document
    // was recorded.
    EXPECT_EQ(p->document ? p->document->path : "", c.documentPath) << c.product;
  }
  // The referenced part's own structure was walked.
  const KOVHostRecord::Product* ok = r.Find("P_OK#201");
  ASSERT_TRUE(ok && ok->document);
  EXPECT_EQ(ok->document->roots, std::vector<std::string>{"EXT_PART#101"});
  EXPECT_TRUE(GetStepTrace()->Contains("\tReal RefName = missing "));
}

// The first file opens the second through TO_B, and TO_A leads back to the first. Only that
// closing reference fails; the import as a whole still ends with exit code 0 and keeps the second
// file's structure.
TEST_F(ThroughHost, ReferenceCycleIsRefusedWhereItCloses) {
  GetStepTrace()->Clear();
  KOVHostImport::Outcome outcome = Import("ext-cycle-a.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostRecord& r = *outcome.record;
  const KOVHostRecord::Product* toB = r.Find("TO_B#201");
  ASSERT_TRUE(toB);
  EXPECT_EQ(toB->documentResult, S_OK);
  ASSERT_TRUE(toB->document);
  EXPECT_EQ(toB->document->roots, std::vector<std::string>{"CYCLE_B#101"});
  const KOVHostRecord::Product* toA = r.Find("TO_A#201");
  ASSERT_TRUE(toA);
  // The path of the refused reference is still answered, because the cycle is noticed when the
  // document is opened and not when the path is resolved.
  EXPECT_EQ(toA->filePath.value_or(""), In("ext-cycle-a.stp"));
  EXPECT_EQ(toA->documentResult, E_FAIL);
  EXPECT_EQ(toA->document, nullptr);
  // The reason for the refusal goes to the trace, which is why it was cleared before the import.
  EXPECT_TRUE(GetStepTrace()->Contains("references itself"));
}

TEST_F(ThroughHost, ProductPDMGettersReadApprovalsDatesAndOwners) {
  KOVHostImport::Outcome outcome = Import("pdm-approval-date-owner-document.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostRecord& r = *outcome.record;
  using P = std::vector<KOVHostRecord::Property>;
  // Turns the properties into "name=value" texts, so that one comparison covers names, values and
  // their order and a failure prints readable lists.
  auto pairs = [](const P& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(p.name + "=" + p.value);
    return out;
  };
  const KOVHostRecord::Product* a = r.Find("A#11");
  ASSERT_TRUE(a);
  // The "-" marks an absent value, which keeps it apart from one that is present but empty.
  EXPECT_EQ(a->approvalStatus.value_or("-"), "approved");
  EXPECT_EQ(a->approvalLevel.value_or("-"), "level 2");
  EXPECT_EQ(pairs(a->approver), (std::vector<std::string>{"PERSON=jdoe", "ROLE=checker"}));
  EXPECT_EQ(pairs(a->owner), (std::vector<std::string>{"PERSON=jdoe", "ROLE=design_owner", "ORGANIZATION=Ravelin Works"}));
  EXPECT_EQ(a->revision.value_or("-"), "2024-03-07T09:05:02.0Z");
  EXPECT_EQ(pairs(a->objectInformation), (std::vector<std::string>{"CATEGORY=part", "VNAME=Part A"}));
  const KOVHostRecord::Product* b = r.Find("B#71");
  ASSERT_TRUE(b);
  // Without approval data the optional values stay unset and the lists stay empty; the getters do
  // not leave empty texts behind.
  EXPECT_FALSE(b->approvalStatus);
  EXPECT_FALSE(b->revision);
  EXPECT_TRUE(b->owner.empty());
  EXPECT_TRUE(b->approver.empty());
  // The first approval of C in file order has no status: no approval is answered.
  const KOVHostRecord::Product* c = r.Find("C#81");
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->approvalStatus);
}

TEST_F(ThroughHost, DocumentHeaderPDMInformationAndOrientation) {
  KOVHostImport::Outcome outcome = Import("pdm-part-header.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  const KOVHostRecord& r = *outcome.record;
  // The whole map is compared, so an additional header entry fails the test as much as a missing
  // one.
  const std::map<std::string, std::string> expected = {
      {"ApprovalLevel", "level 2"},   {"ApprovalStatus", "approved"},
      {"Description", "A with its documents"}, {"FileName", "Part A"},
      {"Format", "geometry"},         {"Modeler", "Ravelin Modeler"},
      {"ModificationDate", "2024-03-07T09:05:02.0Z"},
      {"PartNumber", "A"},            {"Revision", "1"},
      {"SourceSystem", "Brightmoor Works exporter"}};
  EXPECT_EQ(r.document.header, expected);
  // The source system here has 25 characters, so the Y-up rule applies: the orientation is 2 and
  // DisplayAxis is the last option handed over.
  EXPECT_EQ(r.document.orientation, std::optional<int>(2));
  ASSERT_FALSE(r.options.empty());
  EXPECT_EQ(r.options.back(), (std::pair<std::string, std::string>{"DisplayAxis", "RotateZXY"}));

  // A source system of exactly ten characters is not long enough for the Y-up rule.
  std::ifstream in(_dir / "pdm-part-header.stp");
  std::ostringstream text;
  text << in.rdbuf();
  std::string edited = text.str();
  // Cuts the source system from 25 to exactly 10 characters and leaves the rest of the file as it
  // was.
  edited.replace(edited.find("Brightmoor Works exporter"), std::string("Brightmoor Works exporter").size(), "Brightmoor");
  std::ofstream(_dir / "pdm-part-ten.stp") << edited;
  // The variable r still refers to the first import's record, so the expectations after this
  // assignment go through outcome.record.
  outcome = Import("pdm-part-ten.stp");
  ASSERT_EQ(outcome.exitCode, 0) << outcome.reason;
  // With the short name the orientation changes from 2 to 3 and DisplayAxis is no longer the last
  // option.
  EXPECT_EQ(outcome.record->document.orientation, std::optional<int>(3));
  EXPECT_NE(outcome.record->options.back().first, "DisplayAxis");
}

}  // namespace

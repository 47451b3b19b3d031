// The document's options, initialisation modes, link ownership, close and release.
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "DXSdaiSession.h"
#include "DocumentHarness.h"
#include "KOVError.h"
#include "KOVIInputFilterServices.h"
#include "KOVStpAsmProd.h"

// Follows a document from its creation by name through options, opening, sharing of its link,
// closing and release. The link carries the opened model; the tests establish which document
// deletes it, and use the static current link to see that it is gone, since a deleted link clears
// that pointer when it was the current one. Pure-part documents add a second static through which
// one document hands its link to another. The remaining tests cover files that fail to open,
// compressed files, and links used without a document.
TEST_F(DocumentTest, RegisteredUnderItsNameAndLateTypes) {
  for (const char* name : {"Input_stp", "stp", "step"}) {
    KOVIExchangeInputDocument_var document;
    EXPECT_EQ(KOVInstantiateComponent(name, IID_KOVIExchangeInputDocument, document.Out()), S_OK) << name;
    ASSERT_TRUE(document) << name;
    KOVIInputFilterServices_var filter(document);
    EXPECT_TRUE(filter) << name;
    EXPECT_EQ(filter->ApplyFilter(nullptr), E_INVALIDARG);
  }
}

TEST_F(DocumentTest, PurePartOptionValues) {
  struct Row {
    const char* name;
    const char* value;
    // The option name is matched with its exact case, while the value may be TRUE, true or 1.
    bool set;
  } rows[] = {
      {"PurePartWanted", "TRUE", true},  {"PurePartWanted", "true", true}, {"PurePartWanted", "1", true},
      {"PurePartWanted", "yes", false},  {"PurePartWanted", "0", false},   {"purepartwanted", "TRUE", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + "=" + row.value);
    // Also deletes the conversion singleton, which would otherwise accept the unrecognised values
    // and change the expected result.
    ResetProcessState();
    KOVIExchangeInputDocument_var document;
    ASSERT_EQ(KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, document.Out()), S_OK);
    // Without the conversion-option singleton, only a recognised value succeeds.
    EXPECT_EQ(document->SetOption(row.name, row.value), row.set ? S_OK : E_FAIL);
    // On an assembly the flag shows as the refusal.
    EXPECT_EQ(document->Initialize(Fixture("asm_basic.stp")), row.set ? E_FAIL : S_OK);
    // An option that failed leaves the document usable: the assembly then opens normally and keeps
    // its link.
    EXPECT_EQ(LinkOf(document) == nullptr, row.set);
  }
}

TEST_F(DocumentTest, OptionsGoToTheConversionSingleton) {
  // Must exist before SetOption. With it in place a name such as MultiRoot is accepted, where the
  // previous test gets E_FAIL for what the document does not recognise.
  KOVStepOptionsFromVURN* conversion = KOVStepOptionsFromVURN::CreateInstance();
  KOVIExchangeInputDocument_var document;
  ASSERT_EQ(KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, document.Out()), S_OK);
  EXPECT_EQ(document->SetOption("MultiRoot", "TRUE"), S_OK);
  EXPECT_EQ(document->SetOption("VURN_STREAM_GENERATION", "1"), S_OK);
  EXPECT_TRUE(conversion->GetBooleanOption("MultiRoot"));
  // This option also switches a process-wide mode, which Close turns off again even though the
  // document was never initialised.
  EXPECT_TRUE(KOVStepTools::IsActiveStreamGenerationMode());
  EXPECT_EQ(document->Close(), S_OK);
  EXPECT_FALSE(KOVStepTools::IsActiveStreamGenerationMode());
}

TEST_F(DocumentTest, EmptyPathAnswersOneAndMakesNoLink) {
  HRESULT hr;
  auto document = Open("", hr);
  // S_FALSE has the value 1, the "one" of the test names; it is not an error code, so callers must
  // compare against S_OK.
  EXPECT_EQ(hr, S_FALSE);
  EXPECT_EQ(LinkOf(document), nullptr);
}

TEST_F(DocumentTest, FilesThatCannotBeUsedAnswerOne) {
  struct Row {
    const char* file;
    // Null where no message is checked; those rows look at the link instead.
    const char* key;
    bool persistence;
  } rows[] = {
      {"bad_schema.stp", "KOVStepMsg.Imp.WrongHeader", false},
      {"direct_geometry.stp", "KOVStepMsg.Imp.Persistence_InvalidFile", true},
      {"no_such_file.stp", nullptr, false},
      {"no_data.stp", nullptr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ResetProcessState();
    KOVStepOptions* options = KOVStepOptions::CreateCurrentOptions(0);
    options->SetActiveSTEPPersistenceMode(row.persistence ? 1 : 0);
    HRESULT hr;
    auto document = Open(Fixture(row.file), hr);
    EXPECT_EQ(hr, S_FALSE);
    if (row.key) {
      EXPECT_EQ(CountKey(row.key), 1);
    } else {
      // A file that was not read builds nothing.
      ASSERT_NE(LinkOf(document), nullptr);
      // The link exists although reading failed, and -1 sets "nothing was built" apart from a
      // count of 0.
      EXPECT_EQ(LinkOf(document)->GetProdSize(), -1);
    }
  }
}

TEST_F(DocumentTest, ModelsAreNumberedPerOpen) {
  HRESULT hr;
  auto first = Open(Fixture("part_single.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  auto second = Open(Fixture("part_single.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  std::string a = LinkOf(first)->GetSdaiModel()->GetName();
  std::string b = LinkOf(second)->GetSdaiModel()->GetName();
  ASSERT_EQ(a.rfind("Model_", 0), 0u);
  // Skips the six characters of "Model_", so Model_4 must be followed by Model_5. Only the
  // difference is compared, which keeps the test independent of earlier opens.
  EXPECT_EQ(std::stoi(b.substr(6)), std::stoi(a.substr(6)) + 1);
}

TEST_F(DocumentTest, PurePartHandshakeSharesOneLinkInEitherDestructionOrder) {
  for (bool ownerFirst : {true, false}) {
    SCOPED_TRACE(ownerFirst ? "owner released first" : "publisher released first");
    ResetProcessState();
    HRESULT hr;
    // Publishes its link in the static _SdaiDocumentPDM and goes to mode -1, waiting for another
    // document to take the link over.
    auto first = Open(Fixture("part_single.stp"), hr, {{"PurePartWanted", "TRUE"}});
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(first);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(KOVStepInputDocument::_SdaiDocumentPDM, link);
    EXPECT_EQ(Impl(first)->GetMode(), -1);

    // The same file under another spelling of its path.
    auto second = Open(Fixture("../documents/./part_single.stp"), hr, {{"PurePartWanted", "TRUE"}});
    ASSERT_EQ(hr, S_OK);
    // Recognised as the published file, the second document holds no link of its own until the
    // call below.
    EXPECT_EQ(LinkOf(second), nullptr);
    EXPECT_EQ(Impl(second)->GetRootRank(), 0);
    // The cast selects the overload taking a link. Null means: adopt the published one, which
    // makes this document the owner, in mode -2.
    Impl(second)->Initialize(static_cast<KOVStepSdaiLink*>(nullptr));
    EXPECT_EQ(LinkOf(second), link);
    EXPECT_EQ(Impl(second)->GetMode(), -2);
    // Adoption empties the static, so the link can be handed over only once.
    EXPECT_EQ(KOVStepInputDocument::_SdaiDocumentPDM, nullptr);

    // Whichever goes first, the link is deleted once and the other document forgets it.
    if (ownerFirst) {
      // The owner deletes the link, and the publisher's pointer must become null with it;
      // otherwise the Close below would work on a deleted object.
      second = nullptr;
      EXPECT_EQ(LinkOf(first), nullptr);
      EXPECT_EQ(first->Close(), S_OK);
      first = nullptr;
    } else {
      first = nullptr;
      // The publisher's release leaves the link alone, because ownership has moved to the second
      // document.
      EXPECT_EQ(LinkOf(second), link);
      second = nullptr;
    }
    EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), nullptr);
  }
}

TEST_F(DocumentTest, PublishedLinkIsTakenOnlyForTheSameFile) {
  HRESULT hr;
  auto first = Open(Fixture("part_single.stp"), hr, {{"PurePartWanted", "TRUE"}});
  ASSERT_EQ(hr, S_OK);
  // Opened without the pure-part option and from another file, so it builds its own link and
  // leaves the publication waiting.
  auto other = Open(Fixture("asm_basic.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_NE(LinkOf(other), nullptr);
  EXPECT_NE(LinkOf(other), LinkOf(first));
  EXPECT_EQ(LinkOf(other)->IsAnAssembly(), 1);
  EXPECT_EQ(KOVStepInputDocument::_SdaiDocumentPDM, LinkOf(first));
}

// A pure-part document of another file than the published link's keeps the link it opened and leaves the
// published one to its publisher.
TEST_F(DocumentTest, PurePartOfAnotherFileKeepsItsOwnLink) {
  const std::filesystem::path directory = MakeTempDir("ravelin-other-part");
  std::string copy = (directory / "other_part.stp").string();
  // Same content under another path: what decides whether a link is shared is the file's location,
  // not what it contains.
  std::filesystem::copy_file(Fixture("part_single.stp"), copy, std::filesystem::copy_options::overwrite_existing);
  {
    // The scope releases all three documents before the directory is removed and before the check
    // that the publication has ended.
    HRESULT hr;
    auto first = Open(Fixture("part_single.stp"), hr, {{"PurePartWanted", "TRUE"}});
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* published = LinkOf(first);
    ASSERT_EQ(KOVStepInputDocument::_SdaiDocumentPDM, published);

    auto part = Open(copy, hr, {{"PurePartWanted", "TRUE"}});
    EXPECT_EQ(hr, S_OK);
    ASSERT_NE(LinkOf(part), nullptr);
    EXPECT_NE(LinkOf(part), published);
    EXPECT_EQ(LinkOf(part)->GetCanonicalPath(), std::filesystem::canonical(copy).string());
    // Mode 0, neither publisher (-1) nor adopter (-2), although the pure-part option was set.
    EXPECT_EQ(Impl(part)->GetMode(), 0);

    auto assembly = Open(Fixture("asm_basic.stp"), hr, {{"PurePartWanted", "TRUE"}});
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(LinkOf(assembly), nullptr);
    // The refused link was deleted, not dropped.
    EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), nullptr);

    EXPECT_EQ(KOVStepInputDocument::_SdaiDocumentPDM, published);
    EXPECT_EQ(LinkOf(first), published);
  }
  // The publisher went without anyone adopting its link, and the static must not keep pointing at
  // it.
  EXPECT_EQ(KOVStepInputDocument::_SdaiDocumentPDM, nullptr);
  std::filesystem::remove_all(directory);
}

TEST_F(DocumentTest, PurePartOnAnAssemblyDropsAndDeletesItsLink) {
  HRESULT hr;
  auto document = Open(Fixture("asm_basic.stp"), hr, {{"PurePartWanted", "1"}});
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_EQ(LinkOf(document), nullptr);
  // The refusal comes without a publication, so no later document can pick up the deleted link.
  EXPECT_EQ(KOVStepInputDocument::_SdaiDocumentPDM, nullptr);
  EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), nullptr);
}

TEST_F(DocumentTest, CloseRunsOnce) {
  HRESULT hr;
  auto document = Open(Fixture("part_single.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  // Switched on by hand to make Close observable, since Close turns this mode off.
  KOVStepTools::ActiveStreamGenerationMode();
  EXPECT_EQ(document->Close(), S_OK);
  EXPECT_FALSE(KOVStepTools::IsActiveStreamGenerationMode());
  KOVStepTools::ActiveStreamGenerationMode();
  EXPECT_EQ(document->Close(), S_OK);
  // The second Close answers S_OK but does no work: the mode switched on again in between stays
  // on.
  EXPECT_TRUE(KOVStepTools::IsActiveStreamGenerationMode());
}

TEST_F(DocumentTest, SubDocumentsBorrowTheLink) {
  HRESULT hr;
  auto owner = Open(Fixture("asm_basic.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(owner);
  {
    KOVIExchangeInputDocument_var sub;
    ASSERT_EQ(KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, sub.Out()), S_OK);
    // Borrows the owner's link together with one product's representations, rank 1 and a name. No
    // file stands behind it, so its path is made from the name: Bolt gives Bolt.stp.
    Impl(sub)->Initialize(link, link->GetProd(1)->shapeRepresentations, 1, "Bolt");
    KOVUnicodeString path;
    EXPECT_EQ(sub->GetDocumentPATH(path), S_OK);
    EXPECT_EQ(path.str(), "Bolt.stp");
    EXPECT_EQ(Impl(sub)->GetRootRank(), 1);
    EXPECT_EQ(Impl(sub)->GetMode(), 1);
    EXPECT_EQ(Impl(sub)->GetInstances().size(), 1u);
    KOVIExchangeInputDocument_var plain;
    ASSERT_EQ(KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, plain.Out()), S_OK);
    Impl(plain)->Initialize(link, 2);
    EXPECT_EQ(Impl(plain)->GetSdaiLink(), link);
  }
  // Both borrowers are gone by now. The link still answers with its three products and is still
  // the current one, so neither deleted it.
  EXPECT_EQ(LinkOf(owner), link);
  EXPECT_EQ(link->GetProdSize(), 3);
  EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), link);
}

TEST_F(DocumentTest, CurrentLinkIsClearedWithItsLink) {
  HRESULT hr;
  auto first = Open(Fixture("part_single.stp"), hr);
  auto second = Open(Fixture("asm_basic.stp"), hr);
  EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), LinkOf(second));
  // Null is ignored here; the pointer is cleared only when the current link itself goes.
  KOVStepSdaiLink::SetAsCurrentStepSdaiLink(nullptr);
  EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), LinkOf(second));
  EXPECT_EQ(Impl(first)->SetSdaiDocumentAsCurrentStepSdaiLink(), S_OK);
  EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), LinkOf(first));
  // This link is no longer the current one, so its deletion must leave the pointer to the first
  // untouched.
  second = nullptr;
  EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), LinkOf(first));
  first = nullptr;
  EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), nullptr);
}

TEST_F(DocumentTest, LinkWithoutFileAnswersItsFallbacks) {
  KOVStepSdaiLink link;
  // With -1 as the size, a loop from 0 up to it does not run, so callers need no separate test for
  // an unopened link.
  EXPECT_EQ(link.GetProdSize(), -1);
  EXPECT_EQ(link.GetNodeSize(), -1);
  EXPECT_EQ(link.GetRootRank(), -1);
  EXPECT_EQ(link.GetProd(0), nullptr);
  EXPECT_EQ(link.IsAnAssembly(), 0);
  EXPECT_EQ(link.CheckFileIsValid(), S_OK);
  KOVIResolvedInputFilter_var filter;
  EXPECT_EQ(link.GetResolvedInputFilter(filter), E_FAIL);
  EXPECT_EQ(link.SetResolvedInputFilter(nullptr), E_INVALIDARG);
  EXPECT_EQ(link.ComputeAndCheckAvp(), -1);
}

TEST_F(DocumentTest, ARefusedSchemaIsTracedReportedAndAnswersOne) {
  // Each cause has its own message: a schema not read, a header that cannot be read, a file that cannot be opened.
  const struct {
    const char* file;
    const char* key;
  } cases[] = {
      {"bad_schema.stp", "KOVStepMsg.Imp.WrongHeader"},
      {"../sdai/must-fail/not-part21.stp", "KOVStepMsg.Imp.UnreadableHeader"},
      {"no_such_file.stp", "KOVStepMsg.Imp.Read.IoError"},
  };
  // A successful open makes this link current beforehand, so that each failed open can be shown to
  // leave the pointer as it was.
  KOVStepSdaiLink current;
  ASSERT_EQ(current.CreateSdaiModel(Fixture("part_single.stp"), 0), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Empties the messages, so the counts of one below belong to this case alone. The link above
    // is a local object and survives the reset.
    ResetProcessState();
    KOVStepSdaiLink link;
    EXPECT_EQ(link.CreateSdaiModel(Fixture(c.file), 0), 1);
    // The schema name doubles as the error text after a failed open, so it has to be checked
    // before it is used as a name.
    EXPECT_EQ(std::string(link.GetSchemaName()).rfind("ERROR", 0), 0u);
    EXPECT_EQ(link.GetSdaiModel(), nullptr);
    EXPECT_EQ(link.GetProdSize(), -1);
    EXPECT_EQ(CountKey(c.key), 1);
    EXPECT_EQ(GetExchangeErr()->GetMessages().size(), 1u);
    EXPECT_NE(TraceText().find("Schema EXPRESS non reconnu"), std::string::npos);
    EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), &current);
  }
}

// Every way an open fails answers 1 with the reason in the messages, and nothing is thrown at the caller: a
// compressed file that cannot be unpacked, and a platform error while the model is read.
TEST_F(DocumentTest, AFailedOpenAnswersOneAndThrowsNothing) {
  const std::filesystem::path dir = MakeTempDir("ravelin-open");
  { std::ofstream(dir / "damaged.stpZ") << "not a compressed file at all"; }
  struct Case {
    const char* what;
    std::string path;
    const char* failingAttribute;  // whose reads throw the platform's error, or empty
    const char* reason;            // in the message
  } cases[] = {
      {"damaged compressed file", (dir / "damaged.stpZ").string(), "", "cannot be unpacked"},
      {"platform error while reading", Fixture("part_single.stp"), "NAME", "cannot be read: reading NAME failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProcessState();
    // Makes every read of the chosen attribute throw a platform error; the case with an empty name
    // installs nothing.
    if (*c.failingAttribute)
      DXSdaiErrorEvent::SetFailingAttribute(c.failingAttribute, [](std::string_view name) {
        KOVError("reading " + std::string(name) + " failed", "DXSdaiError").Throw(__FILE__, __LINE__);
      });
    // Neither success (0) nor failure (1), so a call that threw before assigning would show up.
    int answer = -1;
    {
      KOVStepSdaiLink link;
      EXPECT_NO_THROW(answer = link.CreateSdaiModel(KOVUnicodeString(c.path), 0));
    }
    // Removed before the checks and by hand: the harness reset does not touch this hook, and later
    // opens would throw as well.
    DXSdaiErrorEvent::SetFailingAttribute("", nullptr);
    EXPECT_EQ(answer, 1);
    bool told = false;
    // One message whose first parameter contains the reason is enough; others under the same key
    // do not matter.
    for (const auto& message : MessagesWithKey("KOVStepMsg.SimpleMsg"))
      told = told || (!message.parameters.empty() && message.parameters[0].find(c.reason) != std::string::npos);
    EXPECT_TRUE(told);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(DocumentTest, ASecondOpenOfOneLinkReplacesTheFirst) {
  KOVStepSdaiLink link;
  ASSERT_EQ(link.CreateSdaiModel(Fixture("asm_basic.stp"), 0), 0);
  EXPECT_EQ(link.GetProdSize(), 3);
  ASSERT_EQ(link.CreateSdaiModel(Fixture("part_single.stp"), 0), 0);
  // The count falls from three to one, so the first file's products were dropped and not added to.
  EXPECT_EQ(link.GetProdSize(), 1);
  EXPECT_EQ(link.IsAnAssembly(), 0);
}

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteGzip(const std::string& path, const std::string& data) {
  // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
  // without the file.
  gzFile out = gzopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  gzwrite(out, data.data(), static_cast<unsigned>(data.size()));
  gzclose(out);
}

void WriteZip(const std::string& path, const std::string& entry, const std::string& data) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  // The last argument 0 leaves the buffer with the caller. The archive is written only by
  // zip_close, so the data must stay alive until then.
  zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
  zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE);
  zip_close(archive);
}

}  // namespace

TEST_F(DocumentTest, CompressedFilesAreUnpackedIntoATemporaryDirectory) {
  const std::filesystem::path directory = MakeTempDir("ravelin-packed");
  std::string text = ReadAll(Fixture("part_single.stp"));
  struct Row {
    const char* name;
    int kind;  // 0 gzip, 1 zip, 2 not compressed data
    HRESULT expected;
  } rows[] = {
      {"part.stpZ", 0, S_OK}, {"part.stpz", 0, S_OK},  {"part.STEPZ", 0, S_OK},
      {"zipped.stpZ", 1, S_OK}, {"corrupt.stpZ", 2, S_FALSE},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetProcessState();
    std::string packed = (directory / row.name).string();
    if (row.kind == 0) WriteGzip(packed, text);
    if (row.kind == 1) WriteZip(packed, "inner.stp", text);
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is opened.
    if (row.kind == 2) std::ofstream(packed) << "not a compressed file";
    std::string unpacked;
    {
      HRESULT hr;
      auto document = Open(packed, hr);
      EXPECT_EQ(hr, row.expected);
      KOVStepSdaiLink* link = LinkOf(document);
      ASSERT_NE(link, nullptr);
      // Leaves the whole row, including the check after the scope, since no unpacked path exists
      // for a corrupt file.
      if (row.expected != S_OK) continue;
      unpacked = link->GetCurrentFilePath().str();
      EXPECT_NE(unpacked, packed);
      EXPECT_EQ(std::filesystem::path(unpacked).extension(), ".stp");
      EXPECT_TRUE(std::filesystem::exists(unpacked));
      EXPECT_EQ(link->GetProd(0)->name.str(), "Bracket");
      // The link keeps the name of the packed file, while its current path points to the unpacked
      // copy.
      EXPECT_EQ(link->GetFileName().str(), row.name);
    }
    // The document has just been released, and the temporary directory must go with it, not only
    // the file inside.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(unpacked).parent_path()));
  }
  std::filesystem::remove_all(directory);
}

TEST_F(DocumentTest, DocumentsOpenedForAnotherFormatOwnTheirLink) {
  KOVIExchangeInputDocument_var document;
  ASSERT_EQ(KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, document.Out()), S_OK);
  // Opens the file itself, unlike the borrowing overloads, so in mode 2 the document deletes the
  // link when it is released.
  EXPECT_EQ(Impl(document)->InitializeFromOtherFormat(Fixture("part_single.stp"), 1), S_OK);
  EXPECT_EQ(Impl(document)->GetMode(), 2);
  ASSERT_NE(LinkOf(document), nullptr);
  document = nullptr;
  EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), nullptr);
}

TEST_F(DocumentTest, RepresentationsFromAReferencedFileUseASecondLink) {
  HRESULT hr;
  auto owner = Open(Fixture("asm_basic.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  KOVStepSdaiLink* link = LinkOf(owner);
  {
    KOVIExchangeInputDocument_var referenced;
    ASSERT_EQ(KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, referenced.Out()), S_OK);
    // Borrows the owner's link and opens the named file on a second one, which this document owns
    // and which becomes current.
    Impl(referenced)->Initialize(Fixture("part_single.stp"), link, 1);
    EXPECT_EQ(Impl(referenced)->GetSdaiLink(), link);
    KOVStepSdaiLink* second = Impl(referenced)->GetSdaiLinkRep();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, link);
    EXPECT_EQ(second->GetProd(0)->name.str(), "Bracket");
    EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), second);
  }
  // The second link went with its document; the borrowed one stays.
  EXPECT_EQ(KOVStepSdaiLink::CurrentStepSdaiLink(), nullptr);
  EXPECT_EQ(LinkOf(owner)->GetProdSize(), 3);
}

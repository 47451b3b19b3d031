// Occurrences left out by the host's filter, products whose shape is an external document, report lines.
#include "DXSdaiAppInstance.h"
#include "DocumentHarness.h"
#include "KOVDXStats.h"
#include "KOVIInputFilterServices.h"
#include "KOVStepSdaiAssembly.h"
#include "KOVStepSdaiPVN.h"

namespace {

// Items and their "import-boolean" values, as the host resolves them.
class TableFilter : public KOVIResolvedInputFilter {
  KOV_IMPLEMENTS(TableFilter, KOVIResolvedInputFilter)
 public:
  explicit TableFilter(std::vector<std::pair<std::string, std::string>> items) : _items(std::move(items)) {}
  // Hands over the item names in table order and adds to the given list without clearing it first.
  HRESULT GetItemIdentifiers(KOVListValKOVUnicodeString& identifiers) override {
    for (const auto& item : _items) identifiers.Append(item.first);
    return S_OK;
  }
  // Answers for the one attribute "import-boolean", compared exactly, and takes the first item
  // with the given name. On E_FAIL the value is left as the caller passed it, so the return code
  // must be checked before the value is read.
  HRESULT GetItemAttributeValue(const KOVUnicodeString& identifier, const KOVUnicodeString& attribute,
                                KOVUnicodeString& value) override {
    if (attribute != KOVUnicodeString("import-boolean")) return E_FAIL;
    for (const auto& item : _items)
      if (item.first == identifier.str()) {
        value = item.second;
        return S_OK;
      }
    return E_FAIL;
  }

 private:
  std::vector<std::pair<std::string, std::string>> _items;
};

// Joins path and id without a separator, hashes the text and writes the hash in decimal, so
// instance 400 is hashed as the path directly followed by "400". The key depends on where the
// fixtures lie, which is why the rows compute it and hold no literal.
std::string OccurrenceKey(const std::string& path, unsigned id) {
  KOVDXUnicodeString text(path + std::to_string(id));
  return ToDecimalString(text.GetHash32()).str();
}

}  // namespace

TEST_F(DocumentTest, FilteredOccurrencesAreLeftOut) {
  std::string path = Fixture("asm_basic.stp");
  struct Row {
    std::vector<std::pair<std::string, std::string>> items;
    std::vector<std::string> kept;
  } rows[] = {
      // Every identifier of the first B's key says no: that occurrence goes.
      {{{"a|" + OccurrenceKey(path, 400), "false"}, {"b|" + OccurrenceKey(path, 400), "no"}}, {"B second", "C1"}},
      // One identifier of the key says true: it stays.
      {{{"a|" + OccurrenceKey(path, 400), "false"}, {"b|" + OccurrenceKey(path, 400), "true"}},
       {"B1", "B second", "C1"}},
      {{{OccurrenceKey(path, 420), "FALSE"}}, {"B1", "B second"}},
  };
  for (const Row& row : rows) {
    ResetProcessState();
    KOVIExchangeInputDocument_var document;
    // The document is built step by step here because the filter has to be applied between
    // creation and Initialize, which reads the file.
    ASSERT_EQ(KOVInstantiateComponent("Input_stp", IID_KOVIExchangeInputDocument, document.Out()), S_OK);
    KOVIInputFilterServices_var services(document);
    KOVIResolvedInputFilter_var filter;
    filter.Attach(new TableFilter(row.items));
    ASSERT_EQ(services->ApplyFilter(filter), S_OK);
    ASSERT_EQ(document->Initialize(path), S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    // Names are gathered in node order, so the comparison below checks order and number as well as
    // presence.
    std::vector<std::string> kept;
    for (int i = 0; i < link->GetNodeSize(); ++i) kept.push_back(link->GetNode(i)->name.str());
    EXPECT_EQ(kept, row.kept);
    // A product whose occurrences were all filtered stays a child, so never a root.
    EXPECT_EQ(link->GetProd(2)->isAChild, 1);
    // This holds in the third row too, where C1 is gone from the nodes.
    EXPECT_EQ(link->GetRootRank(), 0);
  }
}

TEST_F(DocumentTest, ExternalDocumentsInPdmMode) {
  // The mode decides which representation the product carries: #501 with an external name in PDM
  // mode, #310 and an empty name without it.
  struct Row {
    bool pdm;
    int isExternal;
    const char* shape;
    const char* externalName;
  } rows[] = {{true, 1, "#501", "_QRT_blade"}, {false, 0, "#310", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pdm ? "PDM mode" : "no PDM mode");
    ResetProcessState();
    // The options are created after the reset and before Open, which is given the mode as the text
    // TRUE or FALSE.
    KOVStepOptionsFromVURN::CreateInstance();
    HRESULT hr;
    auto document = Open(Fixture("external_ref.stp"), hr, {{"STP_to_PDM_Mode", row.pdm ? "TRUE" : "FALSE"}});
    ASSERT_EQ(hr, S_OK);
    KOVStepSdaiLink* link = LinkOf(document);
    KOVStpAsmProd* c = link->GetProd(2);
    EXPECT_EQ(c->isExternal, row.isExternal);
    // One representation in either mode: #501 takes the place of #310 and is not added beside it.
    ASSERT_EQ(c->shapeRepresentations.size(), 1u);
    EXPECT_EQ(c->shapeRepresentations[0]->GetLabel(), row.shape);
    EXPECT_EQ(c->externalName.str(), row.externalName);
    KOVUnicodeString path;
    int kind = 0;
    EXPECT_EQ(link->GetExternalRep(c, path, kind), row.isExternal);
    // Path and kind are compared only for the external product. The path starts empty, so
    // "blade.KOVPart" must come from the file, and 2 is the kind of its extension.
    if (row.isExternal) {
      EXPECT_EQ(path.str(), "blade.KOVPart");
      EXPECT_EQ(kind, 2);
    }
  }
}

TEST_F(DocumentTest, StructureLinesGoToTheReportWhenStatisticsRun) {
  // The statistics object has to exist before Open, since the structure lines are written while
  // the file is read.
  KOVDXStats::CreateCurrent();
  HRESULT hr;
  auto document = Open(Fixture("asm_basic.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  std::vector<std::string> lines;
  // Other report calls are passed over. The texts are copied, so they can still be compared after
  // DeleteCurrent.
  for (const auto& line : StaticReport()->GetLines())
    if (line.call == "PutCharMsg") lines.push_back(line.text);
  KOVDXStats::DeleteCurrent();
  EXPECT_EQ(lines, (std::vector<std::string>{"", "Structure Produit :", "Nombre de produits: 3 - Nombre de noeuds:3"}));
}

TEST_F(DocumentTest, ExternalFileKindsFollowTheLastExtension) {
  KOVStepSdaiLink link;
  // The text after the last dot decides, whatever its case: "a.STEP" gives 1, while "a.stp.txt"
  // gives -1 because "txt" is unknown. A name without a dot is taken whole, so "stp" gives 1 and
  // "noext" gives -1.
  struct Row {
    const char* path;
    int kind;
  } rows[] = {{"blade.KOVPart", 2}, {"a.stp", 1},  {"a.STEP", 1},     {"x.zfr", 3},
              {"x.vantl", 4},       {"stp", 1},    {"noext", -1},     {"a.stp.txt", -1}};
  for (const Row& row : rows) {
    KOVStpAsmProd product;
    product.isExternal = 1;
    KOVUnicodeString path(row.path);
    // No row expects 0, so a kind that was not written would show. The answer is 1 even when the
    // kind is -1.
    int kind = 0;
    EXPECT_EQ(link.GetExternalRep(&product, path, kind), 1) << row.path;
    EXPECT_EQ(kind, row.kind) << row.path;
    EXPECT_EQ(path.str(), row.path);
  }
  KOVStpAsmProd internal;
  KOVUnicodeString untouched("keep");
  // The 7 must survive: for a product that is not external, the call answers 0 and leaves the kind
  // alone.
  int kind = 7;
  EXPECT_EQ(link.GetExternalRep(&internal, untouched, kind), 0);
  EXPECT_EQ(kind, 7);
  EXPECT_EQ(link.GetExternalRep(nullptr, untouched, kind), 0);
}

TEST_F(DocumentTest, AnnotationReaderThatReadsNothingIsDeleted) {
  HRESULT hr;
  auto document = Open(Fixture("part_single.stp"), hr);
  ASSERT_EQ(hr, S_OK);
  // FindAnnotations takes the pointer by reference and takes over the reader: when nothing is read
  // the pointer comes back null, so the test must not delete it.
  KOVStepSdaiPVN* given = new KOVStepSdaiPVN();
  EXPECT_EQ(LinkOf(document)->FindAnnotations(0, given), 0);
  EXPECT_EQ(given, nullptr);
  KOVStepSdaiPVN* none = nullptr;
  EXPECT_EQ(LinkOf(document)->FindAnnotations(0, none), 0);
  EXPECT_EQ(none, nullptr);
}

// A part's user-defined attributes through the Part 21 document: delivered by its product, checked on close.
#include "DocumentHarness.h"
#include "KOVIExchangeProductRepresentation.h"
#include "KOVIExchangeUserProperties.h"
#include "KOVMsgCatalog.h"
#include "KOVStepImpUDA.h"

namespace {

std::string AttributeFixture() { return std::string(RAVELIN_FIXTURES) + "/shape/user-attributes.stp"; }

// The interface pointer comes back null unless the structure has exactly one root, so callers must
// test it. The lookup uses EXPECT because a GoogleTest ASSERT cannot return from a function with a
// result. KOV lists count from 1, hence roots[1].
KOVIExchangeProduct_var RootProduct(const KOVIExchangeInputDocument_var& document) {
  KOVIExchangeRepresentation_var rep;
  EXPECT_EQ(document->GetRepresentation(KOVUnicodeString("ProductStructureRepresentation"), rep), S_OK);
  KOVIExchangeProductRepresentation_var structure(rep);
  KOVListValKOVIExchangeProduct_var roots;
  if (!structure || structure->GetRootProducts(roots) != S_OK || roots.Size() != 1) return nullptr;
  return roots[1];
}

// The result starts as E_FAIL, so a product that does not offer the user-properties interface can
// be told from a call that ran and answered S_FALSE.
struct Delivered {
  HRESULT result = E_FAIL;
  std::vector<std::string> names, values, types;
};

// Names, values and types are parallel lists, walked from 1 by the length of the names. The other
// two lists are required by the call but dropped here.
Delivered Deliver(const KOVIExchangeProduct_var& product) {
  Delivered d;
  KOVIExchangeUserProperties_var user(product);
  if (!user) return d;
  KOVListValKOVUnicodeString n, v, t, vu, u;
  d.result = user->GetUserProperties(n, v, t, vu, u);
  for (int i = 1; i <= n.Size(); ++i) {
    d.names.push_back(n[i].str());
    d.values.push_back(v[i].str());
    d.types.push_back(t[i].str());
  }
  return d;
}

std::vector<std::string> ReportLines() {
  std::vector<std::string> lines;
  for (const auto& line : StaticReport()->GetLines())
    if (line.call == "PutCharMsg") lines.push_back(line.text);
  return lines;
}

std::string Msg(const char* key, const std::vector<std::string>& parameters) {
  return KOVMsgCatalog::BuildMessage("KOVStepMsg", key, parameters);
}

// The label is itself a catalogue key, so it is resolved first and its text becomes the first
// parameter, followed by the computed and then the read count.
std::string Line(const char* label, int computed, int read) {
  return Msg("KOVStepMsg.Imp.UDA_ComputedReadProperties", {Msg(label, {}), std::to_string(computed), std::to_string(read)});
}

}  // namespace

TEST_F(DocumentTest, AProductDeliveredTwiceIsCountedOnceAndCheckedOnClose) {
  HRESULT hr;
  auto document = Open(AttributeFixture(), hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_NE(LinkOf(document)->StepImpUDA(), nullptr);
  KOVIExchangeProduct_var product = RootProduct(document);
  ASSERT_TRUE(product);
  const Delivered first = Deliver(product);
  ASSERT_EQ(first.result, S_OK);
  EXPECT_EQ(first.names, (std::vector<std::string>{"Material", "Count", "Weight", "Flags", "Flags", "Flags", "Length",
                                                   "Length"}));
  // The nearest double to 0.025 lies slightly above it, and the delivered text shows those
  // trailing digits. The comparison is on exact text, so a change of printed precision fails here.
  EXPECT_EQ(first.values[6], "0.02500000000000000139");
  EXPECT_EQ(first.types, (std::vector<std::string>{"string", "integer", "real", "boolean", "string", "integer",
                                                   "length", "string"}));
  // Delivering again must give the same names without adding to the totals: the part line below
  // still expects 8 computed, not 16.
  const Delivered second = Deliver(product);
  EXPECT_EQ(second.names, first.names);

  ASSERT_EQ(document->Close(), S_OK);
  // The delivered types are 3 strings, 2 integers, 1 real, 1 boolean and 1 length, yet the Real
  // line expects 2 computed, so the type lines add up to 9 against a part total of 8. String and
  // Real differ between computed and read, and the status is still OK.
  const std::vector<std::string> expected = {
      Msg("KOVStepMsg.Imp.UDA_ValidationProperties", {"P1"}) + "\n-------------------------------------------------",
      Line("KOVStepMsg.Imp.UDA_Part", 8, 8),
      Line("KOVStepMsg.Imp.UDA_String", 3, 2),
      Line("KOVStepMsg.Imp.UDA_Integer", 2, 2),
      Line("KOVStepMsg.Imp.UDA_Real", 2, 3),
      Line("KOVStepMsg.Imp.UDA_Boolean", 1, 1),
      Line("KOVStepMsg.Imp.UDA_Measure", 1, 1),
      Msg("KOVStepMsg.Imp.Warning_UDA_unsupported", {"1"}),
      Msg("KOVStepMsg.Imp.UDA_StatusOK", {"P1"}),
  };
  EXPECT_EQ(ReportLines(), expected);
  EXPECT_EQ(StaticReport()->GetPropertiesStatus(KOVUnicodeString("UDA")), 1);
}

TEST_F(DocumentTest, NothingDeliveredNothingChecked) {
  HRESULT hr;
  auto document = Open(AttributeFixture(), hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_EQ(document->Close(), S_OK);
  EXPECT_TRUE(ReportLines().empty());
}

TEST_F(DocumentTest, WithoutTheSwitchNoAttributesAreReadOrChecked) {
  // The switch has to be off before the document is opened, since the link is asked for its reader
  // straight afterwards and must have none.
  KOVStepTools::SetUDAImported(0);
  HRESULT hr;
  auto document = Open(AttributeFixture(), hr);
  ASSERT_EQ(hr, S_OK);
  EXPECT_EQ(LinkOf(document)->StepImpUDA(), nullptr);
  KOVIExchangeProduct_var product = RootProduct(document);
  ASSERT_TRUE(product);
  const Delivered none = Deliver(product);
  // S_FALSE rather than E_FAIL shows that the product still offers the interface and the call
  // itself reports that there is nothing to deliver.
  EXPECT_EQ(none.result, S_FALSE);
  EXPECT_TRUE(none.names.empty());
  ASSERT_EQ(document->Close(), S_OK);
  EXPECT_TRUE(ReportLines().empty());
}

TEST_F(DocumentTest, ClosingTheFileForgetsTheCurrentReader) {
  HRESULT hr;
  {
    auto document = Open(AttributeFixture(), hr);
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(KOVStepImpUDA::_CurrentStepImpUDA, LinkOf(document)->StepImpUDA());
    // Called only for its side effect: delivering a product leaves _CurrentStepPD set, which gives
    // the checks after the block something to see cleared.
    Deliver(RootProduct(document));
    EXPECT_NE(KOVStepImpUDA::_CurrentStepPD, nullptr);
    document->Close();
  }
  // Both statics are read after the document was closed and its handle left scope; a pointer kept
  // here would outlast the file it belongs to.
  EXPECT_EQ(KOVStepImpUDA::_CurrentStepImpUDA, nullptr);
  EXPECT_EQ(KOVStepImpUDA::_CurrentStepPD, nullptr);
}

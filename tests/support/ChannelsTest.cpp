// Conversion report and exchange error channel (order kept, read back, switched off, reset); property records.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "KOVDXGvp.h"
#include "KOVDXProperty.h"
#include "KOVExchangeErr.h"
#include "KOVMsgCatalog.h"
#include "KOVReport.h"

TEST(Report, KeepsEveryLineInOrder) {
  // The report is shared by the whole process, so lines left by an earlier test would shift the
  // indexes checked below.
  KOVResetStaticReport();
  KOVReport* report = StaticReport();
  ASSERT_NE(report, nullptr);
  double c[3] = {1, 2, 3}, f[3] = {1, 2, 3.5}, box[6] = {0, 0, 0, 10, 10, 10};
  KOVDXGvp gvp(1000, 600, c);
  // An empty message still takes a line of its own.
  report->PutCharMsg("");
  report->PutReport("ADVANCED_FACE", 3, 1);
  report->PutMsgGeometricProperties(1, gvp);
  report->PutMsgGeometricProperties("bolt", gvp, 7, box);
  // The first argument is the verdict: 1 is written as OK here, and 0 as KO in the next call.
  report->PutMsgCheckProperties(1, "frame", 3, 3, c, f);
  report->PutMsgCheckProperties(0, 0.5, 0.0, 0.0, 1, 2, 3, 4, 0.1, 0.2, 0.3, -1, -1);
  report->PutMsgCheckProperties(0, 0.5, "frame.bolt", c, f);
  // A null centroid is written as none and a count of -1 as it stands, so missing data stays
  // visible in the line.
  report->PutMsgTessellatedProperties(0, 12, -1, nullptr, c, 0.5, -1, nullptr);
  // Long messages must be kept in full, with no cut at a buffer size.
  report->PutCharMsg(std::string(10000, 'x'));
  auto lines = report->GetLines();
  // The count has to hold before the fixed indexes below are used.
  ASSERT_EQ(lines.size(), 9u);
  const char* calls[] = {"PutCharMsg",
                         "PutReport",
                         "PutMsgGeometricProperties",
                         "PutMsgGeometricProperties",
                         "PutMsgCheckProperties",
                         "PutMsgCheckProperties",
                         "PutMsgCheckProperties",
                         "PutMsgTessellatedProperties",
                         "PutCharMsg"};
  // Each line carries the name of the method that wrote it. Overloads share that name, so only the
  // text tells them apart.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].call, calls[i]) << i;
  EXPECT_EQ(lines[0].text, "");
  EXPECT_NE(lines[1].text.find("ADVANCED_FACE"), std::string::npos);
  EXPECT_NE(lines[2].text.find("volume 1000"), std::string::npos);
  EXPECT_NE(lines[3].text.find("bolt (#7)"), std::string::npos);
  EXPECT_NE(lines[4].text.find("AVP OK : frame : children 3 / 3"), std::string::npos);
  EXPECT_NE(lines[5].text.find("GVP KO"), std::string::npos);
  EXPECT_NE(lines[6].text.find("frame.bolt"), std::string::npos);
  EXPECT_NE(lines[7].text.find("facets 12 segments -1 surface centroid none wire centroid (1, 2, 3)"),
            std::string::npos);
  EXPECT_EQ(lines[8].text.size(), 10000u);
}

TEST(Report, StatusCombinesAndTheReportCanBeAbsent) {
  KOVResetStaticReport();
  KOVReport* report = StaticReport();
  // -1 means that nothing was recorded for this key, as distinct from 0 for a failed check.
  EXPECT_EQ(report->GetPropertiesStatus("GVP"), -1);
  report->PutMsgPropertiesStatus();
  struct Step {
    const char* key;
    int ok, expected;
  } steps[] = {{"GVP", 1, 1}, {"GVP", 1, 1}, {"GVP", 0, 0}, {"GVP", 1, 0}, {"TVP", 1, 1}};
  // A failure sticks: GVP receives 1, 1, 0, 1 and reads 1, 1, 0, 0, so a later success cannot hide
  // it. Keys are independent, and TVP is still 1 afterwards.
  for (const auto& s : steps) {
    report->UpdatePropertiesStatus(s.key, s.ok);
    EXPECT_EQ(report->GetPropertiesStatus(s.key), s.expected);
  }
  report->PutMsgPropertiesStatus();
  auto lines = report->GetLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Properties status : none checked");
  EXPECT_EQ(lines[1].text, "Properties status : GVP KO TVP OK");
  // While switched off, the accessor returns null, so callers have to test the pointer before they
  // write.
  KOVSetStaticReportActive(false);
  EXPECT_EQ(StaticReport(), nullptr);
  // Reset does more than clear lines and statuses: it also switches the report on again.
  KOVResetStaticReport();
  ASSERT_NE(StaticReport(), nullptr);
  EXPECT_TRUE(StaticReport()->GetLines().empty());
  EXPECT_EQ(StaticReport()->GetPropertiesStatus("GVP"), -1);
}

TEST(ExchangeErr, MessagesByKeyAndFreeTexts) {
  KOVResetExchangeErr();
  // The markers /p1 and /p2 are filled by position from the parameters of a message. The catalogue
  // is shared too, which is why the test clears it at the end.
  KOVMsgCatalog::RegisterText("KOVStepMsg", "KOVStepMsg.Imp.AssemblyCycle", "cycle: /p1 under /p2");
  KOVExchangeErr* err = GetExchangeErr();
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->PutMsg("KOVStepMsg.Imp.AssemblyCycle", "KOVStepMsg", 1, {"c", "parent"}), S_OK);
  // No text is registered for this key, so the key itself becomes the text. Without a severity
  // argument the message gets 0.
  EXPECT_EQ(err->PutMsg("KOVStepMsg.Imp.WrongHeader", "KOVStepMsg"), S_OK);
  // The parameter comes before the key in this call. With no registered text to place it in, it is
  // appended to the key.
  EXPECT_EQ(err->PutMsgPars("#12", "KOVStepImpTrimmedCurve.InvalidParamDeg", "KOVStepSettingDlg", 1), S_OK);
  // The second argument is the kind and the third the severity, so this is kind 4 with severity 2.
  EXPECT_EQ(err->PutUnicodeMessage("Length of TESSELLATED_EDGE: 2", 4, 2), S_OK);
  EXPECT_EQ(err->PutText("Number of entity <> layer pairs = 3"), S_OK);
  // Severity 7 is outside the accepted range and is recorded as 0, but the message is not lost.
  EXPECT_EQ(err->PutUnicodeMessage("odd severity", 0, 7), S_OK);
  // An empty key is refused and leaves no entry: seven calls are made and six messages are
  // expected.
  EXPECT_EQ(err->PutMsg("", "KOVStepMsg"), E_INVALIDARG);
  struct Expected {
    const char* key;
    int severity, kind;
    const char* text;
  } expected[] = {
      {"KOVStepMsg.Imp.AssemblyCycle", 1, -1, "cycle: c under parent"},
      {"KOVStepMsg.Imp.WrongHeader", 0, -1, "KOVStepMsg.Imp.WrongHeader"},
      {"KOVStepImpTrimmedCurve.InvalidParamDeg", 1, -1, "KOVStepImpTrimmedCurve.InvalidParamDeg #12"},
      {"", 2, 4, "Length of TESSELLATED_EDGE: 2"},
      {"", 2, -1, "Number of entity <> layer pairs = 3"},
      {"", 0, 0, "odd severity"},
  };
  // Messages given as free text have an empty key, and -1 stands for a kind that was not given,
  // which differs from an explicit kind of 0.
  auto messages = err->GetMessages();
  ASSERT_EQ(messages.size(), std::size(expected));
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].key, expected[i].key) << i;
    EXPECT_EQ(messages[i].severity, expected[i].severity) << i;
    EXPECT_EQ(messages[i].kind, expected[i].kind) << i;
    EXPECT_EQ(messages[i].text, expected[i].text) << i;
  }
  // The parameters are kept separately as well as being merged into the text.
  EXPECT_EQ(messages[0].parameters, (std::vector<std::string>{"c", "parent"}));
  EXPECT_TRUE(err->HasKey("KOVStepMsg.Imp.WrongHeader"));
  // Later tests would otherwise find this text in place of the bare key.
  KOVMsgCatalog::ClearTexts();
}

TEST(ExchangeErr, LevelSwitchAndReset) {
  KOVResetExchangeErr();
  EXPECT_EQ(GetExchangeErr()->GetCurLevel(), 0);
  // The level belongs to the shared channel and not to one call, so it would carry over to later
  // users until a reset.
  GetExchangeErr()->SetCurLevel(2);
  GetExchangeErr()->PutText("kept");
  KOVSetExchangeErrActive(false);
  EXPECT_EQ(GetExchangeErr(), nullptr);
  // One reset undoes all three changes: the channel is active again, its messages are gone and its
  // level is back to 0.
  KOVResetExchangeErr();
  ASSERT_NE(GetExchangeErr(), nullptr);
  EXPECT_TRUE(GetExchangeErr()->GetMessages().empty());
  EXPECT_EQ(GetExchangeErr()->GetCurLevel(), 0);
}

TEST(Property, SetsKeepPropertiesThatShareOnlyTheirName) {
  // A set drops an element when neither of the two orders before the other, so the ordering has to
  // look beyond the name. If it compared names alone, the second mass would be lost.
  std::set<KOVDXProperty> group;
  group.insert({"mass", "12.5", "real", "", "kilogram"});
  group.insert({"mass", "12.5", "real", "", "kilogram"});
  group.insert({"mass", "3", "integer"});
  group.insert({"colour", "red", "string"});
  // The two identical records collapse into one; the mass with another value and type stays.
  ASSERT_EQ(group.size(), 3u);
  EXPECT_EQ(group.begin()->GetName(), KOVUnicodeString("colour"));
  // 12.5 comes before 3, which is the order of texts and not of numbers.
  EXPECT_EQ(std::next(group.begin())->GetValue(), KOVUnicodeString("12.5"));
}

// Bad input: each fault gets its kind, line and column, what parsed is kept, and nothing crashes or hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "KOVTrace.h"
#include "SdaiTestText.h"
#include "TestSupport.h"

namespace {
// Columns count from 1: in "#1=A(1,,2);" the second comma, where a value should stand, is column
// 8.
struct FaultCase {
  const char* name;
  std::string body;              // the DATA body, starting on line 2
  DXSdaiDiagnosticKind kind;     // the first fault reported
  std::uint32_t line, column;
  // A syntax fault inside an instance costs that instance, while a dangling reference or a
  // parameter mismatch leaves it in: "#2=B(#1, #99);" still counts, which gives 2. A stray token
  // between instances costs none, so that case also expects 2.
  size_t instances;              // instances kept
};

// Some rows need working out. The 300 parentheses start at column 6, so column 206 is the 201st of
// them: 200 lists nested in the parameter list pass and the next one is the fault. A 1 with 400
// zeros and E-1 is 1e399, too large for a double even after its negative exponent. The row with
// the NUL gives its length, 26, because a string built from the bare literal would end at the NUL.
const FaultCase kFaults[] = {
    {"empty parameter", "#1=A(1,,2);\n#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 8, 1},
    {"missing '='", "#1 A(1);\n#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 4, 1},
    {"missing ';' keeps the next instance", "#1=A(1)\n#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 3, 1, 1},
    {"unclosed list", "#1=A((1,2);\n#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 11, 1},
    {"an open list before the next instance keeps it", "#1=A((1,2,\n#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 3, 1,
     1},
    {"stray token", "#1=A(1);\n) ;\n#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 3, 1, 2},
    {"sign without digits", "#1=A(-);#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 6, 1},
    {"exponent without digits", "#1=A(1.E);#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 6, 1},
    {"enumeration without closing dot", "#1=A(.T);#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 6, 1},
    {"bad binary", "#1=A(\"0G\");#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 6, 1},
    {"empty complex instance", "#1=();#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 5, 1},
    {"typed parameter with two values", "#1=A(X(1,2));#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 9, 1},
    {"unterminated string", "#1=A(1);\n#2=B('abc);\n#3=C(3);", DXSdaiDiagnosticKind::UnterminatedString, 3, 6, 1},
    {"unterminated comment", "#1=A(1);\n/* never closed\n#3=C(3);", DXSdaiDiagnosticKind::UnterminatedComment, 3, 1, 1},
    {"dangling reference", "#1=A(1);\n#2=B(#1, #99);", DXSdaiDiagnosticKind::DanglingReference, 3, 10, 2},
    {"duplicate id", "#1=A(1);\n#1=A(2);", DXSdaiDiagnosticKind::DuplicateId, 3, 1, 1},
    {"huge integer", "#1=A(99999999999999999999);#2=B(3);", DXSdaiDiagnosticKind::NumberOutOfRange, 2, 6, 1},
    {"huge real", "#1=A(1.0E999);#2=B(3);", DXSdaiDiagnosticKind::NumberOutOfRange, 2, 6, 1},
    {"huge real with a negative exponent", "#1=A(1" + std::string(400, '0') + ".E-1);#2=B(3);",
     DXSdaiDiagnosticKind::NumberOutOfRange, 2, 6, 1},
    {"huge instance id", "#99999999999999999999=A(1);#2=B(3);", DXSdaiDiagnosticKind::NumberOutOfRange, 2, 1, 1},
    {"NUL byte", std::string("#1=A(1);\n#2=B(\0);\n#3=C(3);", 26), DXSdaiDiagnosticKind::InvalidCharacter, 3, 6, 2},
    {"byte outside the alphabet", "#1=A(\x01);#2=B(3);", DXSdaiDiagnosticKind::InvalidCharacter, 2, 6, 1},
    {"nesting too deep", "#1=A(" + std::string(300, '(') + ");#2=B(3);", DXSdaiDiagnosticKind::SyntaxError, 2, 206, 1},
    {"wrong parameter count", "#1=CARTESIAN_POINT('',(0.,0.,0.),5);", DXSdaiDiagnosticKind::ParameterMismatch, 2, 1, 1},
    {"wrong parameter kind", "#1=CARTESIAN_POINT('',#1);", DXSdaiDiagnosticKind::ParameterMismatch, 2, 1, 1},
    {"entity the schema lacks", "#1=NOT_IN_ANY_SCHEMA(1);", DXSdaiDiagnosticKind::UnknownEntity, 2, 1, 1},
};

TEST(ReaderFaults, EachFaultIsLocatedAndWhatParsedIsKept) {
  for (const FaultCase& c : kFaults) {
    SCOPED_TRACE(c.name);
    // No row expects -1, so a load that leaves the result unset fails the check below. Faults in
    // single instances still give 0 as long as something was kept.
    int result = -1;
    auto m = Load(Part21(c.body), &result);
    EXPECT_EQ(result, 0);
    // Entities A, B, C are unknown to the schema: those notes are not the fault looked for.
    const DXSdaiDiagnostic* found = nullptr;
    // The first diagnostic that passes the filter wins, so the order in which the reader reports
    // matters here. The pointer refers into the list held by the model, which has to outlive its
    // use below.
    for (const DXSdaiDiagnostic& d : m->GetDiagnostics())
      if (!found && (d.kind != DXSdaiDiagnosticKind::UnknownEntity || c.kind == DXSdaiDiagnosticKind::UnknownEntity))
        found = &d;
    // A failed ASSERT leaves the whole test, not just this row, so the rows after it do not run.
    // It is needed because the next line dereferences the pointer.
    ASSERT_NE(found, nullptr);
    const DXSdaiDiagnostic& d = *found;
    // The kinds are compared as integers so that a failure prints readable numbers, with the
    // reader's own message beside them.
    EXPECT_EQ(static_cast<int>(d.kind), static_cast<int>(c.kind)) << d.message;
    EXPECT_EQ(d.line, c.line) << d.message;
    EXPECT_EQ(d.column, c.column) << d.message;
    EXPECT_FALSE(d.message.empty());
    EXPECT_EQ(m->GetInstanceCount(), c.instances);
  }
}

TEST(ReaderFaults, KeptValuesFollowTheRules) {
  // One body holds three rules at once: a repeated id, a reference to an id that does not exist,
  // and a known entity with one parameter too many. None of them may disturb the others.
  auto m = Load(Part21("#1=A(1);\n#1=A(2);\n#2=B(#1,#99);\n#3=CARTESIAN_POINT('p',(1.,2.,3.),7);"));
  std::int64_t first = 0;
  ASSERT_NE(m->FindInstance(1), nullptr);
  EXPECT_TRUE(m->FindInstance(1)->GetParameter(0).GetInteger(first));
  EXPECT_EQ(first, 1);  // of two instances with one id the first is kept
  EXPECT_EQ(m->FindInstance(2)->GetParameter(1).Kind(), DXSdaiValueKind::None);  // dangling reads as unset
  const DXSdaiAppInstance* p = m->FindInstance(3);
  ASSERT_EQ(p->GetParameterCount(), 3u);  // kept with its parameters by position
  EXPECT_EQ(Render(p->GetParameter(2)), "i:7");
  // The extra third parameter does not stop lookup by attribute name: COORDINATES still finds the
  // list at position 1.
  EXPECT_EQ(Render(p->GetAttribute("COORDINATES")), "(r:1,r:2,r:3)");
}

TEST(ReaderFaults, FaultsGoToTheStepTraceAtLevelThree) {
  // The handler has to be in place before the load, since the lines looked for below are written
  // while the file is read. Clearing the trace keeps a line from an earlier test from matching.
  DXSdaiErrorEvent::SetErrorHandler(&DXSdaiErrorEvent::DefaultErrorHandler);
  GetStepTrace()->Clear();
  auto m = Load(Part21("#1=A(1);\n#2=B(#77);"));
  bool found = false;
  for (const KOVTrace::Line& l : GetStepTrace()->GetLines())
    if (l.level == 3 && l.text.find("line 3, column 6") != std::string::npos && l.text.find("#77") != std::string::npos)
      found = true;
  EXPECT_TRUE(found);
}

struct UnusableCase {
  const char* name;
  std::string text;
  // 2 means that no usable header was found, 3 that the header was read but no DATA section
  // follows it.
  int result;
  DXSdaiDiagnosticKind kind;
};

// In the binary row the literal is split after \x7f because E is a hex digit and would otherwise
// be taken into the escape. Its length, 20, is given because the bytes contain NULs.
const UnusableCase kUnusable[] = {
    {"empty file", "", 2, DXSdaiDiagnosticKind::MissingHeader},
    {"no opening keyword", "HEADER;ENDSEC;DATA;#1=A(1);ENDSEC;", 2, DXSdaiDiagnosticKind::MissingHeader},
    {"no HEADER", "ISO-10303-21;DATA;#1=A(1);ENDSEC;", 2, DXSdaiDiagnosticKind::MissingHeader},
    {"header never closed", "ISO-10303-21;HEADER;FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));", 2, DXSdaiDiagnosticKind::MissingHeader},
    {"no DATA", "ISO-10303-21;HEADER;FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));ENDSEC;END-ISO-10303-21;", 3,
     DXSdaiDiagnosticKind::MissingData},
    {"binary file", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20), 2, DXSdaiDiagnosticKind::BinaryFile},
    {"text of another kind", "<?xml version=\"1.0\"?><a/>", 2, DXSdaiDiagnosticKind::MissingHeader},
};

TEST(ReaderFaults, UnusableFilesAnswerAPositiveResult) {
  for (const UnusableCase& c : kUnusable) {
    SCOPED_TRACE(c.name);
    int result = -1;
    auto m = Load(c.text, &result);
    EXPECT_EQ(result, c.result);
    // Load hands back a model even when the result is positive, and the reason is its first
    // diagnostic. The list must be known to be non-empty before front() is called.
    ASSERT_FALSE(m->GetDiagnostics().empty());
    EXPECT_EQ(static_cast<int>(m->GetDiagnostics().front().kind), static_cast<int>(c.kind));
    EXPECT_EQ(m->GetInstanceCount(), 0u);
  }
}

TEST(ReaderFaults, MissingFileIsAnIoError) {
  DXSdaiModel m("m", "");
  EXPECT_GT(m.ReadFile("/nonexistent/dir/file.stp"), 0);
  ASSERT_FALSE(m.GetDiagnostics().empty());
  EXPECT_EQ(m.GetDiagnostics().front().kind, DXSdaiDiagnosticKind::IoError);
  // A directory exists as a path but cannot be read as a file, so it too has to answer a positive
  // result.
  EXPECT_GT(m.ReadFile("/"), 0);  // a directory
}

// The two bounds leave room for the exact cap: 5000 faults go in, and between 1000 and 1100
// diagnostics may be stored. A change of the cap within that range does not break the test.
TEST(ReaderFaults, ManyFaultsAreCappedNotFloodingMemory) {
  std::string body;
  for (int i = 0; i < 5000; ++i) body += "#" + std::to_string(i + 1) + "=A(,);\n";
  auto m = Load(Part21(body));
  EXPECT_EQ(m->GetInstanceCount(), 0u);
  EXPECT_LE(m->GetDiagnostics().size(), 1100u);
  EXPECT_GE(m->GetDiagnostics().size(), 1000u);

  // One instance with a great many dangling references: each located fault re-reads the instance.
  std::string refs = "#1=A((";
  // The ids start at 100000 and none of them is defined, so this single instance yields 50000
  // faults.
  for (int i = 0; i < 50000; ++i) refs += (i ? ",#" : "#") + std::to_string(100000 + i);
  auto d = Load(Part21(refs + "));"));
  EXPECT_EQ(d->GetInstanceCount(), 1u);
  EXPECT_LE(d->GetDiagnostics().size(), 1100u);
  // The cap limits the diagnostics, not the data: the list keeps a member for each reference,
  // resolved or not.
  EXPECT_EQ(d->FindInstance(1)->GetParameter(0).GetAggregate()->GetMemberCount(), 50000);
}
}  // namespace

namespace {
// An apostrophe that cannot end its string, where the string could not go on (a ',' or ')' must follow
// the end), is taken into the string with a warning; the instance is kept.
struct ApostropheCase {
  const char* name;
  std::string body;                 // the DATA body, starting on line 2
  DXSdaiInstanceId id;              // the instance whose first parameter is looked at
  const char* value;                // its first parameter (Render), "" when the instance is dropped
  // The place is that of the first apostrophe taken into the string: in "#1=A('it's Tom's','x');"
  // that is column 9, and the second one adds no warning of its own.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> warnings;  // line and column of each warning
};

// What follows an apostrophe decides, with blanks, line breaks and comments skipped. In 'a' 'b'
// the next character is another apostrophe, so the string goes on and the value becomes a' 'b. In
// 'Tom's); no apostrophe that could end the string comes before the next instance, so nothing is
// joined, no warning is given and #2 reads normally. Doubled apostrophes are ordinary text and
// stay doubled in the rendered value.
const ApostropheCase kApostrophes[] = {
    {"a name with an apostrophe", "#1=PRODUCT('Tom's part','x','',());", 1, "s:Tom's part", {{2, 16}}},
    {"several in one string: one warning", "#1=A('it's Tom's','x');", 1, "s:it's Tom's", {{2, 9}}},
    {"an apostrophe before blanks and a letter", "#1=A('it' s',\n'x');", 1, "s:it' s", {{2, 9}}},
    {"on its own line", "#1=A(1);\n#2=A('O'Neil' );", 2, "s:O'Neil", {{3, 8}}},
    {"an end before blanks, a comment and ')'", "#1=A('a'  /* c */ );", 1, "s:a", {}},
    {"an end before a line break and ','", "#1=A('a'\n,'b');", 1, "s:a", {}},
    {"doubled apostrophes", "#1=A('it''s');", 1, "s:it''s", {}},
    {"a string that would swallow the next instance ends where it did",
     "#1=A('Tom's);\n#2=A('x');", 2, "s:x", {}},
    {"a missing comma between two strings", "#1=A('a' 'b');", 1, "s:a' 'b", {{2, 8}}},
};

TEST(ReaderFaults, ApostrophesThatCannotEndAStringAreKeptInIt) {
  for (const ApostropheCase& c : kApostrophes) {
    SCOPED_TRACE(c.name);
    int result = -1;
    auto m = Load(Part21(c.body), &result);
    EXPECT_EQ(result, 0);
    const DXSdaiAppInstance* instance = m->FindInstance(c.id);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(Render(instance->GetParameter(0)), c.value);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> warnings;
    for (const DXSdaiDiagnostic& d : m->GetDiagnostics())
      if (d.kind == DXSdaiDiagnosticKind::StrayApostrophe) {
        // The warnings are gathered in the order reported and compared as a whole below, so a
        // surplus warning fails just as a missing one does.
        warnings.emplace_back(d.line, d.column);
        EXPECT_EQ(d.instanceId, c.id);
        EXPECT_NE(d.message.find("apostrophe"), std::string::npos);
      }
    EXPECT_EQ(warnings, c.warnings);
  }
}

// The other side of the swallowing row above: #1 is lost to a plain syntax error, where that row
// looked at #2 and at the lack of a warning.
TEST(ReaderFaults, AStringThatWouldSwallowTheNextInstanceStillDropsOnlyItsOwn) {
  auto m = Load(Part21("#1=A('Tom's);\n#2=A('x');"));
  EXPECT_EQ(m->FindInstance(1), nullptr);
  bool syntax = false;
  for (const DXSdaiDiagnostic& d : m->GetDiagnostics()) syntax |= d.kind == DXSdaiDiagnosticKind::SyntaxError;
  EXPECT_TRUE(syntax);
}

TEST(ReaderFaults, AHeaderStringWithAnApostropheIsKept) {
  auto m = Load("ISO-10303-21;HEADER;FILE_DESCRIPTION((''),'2;1');\nFILE_NAME('Tom's file','',(''),(''),'','','');"
                "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));ENDSEC;DATA;\n#1=A(1);\nENDSEC;END-ISO-10303-21;\n");
  EXPECT_EQ(m->GetHeader().name, "Tom's file");
  ASSERT_FALSE(m->GetDiagnostics().empty());
  const DXSdaiDiagnostic& d = m->GetDiagnostics().front();
  EXPECT_EQ(static_cast<int>(d.kind), static_cast<int>(DXSdaiDiagnosticKind::StrayApostrophe));
  EXPECT_EQ(d.line, 2u);
  EXPECT_EQ(d.column, 15u);
}
}  // namespace

namespace {
TEST(ReaderFaults, ApostrophesThatEndNothingCostTheirTextOnce) {
  // Every string of one long instance is followed by a letter: each lone apostrophe is looked past, up to
  // the next instance, in vain. Done once per stretch of text, the load ends in a moment; done per string,
  // it would not end.
  std::string body = "#1=A(";
  // The x after each closing apostrophe means that it cannot end its string. The text is 800000
  // characters long, so looking ahead through the rest for each of 200000 strings would take about
  // 80 billion steps.
  for (int i = 0; i < 200000; ++i) body += "'a'x";
  // The apostrophe in #2 can be resolved, which shows that the vain search in #1 does not carry
  // over into the next instance.
  body += ");\n#2=B('it's');\n";
  // The outcome must not depend on the number of threads.
  for (unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    int result = -1;
    auto m = Load(Part21(body), &result, threads);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m->FindInstance(1), nullptr);
    ASSERT_NE(m->FindInstance(2), nullptr);
    EXPECT_EQ(Render(m->FindInstance(2)->GetParameter(0)), "s:it's");
  }
}
}  // namespace

namespace {
TEST(ReaderFaults, FaultsBeyondTheLimitAreStillCounted) {
  std::string body;
  for (int i = 0; i < 5000; ++i) {
    body += '#';
    body += std::to_string(i + 1);
    body += "=A(,);\n";
  }
  // This instance survives its 3000 dangling references, so the load has something to keep and
  // answers 0 although the 5000 before it are dropped.
  std::string refs = "#5001=B((";
  for (int i = 0; i < 3000; ++i) {
    refs += i ? ",#" : "#";
    refs += std::to_string(100000 + i);
  }
  int result = -1;
  auto m = Load(Part21(body + refs + "));"), &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(m->GetFaultCount(DXSdaiDiagnosticKind::SyntaxError), 5000u);
  EXPECT_EQ(m->GetFaultCount(DXSdaiDiagnosticKind::DanglingReference), 3000u);
  // 5000 and 3000 faults make 8000, so a shorter list proves that the counts above are not taken
  // from the stored diagnostics.
  EXPECT_LT(m->GetDiagnostics().size(), 8000u);
  EXPECT_EQ(m->GetFaultCount(DXSdaiDiagnosticKind::DuplicateId), 0u);
}

TEST(ReaderFaults, ADataPartOfFaultsAloneIsNothingRead) {
  int result = -1;
  // Both instances are broken and nothing is left to keep. That is what turns the result positive,
  // where one surviving instance would have made it 0.
  auto m = Load(Part21("#1=A(,);\n#2=B(;"), &result);
  EXPECT_GT(result, 0);
  EXPECT_EQ(m->GetInstanceCount(), 0u);
  // The result is still positive from the first load, so the 0 expected next can only come from
  // this one.
  auto empty = Load(Part21(""), &result);
  EXPECT_EQ(result, 0) << "an empty DATA section is no fault";
}
}  // namespace

namespace {
// A lowered bound on the values of one instance, for one test.
class ScopedValueBound {
 public:
  // The bound is set through the class and applies to models created later. The destructor also
  // runs when an ASSERT leaves the test early, so the lowered bound does not reach the next test.
  // It sets 0 and not the previous value, so two of these must not be nested.
  explicit ScopedValueBound(std::uint64_t values) { DXSdaiModel::SetMaxInstanceValues(values); }
  ~ScopedValueBound() { DXSdaiModel::SetMaxInstanceValues(0); }
};

// `count` numbers, comma-separated.
std::string Numbers(int count, const char* number = "1.5") {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += ',';
    text += number;
  }
  return text;
}

struct LargeCase {
  const char* name;
  std::string body;  // the DATA body, starting on line 2; #9=B(3); follows it on its own line
  bool kept;         // whether #1 is kept
};

// The values of an instance are counted over all its lists: a list holding n numbers counts n + 1.
TEST(ReaderFaults, AnInstanceBeyondTheValueBoundIsSkippedAndTheRestRead) {
  ScopedValueBound bound(1000);
  std::string pairs;
  // 400 lists of two numbers count 3 each, which with the outer list makes 1201, although no
  // single list comes near the bound of 1000.
  for (int i = 0; i < 400; ++i) pairs += (i ? ",(" : "(") + Numbers(2) + ")";
  // The first two rows sit on either side of the limit: 999 numbers and their list count exactly
  // 1000 and are kept, 1000 numbers count 1001 and are not. The last row has neither closing
  // parentheses nor ';', so skipping it has to stop at #9 instead of running on to the next ';'.
  const LargeCase cases[] = {
      {"at the bound", "#1=A((" + Numbers(999) + "));", true},
      {"one value past it", "#1=A((" + Numbers(1000) + "));", false},
      {"nested lists past it", "#1=A((" + pairs + "));", false},
      {"typed values past it", "#1=A((" + Numbers(1200, "X(1)") + "));", false},
      {"a long line without ';' before the next instance", "#1=A((" + Numbers(5000) + ",", false},
  };
  for (const LargeCase& c : cases) {
    SCOPED_TRACE(c.name);
    int result = -1;
    auto m = Load(Part21(c.body + "\n#9=B(3);"), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m->FindInstance(1) != nullptr, c.kept);
    EXPECT_NE(m->FindInstance(9), nullptr);
    const DXSdaiDiagnostic* found = nullptr;
    for (const DXSdaiDiagnostic& d : m->GetDiagnostics())
      if (d.kind == DXSdaiDiagnosticKind::InstanceTooLarge) found = &d;
    // The count pins the fault to a single report, which is why it does not matter that the loop
    // above keeps the last match.
    EXPECT_EQ(m->GetFaultCount(DXSdaiDiagnosticKind::InstanceTooLarge), c.kept ? 0u : 1u);
    if (c.kept) continue;
    ASSERT_NE(found, nullptr);
    // The fault is placed at the start of the instance, not at the value that went past the bound.
    EXPECT_EQ(found->line, 2u);
    EXPECT_EQ(found->column, 1u);
    EXPECT_EQ(found->instanceId, 1u);
    // The number in the message is the bound set at the top of this test, so the two have to
    // change together.
    EXPECT_EQ(found->message, "instance too large: it holds more than 1000 values");
  }
}

// A file read in pieces on several threads: the instance too large is told once, every other instance is kept.
TEST(ReaderFaults, AnInstanceTooLargeInAFileReadInPieces) {
  ScopedValueBound bound(100000);
  const std::filesystem::path dir = MakeTempDir("ravelin-large-instance");
  const std::filesystem::path file = dir / "large.stp";
  {
    std::string small;
    // The ids run from 10 to 4009 here and from 10000 to 13999 below, so neither run meets the
    // other or #1.
    for (int i = 0; i < 4000; ++i) small += "#" + std::to_string(i + 10) + "=CARTESIAN_POINT('',(1.,2.,3.));\n";
    std::string later;
    for (int i = 0; i < 4000; ++i) later += "#" + std::to_string(i + 10000) + "=CARTESIAN_POINT('',(1.,2.,3.));\n";
    // #1 holds about 1.2 million characters, far more than the 8000 points around it, so an even
    // cut into eight pieces would fall inside it several times. The temporary stream is closed at
    // the end of this statement, so the file is complete before it is read.
    std::ofstream(file) << Part21(small + "#1=CARTESIAN_POINT('',(" + Numbers(300000) + "));\n" + later);
  }
  for (unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    DXSdaiModel m("large", "");
    EXPECT_EQ(m.ReadFile(file.string(), threads), 0);
    EXPECT_EQ(m.GetInstanceCount(), 8000u);
    EXPECT_EQ(m.FindInstance(1), nullptr);
    // 13999 is the last id in the file, so finding it shows that reading went on to the end after
    // the skipped instance.
    EXPECT_NE(m.FindInstance(13999), nullptr);
    EXPECT_EQ(m.GetFaultCount(DXSdaiDiagnosticKind::InstanceTooLarge), 1u);
  }
  std::filesystem::remove_all(dir);
}
}  // namespace

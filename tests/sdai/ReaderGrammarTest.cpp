// The reader's grammar: every parameter form, complex instances, sections, comments and line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdaiTestText.h"

namespace {
// One row of the parameter table: Part 21 text goes in, and the text Render makes of the value
// read from it must come out.
struct ParameterCase {
  const char* written;
  // The prefix pins the kind as well as the value: 1. must be a real (r:1) and not an integer
  // (i:1), and .U. a logical where .T. and .F. are booleans. Strings are compared undecoded, so a
  // doubled apostrophe stays doubled. Reals show 17 significant digits, so 9007199254740993.,
  // which a double cannot hold, reads as its even neighbour ending in 992.
  const char* read;
};

// Each parameter is the first of an instance of an entity the schema lacks, so nothing is checked against it.
const ParameterCase kParameters[] = {
    {"42", "i:42"},
    {"-7", "i:-7"},
    {"+3", "i:3"},
    {"0", "i:0"},
    {"9223372036854775807", "i:9223372036854775807"},
    {"-9223372036854775808", "i:-9223372036854775808"},
    {"140737488355328", "i:140737488355328"},
    {"-140737488355329", "i:-140737488355329"},
    {"1.5", "r:1.5"},
    {"1.", "r:1"},
    {"-0.", "r:-0"},
    {"-2.5E-3", "r:-0.0025000000000000001"},
    {"1.E5", "r:100000"},
    {"6.06366401534331E-8", "r:6.0636640153433103e-08"},
    {"1.0e+002", "r:100"},
    {"1.E-400", "r:0"},
    {"0.1", "r:0.10000000000000001"},
    {"-0.0", "r:-0"},
    {"123456.789012345", "r:123456.78901234501"},
    {"9007199254740993.", "r:9007199254740992"},
    {"1.7976931348623157E308", "r:1.7976931348623157e+308"},
    {"4.9406564584124654E-324", "r:4.9406564584124654e-324"},
    {"2.2250738585072014E-308", "r:2.2250738585072014e-308"},
    {"0.000000000000000000000000000001", "r:1.0000000000000001e-30"},
    {"12345678901234567890123.", "r:1.2345678901234568e+22"},
    {"1.27000000000000E+000", "r:1.27"},
    {"'abc'", "s:abc"},
    {"''", "s:"},
    {"'it''s'", "s:it''s"},
    {"'a;b)#1=X('", "s:a;b)#1=X("},
    {"'/* not a comment */'", "s:/* not a comment */"},
    {"'\\X2\\00E9\\X0\\'", "s:\\X2\\00E9\\X0\\"},
    {".MADE.", "e:MADE"},
    {".unspecified.", "e:UNSPECIFIED"},
    {".T.", "b:T"},
    {".F.", "b:F"},
    {".U.", "l:U"},
    {"\"0FF\"", "x:0FF"},
    {"$", "$"},
    {"*", "*"},
    {"#2", "#2"},
    {"LENGTH_MEASURE(2.5)", "LENGTH_MEASURE(r:2.5)"},
    {"parameter_value(1)", "PARAMETER_VALUE(i:1)"},
    {"DESCRIPTIVE_MEASURE('x')", "DESCRIPTIVE_MEASURE(s:x)"},
    {"LIST_VALUE((1,2))", "LIST_VALUE((i:1,i:2))"},
    {"()", "()"},
    {"(1,2.,'a',$,#2)", "(i:1,r:2,s:a,$,#2)"},
    {"((1,2),(3),())", "((i:1,i:2),(i:3),())"},
    {"(((0.,1.)))", "(((r:0,r:1)))"},
    {"( 1 , /* c */ 2 )", "(i:1,i:2)"},
};

// Every row becomes the first of two parameters. The row "$", for example, is loaded as
// #1=SOME_VALUES($,9); so a reader that stops too early or too late in the first parameter spoils
// the 9 behind it.
TEST(ReaderGrammar, EveryParameterFormReadsBack) {
  for (const ParameterCase& c : kParameters) {
    SCOPED_TRACE(c.written);
    // Starts at a value other than success, so the 0 asserted below must come from ReadBuffer.
    int result = -1;
    // #2 is there for the rows that refer to it. It stands after #1, so those references point
    // forward.
    auto m = Load(Part21(std::string("#1=SOME_VALUES(") + c.written + ",9);\n#2=OTHER();"), &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(m->GetInstanceCount(), 2u);
    const DXSdaiAppInstance* i = m->FindInstance(1);
    ASSERT_NE(i, nullptr);
    // A nested list counts as one parameter: (1,2.,'a',$,#2) followed by 9 makes two parameters,
    // not six.
    ASSERT_EQ(i->GetParameterCount(), 2u);
    EXPECT_EQ(Render(i->GetParameter(0)), c.read);
    EXPECT_EQ(Render(i->GetParameter(1)), "i:9");  // what follows the parameter is read right too
    // SOME_VALUES and OTHER are unknown to the schema, so that complaint is expected. A diagnostic
    // of another kind means the parameter itself was misread.
    for (const DXSdaiDiagnostic& d : m->GetDiagnostics())
      EXPECT_EQ(d.kind, DXSdaiDiagnosticKind::UnknownEntity) << d.message;
  }
}

// Below the smallest double a real is zero, whatever the sign of its exponent.
TEST(ReaderGrammar, TinyRealWithAPositiveExponentReadsAsZero) {
  // With 400 zeros after the point, the digit 1 stands at 10 to the power -401. The exponents 5
  // and 2 lift the two values to just 1E-396 and -1E-399, still far below the smallest double,
  // about 4.9E-324. Judging by the positive exponent alone would miss this.
  const std::string zeros(400, '0');
  std::string body = "#1=SOME_VALUES(0.";
  body += zeros + "1E5,-0." + zeros + "1E+2);";
  int result = -1;
  auto m = Load(Part21(body), &result);
  ASSERT_EQ(result, 0);
  const DXSdaiAppInstance* i = m->FindInstance(1);
  ASSERT_NE(i, nullptr);
  ASSERT_EQ(i->GetParameterCount(), 2u);
  EXPECT_EQ(Render(i->GetParameter(0)), "r:0");
  // The sign survives the underflow: the result is negative zero, which printf writes as -0.
  EXPECT_EQ(Render(i->GetParameter(1)), "r:-0");
  for (const DXSdaiDiagnostic& d : m->GetDiagnostics())
    EXPECT_EQ(d.kind, DXSdaiDiagnosticKind::UnknownEntity) << d.message;
}

// One whole exchange file and the number of instances it must give. The bodies differ in layout
// but describe the same A, B and C, so one set of checks serves every row.
struct LayoutCase {
  const char* name;
  // The complete file text, not just a DATA body, because some rows vary the header, the section
  // keywords or the end of the file.
  std::string text;
  size_t instances;
};

// The same three instances written in the ways real files write them.
const LayoutCase kLayouts[] = {
    {"plain", Part21("#1=A(1);#2=B(#1);#3=C('x');"), 3},
    {"CR LF and blanks", Part21("#1 = A( 1 );\r\n#2\t=\tB(#1);\r\n\r\n#3=C(\r\n'x');"), 3},
    {"comments everywhere", Part21("/* a */#1=/* b */A(1)/* c */;/**/#2=B(/* d */#1);#3=C('x');/* e */"), 3},
    {"lower-case keywords",
     "iso-10303-21;\nheader;\nfile_description((''),'2;1');\nfile_name('t','',(''),(''),'','','');\n"
     "file_schema(('automotive_design'));\nendsec;\ndata;\n#1=a(1);#2=b(#1);#3=c('x');\nendsec;\nend-iso-10303-21;\n",
     3},
    {"two DATA sections", Part21("#1=A(1);#2=B(#1);\nENDSEC;\nDATA;\n#3=C('x');"), 3},
    {"edition 3 DATA with parameters",
     "ISO-10303-21;HEADER;FILE_DESCRIPTION((''),'3;1');FILE_NAME('t','',(''),(''),'','','');"
     "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));ENDSEC;\nDATA('one',('AUTOMOTIVE_DESIGN'));#1=A(1);#2=B(#1);ENDSEC;"
     "DATA('two',('AUTOMOTIVE_DESIGN'));#3=C('x');ENDSEC;END-ISO-10303-21;",
     3},
    {"forward references", Part21("#3=C('x');#2=B(#1);#1=A(1);"), 3},
    {"no END-ISO-10303-21", "ISO-10303-21;HEADER;FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));ENDSEC;DATA;#1=A(1);#2=B(#1);#3=C('x');ENDSEC;", 3},
    {"byte order mark", "\xEF\xBB\xBF" + Part21("#1=A(1);#2=B(#1);#3=C('x');"), 3},
};

// Besides loading, every layout must keep the graph: #2 refers to #1. A new row has to contain
// both, or the checks on #2 do not apply to it.
TEST(ReaderGrammar, LayoutsOfRealFilesAllLoad) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.name);
    int result = -1;
    auto m = Load(c.text, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(m->GetInstanceCount(), c.instances);
    // The model takes the schema name just as the header lists it, so the lower-case row is
    // compared with its own lower-case spelling. The call to at(0) throws if no schema was read,
    // which also fails the test.
    EXPECT_EQ(m->GetSchemaName(), m->GetHeader().schemas.at(0));
    ASSERT_NE(m->FindInstance(2), nullptr);
    // Compares addresses: the reference must lead to the very object FindInstance returns. In the
    // forward-reference row #2 is read before #1 exists, so the link has to be completed later.
    EXPECT_EQ(m->FindInstance(2)->GetParameter(0).GetInstance(), m->FindInstance(1));
    for (const DXSdaiDiagnostic& d : m->GetDiagnostics())
      EXPECT_EQ(d.kind, DXSdaiDiagnosticKind::UnknownEntity) << d.message;
  }
}

// Partials are held in alphabetical order, whatever the order in the file, and their parameters
// form one run of indexes. NAMED_UNIT gives index 0, LENGTH_UNIT gives none, and SI_UNIT gives 1
// and 2.
TEST(ReaderGrammar, ComplexInstanceKeepsEachPartialsParameters) {
  auto m = Load(Part21("#1=(NAMED_UNIT(*)LENGTH_UNIT()SI_UNIT(.MILLI.,.METRE.));"));
  const DXSdaiAppInstance* u = m->FindInstance(1);
  ASSERT_NE(u, nullptr);
  EXPECT_TRUE(u->IsComplex());
  EXPECT_EQ(u->GetTypeName(), "LENGTH_UNIT+NAMED_UNIT+SI_UNIT");
  EXPECT_EQ(u->GetPartialNames(), (std::vector<std::string>{"LENGTH_UNIT", "NAMED_UNIT", "SI_UNIT"}));
  ASSERT_EQ(u->GetParameterCount(), 3u);
  EXPECT_EQ(Render(u->GetParameter(0)), "*");
  EXPECT_EQ(Render(u->GetParameter(1)), "e:MILLI");
  EXPECT_EQ(Render(u->GetParameter(2)), "e:METRE");
  // No diagnostic at all is allowed here, since the default schema knows these entities. The
  // message after << is evaluated only on failure, when the list has an element 0 to show.
  EXPECT_TRUE(m->GetDiagnostics().empty()) << m->GetDiagnostics()[0].message;
}

// Header strings are handed out decoded, unlike the raw strings Render shows. The DATA section is
// empty, which is valid and gives a model with no instances.
TEST(ReaderGrammar, HeaderFieldsAreDecoded) {
  auto m = Load(
      "ISO-10303-21;\nHEADER;\n"
      "FILE_DESCRIPTION(('first','second'),'2;1');\n"
      "FILE_NAME('part\\X2\\00E9\\X0\\.stp','2024-01-02T03:04:05',('me','you'),('org'),'pre 1.0','Some CAD 7','none');\n"
      "FILE_SCHEMA(('CONFIG_CONTROL_DESIGN'));\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n");
  const DXSdaiHeader& h = m->GetHeader();
  EXPECT_EQ(h.description, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(h.implementationLevel, "2;1");
  // The directive for code point 00E9 has become the two UTF-8 bytes C3 A9.
  EXPECT_EQ(h.name, "part\xC3\xA9.stp");
  EXPECT_EQ(h.timeStamp, "2024-01-02T03:04:05");
  EXPECT_EQ(h.author, (std::vector<std::string>{"me", "you"}));
  EXPECT_EQ(h.organization, (std::vector<std::string>{"org"}));
  EXPECT_EQ(h.preprocessorVersion, "pre 1.0");
  EXPECT_EQ(h.originatingSystem, "Some CAD 7");
  EXPECT_EQ(h.authorization, "none");
  EXPECT_EQ(m->GetSchemaName(), "CONFIG_CONTROL_DESIGN");
  ASSERT_NE(m->GetDictionary(), nullptr);
  EXPECT_EQ(m->GetDictionary()->Id(), DXSdaiSchemaId::AP203e1);
  EXPECT_EQ(m->GetInstanceCount(), 0u);
}

TEST(ReaderGrammar, TheFirstSchemaTheDictionaryKnowsIsTheModels) {
  // The schema argument is placed between quotes in the header, so the ',' inside it ends one name
  // and starts the next. The header then lists two schemas, and the unknown first one is passed
  // over without a diagnostic.
  auto m = Load(Part21("#1=CARTESIAN_POINT('',(0.,0.,0.));", "NOT_A_SCHEMA','CONFIGURATION_CONTROL_3D_DESIGN_ED2_MIM_LF"));
  ASSERT_NE(m->GetDictionary(), nullptr);
  EXPECT_EQ(m->GetDictionary()->Id(), DXSdaiSchemaId::AP203e2);
  EXPECT_EQ(m->GetSchemaName(), "CONFIGURATION_CONTROL_3D_DESIGN_ED2_MIM_LF");
  EXPECT_TRUE(m->GetDiagnostics().empty());
  // If no listed name is known, the model has no dictionary and keeps the first name. Callers of
  // GetDictionary must therefore expect null.
  auto unknown = Load(Part21("#1=CARTESIAN_POINT('',(0.,0.,0.));", "NOT_A_SCHEMA','NOR_THIS"));
  EXPECT_EQ(unknown->GetDictionary(), nullptr);
  EXPECT_EQ(unknown->GetSchemaName(), "NOT_A_SCHEMA");
}

// The braces after the schema name hold an object identifier. It must not keep the name before it
// from matching the dictionary.
TEST(ReaderGrammar, SchemaWithObjectIdentifierChoosesItsDictionary) {
  auto m = Load(Part21("#1=CARTESIAN_POINT('',(0.,0.,0.));", "AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }"));
  ASSERT_NE(m->GetDictionary(), nullptr);
  EXPECT_EQ(m->GetDictionary()->Id(), DXSdaiSchemaId::AP214);
  EXPECT_TRUE(m->GetDiagnostics().empty());
}
}  // namespace

namespace {
// A DATA body and the type name expected for each of its instances.
struct NameCase {
  const char* name;
  const char* body;
  std::vector<std::string> types;  // of #1, #2, ... in order
};

// Entity names repeat from instance to instance; names alike in length, prefix or letter case must never be
// taken for one another.
const NameCase kNames[] = {
    {"a longer name of the same start", "#1=FACE_BOUND($);#2=FACE_BOUNDS($);#3=FACE_BOUND($);#4=FACE_BOUNDS($);",
     {"FACE_BOUND", "FACE_BOUNDS", "FACE_BOUND", "FACE_BOUNDS"}},
    {"a prefix of a name", "#1=EDGE_CURVE($);#2=EDGE_C($);#3=EDGE_CURVE($);#4=EDGE_C($);",
     {"EDGE_CURVE", "EDGE_C", "EDGE_CURVE", "EDGE_C"}},
    {"letter case and blanks", "#1=CARTESIAN_POINT($);#2=cartesian_point($);#3= CARTESIAN_POINT ($);#4=Cartesian_Point($);",
     {"CARTESIAN_POINT", "CARTESIAN_POINT", "CARTESIAN_POINT", "CARTESIAN_POINT"}},
    {"complex and simple", "#1=LENGTH_UNIT();#2=(LENGTH_UNIT()NAMED_UNIT(*));#3=LENGTH_UNIT();#4=(NAMED_UNIT(*)LENGTH_UNIT());",
     {"LENGTH_UNIT", "LENGTH_UNIT+NAMED_UNIT", "LENGTH_UNIT", "LENGTH_UNIT+NAMED_UNIT"}},
    {"short names", "#1=A($);#2=AB($);#3=A($);#4=AB($);#5=A_($);", {"A", "AB", "A", "AB", "A_"}},
};

// Each row repeats its names in turn, so a lookup that remembers an earlier name is tried on hits
// as well as near misses. Names come back in upper case, and the two complex instances written
// with their partials in opposite order share one type name.
TEST(ReaderGrammar, RepeatedEntityNamesKeepTheirOwnType) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    int result = -1;
    auto m = Load(Part21(c.body), &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(m->GetInstanceCount(), c.types.size());
    for (size_t k = 0; k < c.types.size(); ++k) {
      // Instances in a row must be numbered from 1 without gaps, because types[k] belongs to #k+1.
      const DXSdaiAppInstance* i = m->FindInstance(static_cast<DXSdaiInstanceId>(k + 1));
      ASSERT_NE(i, nullptr) << k + 1;
      EXPECT_EQ(i->GetTypeName(), c.types[k]) << "#" << k + 1;
    }
  }
}
}  // namespace

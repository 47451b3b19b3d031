// Tests of the dictionary generator: its EXPRESS reader, its Part 21 ordering, and the committed tables.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DictionaryBuilder.h"
#include "ExpressLexer.h"
#include "ExpressParser.h"
#include "TestSupport.h"

// These tests check the dictionary generator at two levels. Build chains lexer, parser and builder
// in memory, and Find and Describe then turn the resulting tables into short strings that a case
// table can compare. RunGenerator starts the installed program as a child process, so exit codes
// and written files are checked as a caller would see them. The in-memory tests need only the
// fixture folder or inline schema text, while the comparison of committed tables needs the shared
// long forms and is skipped without them.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, which the byte comparison of generated
// tables relies on. A file that cannot be opened gives an empty string rather than an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parses and builds; answers the error text, empty on success.
std::string Build(const std::string& text, BuiltDictionary& out) {
  // The stages run strictly in order and the first failure ends the chain with its own text, so a
  // case can tell a lexer error from a parser or builder error. The dictionary in `out` is
  // meaningful only when the answer is empty.
  std::vector<ExpressToken> tokens;
  std::string error;
  ExpressSchema schema;
  if (!ExpressLexer::Tokenize(text, tokens, error)) return error;
  if (!ExpressParser(std::move(tokens)).Parse(schema, error)) return error;
  if (!DictionaryBuilder::Build(schema, out, error)) return error;
  return "";
}

// Names are matched exactly, so callers pass them in upper case, as the dictionary stores them.
// The pointer refers into dict.entities and lasts only as long as that vector is left alone.
const BuiltEntity* Find(const BuiltDictionary& dict, const std::string& name) {
  for (const BuiltEntity& entity : dict.entities) {
    if (entity.name == name) return &entity;
  }
  return nullptr;
}

// "NAME:Type:TYPENAME" per attribute, `?` when optional, `*` when derived.
std::string Describe(const BuiltDictionary& dict, const BuiltEntity& entity) {
  std::string out;
  // An entity holds indices into the dictionary-wide attribute list, inherited ones included, so
  // the text shows the complete flattened order. An attribute that is both optional and derived
  // ends in "?*", and one without a named type has two parts, as in "X:Real".
  for (std::uint32_t record : entity.attributes) {
    const BuiltAttribute& attribute = dict.attributes[record];
    if (!out.empty()) out += " ";
    out += attribute.name + ":" + attribute.type;
    if (!attribute.typeName.empty()) out += ":" + attribute.typeName;
    if (attribute.optional) out += "?";
    if (attribute.derived) out += "*";
  }
  return out;
}

TEST(SchemaGenerator, ReadsTheConstructsOfALongForm) {
  BuiltDictionary dict;
  // Comparing the error text with "" makes a failed build print its reason in the test output.
  ASSERT_EQ(Build(ReadAll(fs::path(RAVELIN_FIXTURES) / "dictionary" / "must-load-inheritance.exp"), dict), "");
  EXPECT_EQ(dict.schemaName, "TINY_INHERITANCE");
  std::vector<std::string> names;
  for (const BuiltEntity& entity : dict.entities) names.push_back(entity.name);
  // The entity list is sorted by name, not in schema order; the index checks at the end of this
  // test depend on these positions.
  EXPECT_EQ(names, (std::vector<std::string>{"BOTH", "LEFT", "LINE", "NARROW_BOTH", "POINT", "RIGHT", "ROOT"}));

  struct Case {
    const char* entity;
    bool isAbstract;
    const char* attributes;
    // Position in the flattened list where the entity's own attributes start. BOTH inherits NAME,
    // SIZE, WEIGHT, SHAPE and TARGET at 0 to 4, so its own begin at 5. NARROW_BOTH only retypes an
    // inherited one, so its start equals the list length, 7, and its own range is empty.
    unsigned ownBegin;
  } cases[] = {
      {"ROOT", true, "NAME:String:NAME_ALIAS", 0},
      {"LEFT", false, "NAME:String:NAME_ALIAS SIZE:Real:MEASURE? WEIGHT:Real:MEASURE?", 1},
      {"RIGHT", false, "NAME:String:NAME_ALIAS SHAPE:Enumeration:KIND TARGET:Select:ITEM_SELECT", 1},
      // The diamond's root comes once, then each branch in SUBTYPE OF order; DERIVE marks SIZE.
      {"BOTH", false,
       "NAME:String:NAME_ALIAS SIZE:Real:MEASURE?* WEIGHT:Real:MEASURE? SHAPE:Enumeration:KIND "
       "TARGET:Select:ITEM_SELECT POINTS:Aggregate:POINT_LIST GRID:Aggregate:MEASURE",
       5},
      // A retyped attribute keeps its place; the derivation above is inherited.
      {"NARROW_BOTH", false,
       "NAME:String:NAME_ALIAS SIZE:Real:MEASURE?* WEIGHT:Real:MEASURE? SHAPE:Enumeration:KIND "
       "TARGET:Entity:POINT POINTS:Aggregate:POINT_LIST GRID:Aggregate:MEASURE",
       7},
      {"POINT", false, "X:Real Y:Real", 0},
      {"LINE", false, "NAME:String:NAME_ALIAS ENDS:Aggregate:POINT CLOSED:Logical FLAG:Boolean", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entity);
    const BuiltEntity* entity = Find(dict, c.entity);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->isAbstract, c.isAbstract);
    EXPECT_EQ(Describe(dict, *entity), c.attributes);
    EXPECT_EQ(entity->ownAttributeBegin, c.ownBegin);
  }
  // An assertion, since the lines below index the vector. An enumeration that renames another gets
  // an entry of its own with the items repeated.
  ASSERT_EQ(dict.enumerations.size(), 2u);
  EXPECT_EQ(dict.enumerations[0].name, "KIND");
  EXPECT_EQ(dict.enumerations[0].items, (std::vector<std::string>{"SOLID", "HOLLOW"}));
  EXPECT_EQ(dict.enumerations[1].name, "KIND_ALIAS");
  EXPECT_EQ(dict.enumerations[1].items, (std::vector<std::string>{"SOLID", "HOLLOW"}));
  // Indices are positions in the sorted list: BOTH=0 LEFT=1 LINE=2 NARROW_BOTH=3 POINT=4 RIGHT=5 ROOT=6.
  EXPECT_EQ(Find(dict, "BOTH")->supertypes, (std::vector<std::uint32_t>{1, 5}));
  // Supertypes are the direct parents only, while ancestors are transitive: LEFT and RIGHT both
  // lead to ROOT, yet 6 appears once. The unchecked Find results are usable because the loop above
  // has already asserted that these entities exist.
  EXPECT_EQ(Find(dict, "BOTH")->ancestors, (std::vector<std::uint32_t>{1, 5, 6}));
  EXPECT_EQ(Find(dict, "NARROW_BOTH")->ancestors, (std::vector<std::uint32_t>{0, 1, 5, 6}));
  EXPECT_TRUE(Find(dict, "ROOT")->ancestors.empty());
}

// Each schema is broken in one place, and the expected text pins the stage and often the line.
// Names are written in lower case but reported in upper case. In the first case one closing mark
// meets two opening ones, so the outer remark stays open. In the last case both entities are
// declared, so the supertype lookup succeeds and the cycle itself is what gets reported.
TEST(SchemaGenerator, ReportsWhatItCannotRead) {
  struct Case {
    const char* message;   // expected within the error text
    const char* text;
  } cases[] = {
      {"line 1: unterminated remark", "(* open (* nested *) SCHEMA s; END_SCHEMA;"},
      {"line 2: unterminated string", "SCHEMA s;\nCONSTANT c : STRING := 'open; END_CONSTANT; END_SCHEMA;"},
      {"expected SCHEMA", "ENTITY a; END_ENTITY;"},
      {"no SCHEMA", ""},
      {"line 3: entity B: unknown supertype NOTHERE",
       "SCHEMA s;\nENTITY a; END_ENTITY;\nENTITY b SUBTYPE OF (nothere); END_ENTITY;\nEND_SCHEMA;"},
      {"has no explicit attribute", "SCHEMA s;\nENTITY a; x : REAL; END_ENTITY;\n"
                                    "ENTITY b SUBTYPE OF (a); DERIVE SELF\\a.y : REAL := 1.0; END_ENTITY;\nEND_SCHEMA;"},
      {"redeclaration through unknown entity", "SCHEMA s;\nENTITY a; x : REAL; END_ENTITY;\n"
                                               "ENTITY b SUBTYPE OF (a); SELF\\c.x : REAL; END_ENTITY;\nEND_SCHEMA;"},
      {"line 3: entity A declared twice", "SCHEMA s;\nENTITY a; END_ENTITY;\nENTITY a; END_ENTITY;\nEND_SCHEMA;"},
      {"line 2: expected ';'", "SCHEMA s;\nENTITY a; x : REAL END_ENTITY;\nEND_SCHEMA;"},
      {"missing END_ENTITY", "SCHEMA s;\nENTITY a; x : REAL; WHERE wr1: x > 0;"},
      {"unterminated function", "SCHEMA s;\nFUNCTION f : INTEGER; RETURN (1);"},
      {"unexpected declaration", "SCHEMA s;\nBANANA;\nEND_SCHEMA;"},
      {"is its own supertype", "SCHEMA s;\nENTITY a SUBTYPE OF (b); END_ENTITY;\nENTITY b SUBTYPE OF (a); END_ENTITY;\n"
                               "END_SCHEMA;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BuiltDictionary dict;
    const std::string error = Build(c.text, dict);
    // A schema that builds after all gives an empty error, in which no message is found, so an
    // unexpected success fails here too.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Runs the generator program without a shell; answers its exit status.
int RunGenerator(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string program = RAVELIN_EXPRESS_GEN;
  argv.push_back(program.data());
  // argv needs writable strings, so the arguments are copied. The vector is complete before any
  // pointer is taken, because growing it later could move the strings and leave argv dangling.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn answers an error number directly, so anything but zero means no child was started.
  // The child inherits this process's environment.
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal has no exit status and counts as -1, which cannot be confused with a
  // real status of 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SchemaGenerator, CommittedTablesMatchTheLongForms) {
  const fs::path express = fs::path(RAVELIN_SHARED_DIR) / "express";
  if (!fs::is_directory(express)) GTEST_SKIP() << "no EXPRESS long forms at " << express;
  const fs::path output = MakeTempDir("ravelin-dict");
  ASSERT_FALSE(output.empty());
  ASSERT_EQ(RunGenerator({"--all", express.string(), output.string()}), 0);

  const fs::path committed = fs::path(RAVELIN_SOURCE_DIR) / "platform" / "sdai" / "generated";
  std::vector<std::string> produced, kept;
  for (const auto& entry : fs::directory_iterator(output)) produced.push_back(entry.path().filename().string());
  for (const auto& entry : fs::directory_iterator(committed)) kept.push_back(entry.path().filename().string());
  // Directory iteration has no defined order, so both lists are sorted before they are compared.
  // This comparison is also what catches a committed file that the generator no longer produces,
  // since the loop below walks the produced names only.
  std::sort(produced.begin(), produced.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(produced, kept);
  for (const std::string& name : produced) {
    // Comparing inside EXPECT_TRUE keeps two whole tables out of the failure output; only the file
    // name and the hint are printed.
    EXPECT_TRUE(ReadAll(output / name) == ReadAll(committed / name))
        << name << " differs from the long forms: rebuild the target regenerate-schema-tables";
  }
  fs::remove_all(output);
}

TEST(SchemaGenerator, FailsOnAMissingInput) {
  const fs::path output = MakeTempDir("ravelin-dict");
  ASSERT_FALSE(output.empty());
  // Status 1 stands for an input that cannot be read, status 2 for a command line that lacks its
  // folders. The failed run must not leave an output file behind either.
  EXPECT_EQ(RunGenerator({"AP214", (output / "absent.exp").string(), (output / "out.cpp").string()}), 1);
  EXPECT_EQ(RunGenerator({"--all"}), 2);
  EXPECT_FALSE(fs::exists(output / "out.cpp"));
  fs::remove_all(output);
}

}  // namespace

// ravelin-express-gen: command line of the schema dictionary generator.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "DictionaryBuilder.h"
#include "ExpressLexer.h"
#include "ExpressParser.h"
#include "TableWriter.h"

namespace {

// The long forms the dictionary is built from, and the table each one becomes.
struct SchemaSource {
  // The id serves twice: it is passed to TableWriter and also forms part of the output file name.
  const char* schemaId;
  const char* expressFile;
};
constexpr SchemaSource kSources[] = {
    {"AP203e1", "ap203_config_control_design.exp"},
    {"AP203e2", "ap203e2_mim_lf.exp"},
    {"AP214", "ap214e3_automotive_design.exp"},
    {"AP242e1", "ap242e1_mim_lf.exp"},
    {"AP242e2", "ap242e2_mim_lf.exp"},
};

// AP214, for example, gives DXSdaiSchemaTableAP214.cpp.
std::string TableFileName(const std::string& schemaId) { return "DXSdaiSchemaTable" + schemaId + ".cpp"; }

// Takes one long form through all stages and prints its own failures to stderr, so callers need
// only the result.
bool Generate(const std::filesystem::path& input, const std::string& schemaId, const std::filesystem::path& output) {
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ravelin-express-gen: cannot read %s\n", input.string().c_str());
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<ExpressToken> tokens;
  std::string error;
  ExpressSchema schema;
  BuiltDictionary dictionary;
  // The short-circuit runs the stages in order and stops at the first failure, so error holds that
  // stage's message.
  if (!ExpressLexer::Tokenize(text.str(), tokens, error) || !ExpressParser(std::move(tokens)).Parse(schema, error) ||
      !DictionaryBuilder::Build(schema, dictionary, error)) {
    std::fprintf(stderr, "ravelin-express-gen: %s: %s\n", input.string().c_str(), error.c_str());
    return false;
  }
  // The tables index entities and supertype lists with 16 bits.
  size_t supertypeTotal = 0;
  for (const BuiltEntity& entity : dictionary.entities) supertypeTotal += entity.supertypes.size();
  // The limit is inclusive: 65535 passes and 65536 is refused. A supertype shared by several
  // entities counts once for each of them.
  if (dictionary.entities.size() > 0xFFFF || supertypeTotal > 0xFFFF) {
    std::fprintf(stderr, "ravelin-express-gen: %s: too many entities for the table layout\n", input.string().c_str());
    return false;
  }
  const std::string table = TableWriter::Write(dictionary, schemaId, input.filename().string());
  // Opened only after the stages and limits have passed, so a failure there leaves an existing
  // table untouched.
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out << table;
  // Closing flushes the buffer, so the test below also catches errors that show up only on the
  // final write.
  out.close();
  if (!out) {
    std::fprintf(stderr, "ravelin-express-gen: cannot write %s\n", output.string().c_str());
    return false;
  }
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: ravelin-express-gen --all EXPRESS_DIR OUTPUT_DIR\n"
               "       ravelin-express-gen SCHEMA_ID INPUT.exp OUTPUT.cpp\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The count includes the program name. Both forms take three arguments, and the first one tells
  // them apart.
  if (argc != 4) return Usage();
  const std::string first = argv[1];
  if (first == "--all") {
    const std::filesystem::path expressDir = argv[2], outputDir = argv[3];
    bool ok = true;
    for (const SchemaSource& source : kSources) {
      // Generate stands left of && so that it runs for every source, even after one has failed.
      ok = Generate(expressDir / source.expressFile, source.schemaId, outputDir / TableFileName(source.schemaId)) && ok;
    }
    return ok ? 0 : 1;
  }
  // The exit status is 0 on success, 1 when generation fails and 2 for wrong usage.
  return Generate(argv[2], first, argv[3]) ? 0 : 1;
}

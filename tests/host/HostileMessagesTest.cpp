// Hostile and damaged inputs through ravelin-import: each says why in its own message, with the exit code expected.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "CliSupport.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Runs ravelin-import on one file with its record written; the exit code, or -1 for a signal.
int Import(const fs::path& file, const fs::path& json, const fs::path& resources) {
  pid_t pid = ::fork();
  if (pid == 0) {
    // The child leaves through _exit so that it neither runs the test process's exit handlers nor
    // flushes stdio buffers copied from it. No case expects 127, so a failed redirection or a
    // failed execl shows up as a wrong exit code.
    if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) ::_exit(127);
    // The XML schemas are looked for in an empty folder of the test's own.
    ::setenv("RAVELIN_RESOURCES", resources.c_str(), 1);
    const std::string exe = ImportExe().string();
    ::execl(exe.c_str(), exe.c_str(), file.c_str(), "--json", json.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  // A failed fork, a failed wait and an end by signal all give -1; WEXITSTATUS has a meaning only
  // after a normal exit.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// An archive of one stored entry whose local header says its name runs past the end of the file.
std::string DamagedArchive(const fs::path& dir, const std::string& entry) {
  const fs::path path = dir / "sound.stpa";
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return {};
  // The last argument 0 leaves the buffer with the caller. libzip reads it when zip_close writes
  // the archive, so entry has to stay alive until then.
  zip_source_t* source = zip_source_buffer(zip, entry.data(), entry.size(), 0);
  const zip_int64_t index = zip_file_add(zip, "part.stp", source, ZIP_FL_OVERWRITE);
  // A successful zip_file_add takes over the source, so it is freed here only when adding it
  // failed.
  if (index < 0) zip_source_free(source);
  if (index >= 0) zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  if (zip_close(zip) != 0) zip_discard(zip);
  std::string bytes = ReadAll(path);
  // The one entry's local header starts at byte 0 and keeps its name length at offsets 26 and 27.
  // Two 0xFF bytes make that 65535, while the central directory still lists part.stp as it is.
  // Only the bytes in memory change; the size test keeps an empty or very short result from being
  // indexed.
  if (bytes.size() > 28) bytes[26] = bytes[27] = '\xFF';
  return bytes;
}

// Adds a zero byte to each character: 'A' becomes 00 41 in big-endian order and 41 00 in
// little-endian. The result is right for ASCII only, since a multi-byte UTF-8 sequence would be
// split into separate characters.
std::string Utf16(const std::string& ascii, bool bigEndian, bool mark) {
  std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  // The braces build a string of exactly these two characters, the zero included; in parentheses
  // the same arguments would be a count and a fill character.
  for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

// Changes the first occurrence in its own copy, so the caller's text stays whole for the next
// case. Without a match the text comes back unchanged, which is why the test asserts some of its
// patterns beforehand.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Each row is written to a file, imported in a process of its own, then judged by the exit code
// and by the JSON record, which has to be there to parse even when the exit code is 4.
TEST(HostileInputs, EachSaysWhyInItsOwnMessageWithItsExitCode) {
  ASSERT_TRUE(fs::exists(ImportExe())) << ImportExe();
  const fs::path dir = MakeTempDir("ravelin-hostile");
  fs::create_directory(dir / "resources");
  const std::string schema = "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));";
  const std::string part =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
      "FILE_NAME('part.stp','2026-01-01T00:00:00',(''),(''),'','','');\n" +
      schema +
      "\nENDSEC;\nDATA;\n"
      "#1=APPLICATION_CONTEXT('automotive design');\n"
      "#2=PRODUCT_CONTEXT('',#1,'mechanical');\n"
      "#3=PRODUCT('P1','Part one','',(#2));\n"
      "#4=PRODUCT_DEFINITION_FORMATION('1','',#3);\n"
      "#5=PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');\n"
      "#6=PRODUCT_DEFINITION('design','',#4,#5);\n"
      "ENDSEC;\nEND-ISO-10303-21;\n";
  const std::string stadium = ReadAll(RAVELIN_FIXTURES "/host/curve-bounded-stadium.stp");
  const std::string xml = ReadAll(RAVELIN_FIXTURES "/xml/tree/asm_two_level.stpx");
  const std::string location = "bo_model bom.xsd\"";
  ASSERT_NE(xml.find(location), std::string::npos);
  // The fifth line of the XML file is "  <Header><Name>asm_two_level</Name></Header>".
  const std::string name = "<Name>asm_two_level";
  // The indent and the Header and Name tags take 2 + 8 + 6 = 16 columns and asm_two_ the next 8,
  // so the 0xFF put in place of "level" stands at column 25.
  ASSERT_NE(xml.find(name), std::string::npos);
  // The declaration is changed while the text is still single-byte, so that it agrees with the
  // bytes Utf16 makes of it.
  const std::string utf16 = Replace(xml, "encoding=\"UTF-8\"", "encoding=\"UTF-16\"");

  struct Case {
    const char* what;
    const char* file;
    // A std::string carries NUL bytes inside the content. The literals that hold one have the s
    // suffix, as a plain literal would be cut at its first NUL.
    std::string content;
    int exitCode;
    const char* key;   // of the message that says why
    const char* text;  // a part of that message's text; null: the import is sound, no message is looked for
  };
  // A message does not always mean failure: the NUL in a product name, the refused trimming and
  // the missing XML schema are each reported with exit code 0.
  const Case cases[] = {
      {"a schema not read", "schema.stp", Replace(part, schema, "FILE_SCHEMA(('WHATEVER_SCHEMA'));"), 4,
       "KOVStepMsg.Imp.WrongHeader",
       "'WHATEVER_SCHEMA', which this import does not read; it reads CONFIG_CONTROL_DESIGN"},
      {"no FILE_SCHEMA", "noschema.stp", Replace(part, schema, ""), 4, "KOVStepMsg.Imp.NoFileSchema", "no FILE_SCHEMA"},
      {"FILE_SCHEMA(())", "emptyschema.stp", Replace(part, schema, "FILE_SCHEMA(());"), 4,
       "KOVStepMsg.Imp.EmptyFileSchema", "names no schema"},
      {"a NUL in the header", "nul.stp", Replace(part, "FILE_SCHEMA((", "FILE_SCHEMA(\0("s), 4,
       "KOVStepMsg.Imp.UnreadableHeader", "at line 5, column 13: invalid character: NUL byte"},
      {"a NUL in a product name", "name.stp", Replace(part, "'Part one'", "'Part\0one'"s), 0,
       "KOVStepMsg.Imp.NulInText", "The NAME of #3 holds a NUL character"},
      {"trimming parameters refused", "trim.stp",
       Replace(stadium, "#12=TRIMMED_CURVE('',#9,(#10),(#11),.T.,.CARTESIAN.);",
               "#12=TRIMMED_CURVE('',#9,(PARAMETER_VALUE(2.)),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.);"),
       0, "KOVStepImpTrimmedCurve.Param", "The trimming of #12 cannot be used (parameters 2 and 1 bound no piece"},
      {"a damaged local header of an archive", "damaged.stpa", DamagedArchive(dir, part), 4, "KOVStepMsg.SimpleMsg",
       "cannot read the entry part.stp: "},
      {"an XML schema not found", "schema.stpx",
       Replace(xml, location,
               "bo_model http://standards.iso.org/iso/ts/10303/-3001/-ed-1/tech/xml-schema/bo_model/bom.xsd\""),
       0, "KOVStepMsg.Imp.UnaccessibleXSDFile",
       "(edition folder Ed1) cannot be used: no bom.xsd or DomainModel.xsd in "},
      {"bytes that are not UTF-8", "utf8.stpx", Replace(xml, name, "<Name>asm_two_\xFF"), 4,
       "KOVStepMsg.Imp.XMLParserMsg", "line 5, column 25: bytes that are not UTF-8: 0xFF"},
      {"NUL characters after the root", "after.stpx", xml + "\0\0\0\0"s, 4, "KOVStepMsg.Imp.XMLParserMsg",
       "a NUL character after the root element"},
      {"UTF-16 XML with a byte order mark", "bom16.stpx", Utf16(utf16, false, true), 0, "", nullptr},
      {"UTF-16 XML without one", "plain16.stpx", Utf16(utf16, true, false), 0, "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / c.file, json = dir / "record.json";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the import starts.
    std::ofstream(file, std::ios::binary) << c.content;
    ASSERT_EQ(Import(file, json, dir / "resources"), c.exitCode);
    const nlohmann::json record = nlohmann::json::parse(ReadAll(json));
    if (!c.text) {
      EXPECT_GT(record["counts"]["products"].get<int>(), 0);
      continue;
    }
    // Key and text have to match in the same message, the key exactly and the text as a part of
    // it; further messages do no harm.
    bool found = false;
    for (const auto& m : record["messages"])
      found = found || (m["key"] == c.key && m["text"].get<std::string>().find(c.text) != std::string::npos);
    EXPECT_TRUE(found) << record["messages"].dump(1);
  }
  fs::remove_all(dir);
}

}  // namespace

// Writes the seed archives of the archive unpacker's fuzz target: zip files holding real entries of every kind
// the unpacker must take or refuse, so that the fuzzer starts inside the unpacker rather than at its door.
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {
// Builds a table of archive names and entries in memory and has Write turn each into a zip file in
// the folder given as argument. The two texts here are the contents of the STEP and XML entries.
// An entry's fields choose between directory and file, compressed and stored, and with or without
// a Unix mode.
const char* const kStep =
    "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('a.stp','',(''),(''),'','','');\n"
    "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\nDATA;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\nENDSEC;\n"
    "END-ISO-10303-21;\n";
const char* const kXml = "<?xml version=\"1.0\"?>\n<Uos xmlns=\"urn:x\"><DataContainer/></Uos>\n";

struct Entry {
  std::string name;  // ending in '/' for a directory
  std::string content;
  int mode = -1;  // a Unix mode to store, when not -1
  bool stored = false;
};

bool Write(const std::string& path, const std::vector<Entry>& entries) {
  int error = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) return false;
  // zip_source_buffer does not copy the bytes, and libzip reads them only in zip_close, so the
  // contents must outlive the loop. A deque keeps the addresses of its elements on push_back; a
  // vector could move short strings and leave earlier sources dangling.
  std::deque<std::string> keep;
  for (const Entry& e : entries) {
    zip_int64_t index;
    if (!e.name.empty() && e.name.back() == '/') {
      index = zip_dir_add(zip, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      keep.push_back(e.content);
      zip_source_t* source = zip_source_buffer(zip, keep.back().data(), keep.back().size(), 0);
      index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index >= 0 && e.stored) zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (index < 0) {
      zip_discard(zip);
      return false;
    }
    // Zip keeps the Unix mode in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
    // 0xA1FF and is stored as 0xA1FF0000. With mode -1 the library's default attributes stay.
    if (e.mode >= 0)
      zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(e.mode) << 16);
  }
  return zip_close(zip) == 0;
}
}  // namespace

// Exits with 2 on a wrong argument count and with 1 at the first archive that cannot be written,
// leaving those already written in place.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const std::string step = kStep;
  const std::vector<std::pair<const char*, std::vector<Entry>>> seeds = {
      {"single-root.stpa", {{"root.stp", step}}},
      {"nested.stpa", {{"parts/", ""}, {"parts/bolt.stp", step}, {"assembly.step", step}, {"readme.txt", "r"}}},
      {"stored.stpa", {{"root.stp", step, -1, true}, {"sub/deeper/part.stp", step, -1, true}}},
      {"xml-root.stpa", {{"data/geometry.stp", step}, {"root.stpx", kXml}}},
      {"modes-without-type.stpa", {{"root.stp", step, 0600}, {"sub/", "", 0700}, {"sub/part.stp", step, 0644}}},
      {"escaping-entry.stpa", {{"root.stp", step}, {"../evil.stp", "evil"}}},
      {"link-entry.stpa", {{"root.stp", step}, {"link.stp", "/etc/hostname", S_IFLNK | 0777}}},
      {"no-step-file.stpa", {{"notes/readme.txt", "r"}}},
  };
  for (const auto& [name, entries] : seeds)
    if (!Write(dir + "/" + name, entries)) {
      std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name);
      return 1;
    }
  return 0;
}

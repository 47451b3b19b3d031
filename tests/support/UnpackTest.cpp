// Unpacking gzip and zip inputs into one named target: good, corrupt, empty and hostile archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "KOVDXFileServices.h"
#include "KOVDXFileSystem.h"

namespace {
// The zip corruption case searches for the word CARTESIAN in this text, so an edit has to keep it.
const std::string kStep = "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n#1=CARTESIAN_POINT('',(0.,0.,0.));\nENDSEC;\n"
                          "END-ISO-10303-21;\n";

// Gives an empty string for a file that can't be opened, so it does not tell a missing file from
// an empty one; use Exists for that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file is closed before the caller goes on.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}
// Uses lstat, which does not follow links, so even a link that points nowhere counts as existing.
bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Makes the bytes by way of a file with a fixed name in dir, which is removed again. Calls one
// after another can share a directory, calls at the same time can't.
std::string Gzip(const std::string& dir, const std::string& content) {
  std::string path = dir + "/made.gz";
  gzFile f = gzopen(path.c_str(), "wb");
  gzwrite(f, content.data(), static_cast<unsigned>(content.size()));
  // Closing writes the remaining data and the trailer, so the file must not be read before this.
  // With empty content it still produces a complete gzip file.
  gzclose(f);
  std::string bytes = ReadFile(path);
  ::unlink(path.c_str());
  return bytes;
}

// The flag comes last and has a default, so most cases give just a name and a content. When set,
// the content lies uncompressed in the archive, where a test can find and alter it.
struct Entry {
  std::string name;  // ending in '/' for a directory
  std::string content;
  bool stored = false;
};

std::string Zip(const std::string& dir, const std::vector<Entry>& entries) {
  std::string path = dir + "/made.zip";
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& e : entries) {
    if (!e.name.empty() && e.name.back() == '/') {
      zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    // The last argument 0 means that libzip neither copies nor frees the buffer. It reads the
    // content only in zip_close, so the entries must live until then.
    zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
    zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (e.stored) zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // The archive is written here, not while entries are added, so reading the file has to wait for
  // it.
  zip_close(z);
  std::string bytes = ReadFile(path);
  ::unlink(path.c_str());
  return bytes;
}
}  // namespace

TEST(Unpack, GzipAndZipByTheirFirstBytes) {
  KOVDXFileSystem::UniquePath work = KOVDXFileSystem::GetUniqueTemporaryDir();
  const std::string dir = work.GetPath().str();
  std::string big(300000, '\0');
  // Letters that depend on the position: 7919 leaves 15 when divided by 26, so the text starts A,
  // P, E and repeats after 26 bytes. A block written at the wrong place shows, unless it is off by
  // a multiple of 26.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('A' + (i * 7919) % 26);
  std::string gz = Gzip(dir, kStep);
  std::string gzCorrupt = gz;
  // A gzip file ends with four bytes of CRC and four of length, so the sixth byte from the end
  // belongs to the CRC. The compressed data itself stays intact.
  gzCorrupt[gzCorrupt.size() - 6] ^= 0x55;  // the trailer's check value
  std::string zipStored = Zip(dir, {{"model.stp", kStep, true}});
  std::string zipCorrupt = zipStored;
  // Turns the C into a lower-case c. Lengths and headers still agree, so only the CRC check can
  // notice it; this needs the entry to be stored uncompressed.
  zipCorrupt[zipCorrupt.find("CARTESIAN")] ^= 0x20;
  // The content is looked at only when ok is set. Cutting 30 bytes off the zip removes its whole
  // 22-byte end record, ten bytes are just the fixed gzip header, and the single byte is half of
  // the gzip signature. Of several zip entries the first that is not a directory is taken and the
  // rest are ignored.
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
    std::string content;
  } cases[] = {
      {"gzip", gz, true, kStep},
      {"gzip of a large file", Gzip(dir, big), true, big},
      {"gzip of nothing", Gzip(dir, ""), true, ""},
      {"two gzip members", Gzip(dir, "ISO-") + Gzip(dir, "10303"), true, "ISO-10303"},
      {"gzip with a wrong check value", gzCorrupt, false, ""},
      {"gzip cut short", gz.substr(0, gz.size() / 2), false, ""},
      {"gzip header only", gz.substr(0, 10), false, ""},
      {"zip", Zip(dir, {{"model.stp", kStep}}), true, kStep},
      {"zip: first regular entry", Zip(dir, {{"folder/", ""}, {"folder/a.stp", "first"}, {"b.stp", "second"}}), true,
       "first"},
      {"zip of a large file", Zip(dir, {{"big.stp", big}}), true, big},
      {"zip with a wrong check value", zipCorrupt, false, ""},
      {"zip cut short", zipStored.substr(0, zipStored.size() - 30), false, ""},
      {"zip without entries", Zip(dir, {{"only-a-folder/", ""}}), false, ""},
      {"empty file", "", false, ""},
      {"one byte", "\x1f", false, ""},
      {"plain text", kStep, false, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    // All inputs get the same extension, so it can't help to tell gzip from zip or plain text.
    std::string source = dir + "/in" + std::to_string(n) + ".stpZ";
    // Each case needs a fresh target name, because a target that exists already is refused.
    std::string target = dir + "/out" + std::to_string(n) + ".stp";
    ++n;
    WriteFile(source, c.bytes);
    int result = KOVDXFileServices::ExtractOrUncompressFile(source, target);
    if (c.ok) {
      EXPECT_EQ(result, 0) << c.what;
      EXPECT_EQ(ReadFile(target), c.content) << c.what;
    } else {
      EXPECT_LT(result, 0) << c.what;
      // This matters most for inputs that fail late, such as a wrong check value, which can only
      // be found once all data has been unpacked.
      EXPECT_FALSE(Exists(target)) << c.what << ": a failed unpack leaves no target";
    }
  }
}

TEST(Unpack, EntryNamesNeverChooseWhereDataGoes) {
  KOVDXFileSystem::UniquePath outer = KOVDXFileSystem::GetUniqueTemporaryDir();
  // The target directory lies inside another temporary one, so that "../x" would land in the outer
  // directory, where the test can look for it.
  KOVDXFileSystem::UniquePath inner = KOVDXFileSystem::GetUniqueTemporaryDir(outer.GetPath());
  const std::string dir = inner.GetPath().str();
  // From the inner directory, "sub/../../y" goes down one level and up two, which ends at y in the
  // outer one. The case with an absolute path also needs that file to be absent before the run.
  struct Case {
    const char* entry;
    std::string escaped;  // where a careless unpacker would have written
  } cases[] = {{"../x", outer.GetPath().str() + "/x"},
               {"/tmp/ravelin-absolute-entry", "/tmp/ravelin-absolute-entry"},
               {"sub/../../y", outer.GetPath().str() + "/y"}};
  int n = 0;
  for (const auto& c : cases) {
    std::string source = dir + "/hostile" + std::to_string(n) + ".stpZ";
    std::string target = dir + "/target" + std::to_string(n) + ".stp";
    ++n;
    WriteFile(source, Zip(dir, {{c.entry, kStep}}));
    // Such a name is no reason to refuse the archive: the data is unpacked, but into the target
    // the caller named.
    EXPECT_EQ(KOVDXFileServices::ExtractOrUncompressFile(source, target), 0) << c.entry;
    EXPECT_EQ(ReadFile(target), kStep) << c.entry;
    EXPECT_FALSE(Exists(c.escaped)) << c.entry;
  }
}

TEST(Unpack, ExistingTargetsAndLinksAreRefused) {
  KOVDXFileSystem::UniquePath work = KOVDXFileSystem::GetUniqueTemporaryDir();
  const std::string dir = work.GetPath().str();
  std::string source = dir + "/in.stpZ";
  WriteFile(source, Gzip(dir, kStep));
  std::string victim = dir + "/victim.txt";
  WriteFile(victim, "untouched");
  // Stops the test if the link can't be made, since the next check would then not be about a link
  // at all.
  ASSERT_EQ(::symlink(victim.c_str(), (dir + "/link.stp").c_str()), 0);
  WriteFile(dir + "/exists.stp", "old");
  // Writing through the link would replace the content of the file it points to, hence the look at
  // the victim afterwards.
  EXPECT_LT(KOVDXFileServices::ExtractOrUncompressFile(source, dir + "/link.stp"), 0);
  EXPECT_EQ(ReadFile(victim), "untouched");
  EXPECT_LT(KOVDXFileServices::ExtractOrUncompressFile(source, dir + "/exists.stp"), 0);
  EXPECT_EQ(ReadFile(dir + "/exists.stp"), "old");
  EXPECT_LT(KOVDXFileServices::ExtractOrUncompressFile(dir + "/missing.stpZ", dir + "/t1.stp"), 0);
  // A directory given as the source has to fail like a missing file, again without creating the
  // target.
  EXPECT_LT(KOVDXFileServices::ExtractOrUncompressFile(dir, dir + "/t2.stp"), 0);
  EXPECT_LT(KOVDXFileServices::ExtractOrUncompressFile(source, dir + "/no/such/dir/t3.stp"), 0);
  EXPECT_FALSE(Exists(dir + "/t1.stp"));
  EXPECT_FALSE(Exists(dir + "/t2.stp"));
}

TEST(UnpackLimit, RuleTakesTheSettingOrTheDefaultAndNeverThePassOfFreeSpace) {
  const std::uint64_t GiB = KOVDXFileServices::kGiB;
  // 2^50 bytes are 1048576 GiB, far above the other numbers in the table, so free space does not
  // decide the rows that use it.
  const std::uint64_t plenty = std::uint64_t(1) << 50;
  // A setting of 0 means none was made; the default is then the larger of 1 GiB and 100 times the
  // compressed size. Either value is bounded by the free space less 1 GiB: with 1.5 GiB free, the
  // default of 1 GiB becomes 0.5 GiB. With less than 1 GiB free the result is 0 rather than a
  // wrapped difference, and the product in the last row must saturate for the same reason.
  struct Case {
    const char* what;
    std::uint64_t setting, compressed, freeBytes, limit;
  } cases[] = {
      {"small input: at least 1 GiB", 0, 1000, plenty, GiB},
      {"large input: 100 times its size", 0, 20 * GiB, plenty, 2000 * GiB},
      {"setting wins over the default", 4096, 20 * GiB, plenty, 4096},
      {"free space less 1 GiB bounds the default", 0, 1000, 3 * GiB / 2, GiB / 2},
      {"free space less 1 GiB bounds the setting too", 10 * GiB, 1000, 3 * GiB, 2 * GiB},
      {"less than 1 GiB free: nothing may be written", 0, 1000, GiB / 2, 0},
      {"a size past 64 bits times 100 does not wrap", 0, ~std::uint64_t(0) / 50, ~std::uint64_t(0),
       ~std::uint64_t(0) - GiB},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KOVDXFileServices::UnpackLimitRule(c.setting, c.compressed, c.freeBytes), c.limit) << c.what;
}

TEST(UnpackLimit, InputsPastALoweredLimitAreRefusedAndLeaveNothing) {
  KOVDXFileSystem::UniquePath work = KOVDXFileSystem::GetUniqueTemporaryDir();
  const std::string dir = work.GetPath().str();
  // Zeros compress to almost nothing: a small file that unpacks far past the lowered limit.
  const std::string zeros(1 << 20, '\0');
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"gzip", Gzip(dir, zeros)}, {"zip", Zip(dir, {{"zeros.stp", zeros}})}};
  // 64 KiB against 1 MiB of content. The setting stays in force until it is set again, so the test
  // puts it back at its end.
  KOVDXFileServices::SetUnpackLimit(64 * 1024);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = dir + "/bomb-" + c.what + ".stpZ";
    const std::string target = dir + "/bomb-" + c.what + ".stp";
    WriteFile(source, c.bytes);
    // The input has to be under 1048576 / 50 = 20971 bytes. That is below the 65536 of the limit,
    // so a refusal can only come from the unpacked size.
    ASSERT_LT(c.bytes.size(), zeros.size() / 50);
    std::string reason;
    EXPECT_LT(KOVDXFileServices::ExtractOrUncompressFile(source, target, &reason), 0);
    // The text separates a refusal by the limit from any other failure, which would also give a
    // negative result.
    EXPECT_NE(reason.find("unpack limit"), std::string::npos) << reason;
    EXPECT_FALSE(Exists(target));
  }
  // At the limit exactly, the file is kept.
  KOVDXFileServices::SetUnpackLimit(zeros.size());
  WriteFile(dir + "/exact.stpZ", Gzip(dir, zeros));
  EXPECT_EQ(KOVDXFileServices::ExtractOrUncompressFile(dir + "/exact.stpZ", dir + "/exact.stp"), 0);
  EXPECT_EQ(ReadFile(dir + "/exact.stp").size(), zeros.size());
  // Zero removes the setting, so later tests get the default limit again.
  KOVDXFileServices::SetUnpackLimit(0);
}

TEST(Unpack, FailuresSayWhatWentWrong) {
  KOVDXFileSystem::UniquePath work = KOVDXFileSystem::GetUniqueTemporaryDir();
  const std::string dir = work.GetPath().str();
  std::string gzip = Gzip(dir, kStep);
  // The garbage case passes its length, 10 header bytes plus 7 letters, because the header
  // contains zero bytes and a plain C string would end after the third byte.
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"gzip cut short", gzip.substr(0, gzip.size() / 2), "gzip data is corrupt or cut short"},
      {"gzip with garbage for data", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03garbage", 17),
       "gzip data is corrupt"},
      {"neither", "plain text", "neither gzip nor zip"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = dir + "/in" + std::to_string(n) + ".stpZ";
    // The counter moves on only here, after the source name has used it, so both names of a case
    // carry the same number.
    const std::string target = dir + "/out" + std::to_string(n++) + ".stp";
    WriteFile(source, c.bytes);
    std::string reason;
    EXPECT_LT(KOVDXFileServices::ExtractOrUncompressFile(source, target, &reason), 0);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_FALSE(Exists(target));
  }
  std::string reason;
  EXPECT_LT(KOVDXFileServices::ExtractOrUncompressFile(dir + "/missing.stpZ", dir + "/t.stp", &reason), 0);
  // This is the system's own text for a missing file, so the cause of a failed open has to be
  // passed on to the caller.
  EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
}

// ravelin-import and the user's files: outputs that name the input, outputs that cannot be written, interruptions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CliSupport.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Runs the import program as a separate process and checks its exit code, the signal that ended it
// and what it leaves on disk. Start forks and executes the program with its error text sent to a
// file; Wait reaps it and combines its status with that file into a CliOutcome; the fixture's
// Import chains the two. They are separate because the interruption test must act on the process
// between them. The fixture gives each test a temporary folder with a copy of the sample and its
// bytes for comparison. Runs share one error file, so they must follow one another.
struct CliOutcome {
  int exitCode = -1;
  int signal = 0;
  std::string err;
};

// Starts ravelin-import with args in its own process; TMPDIR, when given, is where it unpacks.
pid_t Start(const std::vector<std::string>& args, const fs::path& errFile, const std::string& tmpdir = {}) {
  // The parent returns here with the child's pid. What follows runs in the child, which ends in
  // execv or _exit and so cannot fall back into the test program.
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  std::vector<std::string> all = {ImportExe().string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer to the buffers of the strings in all, which must stay unchanged until
  // execv.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::FILE* err = std::freopen(errFile.c_str(), "w", stderr);
  std::FILE* out = std::freopen("/dev/null", "w", stdout);
  // 127 lies outside the codes 0 to 6 that the program's help lists, so a failed start cannot pass
  // for an import's result.
  if (!err || !out) ::_exit(127);
  // Set after the fork, so the test process keeps its own environment.
  if (!tmpdir.empty()) ::setenv("TMPDIR", tmpdir.c_str(), 1);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

// Blocks until the child ends. An exit with 6 gives exitCode 6 and signal 0; a death by SIGTERM
// leaves exitCode at -1 and sets signal. The error file is read after the wait, when it is
// complete.
CliOutcome Wait(pid_t pid, const fs::path& errFile) {
  int status = 0;
  CliOutcome r;
  if (::waitpid(pid, &status, 0) != pid) return r;
  if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  r.err = ReadAll(errFile);
  return r;
}

class CliSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(ImportExe())) << ImportExe();
    _dir = MakeTempDir("ravelin-cli-safety");
    _input = _dir / "input.stp";
    // A copy is used because the tests name the input as an output: a refusal that failed would
    // otherwise overwrite the sample in the source tree.
    fs::copy_file(RAVELIN_SOURCE_DIR "/examples/bracket-assembly.stp", _input);
    _original = ReadAll(_input);
  }
  void TearDown() override { fs::remove_all(_dir); }

  CliOutcome Import(const std::vector<std::string>& args, const std::string& tmpdir = {}) {
    const fs::path err = _dir / "err";
    return Wait(Start(args, err, tmpdir), err);
  }

  fs::path _dir, _input;
  std::string _original;
};

TEST_F(CliSafety, AnOutputThatNamesTheInputIsRefusedBeforeAnythingIsWritten) {
  // Both links reach the input under another name, so comparing path strings would not find them;
  // the "." in the last case does the same without a link.
  fs::create_hard_link(_input, _dir / "hard.stp");
  fs::create_symlink(_input, _dir / "soft.stp");
  struct Case {
    const char* option;
    fs::path path;
    const char* what;
  };
  const Case cases[] = {
      {"--log", _input, "the log"},
      {"--trace", _input, "the trace"},
      {"--json", _input, "the record"},
      {"--report", _input, "the report"},
      {"--log", _dir / "hard.stp", "the log"},
      {"--json", _dir / "soft.stp", "the record"},
      {"--log", _dir / "." / "input.stp", "the log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.path.string());
    CliOutcome r = Import({_input.string(), c.option, c.path.string()});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 6) << r.err;
    EXPECT_NE(r.err.find("will not write " + std::string(c.what)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("it is the file being imported"), std::string::npos) << r.err;
    // Opening the input for writing would already have truncated it, so its bytes are compared
    // after each refusal.
    EXPECT_EQ(ReadAll(_input), _original);
  }
  // An output beside the input is written as ever.
  CliOutcome r = Import({_input.string(), "--log", (_dir / "log.txt").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(_dir / "log.txt"));
}

TEST_F(CliSafety, ALogOrTraceThatCannotBeWrittenFailsTheRunWithTheSystemsReason) {
  // /dev/full can be opened, but writes to it fail with ENOSPC, so the error appears after the
  // open has succeeded.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  for (const char* option : {"--log", "--trace"}) {
    SCOPED_TRACE(option);
    CliOutcome r = Import({_input.string(), option, "/dev/full"});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 6) << r.err;
    // The third character tells the options apart: 'l' in "--log", 't' in "--trace".
    EXPECT_NE(r.err.find(std::string("cannot write the ") + (option[2] == 'l' ? "log" : "trace") + " /dev/full"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  }
}

TEST_F(CliSafety, AnInterruptedImportLeavesNoTemporaryFolder) {
  // A compressed file that unpacks to a few hundred megabytes of comment: long enough to be stopped mid-way.
  const fs::path packed = _dir / "large.stpZ";
  // Level 1 is zlib's fastest compression, which keeps the making of the file short.
  gzFile gz = gzopen(packed.c_str(), "wb1");
  ASSERT_NE(gz, nullptr);
  const std::string head = "ISO-10303-21;\nHEADER;\n/*";
  gzwrite(gz, head.data(), static_cast<unsigned>(head.size()));
  const std::string blanks(1 << 20, ' ');
  // 400 blocks of 1,048,576 blanks unpack to 419,430,400 bytes, while the repeated blanks pack
  // into a small file.
  for (int i = 0; i < 400; ++i) gzwrite(gz, blanks.data(), static_cast<unsigned>(blanks.size()));
  const std::string tail = "*/\nENDSEC;\nEND-ISO-10303-21;\n";
  gzwrite(gz, tail.data(), static_cast<unsigned>(tail.size()));
  ASSERT_EQ(gzclose(gz), Z_OK);
  const fs::path tmp = _dir / "tmp";
  fs::create_directory(tmp);

  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    const fs::path err = _dir / "err";
    pid_t pid = Start({packed.string()}, err, tmp.string());
    ASSERT_GT(pid, 0);
    // Stopped once its temporary folder exists.
    bool seen = false;
    // Polls up to 2000 times with 2 ms between, about four seconds, and stops as soon as something
    // appears in tmp.
    for (int i = 0; i < 2000 && !seen; ++i) {
      seen = !fs::is_empty(tmp);
      if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, sig);
    CliOutcome r = Wait(pid, err);
    // The skip waits until the child has been signalled and reaped, so no process outlives the
    // test.
    if (!seen) GTEST_SKIP() << "the import ended before its temporary folder was seen";
    // On a loaded machine the import can end before the signal arrives: it then ends as an import does. Either way
    // no folder may be left behind.
    EXPECT_TRUE(r.signal == sig || (r.signal == 0 && r.exitCode >= 0)) << r.signal << " " << r.exitCode << " " << r.err;
    // The message is evaluated on failure alone, when tmp has an entry, so the iterator has
    // something to point at.
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
    // The next signal's loop takes anything in tmp as a sign that its import has begun, so tmp
    // must start empty.
    EmptyDir(tmp);
  }
}

}  // namespace

namespace {

// Forks by itself because the help goes to standard output, which Start discards.
TEST_F(CliSafety, HelpNamesEveryExtensionReadAndEveryExitCode) {
  const fs::path out = _dir / "help";
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!std::freopen(out.c_str(), "w", stdout)) ::_exit(127);
    const std::string exe = ImportExe().string();
    ::execl(exe.c_str(), exe.c_str(), "--help", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string help = ReadAll(out);
  // The character after the extension is checked too, or ".stpZ" would satisfy the search for
  // ".stp".
  for (const char* ext : {".stp", ".step", ".stpZ", ".stpz", ".stepz", ".stpa", ".stpx", ".stpxZ"})
    EXPECT_TRUE(help.find(std::string(ext) + ",") != std::string::npos ||
                help.find(std::string(ext) + ";") != std::string::npos ||
                help.find(std::string(ext) + ")") != std::string::npos)
        << ext;
  // Each digit is searched with the first words of its meaning, since a digit alone could match
  // elsewhere in the text.
  for (const char* code : {"0 imported", "2 the file", "3 not a STEP", "4 the import", "5 a bad", "6 an output"})
    EXPECT_NE(help.find(code), std::string::npos) << code << "\n" << help;
}

}  // namespace

namespace {
TEST_F(CliSafety, RefusalsSayWhy) {
  fs::create_directory(_dir / "adir.stp");
  // Writes the sample gzip-compressed under the given name, so that sound content can be paired
  // with a name that does not suit it.
  const auto gzipped = [&](const fs::path& p) {
    gzFile gz = gzopen(p.c_str(), "wb");
    gzwrite(gz, _original.data(), static_cast<unsigned>(_original.size()));
    gzclose(gz);
  };
  gzipped(_dir / "packed.stp");
  gzipped(_dir / "packed.gz");
  gzipped(_dir / "packed.stpz");
  {
    std::ofstream zip(_dir / "zipped.step", std::ios::binary);
    // The signature of a zip entry and 60 zero bytes are enough to be recognised as zip by the
    // leading bytes.
    zip << "PK\x03\x04" << std::string(60, '\0');
  }
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* reason;
  };
  // The first four cases fail on the input, with 2 or 3. The last two have a readable input and
  // fail on the output, with 6.
  const Case cases[] = {
      {{(_dir / "adir.stp").string()}, 2, "(it is a directory)"},
      {{(_dir / "packed.stp").string()}, 3, "is gzip-compressed; only files named \".stpZ\""},
      {{(_dir / "packed.gz").string()}, 3, "give it one of those extensions"},
      {{(_dir / "zipped.step").string()},
       3,
       "is zip-compressed; only files named \".stpZ\", \".stpz\", \".stepz\" or "
       "\".stpxZ\" (or archives \".stpa\")"},
      {{(_dir / "packed.stpz").string(), "--json", (_dir / "no" / "such" / "r.json").string()},
       6,
       "(No such file or directory)"},
      {{_input.string(), "--report", (_dir / "adir.stp").string()}, 6, "(Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    CliOutcome r = Import(c.args);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
  }
}

}  // namespace

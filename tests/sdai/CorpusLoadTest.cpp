// Real files: every STEP file of the shared corpus loads with one instance per `#n=` it holds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "DXSdaiAggrInstance.h"
#include "DXSdaiEntityDefinition.h"
#include "SdaiTestText.h"

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  const fs::path root = fs::path(RAVELIN_SHARED_DIR) / "corpus" / "step";
  if (!fs::is_directory(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".stp" || ext == ".step" || ext == ".STP" || ext == ".STEP")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// What `grep -c '^ *#[0-9]* *='` answers.
size_t CountInstanceLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  size_t n = 0;
  while (std::getline(in, line)) {
    size_t p = line.find_first_not_of(" \t");
    if (p == std::string::npos || line[p] != '#') continue;
    ++p;
    const size_t digits = p;
    while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p]))) ++p;
    if (p == digits) continue;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    if (p < line.size() && line[p] == '=') ++n;
  }
  return n;
}

TEST(CorpusLoad, EveryFileLoadsWithAllItsInstances) {
  const std::vector<fs::path> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus under " << RAVELIN_SHARED_DIR;
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.string());
    DXSdaiModel m("corpus", "");
    ASSERT_EQ(m.ReadFile(f.string()), 0);
    EXPECT_EQ(m.GetInstanceCount(), CountInstanceLines(f));
    EXPECT_NE(m.GetDictionary(), nullptr) << m.GetSchemaName();
    for (const DXSdaiDiagnostic& d : m.GetDiagnostics()) {
      // These files are known to break schema rules, never the syntax.
      EXPECT_TRUE(d.kind == DXSdaiDiagnosticKind::ParameterMismatch || d.kind == DXSdaiDiagnosticKind::UnknownEntity)
          << d.line << ":" << d.column << " " << d.message;
    }
    EXPECT_FALSE(m.GetHeader().name.empty() && m.GetHeader().schemas.empty());
  }
}

// A file read on one thread and on many must give the same model.
void ExpectSameModels(const DXSdaiModel& a, const DXSdaiModel& b, size_t renderEvery) {
  ASSERT_EQ(a.GetInstanceCount(), b.GetInstanceCount());
  ASSERT_EQ(a.GetDiagnostics().size(), b.GetDiagnostics().size());
  for (size_t k = 0; k < a.GetInstanceCount(); ++k) {
    const DXSdaiAppInstance* x = a.GetInstance(k);
    const DXSdaiAppInstance* y = b.GetInstance(k);
    ASSERT_EQ(x->GetId(), y->GetId());
    ASSERT_EQ(x->GetTypeName(), y->GetTypeName());
    ASSERT_EQ(x->GetParameterCount(), y->GetParameterCount());
    if (k % renderEvery) continue;
    for (size_t p = 0; p < x->GetParameterCount(); ++p)
      ASSERT_EQ(Render(x->GetParameter(p)), Render(y->GetParameter(p))) << x->GetLabel();
  }
}

TEST(ParallelLoad, LargestCorpusFileGivesTheSameModelOnAnyThreadCount) {
  std::vector<fs::path> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  const fs::path largest = *std::max_element(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return fs::file_size(a) < fs::file_size(b);
  });
  DXSdaiModel one("one", ""), many("many", "");
  ASSERT_EQ(one.ReadFile(largest.string(), 1), 0);
  ASSERT_EQ(many.ReadFile(largest.string(), 8), 0);
  ExpectSameModels(one, many, 37);
}

TEST(ParallelLoad, CutsGuessedInsideStringsAndCommentsAreMended) {
  // Most bytes are inside strings and comments that look like instance starts, so most guessed cuts are wrong.
  std::ostringstream body;
  const std::string fake(300, 'x');
  for (int i = 1; i <= 4000; ++i) {
    body << "#" << i << "=A('" << fake << ";\n#" << i + 1 << " = A(" << fake << "'," << (i > 1 ? "#" + std::to_string(i - 1) : "$")
         << ");\n";
    if (i % 7 == 0) body << "/* ;#" << i << "=B('" << fake << "; #9=C( */\n";
  }
  const std::string text = Part21(body.str());
  ASSERT_GT(text.size(), 2u * 1024 * 1024);
  int r1 = -1, r8 = -1;
  auto one = Load(text, &r1, 1);
  auto many = Load(text, &r8, 8);
  ASSERT_EQ(r1, 0);
  ASSERT_EQ(r8, 0);
  EXPECT_EQ(one->GetInstanceCount(), 4000u);
  ExpectSameModels(*one, *many, 1);
  EXPECT_EQ(many->FindInstance(4000)->GetParameter(1).GetInstance(), many->FindInstance(3999));
}
// Texts whose strings and comments hold what looks like instance starts, some of it text that parses as
// instances when read from there: a cut guessed there must be found out and mended.
struct LookalikeCase {
  const char* name;
  std::string (*instance)(int id);  // one instance (with what comes after it), referring to the one before
};

// Appends its parts (a chain of operator+ on strings draws a false warning from GCC 12).
template <class... Parts>
std::string Cat(const Parts&... parts) {
  std::string s;
  (s += ... += parts);
  return s;
}
std::string Ref(int id) { return Cat("#", std::to_string(id)); }
std::string Before(int id) { return id > 1 ? Ref(id - 1) : std::string("$"); }
const std::string kParses = ";\n#12=NOTE(1.);\n#13=NOTE(2.,#12);\n";  // valid instances, no quote

std::string LongerThanAPiece() {
  std::string inner;
  while (inner.size() < 600000) inner += kParses;
  return inner;
}

const LookalikeCase kLookalikes[] = {
    {"strings with doubled quotes",
     [](int id) {
       return Cat(Ref(id), "=A('x;\n#12=NOTE(''it''''s'');\n", std::string(200, 'y'), "',", Before(id), ");\n");
     }},
    {"strings that parse as instances",
     [](int id) { return Cat(Ref(id), "=A('", kParses, kParses, std::string(100, 'y'), "',", Before(id), ");\n"); }},
    {"comments that parse as instances",
     [](int id) { return Cat(Ref(id), "=A('a',", Before(id), ");\n/*", kParses, kParses, "*/\n"); }},
    {"comments between ';' and the next instance",
     [](int id) {
       return Cat(Ref(id), "=A('a',", Before(id), ");/*", kParses, "*/ /* */", Ref(id + 1000000), "=B(1);\n");
     }},
    {"one string and one comment longer than a piece",
     [](int id) {
       std::string text = Cat(Ref(id), "=A('a',", Before(id), ");\n");
       if (id == 2000) text += Cat(Ref(id + 1000000), "=B('", LongerThanAPiece(), "');\n");
       if (id == 4000) text += Cat("/*", LongerThanAPiece(), "*/\n");
       return text;
     }},
    {"strings with apostrophes that do not end them",
     [](int id) {
       const char* name = id % 50 ? "Tom''s part" : "Tom's part, it's";
       return Cat(Ref(id), "=A('", kParses, name, std::string(150, 'y'), "',", Before(id), ");\n");
     }},
    {"several DATA sections",
     [](int id) { return Cat(Ref(id), "=A('x;#5=B(1);',", Before(id), ");\n", id % 50 ? "" : "ENDSEC;\nDATA;\n"); }},
};

TEST(ParallelLoad, StringsAndCommentsThatLookLikeInstancesLoadTheSameOnAnyThreadCount) {
  for (const LookalikeCase& c : kLookalikes) {
    SCOPED_TRACE(c.name);
    std::string body;
    for (int id = 1; body.size() < 3u * 1024 * 1024; ++id) body += c.instance(id);
    const std::string text = Part21(body);
    int r1 = -1, r8 = -1;
    auto one = Load(text, &r1, 1);
    auto many = Load(text, &r8, 8);
    ASSERT_EQ(r1, 0);
    ASSERT_EQ(r8, 0);
    EXPECT_GT(one->GetInstanceCount(), 3000u);
    ExpectSameModels(*one, *many, 1);
    for (size_t k = 0; k < one->GetDiagnostics().size(); ++k) {
      const DXSdaiDiagnostic& a = one->GetDiagnostics()[k];
      const DXSdaiDiagnostic& b = many->GetDiagnostics()[k];
      EXPECT_EQ(static_cast<int>(a.kind), static_cast<int>(b.kind)) << a.message;
      EXPECT_EQ(a.offset, b.offset) << a.message;
    }
  }
}

TEST(ParallelLoad, LoadsRunningAtOnceEachGiveTheSameModel) {
  // Several loads share the reader's threads: each must still parse, renumber and resolve only its own file.
  std::ostringstream body;
  for (int i = 1; i <= 20000; ++i)
    body << "#" << i << "=" << (i % 3 ? "POINT_OF_TEST('p'," : "VERTEX_OF_TEST('v',") << "(" << i << ".5,2.,3.)"
         << (i > 1 ? ",#" + std::to_string(i - 1) : ",$") << ");\n";
  const std::string text = Part21(body.str());
  int r1 = -1;
  auto one = Load(text, &r1, 1);
  ASSERT_EQ(r1, 0);
  constexpr int kLoads = 4;
  std::vector<std::unique_ptr<DXSdaiModel>> models(kLoads);
  std::vector<int> results(kLoads, -1);
  std::vector<std::thread> loaders;
  for (int k = 0; k < kLoads; ++k)
    loaders.emplace_back([&, k] { models[k] = Load(text, &results[k], 8); });
  for (std::thread& t : loaders) t.join();
  for (int k = 0; k < kLoads; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(results[k], 0);
    ExpectSameModels(*one, *models[k], 1);
    EXPECT_EQ(models[k]->FindInstance(20000)->GetParameter(2).GetInstance(), models[k]->FindInstance(19999));
  }
}
TEST(ParallelLoad, AForkedChildLoadsOnManyThreads) {
  // The parent's reader threads do not exist in a child made by fork; the child must not wait for them.
  std::ostringstream body;
  for (int i = 1; i <= 20000; ++i) body << "#" << i << "=POINT_OF_TEST('p',(" << i << ".,2.,3.));\n";
  const std::string text = Part21(body.str());
  int r = -1;
  ASSERT_EQ(Load(text, &r, 8)->GetInstanceCount(), 20000u);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(30);  // a hang ends the child, and fails the test
    int result = -1;
    const auto m = Load(text, &result, 8);
    _exit(result == 0 && m->GetInstanceCount() == 20000 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was stopped by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
}  // namespace

namespace {
std::vector<DXSdaiInstanceId> ExtentIds(DXSdaiModel& m, const char* entity) {
  std::vector<DXSdaiInstanceId> ids;
  DXSdaiEntityDefinition* d = m.GetEntityDefinition(entity);
  if (!d) return ids;
  DXSdaiAggrInstance* extent = d->GetExtent(true);
  for (int k = 1; k <= extent->GetMemberCount(); ++k) ids.push_back(extent->GetMember(k).GetInstance()->GetId());
  return ids;
}

TEST(ParallelLoad, TypesMergedAcrossPiecesAnswerTheSameNamesExtentsAndMessages) {
  // Types first met in different pieces, unknown names first met late in the file and complex instances
  // with an unknown partial: each piece numbers its types apart, the model must not show it.
  std::ostringstream body;
  constexpr int kCount = 30000;
  for (int i = 1; i <= kCount; ++i) {
    body << "#" << i << "=";
    if (i % 5 == 0) body << "VERTEX_POINT('v',#" << (i - 1) << ");\n";
    else if (i > kCount / 2 && i % 97 == 0) body << "LATE_UNKNOWN_" << (i % 2) << "('x');\n";
    else if (i > kCount / 3 && i % 89 == 0) body << "(CARTESIAN_POINT((1.,2.,3.))UNKNOWN_PARTIAL(7)REPRESENTATION_ITEM('r'));\n";
    else body << "CARTESIAN_POINT('p',(" << i << ".25,2.,3.));\n";
  }
  const std::string text = Part21(body.str());
  ASSERT_GT(text.size(), 1u << 20);
  int r1 = -1, r8 = -1;
  auto one = Load(text, &r1, 1);
  auto many = Load(text, &r8, 8);
  ASSERT_EQ(r1, 0);
  ASSERT_EQ(r8, 0);
  ExpectSameModels(*one, *many, 101);
  for (const char* entity : {"POINT", "VERTEX", "REPRESENTATION_ITEM", "CARTESIAN_POINT"}) {
    SCOPED_TRACE(entity);
    const std::vector<DXSdaiInstanceId> ids = ExtentIds(*one, entity);
    EXPECT_FALSE(ids.empty());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(ids, ExtentIds(*many, entity));
  }
  // One message per unknown name, at its first instance in the file, whatever piece holds it.
  auto unknown = [](const DXSdaiModel& m) {
    std::vector<std::pair<DXSdaiInstanceId, std::string>> found;
    for (const DXSdaiDiagnostic& d : m.GetDiagnostics())
      if (d.kind == DXSdaiDiagnosticKind::UnknownEntity) found.emplace_back(d.instanceId, d.message);
    return found;
  };
  const auto expected = unknown(*one);
  ASSERT_EQ(expected.size(), 3u);
  EXPECT_EQ(expected, unknown(*many));
  std::vector<DXSdaiInstanceId> firsts;
  for (const auto& [id, message] : expected) firsts.push_back(id);
  std::sort(firsts.begin(), firsts.end());
  // 10057 is the first of the complex instances (i % 89 == 0 past a third), 15132 and 15229 the first of
  // each late name (i % 97 == 0 past half, not a multiple of 5, even and odd).
  EXPECT_EQ(firsts, (std::vector<DXSdaiInstanceId>{10057, 15132, 15229}));
}

TEST(ParallelLoad, ManyLoadsInARowOnManyThreadsGiveTheSameModel) {
  // Back-to-back loads reuse the same workers round after round, without a lock on the way.
  std::ostringstream body;
  for (int i = 1; i <= 12000; ++i)
    body << "#" << i << "=CARTESIAN_POINT('p" << i << "',(" << i << ".5,2.,3.));\n";
  const std::string text = Part21(body.str());
  int r1 = -1;
  auto one = Load(text, &r1, 1);
  ASSERT_EQ(r1, 0);
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE(k);
    int r = -1;
    auto m = Load(text, &r, 2 + k % 7);
    ASSERT_EQ(r, 0);
    ExpectSameModels(*one, *m, 499);
  }
}
}  // namespace

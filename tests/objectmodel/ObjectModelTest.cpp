// Object model: reference counts, interface queries, handles and creation by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KOVComponentRegistry.h"
#include "KOVEnvironment.h"
#include "KOVError.h"
#include "KOVMsgCatalog.h"
#include "KOVTrace.h"
#include "KOVVar.h"

namespace {
// Exercises the object model through TestImpl, a small class that answers ITestA and ITestB but
// not ITestC. Its destructor adds to g_destroyed, so a test can see when the last reference goes
// without touching the dead object. KOVVar handles, raw AddRef and Release calls and the component
// registry all work on such objects, while the later tests cover guarded blocks, environment
// reads, the trace and the message catalogue. The registry and the catalogue outlive a single
// test, so the tests that fill them also take their entries out again.
class ITestA : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(ITestA)
 public:
  virtual int A() = 0;
};
class ITestB : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(ITestB)
 public:
  virtual int B() = 0;
};
// TestImpl does not list this interface, so it stands for the query that must fail.
class ITestC : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(ITestC)
};

// Lives for the whole process, so a test that checks it sets it to zero first;
// InstantiateByNameAndAlias destroys objects too and would otherwise shift the count.
int g_destroyed = 0;
class TestImpl : public ITestA, public ITestB {
  KOV_IMPLEMENTS(TestImpl, ITestA, ITestB)
 public:
  int A() override { return 1; }
  int B() override { return 2; }
  ~TestImpl() override { ++g_destroyed; }
};
}  // namespace

TEST(ObjectModel, CountsStartAtOneAndReleaseDeletes) {
  g_destroyed = 0;
  // A new object already carries one reference: AddRef makes 2, then the two Release calls answer
  // 1 and 0. After the last one impl points to a deleted object, so only the global counter may be
  // read.
  auto* impl = new TestImpl;
  EXPECT_EQ(impl->RefCount(), 1u);
  EXPECT_EQ(impl->AddRef(), 2u);
  EXPECT_EQ(impl->Release(), 1u);
  EXPECT_EQ(impl->Release(), 0u);
  EXPECT_EQ(g_destroyed, 1);
}

TEST(ObjectModel, QueryAnswersDeclaredInterfacesOnly) {
  g_destroyed = 0;
  KOVVar<ITestA> a;
  // Attach adopts the reference the object was created with and adds none. That is why the count
  // is 2, not 3, once b holds its own.
  a.Attach(new TestImpl);
  KOVVar<ITestB> b = a;
  ASSERT_TRUE(b);
  EXPECT_EQ(b->B(), 2);
  EXPECT_EQ(a->RefCount(), 2u);
  KOVVar<ITestC> c = a;
  EXPECT_FALSE(c);
  // Starts as a non-null value so the check below proves that a failed query writes null into the
  // output.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(a->QueryInterface(ITestC::ClassIID(), &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_NE(a->GetImpl(), nullptr);
  // Each handle holds one reference: dropping b goes from 2 to 1, and dropping a deletes the
  // object.
  b = nullptr;
  a = nullptr;
  EXPECT_EQ(g_destroyed, 1);
}

TEST(ObjectModel, InstantiateByNameAndAlias) {
  KOVComponentRegistry::Instance().Register("TestComponent", [] { return static_cast<ITestA*>(new TestImpl); },
                                            {"testalias"});
  KOVVar<ITestB> b;
  EXPECT_EQ(KOVInstantiateComponent("testalias", ITestB::ClassIID(), b.Out()), S_OK);
  ASSERT_TRUE(b);
  // The factory's object starts at 1 and the handle is its only holder, so a higher count here
  // would mean a reference was leaked on the way.
  EXPECT_EQ(b->RefCount(), 1u);
  KOVVar<ITestC> c;
  EXPECT_TRUE(FAILED(KOVInstantiateComponent("TestComponent", ITestC::ClassIID(), c.Out())));
  EXPECT_FALSE(c);
  EXPECT_TRUE(FAILED(KOVInstantiateComponent("NoSuchComponent", ITestA::ClassIID(), c.Out())));
  // Removing the main name must take its alias along, or the alias would still be found in the
  // process-wide registry.
  KOVComponentRegistry::Instance().Unregister("TestComponent");
  EXPECT_FALSE(KOVComponentRegistry::Instance().IsRegistered("testalias"));
}

TEST(ObjectModel, HandlesReleaseOnReassignAndRefuseEmptyAccess) {
  g_destroyed = 0;
  KOVVar<ITestA> a;
  a.Attach(new TestImpl);
  KOVVar<ITestA> copy = a;
  EXPECT_EQ(a->RefCount(), 2u);
  copy.Attach(new TestImpl);  // drops the shared reference, adopts a new object
  EXPECT_EQ(a->RefCount(), 1u);
  a = copy;  // the first object goes
  EXPECT_EQ(g_destroyed, 1);
  KOVVar<ITestB> b;
  // The second object is now held by a, copy and b, hence 3. Clearing a and copy leaves b as the
  // only owner.
  b = a;  // assignment across interface types queries
  EXPECT_EQ(a->RefCount(), 3u);
  a = nullptr;
  copy = nullptr;
  EXPECT_EQ(g_destroyed, 1);
  // Self-assignment at count 1: releasing the old pointer before adding to the new one would
  // delete the object here.
  b = b;
  EXPECT_EQ(b->RefCount(), 1u);
  b = nullptr;
  EXPECT_EQ(g_destroyed, 2);
  EXPECT_THROW(b->B(), KOVError);
  EXPECT_THROW(*b, KOVError);
}

TEST(ObjectModel, GuardedBlockCatchesOrRethrows) {
  auto thrower = [] { KOVError("bad trimming", "KOVStepError").Throw("Elem.cpp", 42); };
  std::string seen;
  // The handler's answer decides: false swallows the error and makes KOVGuardedBlock return false,
  // true throws it on to the caller. A block that ends without an error returns true, even with no
  // handler.
  EXPECT_FALSE(KOVGuardedBlock(thrower, [&](KOVError& e) {
    seen = e.GetKind() + "@" + e.GetFile() + ":" + std::to_string(e.GetLine());
    return false;
  }));
  EXPECT_EQ(seen, "KOVStepError@Elem.cpp:42");
  EXPECT_THROW(KOVGuardedBlock(thrower, [](KOVError&) { return true; }), KOVError);
  EXPECT_TRUE(KOVGuardedBlock([] {}, nullptr));
  try {
    // The error is passed as a heap pointer but caught by reference like any other KOVError, and
    // the test does not delete it.
    KOVError::ThrowSmartPtr(new KOVError("owned"), "f.cpp", 7);
  } catch (const KOVError& e) {
    EXPECT_STREQ(e.what(), "owned");
    EXPECT_EQ(e.GetLine(), 7);
  }
}

TEST(ObjectModel, EnvironmentDefinedEmptyAndAbsent) {
  ::setenv("RAVELIN_TEST_SET", "12", 1);
  ::setenv("RAVELIN_TEST_EMPTY", "", 1);
  ::unsetenv("RAVELIN_TEST_ABSENT");
  int value = -1;
  EXPECT_TRUE(KOVDXEnvironmentVariable::GetValue("RAVELIN_TEST_SET", value));
  EXPECT_EQ(value, 12);
  EXPECT_TRUE(KOVDXEnvironmentVariable::HasBeenSet("RAVELIN_TEST_EMPTY"));
  EXPECT_NE(KOVGetEnv("RAVELIN_TEST_EMPTY"), nullptr);
  EXPECT_FALSE(KOVDXEnvironmentVariable::HasBeenSet("RAVELIN_TEST_ABSENT"));
  EXPECT_FALSE(KOVGetEnvValue("RAVELIN_TEST_ABSENT").has_value());
  // A failed read leaves the output as it was, so value still holds the 12 read earlier.
  EXPECT_FALSE(KOVDXEnvironmentVariable::GetValue("RAVELIN_TEST_ABSENT", value));
  EXPECT_EQ(value, 12);
}

TEST(ObjectModel, TraceKeepsLinesAndWritesTheFile) {
  KOVTrace trace("test");
  std::string path = ::testing::TempDir() + "ravelin-trace.txt";
  // A file left by an earlier run could otherwise supply the first line checked below.
  std::remove(path.c_str());
  trace.SetFile(path);
  trace.TraPut(3, "<E> Exception capturee dans %s pour l'entite %d\n", "KOVStepMapping::Construct", 12);
  trace.TraPut(1, "%s", std::string(5000, 'x').c_str());  // longer than any fixed line buffer
  trace.SetFile("");
  auto lines = trace.GetLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, 3);
  EXPECT_EQ(lines[0].text, "<E> Exception capturee dans KOVStepMapping::Construct pour l'entite 12\n");
  EXPECT_EQ(lines[1].text.size(), 5000u);
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char first[128] = {};
  ASSERT_NE(std::fgets(first, sizeof first, f), nullptr);
  std::fclose(f);
  // The file puts the level in brackets before the text, while the kept line holds the text alone
  // and the level in its own field.
  EXPECT_STREQ(first, "[3] <E> Exception capturee dans KOVStepMapping::Construct pour l'entite 12\n");
  trace.Clear();
  EXPECT_TRUE(trace.GetLines().empty());
  EXPECT_FALSE(trace.Contains("Exception"));
  std::remove(path.c_str());
}

// Lines not kept are still written to the file; without a file they leave nothing.
TEST(ObjectModel, TraceNotKeepingLinesWritesTheFileOnly) {
  KOVTrace trace("test");
  trace.TraPut(2, "kept %d\n", 1);
  trace.SetKeepLines(false);
  // Neither kept nor written, since no file is set yet; the file's first line is therefore the
  // level 4 one.
  trace.TraPut(2, "dropped %d\n", 2);
  std::string path = ::testing::TempDir() + "ravelin-trace-unkept.txt";
  std::remove(path.c_str());
  ASSERT_TRUE(trace.SetFile(path));
  trace.TraPutText(4, "written\n");
  trace.SetFile("");
  EXPECT_EQ(trace.GetLines().size(), 1u);
  EXPECT_TRUE(trace.Contains("kept 1"));
  // Lines passed over because keeping is off do not count as dropped, though two were not kept
  // here.
  EXPECT_EQ(trace.DroppedLines(), 0u);
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char first[64] = {};
  ASSERT_NE(std::fgets(first, sizeof first, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(first, "[4] written\n");
  trace.SetKeepLines(true);
  trace.TraPut(2, "again\n");
  EXPECT_TRUE(trace.Contains("again"));
  std::remove(path.c_str());
}

TEST(ObjectModel, CatalogueAnswersTheKeyWhenTextIsMissing) {
  KOVMsgCatalog::RegisterText("TestCat", "Test.WithParams", "product /p1 under /p2");
  struct Case {
    const char* key;
    std::vector<std::string> params;
    const char* expected;
  } cases[] = {
      {"Test.WithParams", {"bolt", "frame"}, "product bolt under frame"},
      {"Test.WithParams", {"bolt"}, "product bolt under "},
      {"Test.Missing", {}, "Test.Missing"},
      {"Test.Missing", {"p"}, "Test.Missing p"},
  };
  // A parameter that is not supplied leaves nothing in its place, so one value gives "product bolt
  // under " with its trailing space. Without a text the key itself is answered, followed by the
  // parameters: "Test.Missing p".
  for (const auto& c : cases) EXPECT_EQ(KOVMsgCatalog::BuildMessage("TestCat", c.key, c.params), c.expected) << c.key;
  // Texts belong to their catalogue: the key registered under TestCat is unknown in OtherCat and
  // comes back as it is.
  EXPECT_EQ(MyMsgCatalog("OtherCat", "Test.WithParams"), "Test.WithParams");
  KOVMsgCatalog::ClearTexts();
  EXPECT_FALSE(KOVMsgCatalog::HasText("TestCat", "Test.WithParams"));
}

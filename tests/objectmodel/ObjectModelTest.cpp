// Object model: reference counts, interface queries, handles and creation by name.
#include <gtest/gtest.h>

#include "KOVComponentRegistry.h"
#include "KOVVar.h"

namespace {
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
class ITestC : public virtual KOVBaseUnknown {
  KOV_DECLARE_INTERFACE(ITestC)
};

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
  a.Attach(new TestImpl);
  KOVVar<ITestB> b = a;
  ASSERT_TRUE(b);
  EXPECT_EQ(b->B(), 2);
  EXPECT_EQ(a->RefCount(), 2u);
  KOVVar<ITestC> c = a;
  EXPECT_FALSE(c);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(a->QueryInterface(ITestC::ClassIID(), &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_NE(a->GetImpl(), nullptr);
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
  EXPECT_EQ(b->RefCount(), 1u);
  KOVVar<ITestC> c;
  EXPECT_TRUE(FAILED(KOVInstantiateComponent("TestComponent", ITestC::ClassIID(), c.Out())));
  EXPECT_FALSE(c);
  EXPECT_TRUE(FAILED(KOVInstantiateComponent("NoSuchComponent", ITestA::ClassIID(), c.Out())));
  KOVComponentRegistry::Instance().Unregister("TestComponent");
  EXPECT_FALSE(KOVComponentRegistry::Instance().IsRegistered("testalias"));
}

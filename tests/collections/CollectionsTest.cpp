// Collections: 1-based positions, removal, lookup, handle release and the label dictionary.
#include <gtest/gtest.h>

#include <stdexcept>

#include "KOVHashDico.h"
#include "KOVListPtr.h"
#include "KOVListValKOVUnicodeString.h"
#include "KOVRawColl.h"
#include "KOVVar.h"

namespace {
// Fixes the contract of the collection classes on small literal lists: positions start at 1,
// Locate on a list answers 0 for a missing value, and a bad position is refused. Counted moves
// g_alive up and down with its lifetime, which lets the handle test see when a list lets an object
// go.
int g_alive = 0;
class Counted : public KOVBaseUnknown {
 public:
  Counted() { ++g_alive; }
  ~Counted() override { --g_alive; }
};
}  // namespace

TEST(Collections, PositionsAreOneBasedAndChecked) {
  KOVListValKOVUnicodeString names{"a", "b", "c"};
  EXPECT_EQ(names.Size(), 3);
  EXPECT_EQ(names[1], KOVUnicodeString("a"));
  EXPECT_EQ(names[3], KOVUnicodeString("c"));
  for (int bad : {0, 4, -1}) EXPECT_THROW(names[bad], std::out_of_range) << bad;
  EXPECT_FALSE(names.RemovePosition(4));
  EXPECT_FALSE(names.RemovePosition(0));
  EXPECT_FALSE(names.InsertAt(5, "x"));
  EXPECT_TRUE(names.RemovePosition(2));
  EXPECT_EQ(names, (KOVListValKOVUnicodeString{"a", "c"}));
  names.InsertAt(2, "b");
  // The list holds three names again, so 4 is one past the end and appends; 5 was refused above at
  // the same size.
  names.InsertAt(4, "d");
  EXPECT_EQ(names, (KOVListValKOVUnicodeString{"a", "b", "c", "d"}));
}

TEST(Collections, LocateAndRemoveValue) {
  KOVRawCollint ints{5, 7, 5, 9};
  struct Case {
    // The search runs from position start on: 5 is found at 1 from 1, at 3 from 2 and not at all
    // from 4. A start of 0 searches from the beginning.
    int value, start, expected;
  } cases[] = {{5, 1, 1}, {5, 2, 3}, {5, 4, 0}, {9, 0, 4}, {8, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(ints.Locate(c.value, c.start), c.expected) << c.value << "@" << c.start;
  EXPECT_EQ(ints.RemoveValue(5), S_OK);
  EXPECT_EQ(ints, (KOVRawCollint{7, 5, 9}));
  EXPECT_EQ(ints.RemoveValue(42), S_FALSE);
  EXPECT_EQ(ints.Size(), 3);
}

TEST(Collections, PointerListsHoldWithoutOwning) {
  int a = 1, b = 2;
  KOVListPtr<int> ptrs;
  ptrs.Append(&a);
  ptrs.Append(&b);
  EXPECT_EQ(ptrs.Locate(&b), 2);
  ptrs.RemoveAll();
  EXPECT_TRUE(ptrs.IsEmpty());
  EXPECT_EQ(a + b, 3);
  KOVRawCollPV untyped{&a, nullptr};
  EXPECT_EQ(untyped[2], nullptr);
}

TEST(Collections, HandleListsReleaseWhatTheyDrop) {
  g_alive = 0;
  {
    KOVListVal<KOVBaseUnknown_var> handles;
    KOVBaseUnknown_var first;
    first.Attach(new Counted);
    handles.Append(first);
    KOVBaseUnknown_var second;
    second.Attach(new Counted);
    handles.Append(second);
    // The list now holds the only reference to the second object, so removing position 2 must
    // destroy it.
    second = nullptr;
    EXPECT_EQ(g_alive, 2);
    handles.RemovePosition(2);
    EXPECT_EQ(g_alive, 1);
    EXPECT_EQ(handles.RemoveValue(first), S_OK);
    EXPECT_EQ(first->RefCount(), 1u);
    // Put back so that the end of the block has to release both the list's reference and first's
    // own.
    handles.Append(first);
  }
  EXPECT_EQ(g_alive, 0);
}

TEST(Collections, HashDicoKeepsFirstValueOfAKey) {
  int one = 1, two = 2;
  KOVHashDico dico(4);
  EXPECT_EQ(dico.Insert("#12", &one), 1);
  EXPECT_EQ(dico.Insert("#12", &two), 0);
  EXPECT_EQ(dico.Locate("#12"), &one);
  EXPECT_EQ(dico.Locate("#13"), nullptr);
  EXPECT_EQ(dico.Insert("#13", &two), 1);
  EXPECT_EQ(dico.Size(), 2);
  EXPECT_EQ(dico.Remove("#12"), &one);
  EXPECT_EQ(dico.Remove("#12"), nullptr);
  EXPECT_FALSE(dico.Contains("#12"));
  int seen = 0;
  dico.ForEach([&](const std::string& key, void* value) {
    EXPECT_EQ(key, "#13");
    EXPECT_EQ(value, &two);
    ++seen;
  });
  EXPECT_EQ(seen, 1);
}

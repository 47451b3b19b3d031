// The 1-based value lists of the exchange interfaces.
#include <gtest/gtest.h>

#include <stdexcept>

#include "KOVExchangeListVal.h"

// Checks that list positions run from 1 to Size, with an exception for reads outside that range,
// and that searching, removing and appending follow the same numbering.
TEST(ExchangeListVal, IsOneBasedAndRefusesPositionsOutside) {
  KOVListValKOVUnicodeString list;
  list.Append("a");
  list.Append("b");
  ASSERT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1], KOVUnicodeString("a"));
  EXPECT_EQ(list[2], KOVUnicodeString("b"));
  EXPECT_THROW(list[0], std::out_of_range);
  EXPECT_THROW(list[3], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);
}

TEST(ExchangeListVal, LocateAndRemovePosition) {
  KOVListValKOVUnicodeString list;
  for (const char* s : {"x", "y", "x"}) list.Append(s);
  EXPECT_EQ(list.Locate("x"), 1);
  // The second argument is the position to start from: searching from 2 skips the first "x" and
  // finds the one at 3. A result of 0 means not found, since no entry has that position.
  EXPECT_EQ(list.Locate("x", 2), 3);
  EXPECT_EQ(list.Locate("z"), 0);
  EXPECT_FALSE(list.RemovePosition(0));
  EXPECT_FALSE(list.RemovePosition(4));
  // Removing position 1 moves the later entries down, leaving "y", "x". Appending the other list
  // then puts "w" at position 3.
  EXPECT_TRUE(list.RemovePosition(1));
  ASSERT_EQ(list.Size(), 2);
  EXPECT_EQ(list[1], KOVUnicodeString("y"));
  KOVListValKOVUnicodeString other;
  other.Append("w");
  list.Append(other);
  EXPECT_EQ(list.Size(), 3);
  EXPECT_EQ(list[3], KOVUnicodeString("w"));
}

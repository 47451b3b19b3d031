// Instance offsets kept in four bytes each read back whole, across 4 GiB boundaries and in any order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DXSdaiOffsetList.h"

namespace {
// The smallest value that does not fit in four bytes, so 42 and kGiB4 + 42 share their low 32 bits
// and differ only above them.
constexpr std::uint64_t kGiB4 = std::uint64_t{1} << 32;

struct OffsetCase {
  const char* what;
  std::vector<std::uint64_t> offsets;
};

TEST(OffsetList, ReadsBackEveryOffset) {
  const OffsetCase cases[] = {
      {"small", {0, 1, 17, 4095}},
      {"just below and above 4 GiB", {kGiB4 - 2, kGiB4 - 1, kGiB4, kGiB4 + 1}},
      {"piece starting past 4 GiB", {kGiB4 + 10, kGiB4 + 20}},
      {"several boundaries", {5, kGiB4 + 5, 2 * kGiB4 + 5, 3 * kGiB4, 7 * kGiB4 + 123}},
      {"same low half, different high half", {42, kGiB4 + 42, 42, 2 * kGiB4 + 42}},
      {"largest offsets", {~std::uint64_t{0} - 1, ~std::uint64_t{0}}},
  };
  for (const OffsetCase& c : cases) {
    DXSdaiOffsetList list;
    for (std::uint64_t o : c.offsets) list.push_back(o);
    ASSERT_EQ(list.size(), c.offsets.size()) << c.what;
    // Reading starts after the last push, so an offset beyond a boundary must not change how the
    // earlier ones read.
    for (size_t k = 0; k < c.offsets.size(); ++k) EXPECT_EQ(list[k], c.offsets[k]) << c.what << " at " << k;
    // A high half left over from before the clear, such as that of 7 * kGiB4 + 123, would make the
    // 3 read back wrong.
    list.clear();
    list.push_back(3);
    EXPECT_EQ(list[0], 3u) << c.what << " after clear";
  }
}
}  // namespace

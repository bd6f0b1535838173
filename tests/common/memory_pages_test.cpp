// Backing memory ahead of its use leaves what it holds as it is, however the filling and the
// backing interleave.
#include "common/memory_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vardo {
namespace {

TEST(MemoryPages, BackingAheadLeavesWhatTheMemoryHolds) {
  std::vector<uint32_t> written(size_t{1} << 20);
  for (size_t i = 0; i < written.size(); ++i)
    written[i] = static_cast<uint32_t>(i * 2654435761u);
  const std::vector<uint32_t> expected = written;
  std::vector<uint64_t> filled;
  filled.reserve(size_t{1} << 20);
  {
    // One range already written, one being filled while it is backed, one that moves away.
    std::vector<char> moving(1 << 16, 'x');
    BackgroundPrefault prefault({{written.data(), written.size() * sizeof(uint32_t)},
                                 {filled.data(), filled.capacity() * sizeof(uint64_t)},
                                 {moving.data(), moving.size()}});
    moving = std::vector<char>();
    for (size_t i = 0; i < filled.capacity(); ++i)
      filled.push_back(i * 3);
    prefault.End();
  }
  EXPECT_EQ(written, expected);
  for (size_t i = 0; i < filled.size(); ++i)
    ASSERT_EQ(filled[i], i * 3) << i;
  // A range that is not whole pages, and an empty one.
  PrefaultForWriting(written.data() + 3, 5);
  PrefaultForWriting(written.data(), 0);
  EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace vardo

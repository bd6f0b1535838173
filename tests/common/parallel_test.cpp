// Work over threads: every item once, a stop that reaches every worker from the calling thread
// only, a worker's exception in the caller's hands.
#include "common/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vardo {
namespace {

TEST(ParallelFor, EveryItemRunsOnceOnTheThreadsAsked) {
  for (const int threads : {1, 2, 4, 8}) {
    for (const size_t count : {size_t{0}, size_t{1}, size_t{3}, size_t{1000}}) {
      std::vector<std::atomic<int>> runs(count);
      std::atomic<int> beyond{0};
      const bool ended = ParallelFor(count, threads, [&](size_t item, int worker, const StopPoll&) {
        if (worker < 0 || worker >= threads) ++beyond;
        ++runs[item];
      });
      EXPECT_TRUE(ended);
      EXPECT_EQ(beyond, 0) << threads << " threads";
      for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(runs[i], 1) << "item " << i << " of " << count << ", " << threads << " threads";
    }
  }
}

// Each worker waits on its poll: were the stop not passed on, the test would never end. The
// caller's stop is asked on the calling thread alone.
TEST(ParallelFor, TheCallersStopReachesEveryWorker) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> asked{0}, asked_elsewhere{0}, started{0};
  const StopPoll stop = [&] {
    if (std::this_thread::get_id() != caller) ++asked_elsewhere;
    return ++asked > 20 && started == 4;
  };
  const bool ended = ParallelFor(
      4, 4,
      [&](size_t, int, const StopPoll& poll) {
        ++started;
        while (!poll())
          std::this_thread::yield();
      },
      stop);
  EXPECT_FALSE(ended);
  EXPECT_EQ(asked_elsewhere, 0);
  EXPECT_EQ(started, 4);
}

// Items started after the stop: none (the calling thread finds it before it takes its next).
TEST(ParallelFor, NoItemStartsOnceStopped) {
  std::atomic<int> started{0};
  const bool ended = ParallelFor(
      100000, 1, [&](size_t, int, const StopPoll& poll) { ++started, poll(); },
      [&] { return started >= 10; });
  EXPECT_FALSE(ended);
  EXPECT_EQ(started, 10);
}

// The last of the first items throws while the others wait on their polls: the exception must
// reach them as a stop (or the test never ends), and then the caller, and no item starts after.
TEST(ParallelFor, AWorkersExceptionIsThrownToTheCallerAndStopsTheOthers) {
  for (const int threads : {1, 4}) {
    std::atomic<int> started{0};
    const auto run = [&] {
      ParallelFor(1000, threads, [&](size_t item, int, const StopPoll& poll) {
        ++started;
        if (item + 1 == static_cast<size_t>(threads)) throw std::runtime_error("the last failed");
        while (!poll())
          std::this_thread::yield();
      });
    };
    try {
      run();
      ADD_FAILURE() << "no exception with " << threads << " threads";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "the last failed");
    }
    EXPECT_EQ(started, threads);
  }
}

}  // namespace
}  // namespace vardo

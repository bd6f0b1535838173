// Memory backed by pages ahead of its first use.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

namespace vardo {

// Asks the system to back the pages of start .. start + length with memory now, as a first write
// to each would, leaving what they hold unchanged; does nothing where the system has no such
// request. Any range is safe, even one freed meanwhile: the system refuses what it cannot do.
void PrefaultForWriting(const void* start, size_t length);

// Backs ranges of memory that are about to be filled, on a thread of its own: a slice of every
// range in turn, so that ranges filled together (tables growing side by side) are backed in step.
// Where a page's first write is costly, whoever fills them then seldom waits for one. Ending
// (or destroying) it stops the thread and waits for it.
class BackgroundPrefault {
 public:
  using Range = std::pair<const void*, size_t>;
  explicit BackgroundPrefault(std::vector<Range> ranges);
  ~BackgroundPrefault() { End(); }
  BackgroundPrefault(const BackgroundPrefault&) = delete;
  BackgroundPrefault& operator=(const BackgroundPrefault&) = delete;
  void End();

 private:
  std::vector<Range> ranges_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace vardo

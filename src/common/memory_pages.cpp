#include "common/memory_pages.h"

namespace vardo {

namespace {

// Slices per range: small enough to keep ahead of the filling, big enough to cost few calls.
constexpr size_t kSlices = 64;

}  // namespace

BackgroundPrefault::BackgroundPrefault(std::vector<Range> ranges) : ranges_(std::move(ranges)) {
  thread_ = std::thread([this] {
    for (size_t slice = 0; slice < kSlices && !done_; ++slice) {
      for (const auto& [start, bytes] : ranges_) {
        const size_t from = bytes * slice / kSlices, to = bytes * (slice + 1) / kSlices;
        PrefaultForWriting(static_cast<const char*>(start) + from, to - from);
      }
    }
  });
}

void BackgroundPrefault::End() {
  done_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace vardo

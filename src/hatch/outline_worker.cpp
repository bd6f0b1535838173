// The outline grid's own thread: started, given up and waited for.
#include "hatch/outline_worker.h"

#include <chrono>
#include <new>
#include <system_error>

namespace vardo {

void OutlineWorker::Start(const TJGdata& doc, const EntityIndex& index, const TgraAttribute& attr,
                          const ViewState& view, RegionSpans region) {
  const bool same = thread_.joinable() && attr_ == attr && SameWindow(view_, view);
  {
    const std::lock_guard lock(mutex_);
    // Regions given for another view would find no grid to be made on.
    std::erase_if(regions_, [&](const Region& r) { return !SameWindow(r.view, view); });
    if (!region.spans.empty()) regions_.push_back({view, std::move(region)});
    // Still under way for what it was asked: it takes the region too. Ended with nothing
    // given: nothing to start.
    if (same && (!done_ || regions_.empty())) return;
  }
  if (same) {
    thread_.join();
  } else {
    Stop();
  }
  attr_ = attr;
  view_ = view;
  done_ = false;
  try {
    thread_ = std::thread([this, &doc, &index] { Work(doc, index); });
  } catch (const std::system_error&) {
    // No thread to be had: Ready makes the outlines in place, the run the regions.
    done_ = true;
  }
}

void OutlineWorker::Work(const TJGdata& doc, const EntityIndex& index) {
  // What was made on the grid before it changed is not what a run would make on it now.
  if (grid_.Refresh(doc, index, attr_, view_, &stop_)) known_.Clear();
  for (;;) {
    Region next;
    {
      const std::lock_guard lock(mutex_);
      if (stop_ || leave_regions_ || regions_.empty()) {
        done_ = true;
        return;
      }
      next = std::move(regions_.front());
      regions_.pop_front();
    }
    if (!SameWindow(next.view, grid_.View())) continue;
    try {
      known_.Make(RegionBoundaries(next.pixels), grid_);
    } catch (const std::bad_alloc&) {
      // Short of memory: the run makes the regions itself, with what is given back here.
      known_.Clear();
      const std::lock_guard lock(mutex_);
      regions_.clear();
    }
  }
}

void OutlineWorker::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  stop_ = false;
}

OutlineWorker::Outcome OutlineWorker::Ready(const TJGdata& doc, const EntityIndex& index,
                                            const TgraAttribute& attr, const ViewState& view,
                                            const StopPoll& stop) {
  // The grid gives up within a few milliseconds of being asked, whatever it is filing.
  constexpr auto kPollEvery = std::chrono::milliseconds(2);
  // A run makes the regions left itself, on every thread.
  leave_regions_ = true;
  while (Busy()) {
    if (CheckStop(stop)) {
      Stop();
      leave_regions_ = false;
      return {};
    }
    std::this_thread::sleep_for(kPollEvery);
  }
  const bool threaded = thread_.joinable();
  if (threaded) thread_.join();
  leave_regions_ = false;
  regions_.clear();
  const bool left_to_do = grid_.Refresh(doc, index, attr, view);
  if (left_to_do) known_.Clear();
  return {&grid_, threaded && !left_to_do, &known_};
}

}  // namespace vardo

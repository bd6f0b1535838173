// The outline grid's own thread: started, given up and waited for.
#include "hatch/outline_worker.h"

#include <chrono>
#include <system_error>

namespace vardo {

void OutlineWorker::Start(const TJGdata& doc, const EntityIndex& index, const TgraAttribute& attr,
                          const ViewState& view, PolyLines boundaries) {
  const bool same = thread_.joinable() && attr_ == attr && SameWindow(view_, view);
  {
    const std::lock_guard lock(mutex_);
    // Boundaries given for another view would find no grid to be made on.
    std::erase_if(boundaries_, [&](const Boundary& b) { return !SameWindow(b.view, view); });
    for (TPolyLineField& points : boundaries)
      boundaries_.push_back({view, std::move(points)});
    // Still under way for what it was asked: it takes the boundaries too. Ended with nothing
    // given: nothing to start.
    if (same && (!done_ || boundaries_.empty())) return;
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
    // No thread to be had: Ready makes the outlines in place, the run the rings.
    done_ = true;
  }
}

void OutlineWorker::Work(const TJGdata& doc, const EntityIndex& index) {
  // Rings made on the grid before it changed are not what a run would make on it now.
  if (grid_.Refresh(doc, index, attr_, view_, &stop_)) known_.Clear();
  for (;;) {
    Boundary next;
    {
      const std::lock_guard lock(mutex_);
      if (stop_ || leave_rings_ || boundaries_.empty()) {
        done_ = true;
        return;
      }
      next = std::move(boundaries_.front());
      boundaries_.pop_front();
    }
    if (SameWindow(next.view, grid_.View())) known_.Make(next.points, grid_);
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
  // A run makes the rings left itself, on every thread.
  leave_rings_ = true;
  while (Busy()) {
    if (CheckStop(stop)) {
      Stop();
      leave_rings_ = false;
      return {};
    }
    std::this_thread::sleep_for(kPollEvery);
  }
  const bool threaded = thread_.joinable();
  if (threaded) thread_.join();
  leave_rings_ = false;
  boundaries_.clear();
  const bool left_to_do = grid_.Refresh(doc, index, attr, view);
  if (left_to_do) known_.Clear();
  return {&grid_, threaded && !left_to_do, &known_};
}

}  // namespace vardo

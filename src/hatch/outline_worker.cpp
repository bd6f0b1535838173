// The outline grid's own thread: started, given up and waited for.
#include "hatch/outline_worker.h"

#include <chrono>
#include <system_error>

namespace vardo {

void OutlineWorker::Start(const TJGdata& doc, const EntityIndex& index, const TgraAttribute& attr,
                          const ViewState& view) {
  if (thread_.joinable()) {
    // Still under way for what it was asked: nothing to start.
    if (attr_ == attr && SameWindow(view_, view)) return;
    Stop();
  }
  attr_ = attr;
  view_ = view;
  done_ = false;
  try {
    thread_ = std::thread([this, &doc, &index] {
      grid_.Refresh(doc, index, attr_, view_, &stop_);
      done_ = true;
    });
  } catch (const std::system_error&) {
    // No thread to be had: Ready makes the outlines in place.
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
  while (thread_.joinable() && !done_) {
    if (CheckStop(stop)) {
      Stop();
      return {};
    }
    std::this_thread::sleep_for(kPollEvery);
  }
  const bool threaded = thread_.joinable();
  if (threaded) thread_.join();
  const bool left_to_do = grid_.Refresh(doc, index, attr, view);
  return {&grid_, threaded && !left_to_do};
}

}  // namespace vardo

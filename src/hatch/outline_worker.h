// Keeps the outlines a run's end correction reads and brings them up to date on a thread of its
// own while the user is still marking regions, so that a run seldom waits for them; on the same
// thread, what a solid fill makes of each region on them is made as the region is marked.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "common/view_state.h"
#include "hatch/outline_grid.h"
#include "hatch/region_boundary.h"
#include "hatch/solid_outline.h"

namespace vardo {

class OutlineWorker {
 public:
  OutlineWorker() = default;
  OutlineWorker(const OutlineWorker&) = delete;
  OutlineWorker& operator=(const OutlineWorker&) = delete;
  ~OutlineWorker() { Stop(); }

  // Starts bringing the grid up to date with the whole view (OutlineGrid::Refresh) on another
  // thread, unless that is already under way. attr and view are copied; doc and index are read
  // by that thread, so nothing may change them until Stop or Ready has returned. Once the grid
  // stands, the thread finds the boundaries of the region given (moved onto the raster of a run
  // in view, RegionBoundaries) and makes what a solid fill makes of them into the regions known
  // (KnownRegions), whatever regions it was given since for the same view included.
  void Start(const TJGdata& doc, const EntityIndex& index, const TgraAttribute& attr,
             const ViewState& view, RegionSpans region = {});
  // Whether the thread's work is still under way.
  bool Busy() const { return thread_.joinable() && !done_; }
  // Gives up the work under way, if any, and waits for the thread to end; whatever it had not
  // finished is made again by the next Ready. Cheap when nothing is under way.
  void Stop();
  // The grid once ready, null when the wait was given up; on_thread tells that the thread's work
  // stood: it was under way or done when Ready was called and nothing was left to do after it.
  // known holds what was made ahead on that grid of the regions given.
  struct Outcome {
    const OutlineGrid* grid = nullptr;
    bool on_thread = false;
    const KnownRegions* known = nullptr;
  };
  // Waits for the grid under way, then brings it up to date as OutlineGrid::Refresh does
  // (nothing left to do when that work was for the same drawing, display and view); regions not
  // yet made are left for the caller, and the regions given so far are done with. While it
  // waits it asks stop every few milliseconds: when that answers true the work is given up
  // (as Stop does) and the grid is null.
  Outcome Ready(const TJGdata& doc, const EntityIndex& index, const TgraAttribute& attr,
                const ViewState& view, const StopPoll& stop = {});

 private:
  // The thread's work: the grid, then the regions.
  void Work(const TJGdata& doc, const EntityIndex& index);

  OutlineGrid grid_;
  KnownRegions known_;  // on grid_ as it stands
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> leave_regions_{false};  // the thread ends without making the regions left
  // The thread's work has ended; set (while it runs) under mutex_ with the regions to make all
  // taken.
  std::atomic<bool> done_{false};
  struct Region {
    ViewState view;
    RegionSpans pixels;
  };
  std::mutex mutex_;
  std::deque<Region> regions_;  // given and not yet made, under mutex_
  // The copies the thread works from.
  TgraAttribute attr_;
  ViewState view_;
};

}  // namespace vardo

// Work spread over the machine's threads: items of a range handed out one at a time, a stop
// that reaches every worker, an exception on a worker handed to the caller.
#pragma once

#include <cstddef>
#include <functional>

#include "common/view_state.h"

namespace vardo {

// The threads a parallel piece of work can keep busy on this machine (1 to 8).
int MachineThreads();

// Calls task(item, worker, poll) for items 0 .. count - 1 on up to threads threads, the calling
// thread one of them: each thread takes the next item not yet taken, so a thread whose items are
// quick takes more of them. worker (0 .. threads - 1) names the thread, for scratch kept per
// thread; the calling thread is worker 0. Fewer threads run when the system has no more to give.
//
// stop is asked only on the calling thread (it may pump the window's messages): whenever the
// calling thread's task polls, and every few milliseconds once it has run out of items while the
// others work on. Once it answers true, every worker's poll answers true and no item is started
// any more. An exception thrown by a task stops the others the same way and is thrown again from
// ParallelFor once every thread has ended (the first one, when several throw).
//
// Returns false when a stop was seen.
bool ParallelFor(size_t count, int threads,
                 const std::function<void(size_t item, int worker, const StopPoll& poll)>& task,
                 const StopPoll& stop = {});

}  // namespace vardo

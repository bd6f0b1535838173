// The work spread over threads: a counter hands out items, a flag carries a stop or a failure to
// every worker, and the caller waits for the others while it polls its stop.
#include "common/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vardo {

namespace {

// What the threads of one ParallelFor share.
class Shared {
 public:
  Shared(size_t count, const std::function<void(size_t, int, const StopPoll&)>& task)
      : count_(count), task_(task) {}

  // Runs items until none is left or the work stopped.
  void Work(int worker, const StopPoll& poll) {
    try {
      for (size_t item = next_++; item < count_ && !stopped_; item = next_++)
        task_(item, worker, poll);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      stopped_ = true;
    }
  }

  // The poll of the threads that must not ask the caller's stop.
  StopPoll WorkerPoll() {
    return [this] { return stopped_.load(std::memory_order_relaxed); };
  }
  // The calling thread's poll: asks the caller's stop and passes a stop on to the others.
  StopPoll CallerPoll(const StopPoll& stop) {
    return [this, &stop] {
      if (!stopped_ && CheckStop(stop)) stopped_ = true;
      return stopped_.load(std::memory_order_relaxed);
    };
  }

  void Started() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++running_;
  }
  void Ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    --running_;
    done_.notify_one();
  }
  // Waits for the other threads while polling, so that a stop still reaches them promptly once
  // the calling thread has run out of items.
  void Wait(const StopPoll& poll) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (running_ > 0) {
      done_.wait_for(lock, std::chrono::milliseconds(5));
      lock.unlock();
      poll();
      lock.lock();
    }
  }

  bool Stopped() const { return stopped_; }
  std::exception_ptr Failure() const { return failure_; }

 private:
  const size_t count_;
  const std::function<void(size_t, int, const StopPoll&)>& task_;
  std::atomic<size_t> next_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable done_;
  int running_ = 0;  // helpers still working, under mutex_
  std::exception_ptr failure_;
};

}  // namespace

int MachineThreads() {
  // Asking the system is not free on every platform, and the answer does not change.
  static const int threads =
      static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  return threads;
}

bool ParallelFor(size_t count, int threads,
                 const std::function<void(size_t item, int worker, const StopPoll& poll)>& task,
                 const StopPoll& stop) {
  Shared shared(count, task);
  const StopPoll worker_poll = shared.WorkerPoll();
  const int helpers_wanted =
      static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(threads, 1)), count)) - 1;
  std::vector<std::thread> helpers;
  for (int worker = 1; worker <= helpers_wanted; ++worker) {
    shared.Started();
    try {
      helpers.emplace_back([&shared, &worker_poll, worker] {
        shared.Work(worker, worker_poll);
        shared.Ended();
      });
    } catch (const std::system_error&) {
      shared.Ended();  // no more threads to be had: the ones there are take the other items
      break;
    }
  }
  const StopPoll caller = shared.CallerPoll(stop);
  shared.Work(0, caller);
  shared.Wait(caller);
  for (std::thread& t : helpers)
    t.join();
  if (shared.Failure()) std::rethrow_exception(shared.Failure());
  return !shared.Stopped();
}

}  // namespace vardo

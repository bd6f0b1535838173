// The drawing the form works on, the index of where its entities draw, the thread that builds
// the index once the drawing is read, and the thread that makes the end correction's outlines
// from both. Those threads read the drawing and the index, so they change only through Change and
// ChangeIndex, which wait for the build and stop the outlines first, and the index is read only
// once built: no handler has to remember to.
#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <utility>

#include "attributes/graphics_attributes.h"
#include "common/view_state.h"
#include "document/model.h"
#include "hatch/outline_worker.h"
#include "render/entity_index.h"

namespace vardo {

class FormDrawing {
 public:
  FormDrawing() = default;
  FormDrawing(const FormDrawing&) = delete;
  FormDrawing& operator=(const FormDrawing&) = delete;
  ~FormDrawing();

  // Whether a drawing is open.
  explicit operator bool() const { return doc_ != nullptr; }
  // The drawing (open), to read; the index once built.
  const TJGdata& Doc() const { return *doc_; }
  const TJGdata* Get() const { return doc_.get(); }
  const EntityIndex& Index() const {
    WaitIndex();
    return index_;
  }

  // The drawing (open) and the index to change, once the index is built and the outline thread
  // has stopped.
  TJGdata& Change() {
    Settle();
    return *doc_;
  }
  EntityIndex& ChangeIndex() {
    Settle();
    return index_;
  }
  // A new empty drawing in place of the one open, if any.
  TJGdata& Open() {
    Settle();
    doc_ = std::make_unique<TJGdata>();
    return *doc_;
  }
  void Close() {
    Settle();
    doc_.reset();
  }

  // Builds the index of the drawing (open) as attr shows it (attr is copied) on a thread of its
  // own, so that the rest of start-up goes on meanwhile. An exception the build throws is thrown
  // again to whoever waits for it.
  void StartIndex(const TgraAttribute& attr);
  // Whether the index StartIndex began is still being built.
  bool Indexing() const { return indexing_.joinable() && !index_done_.load(); }
  // Milliseconds the last StartIndex's build took, once it has ended.
  double IndexMillis() const {
    WaitIndex();
    return index_millis_;
  }

  // The end correction's outlines of the drawing (open) as attr shows it in view, and what a
  // solid fill makes of the region given: started on the thread (OutlineWorker::Start), and
  // waited for (OutlineWorker::Ready).
  void StartOutlines(const TgraAttribute& attr, const ViewState& view, RegionSpans region = {}) {
    WaitIndex();
    outlines_.Start(*doc_, index_, attr, view, std::move(region));
  }
  OutlineWorker::Outcome Outlines(const TgraAttribute& attr, const ViewState& view,
                                  const StopPoll& stop) {
    WaitIndex();
    return outlines_.Ready(*doc_, index_, attr, view, stop);
  }

 private:
  void WaitIndex() const;
  // Waits for the index and stops the outlines: nothing reads the drawing or the index after.
  void Settle() {
    WaitIndex();
    outlines_.Stop();
  }

  std::unique_ptr<TJGdata> doc_;
  EntityIndex index_;
  // The build StartIndex began; joined by the first wait after it.
  mutable std::thread indexing_;
  mutable std::exception_ptr index_error_;
  std::atomic<bool> index_done_{false};
  double index_millis_ = 0;
  // Last, so that its thread is stopped before the drawing and the index go.
  OutlineWorker outlines_;
};

}  // namespace vardo

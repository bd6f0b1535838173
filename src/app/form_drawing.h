// The drawing the form works on, the index of where its entities draw, and the thread that makes
// the end correction's outlines from both. That thread reads the drawing and the index, so they
// change only through Change and ChangeIndex, which stop it first: no handler has to remember to.
#pragma once

#include <memory>

#include "attributes/graphics_attributes.h"
#include "common/view_state.h"
#include "document/model.h"
#include "hatch/outline_worker.h"
#include "render/entity_index.h"

namespace vardo {

class FormDrawing {
 public:
  // Whether a drawing is open.
  explicit operator bool() const { return doc_ != nullptr; }
  // The drawing (open) and its index, to read.
  const TJGdata& Doc() const { return *doc_; }
  const TJGdata* Get() const { return doc_.get(); }
  const EntityIndex& Index() const { return index_; }

  // The drawing (open) and the index to change, once the outline thread has stopped.
  TJGdata& Change() {
    outlines_.Stop();
    return *doc_;
  }
  EntityIndex& ChangeIndex() {
    outlines_.Stop();
    return index_;
  }
  // A new empty drawing in place of the one open, if any.
  TJGdata& Open() {
    outlines_.Stop();
    doc_ = std::make_unique<TJGdata>();
    return *doc_;
  }
  void Close() {
    outlines_.Stop();
    doc_.reset();
  }

  // The end correction's outlines of the drawing (open) as attr shows it in view: started on the
  // thread (OutlineWorker::Start), and waited for (OutlineWorker::Ready).
  void StartOutlines(const TgraAttribute& attr, const ViewState& view) {
    outlines_.Start(*doc_, index_, attr, view);
  }
  OutlineWorker::Outcome Outlines(const TgraAttribute& attr, const ViewState& view,
                                  const StopPoll& stop) {
    return outlines_.Ready(*doc_, index_, attr, view, stop);
  }

 private:
  std::unique_ptr<TJGdata> doc_;
  EntityIndex index_;
  // Last, so that its thread is stopped before the drawing and the index go.
  OutlineWorker outlines_;
};

}  // namespace vardo

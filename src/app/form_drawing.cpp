#include "app/form_drawing.h"

#include <utility>

#include "common/stopwatch.h"

namespace vardo {

FormDrawing::~FormDrawing() {
  // The build reads the drawing and fills the index: it ends before they go. What it threw no
  // longer has anyone to go to.
  if (indexing_.joinable()) indexing_.join();
}

void FormDrawing::StartIndex(const TgraAttribute& attr) {
  Settle();
  index_done_ = false;
  indexing_ = std::thread([this, attr] {
    try {
      const Stopwatch building;
      index_.Build(*doc_, attr);
      index_millis_ = building.Millis();
    } catch (...) {
      index_error_ = std::current_exception();
    }
    index_done_ = true;
  });
}

void FormDrawing::WaitIndex() const {
  if (!indexing_.joinable()) return;
  indexing_.join();
  if (index_error_) std::rethrow_exception(std::exchange(index_error_, nullptr));
}

}  // namespace vardo

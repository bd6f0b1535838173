// FNV-1a over a sequence of words, for hash tables keyed by sequences of numbers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vardo {

class WordHash {
 public:
  void Add(uint64_t word) {
    hash_ ^= word;
    hash_ *= 1099511628211u;
  }
  size_t Value() const { return static_cast<size_t>(hash_); }

 private:
  uint64_t hash_ = 14695981039346656037u;
};

}  // namespace vardo

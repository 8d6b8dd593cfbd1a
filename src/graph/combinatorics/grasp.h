#pragma once

// What the two greedy randomized adaptive search procedures (GRASP) share. Their results for a seed depend on
// these details, down to the order in which a heap returns equal keys.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/array.h"

namespace zub::graphs {

/// Schrage's portable generator (1979): x becomes 16807 x mod (2^31 - 1).
class SchrageGenerator {
 public:
  static constexpr int default_seed = 270001;

  explicit SchrageGenerator(int seed = default_seed) : state_(seed) {}

  /// Draws one of the positions 0 to `count` - 1.
  Index pick(Index count) {
    state_ = multiplier * state_ % modulus;
    return std::min(state_ / std::max<Index>(modulus / count, 1), count - 1);
  }

 private:
  static constexpr Index multiplier = 16807;
  static constexpr Index modulus = 2147483647;

  Index state_;
};

/// What a new entry of a heap does when it meets a parent with the same key.
enum class OnTie { rise, stay };

/// A binary heap of numbered keys that returns the smallest key first.
class KeyHeap {
 public:
  struct Entry {
    std::int64_t key;
    Index id;
  };

  explicit KeyHeap(OnTie on_tie) : on_tie_(on_tie) {}

  Index size() const { return std::ssize(entries_); }
  bool empty() const { return entries_.empty(); }

  void insert(std::int64_t key, Index id);
  Entry remove();

 private:
  OnTie on_tie_;
  Array<Entry> entries_;
};

}  // namespace zub::graphs

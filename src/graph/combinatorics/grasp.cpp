/*
 * The heap lies in one array, where the children of entry i are at 2i + 1 and 2i + 2; insertion
 * moves an entry up, removal moves one down.
 */
#include "graph/combinatorics/grasp.h"

namespace zub::graphs {

void KeyHeap::insert(std::int64_t key, Index id) {
  entries_.push_back({key, id});
  for (Index at = size() - 1; at > 0;) {
    const Index parent = (at - 1) / 2;
    if (entries_[parent].key < key || (entries_[parent].key == key && on_tie_ == OnTie::stay)) break;
    std::swap(entries_[at], entries_[parent]);
    at = parent;
  }
}

KeyHeap::Entry KeyHeap::remove() {
  // There must be an entry to remove. The last one fills the root and then sinks, passing only
  // smaller keys.
  const Entry smallest = std::exchange(entries_.front(), Entry(entries_.back()));
  entries_.pop_back();
  for (Index at = 0; 2 * at + 1 < size();) {
    Index child = 2 * at + 1;
    if (child + 1 < size() && entries_[child + 1].key < entries_[child].key) ++child;
    if (entries_[child].key >= entries_[at].key) break;
    std::swap(entries_[at], entries_[child]);
    at = child;
  }
  return smallest;
}

}  // namespace zub::graphs

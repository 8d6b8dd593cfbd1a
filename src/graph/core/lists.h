#pragma once

#include <algorithm>
#include <numeric>
#include <span>

#include "base/array.h"

namespace zub::graphs {

/// A sequence of lists, stored one behind the other in a single array.
template <class T>
class Lists {
 public:
  /// Deals `item(0)` to `item(count - 1)` into `lists` lists, item i into list `list_of(i)`, keeping their
  /// order: a counting sort.
  template <class ListOf, class Item>
  static Lists grouped(Index lists, Index count, ListOf list_of, Item item) {
    Lists result;
    result.starts_.assign(lists + 1, 0);
    result.items_.resize(count);
    for (Index i = 0; i < count; ++i) ++result.starts_[list_of(i)];
    std::partial_sum(result.starts_.begin(), result.starts_.end(), result.starts_.begin());
    for (Index i = count - 1; i >= 0; --i) result.items_[--result.starts_[list_of(i)]] = item(i);
    return result;
  }

  /// The number of lists.
  Index size() const { return std::ssize(starts_) - 1; }

  std::span<const T> operator[](Index list) const {
    return items().subspan(starts_[list], starts_[list + 1] - starts_[list]);
  }

  /// The items of all lists.
  std::span<const T> items() const { return items_; }

  /// The length of the longest list.
  Index longest() const {
    Index length = 0;
    for (Index list = 0; list < size(); ++list) length = std::max(length, starts_[list + 1] - starts_[list]);
    return length;
  }

  void reserve(Index items) { items_.reserve(items); }

  /// Adds an item to the list that the next `end_list` completes.
  void add(const T& item) { items_.push_back(item); }
  void end_list() { starts_.push_back(std::ssize(items_)); }

  void add_list(std::span<const T> list) {
    items_.insert(items_.end(), list.begin(), list.end());
    end_list();
  }

 private:
  Array<Index> starts_{0};
  Array<T> items_;
};

}  // namespace zub::graphs

/*
 * Sorts the cases once by the keys, copies each key's values in that order, and answers a lookup
 * by narrowing a range of the sorted cases one key at a time.
 */
#include "data/nvar/case_matcher.h"

#include "base/constants.h"
#include "store/data_access.h"

namespace zub {

std::optional<CaseMatcher> CaseMatcher::sorted_by(std::span<const VariableId> keys) {
  std::optional<Order> order = vsort(keys, {.check = true, .report = true});
  if (!order) return std::nullopt;
  CaseMatcher matcher;
  matcher.VSORTPtr = std::move(*order);
  for (const VariableId key : keys) matcher.sorted_keys_.push_back(get_column(key, matcher.VSORTPtr));
  return matcher;
}

std::span<const int> CaseMatcher::fnd_match(std::span<const double> values) const {
  std::span<const int> cases = VSORTPtr;
  for (std::size_t k = 0; k < sorted_keys_.size(); ++k) {
    // A place in VSORTPtr is the same place in each sorted key, so the range left by the earlier
    // keys cuts out the values to search; an empty range stays empty.
    const auto keys = std::span(sorted_keys_[k]).subspan(cases.data() - VSORTPtr.data(), cases.size());
    const double wanted = values[k];
    const auto first =
        std::partition_point(keys.begin(), keys.end(), [=](double key) { return key < wanted - EPSI2; });
    const auto last =
        std::partition_point(first, keys.end(), [=](double key) { return key <= wanted + EPSI2; });
    cases = cases.subspan(first - keys.begin(), last - first);
  }
  return cases;
}

}  // namespace zub

#include "graph/combinatorics/patterns.h"

#include "base/sorting.h"

namespace zub::graphs {

void comb_nm1(int n, int m, const PatternVisitor& visit) {
  Array<int> tuple(m);
  for (int position = 0; position < m;) {
    visit(tuple);
    position = 0;
    while (position < m && ++tuple[position] == n) tuple[position++] = 0;
  }
}

void comb_nm(int n, int m, const PatternVisitor& visit) {
  Array<int> subset = identity_order(m);
  while (true) {
    visit(subset);
    int position = m - 1;
    while (position >= 0 && subset[position] == n - m + position) --position;
    if (position < 0) return;
    std::iota(subset.begin() + position, subset.end(), subset[position] + 1);
  }
}

void perm(int n, const PatternVisitor& visit) {
  Array<int> arrangement = identity_order(n);
  Array<int> counter(n);  // counter j runs to and fro between 0 and j + 1
  Array<int> direction(n, +1);
  const auto exchange_next = [&] {
    int offset = 0;
    for (int j = n - 1; j >= 1; --j) {
      counter[j] += direction[j];
      if (counter[j] > 0 && counter[j] <= j) {
        std::swap(arrangement[counter[j] + offset - 1], arrangement[counter[j] + offset]);
        return true;
      }
      direction[j] = -direction[j];
      if (counter[j] == 0) ++offset;
    }
    return false;
  };
  do {
    visit(arrangement);
  } while (exchange_next());
}

}  // namespace zub::graphs

#include "graph/combinatorics/quadratic_assignment.h"

#include "graph/combinatorics/grasp.h"

namespace zub::graphs {
namespace {

/// `size` truncated, but at least 1.
Index list_length(double size) { return std::max<Index>(static_cast<Index>(size), 1); }

/// The cells off the diagonal, keyed by `sign` times their value.
KeyHeap off_diagonal(const CostTable& table, int sign) {
  KeyHeap heap(OnTie::stay);
  for (Index i = 0; i < table.rows(); ++i) {
    for (Index j = 0; j < table.cols(); ++j) {
      if (i != j) heap.insert(sign * table(i, j), i * table.cols() + j);
    }
  }
  return heap;
}

class QuadraticSearch {
 public:
  QuadraticSearch(const QuadraticProblem& problem, const QuadraticSearchOptions& options)
      : flows_(problem.flows), distances_(problem.distances), options_(options), size_(flows_.rows()) {
    a_srtcst();
  }

  /// One randomized greedy assignment: the facility at each location.
  Order construct() {
    a_stage1();
    a_stage2();
    Order result(size_);
    for (Index k = 0; k < size_; ++k) result[locations_[k]] = facilities_[k];
    return result;
  }

  /// Exchanges pairs of facilities as long as that lowers the cost.
  void a_local(Assignment& assignment) const {
    for (bool improved = true; improved;) {
      improved = false;
      for (Index i = 0; i < size_; ++i) {
        for (Index j = i + 1; j < size_; ++j) {
          const Cost gain = a_evalij(assignment.partner, i, j);
          if (gain <= 0) continue;
          std::swap(assignment.partner[i], assignment.partner[j]);
          assignment.cost -= gain;
          improved = true;
        }
      }
    }
  }

 private:
  /// A cell of the flows and one of the distances, each counted row by row.
  struct CellPair {
    Index flow;
    Index distance;
  };

  /// Pairs the largest flows with the smallest distances, and sorts the pairs by their cost.
  void a_srtcst() {
    KeyHeap flows = off_diagonal(flows_, -1);
    KeyHeap distances = off_diagonal(distances_, +1);
    KeyHeap costs(OnTie::stay);
    Array<CellPair> pairs(list_length(options_.beta * flows.size()));
    for (Index pair = 0; pair < std::ssize(pairs); ++pair) {
      const auto flow = flows.remove();
      const auto distance = distances.remove();
      pairs[pair] = {flow.id, distance.id};
      costs.insert(-flow.key * distance.key, pair);
    }
    while (!costs.empty()) first_choices_.push_back(pairs[costs.remove().id]);
  }

  /// Makes `facility` at `location` the assignment number `rank`.
  void assign(Index rank, Index facility, Index location) {
    std::swap(facilities_[rank], *std::ranges::find(facilities_, facility));
    std::swap(locations_[rank], *std::ranges::find(locations_, location));
  }

  /// The first two assignments, from one of the cheapest pairs.
  void a_stage1() {
    facilities_ = identity_order(size_);
    locations_ = identity_order(size_);
    const Index drawn = random_.pick(list_length(options_.alpha * options_.beta * (size_ * size_ - size_)));
    const CellPair pair = first_choices_[std::min(drawn, std::ssize(first_choices_) - 1)];
    assign(0, pair.flow / size_, pair.distance / size_);
    assign(1, pair.flow % size_, pair.distance % size_);
  }

  /// The other assignments, each one of those that add least to the cost.
  void a_stage2() {
    CostTable added(size_, size_);  // by a facility at a location, through the assignments so far
    const auto add_interactions = [&](Index rank) {
      for (Index u = rank + 1; u < size_; ++u) {
        const Cost flow = flows_(facilities_[u], facilities_[rank]);
        for (Index v = rank + 1; v < size_; ++v) {
          added(facilities_[u], locations_[v]) += flow * distances_(locations_[v], locations_[rank]);
        }
      }
    };
    add_interactions(0);
    for (Index rank = 2; rank < size_ - 1; ++rank) {
      add_interactions(rank - 1);
      KeyHeap candidates(OnTie::stay);
      for (const int facility : std::span(facilities_).subspan(rank)) {
        for (const int location : std::span(locations_).subspan(rank)) {
          candidates.insert(added(facility, location), facility * size_ + location);
        }
      }
      for (Index skip = random_.pick(list_length(options_.alpha * candidates.size())); skip > 0; --skip) {
        candidates.remove();
      }
      const Index chosen = candidates.remove().id;
      assign(rank, chosen / size_, chosen % size_);
    }
  }

  /// What exchanging the facilities at the locations `i` and `j` saves.
  Cost a_evalij(const Order& p, Index i, Index j) const {
    const CostTable& d = distances_;
    const CostTable& f = flows_;
    Cost gain = (d(i, j) - d(j, i)) * (f(p[i], p[j]) - f(p[j], p[i]));
    for (Index k = 0; k < size_; ++k) {
      if (k == i || k == j) continue;
      gain += (d(k, i) - d(k, j)) * (f(p[k], p[i]) - f(p[k], p[j]));
      gain += (d(i, k) - d(j, k)) * (f(p[i], p[k]) - f(p[j], p[k]));
    }
    return gain;
  }

  const CostTable& flows_;
  const CostTable& distances_;
  QuadraticSearchOptions options_;
  Index size_;
  Array<CellPair> first_choices_;
  SchrageGenerator random_;
  Order facilities_;  ///< the leading entries of this order and the next are assigned to each other
  Order locations_;
};

}  // namespace

Cost QuadraticProblem::cost(const Order& facilities) const {
  Cost sum = 0;
  for (Index k = 0; k < distances.rows(); ++k) {
    for (Index l = 0; l < distances.cols(); ++l) {
      if (k != l) sum += distances(k, l) * flows(facilities[k], facilities[l]);
    }
  }
  return sum;
}

Cost QuadraticProblem::diagonal_cost(const Order& facilities) const {
  Cost sum = 0;
  for (Index k = 0; k < distances.rows(); ++k) sum += distances(k, k) * flows(facilities[k], facilities[k]);
  return sum;
}

QuadraticSolution gqapd(const QuadraticProblem& problem, const QuadraticSearchOptions& options) {
  if (problem.flows.rows() == 1) return {.best = {.partner = {0}}, .iteration = 1};
  QuadraticSearch search(problem, options);  // with two nodes, its local search tries both permutations
  QuadraticSolution solution;
  for (int done = 0; done < options.iterations; ++done) {
    Assignment assignment{search.construct()};
    assignment.cost = problem.cost(assignment.partner);
    search.a_local(assignment);
    if (done == 0 || assignment.cost < solution.best.cost) solution = {std::move(assignment), done + 1};
  }
  return solution;
}

}  // namespace zub::graphs

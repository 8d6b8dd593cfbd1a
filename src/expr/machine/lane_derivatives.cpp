/*
 * Does lane by lane arithmetic on vectors of which only some components are stored. `places_`
 * leads from a component to its block of `lanes_` numbers in `values_`, and `components_` leads
 * back. A component becomes stored through `operator[]`, which starts it at zero, so the functions
 * that add need not ask whether the target has it. The number of lanes must be set by `reset` or
 * `select` before anything is added.
 */
#include "expr/machine/lane_derivatives.h"

#include <algorithm>
#include <numeric>

#include "base/matrix.h"

namespace zub {
namespace {

/// Kept apart so that the compiler may take the four for distinct and vectorise the loop.
void add_products(double* __restrict sums, const double* factors, const double* a, const double* b,
                  Index lanes) {
  for (Index i = 0; i < lanes; ++i) sums[i] += factors[i] * a[i] * b[i];
}

}  // namespace

void SparseLanes::reset(Index lanes) {
  // Only the entries in use are undone, so the cost follows the stored components and not the
  // length of the vector. This needs `components_` before it is cleared.
  for (const int component : components_) places_[component] = not_stored;
  components_.clear();
  lanes_ = lanes;
}

double* SparseLanes::operator[](Index component) {
  if (component >= std::ssize(places_)) places_.resize(component + 1, not_stored);
  if (places_[component] != not_stored) return values_.data() + places_[component] * lanes_;

  const Index place = size();
  // With 4 lanes and two components stored, the third gets numbers 8 to 11. Growing may move the
  // buffer, which ends the validity of pointers handed out before.
  if (std::ssize(values_) < (place + 1) * lanes_) values_.resize((place + 1) * lanes_);
  components_.push_back(static_cast<int>(component));
  places_[component] = static_cast<int>(place);
  double* const values = values_.data() + place * lanes_;
  // The block may hold numbers from before the last `reset`, which leaves `values_` as it is.
  std::fill_n(values, lanes_, 0);
  return values;
}

bool SparseLanes::is_zero_in(Index lane) const {
  for (Index k = 0; k < size(); ++k) {
    if (stored(k)[lane] != 0) return false;
  }
  return true;
}

void SparseLanes::scale(const double* factors) {
  for (Index k = 0; k < size(); ++k) {
    double* const values = values_.data() + k * lanes_;
    for (Index i = 0; i < lanes_; ++i) values[i] *= factors[i];
  }
}

void SparseLanes::negate() {
  for (double& value : std::span(values_).first(size() * lanes_)) value = -value;
}

// `other` may not have more lanes than this one, or the sums would run into the block of the next
// component.
void SparseLanes::add(const SparseLanes& other) {
  for (Index k = 0; k < other.size(); ++k) {
    double* const sums = (*this)[other.component(k)];
    const double* const terms = other.stored(k);
    for (Index i = 0; i < other.lanes_; ++i) sums[i] += terms[i];
  }
}

void SparseLanes::add(const SparseLanes& other, const double* factors) {
  for (Index k = 0; k < other.size(); ++k) {
    double* const sums = (*this)[other.component(k)];
    const double* const terms = other.stored(k);
    for (Index i = 0; i < lanes_; ++i) sums[i] += factors[i] * terms[i];
  }
}

void SparseLanes::add_at(std::span<const Index> targets, const SparseLanes& other) {
  for (Index k = 0; k < other.size(); ++k) {
    double* const sums = (*this)[other.component(k)];
    // With targets {3}, lane 0 of `other` is added to lane 3. A target listed twice receives both
    // lanes.
    for (Index i = 0; i < std::ssize(targets); ++i) sums[targets[i]] += other.stored(k)[i];
  }
}

void SparseLanes::select(const SparseLanes& other, std::span<const Index> sources) {
  // `other` must be a different object, as this would empty it before it is read.
  reset(std::ssize(sources));
  for (Index k = 0; k < other.size(); ++k) {
    double* const values = (*this)[other.component(k)];
    for (Index i = 0; i < lanes_; ++i) values[i] = other.stored(k)[sources[i]];
  }
}

void SparseLanes::add_lane_to(Index lane, std::span<double> totals) const {
  for (Index k = 0; k < size(); ++k) totals[component(k)] += stored(k)[lane];
}

void SparseLanes::add_all_lanes_to(std::span<double> totals) const {
  for (Index k = 0; k < size(); ++k) totals[component(k)] += std::reduce(stored(k), stored(k) + lanes_);
}

void add_square(SparseLanes& hessian, const double* factors, const SparseLanes& a) {
  for (Index k = 0; k < a.size(); ++k) {
    // The pairs (k,l) and (l,k) share one packed entry, so each pair is visited once: a = (2,3)
    // with factor 1 adds 4, 6 and 9.
    for (Index l = 0; l <= k; ++l) {
      add_products(hessian[packed_index(a.component(k), a.component(l))], factors, a.stored(k), a.stored(l),
                   a.lanes());
    }
  }
}

void add_cross_products(SparseLanes& hessian, const double* factors, const SparseLanes& a,
                        const SparseLanes& b) {
  for (Index k = 0; k < a.size(); ++k) {
    for (Index l = 0; l < b.size(); ++l) {
      // Fetched anew for each pair, since storing a new component may move the others.
      double* const sums = hessian[packed_index(a.component(k), b.component(l))];
      add_products(sums, factors, a.stored(k), b.stored(l), a.lanes());
      // Off the diagonal, two visits to the same entry give both terms. A diagonal entry is
      // visited once and needs its product twice: a = (2,3) and b = (5,7) add 20 and 42 on the
      // diagonal and 14 + 15 = 29 beside it.
      if (a.component(k) == b.component(l)) add_products(sums, factors, a.stored(k), b.stored(l), a.lanes());
    }
  }
}

}  // namespace zub

// The operators int(a,b,f), intn(k,f) and inth(k,f). They are differentiated under the integral sign, and
// int by the rule of Leibniz where its bounds vary.

#include <algorithm>
#include <unordered_map>

#include "base/conversion.h"
#include "expr/machine/batch_machine.h"
#include "expr/machine/run.h"
#include "numeric/integration/settings.h"

namespace zub {
namespace {

bool mentions_t(Items items) {
  return std::ranges::any_of(items,
                             [](const Item& item) { return item.kind == ItemKind::integration_variable; });
}

}  // namespace

/// int(a,b,f) for one unit. Its value and each of its derivatives are *components*, integrated one by one.
class LaneIntegral {
 public:
  /// The bounds are on top of the machine's stack.
  LaneIntegral(BatchMachine& machine, Items integrand, Index lane)
      : machine_(machine),
        integrand_(integrand),
        lane_(lane),
        unit_(machine.units_[lane]),
        base_(machine.height_ - 2),
        arguments_(machine.differentiates() ? std::ssize(machine.frame.FNArgVal) : 0),
        pairs_(machine.frame.order == DerivativeOrder::second ? packed_size(arguments_) : 0),
        occurs_(1 + arguments_ + pairs_) {}

  /// The value; the derivatives go into `derivatives`, which gets one lane.
  EvalResult compute(LaneDerivatives& derivatives) {
    if (!(limit(1) > limit(0))) return EvalError::empty_integration_range;
    const EvalResult value = integral_of(0);
    if (failed(value.error)) return value;

    derivatives.reset(1);
    for (Index c = 1; c < std::ssize(occurs_); ++c) {
      if (!occurs_[c]) continue;
      const EvalResult part = integral_of(c);
      if (failed(part.error)) return part;
      *(c <= arguments_ ? derivatives.gradient[c - 1] : derivatives.hessian[c - 1 - arguments_]) = part.value;
    }
    for (Index bound = 0; arguments_ > 0 && bound < 2; ++bound) {
      if (const EvalError error = add_bound(bound, derivatives); failed(error)) return error;
    }
    return value;
  }

 private:
  static constexpr Index most_remembered = 1 << 22;  ///< numbers; some methods visit millions of nodes

  double limit(Index j) const { return machine_.column(base_ + j)[lane_]; }

  /// The integrand at `t`. Its derivatives are left just above the top of the stack.
  EvalResult evaluate_at(double t) {
    const Index height = machine_.height_;
    const UnitBatch all = std::exchange(machine_.units_, UnitBatch(unit_, 1));
    machine_.NINTTVAR = t;
    const EvalError error = run_items(integrand_, machine_);
    machine_.units_ = all;
    machine_.height_ = height;
    return failed(error) ? EvalResult(error) : machine_.column(height)[0];
  }

  /// One component of the integrand. A node is evaluated once and serves all components.
  EvalResult get_integrand(double t, Index component) {
    if (arguments_ == 0) return evaluate_at(t);
    if (const auto known = node_starts_.find(t); known != node_starts_.end()) {
      return nodes_[known->second + component];
    }
    const EvalResult value = evaluate_at(t);
    if (failed(value.error)) return value;

    if (std::ssize(nodes_) > most_remembered) {
      nodes_.clear();
      node_starts_.clear();
    }
    const Index start = node_starts_[t] = std::ssize(nodes_);
    nodes_.resize(start + occurs_.size());
    const std::span<double> node = std::span(nodes_).subspan(start);
    const LaneDerivatives& derivatives = machine_.derivatives_[machine_.height_];
    node[0] = value.value;
    derivatives.gradient.add_lane_to(0, node.subspan(1));
    derivatives.hessian.add_lane_to(0, node.subspan(1 + arguments_));
    for (Index c = 0; c < std::ssize(node); ++c) occurs_[c] |= node[c] != 0;
    return node[component];
  }

  EvalResult integral_of(Index component) {
    if (!mentions_t(integrand_)) {
      const EvalResult height = get_integrand(0, component);
      return failed(height.error) ? height : height.value * (limit(1) - limit(0));
    }
    const Integrand f = [&](double t) {
      const EvalResult result = get_integrand(t, component);
      return failed(result.error) ? std::nullopt : std::optional(result.value);
    };
    set_integration_used(true);
    const std::optional<double> result = ni_gen(f, limit(0), limit(1));
    return result ? EvalResult(*result) : EvalError::integration_failed;
  }

  /// The terms of a bound b: f b' in the gradient, and f b'' + b' f'^T + f' b'^T + (df/dt) b' b'^T in the
  /// second derivatives. The last three are b' m^T + m b'^T, where m is the gradient of f when t carries
  /// b'/2.
  EvalError add_bound(Index which, LaneDerivatives& derivatives) {
    LaneDerivatives bound;
    bound.gradient.select(machine_.derivatives_[base_ + which].gradient, {&lane_, 1});
    bound.hessian.select(machine_.derivatives_[base_ + which].hessian, {&lane_, 1});
    if (!bound.varies()) return EvalError::none;

    constexpr double half = 0.5;
    if (pairs_ > 0) machine_.t_gradient_.add(bound.gradient, &half);
    const EvalResult f = evaluate_at(limit(which));
    machine_.t_gradient_.reset(1);
    if (failed(f.error)) return f.error;

    const double sign = which == 0 ? -1 : 1;
    const double signed_f = sign * f.value;
    derivatives.gradient.add(bound.gradient, &signed_f);
    if (pairs_ == 0) return EvalError::none;
    derivatives.hessian.add(bound.hessian, &signed_f);
    add_cross_products(derivatives.hessian, &sign, bound.gradient,
                       machine_.derivatives_[machine_.height_].gradient);
    return EvalError::none;
  }

  BatchMachine& machine_;
  Items integrand_;
  Index lane_;
  Index unit_;
  Index base_;          ///< the level of the lower bound
  Index arguments_;     ///< components of the gradient
  Index pairs_;         ///< components of the second derivatives
  Array<char> occurs_;  ///< whether a component was not zero at some node
  Array<double> nodes_;
  std::unordered_map<double, Index> node_starts_;
};

EvalError BatchMachine::integrate(const Item& operation, Items integrand) {
  constexpr Index reserved_slots = 3;
  if (differentiates() && height_ >= MaxSTD() - reserved_slots) return EvalError::derivative_stack_full;
  if (mentions_t(Items(&operation - operation.length + 1, integrand.data()))) return EvalError::misplaced_t;

  t_gradient_.reset(1);
  if (operation.op->name == "int") return integrate_between_bounds(integrand);

  // The lanes share their nodes. If they differ in the number, the batch fails and is done unit by unit.
  const HermiteWeight weight =
      operation.op->name == "intn" ? HermiteWeight::normal_density : HermiteWeight::none;
  const std::span<double> sums = column(height_ - 1);
  const double points = sums[0];
  if (std::ranges::count(sums, points) < std::ssize(sums)) return EvalError::hermite_points;
  const std::vector<QuadratureNode> nodes = gauss_hermite(saturated_int(points), weight);
  return nodes.empty() ? EvalError::hermite_points : sum_over_nodes(integrand, nodes);
}

EvalError BatchMachine::integrate_between_bounds(Items integrand) {
  const Index base = height_ - 2;
  LaneDerivatives of_lane;
  LaneDerivatives of_all;
  of_all.reset(units_.size());
  for (Index lane = 0; lane < units_.size(); ++lane) {
    const EvalResult result = LaneIntegral(*this, integrand, lane).compute(of_lane);
    if (failed(result.error)) return result.error;
    column(base)[lane] = result.value;
    of_all.add_at({&lane, 1}, of_lane);
  }
  height_ = base + 1;
  if (differentiates()) derivatives_[base] = std::move(of_all);
  return EvalError::none;
}

EvalError BatchMachine::sum_over_nodes(Items integrand, std::span<const QuadratureNode> nodes) {
  const Index base = height_ - 1;
  const std::span<double> sums = column(base);
  const std::span<double> terms = column(base + 1);
  std::ranges::fill(sums, 0);
  if (differentiates()) derivatives_[base].reset(units_.size());
  for (const auto [t, weight] : nodes) {
    NINTTVAR = t;
    if (failed(run_items(integrand, *this))) return EvalError::integration_failed;
    --height_;
    for (Index lane = 0; lane < units_.size(); ++lane) sums[lane] += weight * terms[lane];
    if (!differentiates()) continue;
    std::ranges::fill(terms, weight);
    derivatives_[base].gradient.add(derivatives_[base + 1].gradient, terms.data());
    derivatives_[base].hessian.add(derivatives_[base + 1].hessian, terms.data());
  }
  const bool finite = std::ranges::all_of(sums, [](double sum) { return std::isfinite(sum); });
  return finite ? EvalError::none : EvalError::integration_failed;
}

}  // namespace zub

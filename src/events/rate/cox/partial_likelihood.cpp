/*
 * Computes the log partial likelihood, and when asked its gradient and hessian, by walking the
 * strata once per evaluation. prepare must run first: it sorts the cases and builds the strata, on
 * which add_terms then works with each new set of coefficients. The strata of a transition share
 * its range of parameters, so their terms add up in the same places.
 */
#include "events/rate/cox/partial_likelihood.h"

#include "numeric/linalg/vectors.h"

namespace zub::events {
namespace {

/// Adds the terms of one stratum, whose coefficients are the parameters in `range`. Returns their value.
long double fn_cox(CoxStratum& stratum, ParameterRange range, std::span<const double> TPar, ModelSums& sums) {
  long double value = 0;
  const auto add_event_time = [&](const EventTime& events) {
    value += events.log_likelihood;
    if (sums.LGrad) daxpy(1, events.score, range.of(sums.Grad));
    for (Index k = 0; k < range.count && sums.LSec; ++k) {
      // Only the lower triangle is filled. information is minus the second derivative, hence the
      // subtraction.
      for (Index l = 0; l <= k; ++l)
        sums.hessian(range.first + k, range.first + l) -= events.information(k, l);
    }
  };
  const auto report_event = [&](int current_case, double weight, std::span<const double> score) {
    sums.report_unit({current_case, current_case, weight, score, range.first});
  };

  // Second moments cost a product for each pair of covariates and each member, so no more is
  // summed than the caller wants.
  const Moments moments = sums.LSec ? Moments::second : sums.LGrad ? Moments::first : Moments::none;
  stratum.walk(range.of(TPar), moments, add_event_time,
               sums.report_unit ? report_event : CoxStratum::EventVisitor());
  return value;
}

}  // namespace

void CoxLikelihood::prepare() {
  const auto& [data, model, terms, layout] = setup();
  origins_ = sort_ed(data);
  for (Index i = 0; i < data.table.NTran1(); ++i) {
    const VariableList covariates = layout.covariates(layout.transitions[i].all);
    for (const Group& group : groups_) {
      // strata() finds these by position, so transitions must be the outer loop: with 3 groups,
      // those of transition 2 begin at 6.
      strata_.emplace_back(data, group.among(cases(i)), data.table.transitions[i].des, covariates);
    }
  }
}

Status CoxLikelihood::add_terms(std::span<const double> TPar, ModelSums& sums) {
  sums.NOCUsed = data_matrix.NOC;
  if (sums.report_unit) report_cases_without_gradient(sums);

  long double value = 0;
  for (Index i = 0; i < setup().data.table.NTran1(); ++i) {
    for (CoxStratum& stratum : strata(i)) {
      value += fn_cox(stratum, setup().layout.transitions[i].all, TPar, sums);
      // The error shows only after the walk. FTmp then keeps its old value, but the gradient and
      // hessian may already hold terms.
      if (stratum.evaluation_failed()) return Status::failed;
    }
  }
  sums.FTmp = static_cast<double>(value);
  return Status::ok;
}

/// Only events have a gradient, but the other cases at risk are units as well.
void CoxLikelihood::report_cases_without_gradient(const ModelSums& sums) const {
  for (const SortedCases& origin : origins_) {
    for (const Group& group : groups_) {
      for (const int member : group.among(origin).TFIdx) sums.report_unit({member, member, 0, {}});
    }
  }
}

}  // namespace zub::events

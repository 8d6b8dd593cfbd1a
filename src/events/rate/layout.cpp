/*
 * Lays out the model's parameters as one flat list, and writes that layout to a protocol.
 * build_pvec goes through the transitions, in each through the terms in use, and in each term puts
 * constants before covariates. The ranges it notes are places in this list, by which the
 * coefficients of a transition are cut out of the whole, so the order of appending gives each
 * number its meaning.
 */
#include "events/rate/layout.h"

#include <algorithm>

#include "base/messages.h"
#include "command/protocol.h"

namespace zub::events {
namespace {

constexpr Index max_parameters = 1000;

Index constants_of(const ModelChoice& model, Term term) {
  switch (model.time) {
    case TimeDependence::unspecified: return 0;
    case TimeDependence::periods: return std::ssize(model.periods);
    // Term B gets one constant for each degree, and another term a single one.
    case TimeDependence::polynomial: return term == Term::B ? model.degree : 1;
    case TimeDependence::law: break;
  }
  return 1;
}

/// Appends `copies` of a parameter with rising ranks.
Status append(RateParameterLayout& layout, RateParameter parameter, Index copies) {
  // Checked before anything is appended; exactly 1000 parameters still pass.
  if (layout.NParm() + copies > max_parameters) {
    return fail("Error: exceeded max number of parameters (%d)\n", max_parameters);
  }
  for (; parameter.rank < copies; ++parameter.rank) layout.parameters.push_back(parameter);
  return Status::ok;
}

Status append_term(RateParameterLayout& layout, const ModelChoice& model, Index transition, Term term,
                   const CovariateDefinitionTable& definitions) {
  if (failed(append(layout, {term}, constants_of(model, term)))) return Status::failed;
  // In the period-specific model a covariate has one effect for each period: with 3 periods and 2
  // covariates, 6 effects follow the term's constants.
  const Index effects = model.RMTyp == RateModel::period_specific ? std::ssize(model.periods) : 1;
  for (const CovariateDefinition& definition : definitions) {
    if (definition.transition != transition || definition.VTerm != term) continue;
    for (const VariableId covariate : definition.VNIVar) {
      if (failed(append(layout, {term, covariate}, effects))) return Status::failed;
    }
  }
  return Status::ok;
}

/// For every spell, the first transition out of each state, or -1.
void write_first_transitions(Writer& protocol, const TransitionTable& table) {
  // Relies on rows being sorted by spell and not empty. Origins may come in any order, hence the
  // search below.
  const Index MaxSnn = table.rows.back().SnTran;  // largest spell number
  int MaxOrg = 0;                                 // largest origin
  for (const TransitionRow& row : table.rows) MaxOrg = std::max(MaxOrg, row.OrgTran);

  for (Index sn = 1; sn <= MaxSnn; ++sn) {
    protocol.print("TranPtr:  %2d  :", sn);
    for (Index org = 0; org <= MaxOrg; ++org) {
      const std::optional<int> origin = table.find_origin(static_cast<int>(sn), static_cast<int>(org));
      protocol.print(" %2d", origin ? table.origins[*origin].TranPtr : -1);
    }
    protocol.newline();
  }
}

/// A code for each parameter: minus its rank for a constant, and its variable's slot, from 1, for a
/// covariate. The Cox model has no constants to begin a transition with, and negates its first covariate
/// instead.
std::vector<int> parameter_codes(const RateSetup& setup) {
  std::vector<int> PIdx;
  for (const RateParameter& parameter : setup.layout.parameters) {
    // Without the 1 added, slot 0 would give 0, which cannot carry the minus sign used for the Cox
    // model.
    PIdx.push_back(parameter.covariate ? *parameter.covariate + 1 : -parameter.rank);
  }
  for (const TransitionParameters& transition : setup.layout.transitions) {
    // Covariates in slots 4 and 6 become -5 and 7. Without the check of count, a transition with
    // no parameters would negate the next one's first code or reach past the end.
    if (setup.model.RMTyp == RateModel::cox && transition.all.count > 0) PIdx[transition.all.first] *= -1;
  }
  return PIdx;
}

}  // namespace

// A covariate is listed once for each of its parameters. When the range has no constants, the list
// matches the parameters one for one, as the Cox strata need for their columns.
VariableList RateParameterLayout::covariates(ParameterRange range) const {
  VariableList list;
  for (const RateParameter& parameter : range.of(parameters)) {
    if (parameter.covariate) list.push_back(*parameter.covariate);
  }
  return list;
}

std::optional<RateParameterLayout> build_pvec(const ModelChoice& model, TermSet terms, Index transitions,
                                              const CovariateDefinitionTable& definitions) {
  RateParameterLayout layout;
  for (Index i = 0; i < transitions; ++i) {
    TransitionParameters& transition = layout.transitions.emplace_back();
    // first is set before the terms are appended and count after them: two transitions of 3
    // parameters each get {0, 3} and {3, 3}.
    transition.all.first = layout.NParm();
    for (const Term term : all_terms) {
      if (!terms.has(term)) continue;
      const Index first = layout.NParm();
      if (failed(append_term(layout, model, i, term, definitions))) return std::nullopt;
      // Added even when the term has no parameters, so that a term has the same place in every
      // transition.
      transition.terms.push_back({first, layout.NParm() - first});
    }
    transition.all.count = layout.NParm() - transition.all.first;
  }
  if (layout.NParm() == 0) return fail("Error: number of model parameters is %d.\n", layout.NParm());
  return layout;
}

void write_layout(Writer& protocol, const RateSetup& setup) {
  const TransitionTable& table = setup.data.table;
  const RateParameterLayout& layout = setup.layout;
  const auto write_line = [&](std::string_view title, const auto& items, auto number_of) {
    std::vector<int> numbers;
    for (const auto& item : items) numbers.push_back(static_cast<int>(number_of(item)));
    prot_prni(protocol, title, numbers);
  };

  protocol.print("Number of transitions: %d\n", table.NTran1());
  write_first_transitions(protocol, table);
  write_line("SnTran1: ", table.transitions, [](const Transition& t) { return t.sn; });
  write_line("OrgTran1:", table.transitions, [](const Transition& t) { return t.org; });
  write_line("DesTran1:", table.transitions, [](const Transition& t) { return t.des; });
  write_line("VTNum:   ", layout.transitions, [&](const auto& t) { return layout.covariates(t.all).size(); });
  // Places count from 1 in the protocol, but from 0 in the layout.
  write_line("PIdxPtr: ", layout.transitions, [](const auto& t) { return t.all.first + 1; });
  prot_prni(protocol, "PIdx:    ", parameter_codes(setup));
  write_line("PIdxM:   ", layout.parameters, [](const auto& p) { return static_cast<int>(p.term) + 1; });
  protocol.newline();
}

}  // namespace zub::events

// gmin and range: the global minimum of a user-defined function over a box, and the range of its values
// there, by interval branch and bound.

#include <algorithm>

#include "command/protocol.h"
#include "command/start_values.h"
#include "expr/errors.h"
#include "expr/function/function_evaluator.h"
#include "expr/function/inclusion.h"
#include "function/commands.h"
#include "numeric/intervals/branch_and_bound.h"

namespace zub {
namespace {

/// The user-defined function of the command, at points and, as an interval function, over boxes.
class UserObjective final : public BoxObjective {
 public:
  explicit UserObjective(const UserFunction& function) : points_(function), boxes_(function) {}

  // Prints the error itself, so the caller gets just an empty result. The kind of point alters
  // nothing but the wording of the message.
  std::optional<double> value(std::span<const double> x, PointKind kind) override {
    const FunctionValue result = points_.get_flval(x);
    if (!failed(result.error)) return result.value;
    printf1("Error in function evaluation%s.\n", kind == PointKind::start ? " with starting values" : "");
    prn_emsg2(result.error);
    return std::nullopt;
  }

  // Encloses the function over the box and, if slopes are wanted, each partial derivative too. The
  // slope bounds are in the order of the arguments; errors are reported as in value().
  std::optional<BoxBounds> bounds(std::span<const double> lower, std::span<const double> upper,
                                  bool slopes) override {
    // The member keeps its storage between calls, and each call overwrites all of its elements.
    box_.resize(lower.size());
    for (std::size_t i = 0; i < lower.size(); ++i) box_[i] = {lower[i], upper[i]};
    const Inclusion result = boxes_.get_ifval(box_, slopes ? DerivativeOrder::first : DerivativeOrder::none);
    if (failed(result.error)) {
      printf1("Error in evaluating inclusion function.\n");
      prn_emsg2(result.error);
      return std::nullopt;
    }
    BoxBounds bounds{result.value.lower, result.value.upper};
    for (const Interval slope : result.gradient) {
      bounds.slope_lower.push_back(slope.lower);
      bounds.slope_upper.push_back(slope.upper);
    }
    return bounds;
  }

 private:
  FunctionEvaluator points_;
  InclusionEvaluator boxes_;
  Array<Interval> box_;
};

// The function is a reference to the object that the command's parameter store points to, so a
// request must not outlive that object. The goal in the settings is not final here: search() sets
// it for each run.
struct SearchRequest {
  const UserFunction& function;
  StartValues start;
  BoxSearchSettings settings;
  NumberFormat format;
  Protocol protocol;  ///< of prot=
};

// The extent of the widest side: a box [0,1] x [2,5] has width 3.
double width_of(const BoxSearch& search, Index slot) {
  const Index side = widest_side(search.GO_LB.row(slot), search.GO_UB.row(slot));
  return search.GO_UB(slot, side) - search.GO_LB(slot, side);
}

/// Reads and echoes what gmin and range share.
std::optional<SearchRequest> read_request(Command& command, std::string_view title) {
  if (!command.check_cmd(Echo::full)) return std::nullopt;
  print_title(title);
  const ParameterStore* pm = command.parm(Rhs::interval_function, Need::required);
  if (!pm) return std::nullopt;
  const UserFunction& function = *pm->function;
  const NumberFormat format = pm->PMFmt.or_default(13, 6);
  newline();
  if (function.con) return fail(Message::bad_function);  // a search under a constraint is not possible
  if (function.ntype3 > 0) return fail(Message::episode_variables_refused);
  if (function.FNArgN() < 1) return fail("Error: function should contain at least one argument.\n");

  std::optional<StartValues> start = get_dsv(*pm, function.FNArgN());
  if (!start || failed(prn_fsval(function, {start->values, start->lower, start->upper}))) return std::nullopt;
  // The two limits fall back to 100 when they are missing or below 1, so MxIter 0 gives 100 and
  // MxIter 5 stays 5. The tolerances take their defaults only when they are not given.
  const BoxSearchSettings settings = {.MxIter = pm->MxIter.value_or(0) >= 1 ? *pm->MxIter : 100,
                                      .PMNBOX = pm->PMNBOX >= 1 ? pm->PMNBOX : 100,
                                      .TOLBW = pm->TOLBW.value_or(1e-6),
                                      .TOLFD = pm->TOLFD.value_or(1e-10),
                                      .TOLFE = pm->TOLFE.value_or(1e-10),
                                      .monotonicity = pm->PMNS == 1};
  return SearchRequest{function, std::move(*start), settings, format, Protocol(*pm)};
}

/// Runs one search and reports it.
std::optional<BoxSearch> search(SearchRequest& request, bool maximise) {
  // The request is modified, since range runs two searches on the same one; the goal must be set
  // before igmin and summarise read the settings.
  request.settings.maximise = maximise;
  UserObjective objective(request.function);
  std::optional<BoxSearch> search =
      igmin(objective, request.settings, request.start.values, request.start.lower, request.start.upper);
  // UserObjective has already printed any evaluation error, so no message is added here.
  if (!search) return std::nullopt;
  // A search that ran out of boxes counts as failed, and neither the protocol nor the result is
  // printed.
  if (search->list_full) return fail("Exceeded maximum number of boxes.\n");
  const BoxSummary summary = summarise(*search, request.settings);
  if (const Protocol& protocol = request.protocol) {
    protocol.print("IGMIN optimization. ");
    protocol.prval("Best function value", search->GO_FMIN);
    protocol.print("\n");
    for (Index slot = 0; slot < search->GO_NB(); ++slot) {
      // Free slots are passed over but still counted, so the box numbers in the protocol are slot
      // numbers and can have gaps.
      if (search->GO_FLG[slot] == BoxState::free) continue;
      protocol.print("Box   Width                 Lower function bound  upper function bound  Acceptance\n");
      protocol.print("%3d  %21.14e %21.14e %21.14e  %6d\n", slot + 1, width_of(*search, slot),
                     search->GO_LBF[slot], search->GO_UBF[slot], static_cast<int>(search->GO_FLG[slot]));
      protocol.print("Parameter vector\nLB: ");
      protocol.file()->numbers(protocol.format(), search->GO_LB.row(slot));
      protocol.print("\nUB: ");
      protocol.file()->numbers(protocol.format(), search->GO_UB.row(slot));
      protocol.print("\n\n");
    }
  }
  igmin_res(*search, summary, maximise, request.format);
  return search;
}

/// The table of the finally accepted boxes, and their corners.
void print_accepted_boxes(const BoxSearch& search, const SearchRequest& request) {
  // The slots are collected first, so that both tables below number the accepted boxes alike, from
  // 1 and without gaps. With slots 0 and 3 final, they appear as boxes 1 and 2.
  Array<Index> accepted;
  for (Index slot = 0; slot < search.GO_NB(); ++slot) {
    if (search.GO_FLG[slot] == BoxState::final) accepted.push_back(slot);
  }
  newline();
  if (!accepted.empty()) printf1("Box  Acc  Width             Lower function bound  Upper function bound\n");
  for (Index k = 0; k < std::ssize(accepted); ++k) {
    const Index slot = accepted[k];
    // The acceptance column is a constant, because just the final boxes get here.
    printf1("%3d  %3d %17.10e %21.14e %21.14e\n", k + 1, 2, width_of(search, slot), search.GO_LBF[slot],
            search.GO_UBF[slot]);
  }
  const UserFunction& function = request.function;
  // The name column is at least 10 characters wide; a larger FNMLen() widens it.
  const Index width = std::max<Index>(10, function.FNMLen());
  for (Index k = 0; k < std::ssize(accepted); ++k) {
    printf1("\nBox  Idx  Parameter\n");
    for (Index i = 0; i < function.FNArgN(); ++i) {
      printf1("%3d  %3d  %-*s   ", k + 1, i + 1, width, function.FNArgDef[i]);
      // Each line gives the lower and the upper bound of one argument, so the lines of a box
      // together describe its corners.
      printf1("%s%s\n", request.format(search.GO_LB(accepted[k], i)),
              request.format(search.GO_UB(accepted[k], i)));
    }
  }
  newline();
}

}  // namespace

// Unlike range, it goes on to list the accepted boxes, and so keeps the search that was returned.
// After a failure nothing more is printed.
Status gmin(Command& command) {
  std::optional<SearchRequest> request = read_request(command, "Global minimization.");
  if (!request) return Status::failed;
  print_search_settings(request->settings);
  newline();
  const std::optional<BoxSearch> minimum = search(*request, false);
  if (!minimum) return Status::failed;
  print_accepted_boxes(*minimum, *request);
  return Status::ok;
}

// Runs two independent searches with the same start values, limits and tolerances, the minimum
// first. If that one fails, the maximum is not tried. The settings are printed once, before the
// loop, as they differ only in the goal.
Status range(Command& command) {
  std::optional<SearchRequest> request = read_request(command, "Range of interval-valued function.");
  if (!request) return Status::failed;
  print_search_settings(request->settings);
  for (const bool maximise : {false, true}) {
    printf1("\nFunction %s.\n", maximise ? "maximization" : "minimization");
    if (!search(*request, maximise)) return Status::failed;
  }
  newline();
  return Status::ok;
}

}  // namespace zub

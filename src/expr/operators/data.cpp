// Operators that look at the data: counts, neighbouring cases, strings, sequences and the episode piece.

#include "base/scanner.h"
#include "expr/operators/families.h"
#include "expr/operators/operands.h"
#include "expr/operators/rules.h"
#include "store/data_access.h"

namespace zub {
namespace {

using namespace rules;

EvalError case_number(const OperatorCall& call) {
  return fill_result(call, [&](Index lane) { return call.context().case_number(call.units[lane]); });
}

int variable_count() { return variable_table.NVAR(); }
int stored_cases() { return data_matrix.NOCDM; }
int current_cases() { return data_matrix.NOC; }
int block_count() { return data_blocks.BNOC; }

// The template argument picks the field, and a field that is not set gives 0 in every lane. Values
// are looked up by unit and not by lane, because a batch can start anywhere or hold picked units.
template <UnitValues CurrentEpisodeValues::*field>
EvalError episode_value(const OperatorCall& call) {
  const UnitValues values = call.context().episode.*field;
  if (!values.is_set()) return broadcast(call, 0);
  return fill_result(call, [&](Index lane) { return values[call.units[lane]]; });
}

/// pre(V) with a step of -1, suc(V) with 1. Beyond the ends of the range they read 0.
template <Index step>
EvalError neighbour(const OperatorCall& call) {
  // The variable comes with the item and not from an operand column, so one check serves the whole
  // batch.
  const VariableId id = call.item.index;
  if (const EvalError error = check_variable(id, call.context()); failed(error)) return error;
  const CaseRange range = call.scope.range;
  return fill_result(call, [&](Index lane) {
    const Index unit = call.units[lane] + step;
    // A step can leave the range only on its own side, so one bound is tested, and `last` is
    // exclusive. In a range from 10 to 20, pre reads 0 at unit 10 and suc at unit 19.
    const bool inside = step < 0 ? unit >= range.first : unit < range.last;
    return inside ? variable_value(id, call.context(), unit) : 0;
  });
}

EvalError string_length(const OperatorCall& call) {
  const auto [id, error] = string_argument(call);
  // The width belongs to the variable, so every case gets the same number, whatever its own text
  // is.
  return failed(error) ? error : broadcast(call, string_width(variable(id).VSLen));
}

std::string_view text_in(const OperatorCall& call, VariableId id, Index lane) {
  return get_str(id, data_case(call.context(), call.units[lane]));
}

// Reads a number from the start of the text and ignores what follows it. Where none can be read,
// the context's MBlnkVal stands in.
double number_in(std::string_view text, const OperatorCall& call) {
  return Scanner(text).real().value_or(call.context().MBlnkVal);
}

EvalError string_value(const OperatorCall& call) {
  const Evaluated<VariableId> id = string_argument(call);
  if (failed(id.error)) return id.error;
  return fill_result(call, [&](Index lane) { return number_in(text_in(call, id.value, lane), call); });
}

/// strvp(S,from,to).
EvalError substring_value(const OperatorCall& call) {
  const Evaluated<VariableId> id = string_argument(call);
  if (failed(id.error)) return id.error;
  return fill_result(call, [&](Index lane) -> EvalResult {
    // The positions may differ from case to case. They remain readable because the results replace
    // only operand 0.
    const int from = truncated(call.operand(1)[lane]);
    const int to = truncated(call.operand(2)[lane]);
    if (from < 1 || to < from) return EvalError::string_range;
    Scanner scan(text_in(call, id.value, lane));
    // Positions count from 1 and include both ends: for 3 to 5, two characters are passed and
    // three are taken.
    scan.take(from - 1);
    return number_in(scan.take(to - from + 1), call);
  });
}

/// In a variable definition str(from,to) names columns of the record; it has no value.
double string_columns(double, double) { return 0; }

/// The part of a sequence from its first to its last state. Negative values are no states.
struct SequenceExtent {
  Index length = 0;
  Index gaps = 0;
};

// Walks the operands of one lane in order. For -1, 2, -1, 3, -1 the first state is at 1 and the
// last at 3, which gives a length of 3 and, with 2 states, 1 gap. Without any state both measures
// stay 0.
template <Index SequenceExtent::*measure>
EvalError sequence_measure(const OperatorCall& call) {
  return fill_result(call, [&](Index lane) {
    SequenceExtent extent;
    Index states = 0;
    Index first = 0;
    for (Index j = 0; j < call.item.operands; ++j) {
      // Written as a negation so that not-a-number is passed over as well.
      if (!(call.operand(j)[lane] >= 0)) continue;
      if (++states == 1) first = j;
      // Updated only at a state, so negative values behind the last one do not lengthen the
      // sequence or count as gaps.
      extent = {.length = j - first + 1, .gaps = j - first + 1 - states};
    }
    return extent.*measure;
  });
}

constexpr Operator per_case_only(std::string_view name, int code, int arity, ValueRule value, Syntax syntax) {
  return {
      .name = name, .code = code, .arity = arity, .value = value, .column = no_column_form, .syntax = syntax};
}

// slen and glen are listed with arity 0 but take their number of operands from the item; suc and
// pre find their variable there too.
constexpr Operator rows[] = {
    {"str", 450, 2, each_case<string_columns>},
    per_case_only("strlen", 451, 1, string_length, Syntax::string_first),
    per_case_only("strvp", 452, 3, substring_value, Syntax::string_first),
    per_case_only("strv", 453, 1, string_value, Syntax::string_first),
    per_case_only("slen", 501, 0, sequence_measure<&SequenceExtent::length>, Syntax::sequence),
    per_case_only("glen", 502, 0, sequence_measure<&SequenceExtent::gaps>, Syntax::sequence),
    {.name = "suc", .code = 1509, .value = neighbour<1>, .syntax = Syntax::neighbour},
    {.name = "pre", .code = 1510, .value = neighbour<-1>, .syntax = Syntax::neighbour},
    {"case", 1900, 0, case_number},
    {"nvar", 1901, 0, each_case<variable_count>},
    {"nocdm", 1906, 0, each_case<stored_cases>},
    {"noc", 1907, 0, each_case<current_cases>},
    {"bnoc", 1908, 0, each_case<block_count>},
    {"time", 1970, 0, episode_value<&CurrentEpisodeValues::EDVALTime>},
    {"sn", 1980, 0, episode_value<&CurrentEpisodeValues::EDVALSn>},
    {"org", 1981, 0, episode_value<&CurrentEpisodeValues::EDVALOrg>},
    {"des", 1982, 0, episode_value<&CurrentEpisodeValues::EDVALDes>},
    {"ts", 1983, 0, episode_value<&CurrentEpisodeValues::EDVALTs>},
    {"tf", 1984, 0, episode_value<&CurrentEpisodeValues::EDVALTf>},
};

}  // namespace

OperatorRows data_operators() { return rows; }

}  // namespace zub

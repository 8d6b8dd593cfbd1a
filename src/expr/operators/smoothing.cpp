// sma[...](x) and smd[...](x): the smoothers of a series, with the options of the commands of these names.

#include "base/number_lists.h"
#include "expr/operators/families.h"
#include "expr/operators/groups.h"
#include "numeric/smoothing/series.h"

namespace zub {
namespace {

using namespace rules;

// Both smoothers share these options, and the defaults stand for whatever the text leaves out.
// Reading accepts any of the four for either smoother; whether a required one is missing is
// decided by the smoother itself.
struct SmootherOptions {
  Array<double> weights;               ///< gss=
  int repeats = 1;                     ///< r=
  int end_rule = 1;                    ///< opt=
  std::optional<std::string_view> sm;  ///< sm=[...]
};

// On failure the value stays as it was and the caller gets false.
bool read_integer(Scanner& scan, int& value) {
  const std::optional<int> read = scan.integer();
  value = read.value_or(value);
  return read.has_value();
}

bool read_option(Scanner& scan, SmootherOptions& options) {
  if (scan.accept("gss=")) return parameter::read_points(scan, parameter::PointList::shades, options.weights);
  if (scan.accept("r=")) return read_integer(scan, options.repeats);
  // The lower limit of the end rule is checked here, the upper one in each smoother, because the
  // two allow different rules.
  if (scan.accept("opt=")) return read_integer(scan, options.end_rule) && options.end_rule > 0;
  if (!scan.accept("sm=") || scan.peek() != '[') return false;
  options.sm = scan.group();
  return options.sm.has_value();
}

bool moving_average(Stretch x, const SmootherOptions& options) {
  const auto rule = static_cast<EndRule>(options.end_rule);
  // Missing weights are caught by the size test, as the array is then empty.
  if (options.weights.size() < 2 || rule > EndRule::replicate) return false;
  // A repeat count of zero or less is raised to one pass.
  s_sma(x, options.weights, std::max(options.repeats, 1), rule);
  return true;
}

bool running_medians(Stretch x, const SmootherOptions& options) {
  const auto rule = static_cast<EndRule>(options.end_rule);
  // The order matters: sm is dereferenced only after it is known to be there, and the series is
  // touched only if the end rule is allowed.
  return options.sm && rule <= EndRule::smooth && s_smd(x, *options.sm, rule);
}

// Smooths the result column in place, so the series must already stand there. All options are read
// before that, and a faulty one leaves the column untouched.
template <bool (*smooth)(Stretch, const SmootherOptions&)>
EvalError eval_specf(const OperatorCall& call) {
  if (!call.scope.defines_variable) return EvalError::smoother_outside_definition;
  SmootherOptions options;
  // A comma after an option is consumed if present but not demanded. An empty text keeps the
  // defaults, with which both smoothers fail for want of gss= or sm=.
  for (Scanner scan(call.scope.code->smoother_options[call.item.index]); !scan.at_end(); scan.accept(',')) {
    if (!read_option(scan, options)) return EvalError::smoother_failed;
  }
  return smooth(call.result(), options) ? EvalError::none : EvalError::smoother_failed;
}

constexpr Operator rows[] = {
    whole("sma", 1700, 1, eval_specf<moving_average>, Syntax::smoother),
    whole("smd", 1701, 1, eval_specf<running_medians>, Syntax::smoother),
};

}  // namespace

OperatorRows smoothing_operators() { return rows; }

}  // namespace zub

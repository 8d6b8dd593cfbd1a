// evalf and evalfi: a user-defined function at one point, or over one box.

#include <algorithm>

#include "expr/function/function_evaluator.h"
#include "expr/function/inclusion.h"
#include "function/commands.h"
#include "numeric/integration/settings.h"

namespace zub {
namespace {

// What one evalf or evalfi command asks for. The arguments run parallel to FNArgDef of the
// function, one interval for each; a point is an interval whose ends are equal, which lets both
// commands share the reading code.
struct EvaluationRequest {
  UserFunction function;
  DerivativeOrder order = DerivativeOrder::none;
  Array<Interval> arguments;  ///< points, unless intervals are allowed
  NumberFormat format = makefmt(12, 4);
};

// Needs both parts, as in fmt=10.3. On failure the scanner may already stand behind fmt= or the
// width, so the caller has to put it back; the format changes only when both numbers were read.
bool read_format(Scanner& scan, NumberFormat& format) {
  const std::optional<int> width = scan.accept("fmt=") ? scan.integer() : std::nullopt;
  const std::optional<int> decimals = width && scan.accept('.') ? scan.integer() : std::nullopt;
  if (decimals) format = makefmt(*width, *decimals);
  return decimals.has_value();
}

/// Reads name=value, or name=lower,upper.
bool read_argument(Scanner& scan, Intervals intervals, EvaluationRequest& request) {
  const std::vector<std::string>& names = request.function.FNArgDef;
  // The text up to the delimiter must equal an argument name. An unknown name gives end(), and the
  // next line then reads no value, so the index taken from this iterator further down is in range.
  const auto name = std::find(names.begin(), names.end(), scan.take_until("=,)"));
  const std::optional<double> lower = name != names.end() && scan.accept('=') ? scan.real() : std::nullopt;
  if (!lower) return false;

  // A comma can introduce the upper bound or the next item, so the look-ahead works on a copy. In
  // x=1,2 a number follows and the copy is adopted; in x=1,y=3 none does, and the scanner stays
  // before the comma for read_items to consume.
  Scanner ahead = scan;
  const auto upper = intervals == Intervals::allowed && ahead.accept(',') ? ahead.real() : std::nullopt;
  if (upper) scan = ahead;
  request.arguments[name - names.begin()] = {*lower, upper.value_or(*lower)};
  return true;
}

// Takes the items in any order. Each pass tries a format first and, failing that, returns to the
// start of the item and tries an argument. An empty list is no error and leaves the request as it
// was; an argument given twice keeps its last value.
Status read_items(std::string_view list, Intervals intervals, EvaluationRequest& request) {
  for (Scanner scan(list); !scan.at_end();) {
    Scanner start = scan;
    bool is_read = read_format(scan, request.format);
    if (!is_read) {
      scan = start;
      is_read = read_argument(scan, intervals, request);
    }
    if (!is_read || !(scan.at_end() || scan.accept(','))) {
      // The message quotes the text from the start of the refused item, not from where scanning
      // stopped.
      return fail("Error in scanning function arguments: %s\n", start.skip_com());
    }
  }
  return Status::ok;
}

// Echoes the arguments and checks them too. The check comes after the echo, so the values that an
// error refers to are already on the screen; points pass it, because their ends are equal.
Status print_arguments(const EvaluationRequest& request, Intervals intervals) {
  if (request.arguments.empty()) {
    printf1("\nFunction without arguments.");
    return Status::ok;
  }
  printf1("\nArguments:");
  for (Index k = 0; k < std::ssize(request.arguments); ++k) {
    const auto [lower, upper] = request.arguments[k];
    const std::string& name = request.function.FNArgDef[k];
    if (intervals == Intervals::allowed) {
      printf1(" %s=[%lg,%lg]", name, lower, upper);
    } else {
      printf1(" %s=%lg", name, lower);
    }
  }
  newline();
  const bool reversed = std::ranges::any_of(request.arguments, [](Interval x) { return x.lower > x.upper; });
  return reversed ? fail("Error in argument intervals.\n") : Status::ok;
}

/// Reads and echoes everything that the command gives.
std::optional<EvaluationRequest> read_request(Command& command, Intervals intervals) {
  if (!command.check_cmd(Echo::full)) return std::nullopt;
  print_title("Function evaluation.");
  if (intervals == Intervals::allowed) printf1("Calculating an inclusion function.\n");

  Scanner scan(command.arguments());
  // The digit of evalf1, evalf2 or evalfi1 is still at the front of the arguments and has to be
  // consumed before the list in parentheses.
  const DerivativeOrder order = scan.accept('1')   ? DerivativeOrder::first
                                : scan.accept('2') ? DerivativeOrder::second
                                                   : DerivativeOrder::none;
  if (intervals == Intervals::allowed && order == DerivativeOrder::second) {
    return fail("Error: cannot calculate inclusion functions for second derivatives.\n");
  }
  const std::string_view list = scan.peek() == '(' ? scan.group().value_or("") : "";
  if (!scan.accept('=') || scan.at_end()) return fail(Message::syntax);
  std::optional<UserFunction> function = get_func(scan.rest(), intervals);
  if (!function) return std::nullopt;
  if (function->ntype3 > 0) return fail(Message::episode_variables_refused);

  // The count is taken before the function is moved into the request. Without arguments there is
  // nothing to differentiate, so the order falls back to none.
  const Index n = function->FNArgN();
  EvaluationRequest request = {std::move(*function), n > 0 ? order : DerivativeOrder::none,
                               Array<Interval>(n)};
  // The list can be read only now, because its names are matched against those of the parsed
  // function.
  if (failed(read_items(list, intervals, request)) || failed(print_arguments(request, intervals)))
    return std::nullopt;
  newline();
  prn_feval(request.function);
  // Cleared before the callers evaluate, so that an integration in an earlier command does not
  // count for this one.
  set_integration_used(false);
  return request;
}

/// Prints the value and the gradient, or the error, of a `FunctionValue` or an `Inclusion`.
template <class Result, class Format>
Status print_result(const Result& result, const UserFunction& function, Format format) {
  if (failed(result.error)) {
    printf1("Can't evaluate function or derivatives.\n");
    prn_emsg2(result.error);
    return Status::failed;
  }
  ni_info();
  printf1("\n%s   function value\n", format(result.value));
  for (Index k = 0; k < std::ssize(result.gradient); ++k) {
    printf1("%s   gradient %s\n", format(result.gradient[k]), function.FNArgDef[k]);
  }
  return Status::ok;
}

// Prints the lower triangle with its diagonal, so each pair appears once. For arguments x and y
// the lines are x x, y x, y y.
void print_hessian(std::span<const double> hessian, const EvaluationRequest& request) {
  const std::vector<std::string>& names = request.function.FNArgDef;
  for (Index i = 0; i < std::ssize(names); ++i) {
    for (Index j = 0; j <= i; ++j) {
      printf1("%s   hessian  %s %s\n", request.format(hessian[packed_index(i, j)]), names[i], names[j]);
    }
  }
}

}  // namespace

// With intervals refused, read_argument takes no upper bound, so the lower end is the whole
// argument. The Hessian is touched only after print_result has found no error.
Status evalf(Command& command) {
  const std::optional<EvaluationRequest> request = read_request(command, Intervals::refused);
  if (!request) return Status::failed;
  Array<double> point;
  for (const Interval argument : request->arguments) point.push_back(argument.lower);

  const FunctionValue result = FunctionEvaluator(request->function).get_flval(point, request->order);
  if (failed(print_result(result, request->function, request->format))) return Status::failed;
  if (request->order == DerivativeOrder::second) print_hessian(result.hessian, *request);
  return Status::ok;
}

// The box goes to the evaluator unchanged. The order is at most first here, since read_request
// refuses second derivatives for intervals.
Status evalfi(Command& command) {
  const std::optional<EvaluationRequest> request = read_request(command, Intervals::allowed);
  if (!request) return Status::failed;
  const Inclusion result =
      InclusionEvaluator(request->function).get_ifval(request->arguments, request->order);
  return print_result(result, request->function, [&](Interval x) {
    return "[" + request->format(x.lower) + "," + request->format(x.upper) + "]";
  });
}

}  // namespace zub

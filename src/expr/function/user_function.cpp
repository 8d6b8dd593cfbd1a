/*
 * Turns the text of a definition into a `UserFunction` in one pass, followed by checks on the
 * whole. `get_func` takes the optional level expression, then `DefinitionReader` compiles the rest
 * item by item against one shared table of names. The arguments are renumbered only when the last
 * item is in, because a later item may still bring new ones. `classify` and `assign_levels` come
 * after that, as they need the levels and the complete list of parameters. A failure prints its
 * message where it is found and ends the whole definition.
 */
#include "expr/function/user_function.h"

#include <algorithm>

#include "base/messages.h"
#include "base/sorting.h"
#include "expr/compiler/lexer.h"

namespace zub {
namespace {

// Both limits are inclusive: 1000 arguments and 50 parameters pass, one more fails the definition.
constexpr Index max_arguments = 1000;
constexpr Index max_parameters = 50;

/// Reads "(1=A,2=B,...)," and echoes it.
std::optional<VariableList> get_level(Scanner& scan) {
  // Kept from before the first bracket is taken, so that a syntax error shows the level expression
  // from its start.
  const std::string_view text = scan.rest();
  const auto syntax_error = [text] { return fail("Syntax error: %s\n", text); };
  if (!scan.accept('(')) return syntax_error();
  Scanner list(scan.take_until(")"));
  if (!scan.accept("),")) return syntax_error();

  VariableList levels;
  do {
    // The numbers must run 1, 2, ... without gaps, which lets the position in the list stand for
    // the level: "1=A,3=B" fails at 3, where 2 is due.
    if (list.integer() != std::ssize(levels) + 1 || !list.accept('=')) return syntax_error();
    const std::optional<VariableId> id = get_vidx(list.name());
    if (!id) return fail("Undefined variable name in level expression.\n");
    levels.push_back(*id);
  } while (list.accept(','));
  if (!list.at_end()) return syntax_error();

  newline();
  for (Index k = 0; k < std::ssize(levels); ++k)
    printf1("Level%3d defined by: %s\n", k + 1, variable(levels[k]).VName);
  newline();
  return levels;
}

/// One of the parts of a definition between its commas.
struct DefinitionItem {
  // The whole item with its name, for error messages; `expression` is the part that gets compiled.
  std::string_view text;
  std::string_view name;  ///< "fn" for a bare expression
  std::string_view expression;
};

// Tries "name=expression" first and, if that does not match, goes back to the start and reads a
// bare expression as fn. A bare expression must reach the end of the text, so it can only be the
// last item. An empty expression after "fn=" or "con=" is passed on as it is, while after another
// name the item is read again as a bare one.
std::optional<DefinitionItem> read_item(Scanner& scan) {
  const Scanner start = scan;
  const std::string_view name = take_word(scan);
  if (!name.empty() && scan.accept('=')) {
    const std::string_view expression = scan.skip_expr();
    if (!expression.empty() || name == "fn" || name == "con") return {{scan.since(start), name, expression}};
  }
  scan = start;
  const std::string_view expression = scan.skip_expr();
  if (!scan.at_end()) return fail("Syntax error: %s\n", start.rest());
  return {{expression, "fn", expression}};
}

void prn_fexp(const DefinitionItem& item) { printf1("%-8s= %s\n", item.name, item.expression); }

/// Compiles the items of a definition one after the other.
class DefinitionReader {
 public:
  DefinitionReader(UserFunction& function, Intervals intervals)
      : function_(function), intervals_(intervals) {}

  Status read(Scanner& scan) {
    while (!scan.at_end()) {
      const Scanner start = scan;
      const std::optional<DefinitionItem> item = read_item(scan);
      if (!item) return Status::failed;
      // Nothing may follow con, and only con may follow fn. All parameters therefore come before
      // fn.
      if (function_.con || (has_fn() && item->name != "con")) return fail("Syntax error: %s\n", start.rest());
      if (failed(add(*item))) return Status::failed;
      // An item ends the text or is followed by a comma and a further item, so a comma at the very
      // end is refused too.
      if (!scan.at_end() && (!scan.accept(',') || scan.at_end())) {
        return fail("Error: definition must end with fn or con expression.\n");
      }
    }
    if (!has_fn()) return fail("Error: need an fn=... expression.\n");
    sort_arguments();
    return Status::ok;
  }

 private:
  bool has_fn() const { return !function_.fn.items.empty(); }

  // A parameter enters `names_` before its code is compiled and `function_` after it. Both lists
  // grow by one for each parameter, so in a finished definition a position means the same
  // parameter in both.
  Status add(const DefinitionItem& item) {
    const bool is_parameter = item.name != "fn" && item.name != "con";
    if (is_parameter && failed(declare_parameter(item.name))) return Status::failed;
    prn_fexp(item);
    std::optional<ExprCode> code = compile(item);
    if (!code) return Status::failed;

    if (is_parameter) {
      function_.parameters.push_back({std::string(item.name), std::move(*code)});
    } else if (item.name == "fn") {
      function_.fn = std::move(*code);
    } else if (has_fn()) {
      function_.con = std::move(code);
    } else {
      return fail("\nError: using constraints requires previous function definition.\n");
    }
    return Status::ok;
  }

  Status declare_parameter(std::string_view name) {
    // The arguments are searched as well: in "a=b*X,b=2,fn=a" the name b has already been taken
    // for an argument when its own definition arrives.
    if (v_search(name) || std::ranges::count(names_.parameters, name) > 0 ||
        std::ranges::count(names_.arguments, name) > 0) {
      return fail("Error: %s\nParameter is reserved, already used, or not allowed.\n", name);
    }
    if (std::ssize(names_.parameters) == max_parameters) {
      return fail("Error: exceeded max number of intermediate parameters.\n");
    }
    names_.parameters.emplace_back(name);
    return Status::ok;
  }

  std::optional<ExprCode> compile(const DefinitionItem& item) {
    // A constraint may use the arguments of the function but cannot add any.
    names_.takes_new_arguments = item.name != "con";
    ParseResult parsed = v_parse(item.expression, {.intervals = intervals_, .function = &names_});
    // The list grows over all items, so this limits the definition as a whole. It is tested ahead
    // of the parse result and thus takes precedence over a syntax error.
    if (std::ssize(names_.arguments) > max_arguments)
      return fail("Error: exceeded max number of arguments.\n");
    if (parsed.ok()) return std::move(parsed.code);
    printf1("Syntax error (%d) in expression: %s.\n", parsed.number(), item.text);
    parsed.explain();
    return std::nullopt;
  }

  /// The compiler has numbered the arguments as they appeared; from here on they go by their names.
  void sort_arguments() {
    const std::vector<std::string>& names = names_.arguments;
    const Order FNArgSP = sorted_order(std::ssize(names), [&](int a, int b) { return names[a] < names[b]; });
    // If b1, a, b0 appeared in this order, FNArgSP is {1, 2, 0} and its inverse FNArgSPI is {2, 0,
    // 1}: b1, which was number 0, becomes number 2.
    const Order FNArgSPI = sortdpi(FNArgSP);  // the place of each in that order
    for (const int argument : FNArgSP) function_.FNArgDef.push_back(names[argument]);

    // Must run exactly once over each piece of code, since a second pass would permute the new
    // numbers again. References to parameters keep their index.
    const auto renumber = [&](ExprCode& code) {
      for (Item& item : code.items) {
        if (item.kind == ItemKind::argument) item.index = FNArgSPI[item.index];
      }
    };
    for (IntermediateParameter& parameter : function_.parameters) renumber(parameter.code);
    renumber(function_.fn);
    if (function_.con) renumber(*function_.con);
  }

  UserFunction& function_;
  Intervals intervals_;
  FunctionNames names_;
};

/// The values of type 4 variables are stored, so they may be used. Type 5 variables count as episode values.
ExprCounts count_terms(const ExprCode& code) {
  ExprCounts counts = check_expr(code, VariableTypes::counted);
  // Only the type 2 count comes from this second pass. `classify` refuses a function with any,
  // which would otherwise hit the type 4 variables too.
  counts.ntype2 = check_expr(code, VariableTypes::ignored).ntype2;
  return counts;
}

// Adds up the terms of fn and of all parameters, so "xb=b0+b1*X,fn=xb" counts as a sum over the
// data although fn itself names no variable. The constraint is left out, as it has rules of its
// own.
Status classify(UserFunction& function) {
  ExprCounts all = count_terms(function.fn);
  for (const IntermediateParameter& parameter : function.parameters) {
    const ExprCounts own = count_terms(parameter.code);
    all = {all.nvar + own.nvar, all.nc + own.nc, all.ntype2 + own.ntype2, all.ntype3 + own.ntype3};
  }
  if (all.nc > 0) return fail("\nError: function may not contain ci references.\n");
  if (all.ntype2 > 0) return fail("\nError: function may not contain type 2 operators.\n");
  function.FVFlg = all.nvar > 0;
  function.ntype3 = all.ntype3;
  if (!function.FVFlg && function.FNNLev() > 0) {
    return fail("\nError: multilevel function requires reference to data matrix.\n");
  }
  return Status::ok;
}

// Stricter than `classify`: variables and type 3 operators, which a function may contain, are
// refused here. The first kind found is the one reported.
Status check_constraint(const ExprCode& code) {
  const auto refuse = [](std::string_view terms) {
    return fail("\nError: constraint function may not contain %s.\n", terms);
  };
  const ExprCounts counts = count_terms(code);
  if (counts.nvar > 0) return refuse("data matrix variables");
  if (counts.nc > 0) return refuse("ci references");
  if (counts.ntype2 > 0) return refuse("type 2 operators");
  if (counts.ntype3 > 0) return refuse("type 3 operators");
  return Status::ok;
}

/// Finds the sums fnL, ..., fn1 among the parameters, which must come in this order.
Status assign_levels(UserFunction& function) {
  // Counts down as the sums are met. With two levels, fn2 gets 2, then fn1 gets 1, and 0 is left.
  // If fn1 comes first it is passed over, 1 is left after fn2, and the definition fails. Without
  // levels nothing is expected, and a parameter called fn1 is an ordinary one.
  int expected = static_cast<int>(function.FNNLev());
  for (IntermediateParameter& parameter : function.parameters) {
    Scanner name(parameter.FNPDef);
    if (expected > 0 && name.accept("fn") && name.integer() == expected) parameter.FNPELev = expected--;
  }
  if (expected == 0) return Status::ok;
  printf1("\nError: function definition inconsistent with levels.\nNeed: ");
  for (Index level = function.FNNLev(); level > 0; --level) printf1("fn%d, ", level);
  return fail("and fn expression.\n");
}

}  // namespace

Index UserFunction::FNMLen() const {
  Index longest = 0;
  for (const std::string& name : FNArgDef) longest = std::max(longest, std::ssize(name));
  return longest;
}

std::optional<UserFunction> get_func(std::string_view text, Intervals intervals) {
  printf1("\nFunction definition:\n");
  UserFunction function;
  Scanner scan(text);
  if (scan.accept("level")) {
    std::optional<VariableList> levels = get_level(scan);
    if (!levels) return std::nullopt;
    function.FNLVar = std::move(*levels);
  }
  // The order matters: `read` fills in the code that the others inspect, and the first failure
  // skips the rest.
  if (failed(DefinitionReader(function, intervals).read(scan)) || failed(classify(function)) ||
      (function.con && failed(check_constraint(*function.con))) || failed(assign_levels(function))) {
    return std::nullopt;
  }
  return function;
}

}  // namespace zub

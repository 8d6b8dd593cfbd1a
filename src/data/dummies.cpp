// ndvar: dummy variables and their interactions.

#include "base/conversion.h"
#include "command/finite_values.h"
#include "data/commands.h"
#include "data/current_cases.h"
#include "data/definition.h"
#include "data/new_variables.h"
#include "numeric/pattern_counter.h"
#include "store/data_access.h"
#include "store/namelists.h"
#include "store/variable_list.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

// Limits only definitions that are compiled; the text of an interaction is mere documentation and
// may be longer.
constexpr std::size_t max_dummy_definition = 450;

double percent_of_cases(Index count) { return 100.0 * static_cast<double>(count) / data_matrix.NOC; }

/// Defines a variable of one bit per case and gives it a column of zeros.
std::optional<VariableId> create_dummy(const std::string& name, const std::string& definition,
                                       DefinitionUse use) {
  if (name.size() > max_name_length) {
    return fail("Error: cannot create variable: %s\nExceeded max length of variable names.\n", name);
  }
  if (get_vidx(name)) return fail("Error: cannot create variable: %s\nVariable name already used.\n", name);
  // For the name AGE3 and the definition AGE[3] the text is "AGE3<0>[2.0]=AGE[3]".
  const std::string text = formatted("%s<0>[2.0]=%s", name, definition);
  if (use != DefinitionUse::dummy && text.size() > max_dummy_definition) {
    return fail("Error: exceeded max length of expression.\n");
  }
  // Must exist before save_var adds the variable. keep() is reached only once the column is
  // allocated, so a variable without one is not kept.
  NewVariables dummy;
  if (failed(save_var(text, use))) return fail("Error: cannot create: %s\n", text);
  if (!dummy.allocate(data_matrix.NOCMaxA)) return fail("Error: insufficient memory for new variables.\n");
  dummy.keep();
  // Relies on the variable just added standing last in the table's order.
  return variable_table.order.back();
}

/// The dummy of one value, or of all negative ones.
struct Dummy {
  VariableId id;
  CategoryValue value;  ///< the lowest that it stands for
  Index cases;
};

/// One dummy for each category that is not negative, and before them one for the others, if there are any.
std::optional<std::vector<Dummy>> define_dummies(std::string_view stem, VariableId source,
                                                 const CategoryTable& table) {
  std::vector<Dummy> dummies;
  // Relies on ascending categories, which put the negative ones first. With -2, -1, 0 and 3 the
  // first pass takes -2 and the inner loop adds -1, giving the members "-2,-1" and the sum of
  // their cases. From 0 on, the inner loop only moves k ahead by one, so each category gets its
  // own dummy.
  for (Index k = 0; k < table.size();) {
    const CategoryValue value = table.cats(k, 0);
    std::string members = formatted("%d", value);
    Index cases = table.counts[k];
    for (++k; k < table.size() && table.cats(k, 0) < 0; ++k) {
      append_formatted(members, ",%d", table.cats(k, 0));
      cases += table.counts[k];
    }
    // With the stem X the value 3 gives X3, and the merged negative values give XM.
    const std::string name = value < 0 ? formatted("%sM", stem) : formatted("%s%d", stem, value);
    const std::string definition = formatted("%s[%s]", variable(source).VName, members);
    const std::optional<VariableId> id = create_dummy(name, definition, DefinitionUse::data_matrix);
    if (!id) return std::nullopt;
    dummies.push_back({*id, value, cases});
  }
  return dummies;
}

void print_dummies(VariableId source, std::span<const Dummy> dummies) {
  printf1("\nVariable: ");
  prn_vname(source);
  printf1("\nValue        Cases   Pcnt  Dummy variable\n");
  print_rule(41);
  for (const Dummy& dummy : dummies) {
    printf1("%8s  ", dummy.value < 0 ? "negative" : formatted("%d", dummy.value));
    printf1("%8d %6.2lf  ", dummy.cases, percent_of_cases(dummy.cases));
    prn_vname(dummy.id);
    printf1("= %s\n", variable(dummy.id).VDef);
  }
}

/// NAME=dum(VAR)
Status make_dummies(std::string_view name, VariableId source) {
  const Array<double> values = get_column(source);
  if (failed(refuse_noncategorical(source, values))) return Status::failed;
  const CategoryTable table = count_values(values);
  const std::optional<std::vector<Dummy>> dummies = define_dummies(name, source, table);
  if (!dummies) return Status::failed;
  // Shifts category numbers to dummy numbers. Categories -2, -1, 0 and 3 make three dummies, so
  // `merged` is 1 and the category numbers 0, 1, 2, 3 become 0, 0, 1, 2; the maximum keeps the
  // first from going to -1. Without negative categories the shift is 0.
  const Index merged = table.size() - std::ssize(*dummies);  // negative categories that share the first dummy
  for (Index i = 0; i < data_matrix.NOC; ++i) {
    // The columns start as zeros, so setting one dummy per case completes them.
    put_data(1, (*dummies)[std::max<Index>(table.category_of[i] - merged, 0)].id, i);
  }
  print_dummies(source, *dummies);

  VariableList members;
  for (const Dummy& dummy : *dummies) {
    // The dummy for the negative values exists as a variable but stays out of the namelist.
    if (dummy.value >= 0) members.push_back(dummy.id);
  }
  return c_nlist(name, members);
}

/// Sets `target` where both variables, truncated, are not zero, and counts those cases.
Index fill_interaction(VariableId target, VariableId first, VariableId second) {
  Index count = 0;
  for (Index i = 0; i < data_matrix.NOC; ++i) {
    // Truncation makes a value such as 0.7 count as zero. Skipped cases keep the 0 with which the
    // column was created.
    if (saturated_int(get_data(first, i)) == 0 || saturated_int(get_data(second, i)) == 0) continue;
    put_data(1, target, i);
    ++count;
  }
  return count;
}

/// Creates the interaction of each variable of one list with each of the other, and their namelist.
Status ndivar(std::string_view name, const VariableList& firsts, const VariableList& seconds) {
  printf1("\nCases    Pcnt   Definition\n");
  print_rule(43);
  VariableList members;
  for (const VariableId first : firsts) {
    for (const VariableId second : seconds) {
      // Tested for each pair, because every interaction created before it has taken a slot.
      if (!get_nidx()) return fail(Message::too_many_variables);
      const Variable& a = variable(first);
      const Variable& b = variable(second);
      // AGE3, defined as AGE[3], and SEX1, defined as SEX[1], give AGE3_SEX1 with the definition
      // AGE[3]&SEX[1]. As a dummy this text is not evaluated: the values come from
      // fill_interaction.
      const auto id = create_dummy(a.VName + '_' + b.VName, a.VDef + '&' + b.VDef, DefinitionUse::dummy);
      if (!id) return Status::failed;
      const Index count = fill_interaction(*id, first, second);
      printf1("%6d %6.2lf   %-16s= %s\n", count, percent_of_cases(count), variable(*id).VName,
              variable(*id).VDef);
      members.push_back(*id);
    }
  }
  // The namelist comes last, so it is made only when every pair has succeeded.
  return c_nlist(name, members);
}

Failure syntax_error(std::string_view element) { return fail("Syntax error: %s\n", element); }

/// NAME=dmul(L1,L2); the scanner stands behind the parenthesis.
Status make_interactions(std::string_view name, Scanner scan, std::string_view element) {
  printf1("\nCreating interaction effects: %s = dmul(...)\n", name);
  // The first list ends at the first comma, so it cannot contain one itself. Without a comma the
  // element is a syntax error.
  Scanner first_text(scan.take_until(","));
  if (!scan.accept(',')) return syntax_error(element);
  const std::optional<VariableList> firsts = read_plain_list(first_text);
  // The second list is read only if the first one succeeded, so a failure there is not followed by
  // messages about the second.
  const std::optional<VariableList> seconds = firsts ? read_plain_list(scan) : std::nullopt;
  if (!seconds) return Status::failed;
  // Both lists must be used up: nothing may be left before the comma, and just the closing
  // parenthesis after the second list.
  if (!first_text.at_end() || scan.rest() != ")") return syntax_error(element);
  return ndivar(name, *firsts, *seconds);
}

Status create_element(std::string_view element) {
  if (!get_nidx()) return fail(Message::too_many_variables);
  Scanner scan(element);
  const std::string_view name = scan.name();
  if (name.empty() || name.size() > max_name_length) return fail("Error (in variable name?): %s.\n", element);
  // The name becomes a namelist, and for dum also the stem of the dummies, so it must be free
  // among variables and namelists alike.
  if (get_vidx(name) || nl_check(name)) return fail("Error: %s already used.\n", name);
  if (scan.accept("=dmul(")) return make_interactions(name, scan, element);
  if (!scan.accept("=dum(")) return syntax_error(element);

  const std::optional<VariableId> source = get_vidx(scan.name());
  if (!source) return fail("Error: %s\nUndefined variable on right-hand side.\n", element);
  if (scan.rest() != ")") return syntax_error(element);
  return make_dummies(name, *source);
}

}  // namespace

Status ndvar(Command& command) {
  if (!get_nidx()) return fail(Message::too_many_variables);
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Creating dummy variables.");
  const bool has_selection = data_matrix.mapping == CaseMapping::selection;
  // The selection has to end before any dummy is filled, since the loops that fill them run over
  // the current NOC. A replication stays in force.
  if (has_selection && failed(restore_all_cases(Announce::change))) return Status::failed;

  Scanner scan(command.arguments());
  if (!scan.accept('(')) return fail(Message::syntax);
  do {
    // Each element has its own guard, and keep() is reached only when the whole element has
    // succeeded. A failure ends the command, but the variables of earlier elements have been kept
    // by then.
    NewVariables variables;
    if (failed(create_element(scan.skip_nc()))) return Status::failed;
    variables.keep();
  } while (scan.accept(',') && scan.peek() != ')');
  return Status::ok;
}

}  // namespace zub

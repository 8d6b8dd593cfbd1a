/*
 * Reads the items of a model specification that tie covariates to a term and a transition, such as
 * xa(0,1)=1 or the same with a list of variables behind the equals sign. Each item is checked
 * against the transition table, and the first one that fails ends the reading without a result.
 */
#include "events/rate/covariate_definitions.h"

#include "base/messages.h"
#include "store/variable_list.h"

namespace zub::events {
namespace {

constexpr std::size_t max_definitions = 247;

/// Reads "(org,des)" or "(org,des,sn)".
std::optional<Transition> read_transition(Scanner& scan) {
  // A missing character and a missing number both give nothing, so one test below covers every
  // syntax error inside the brackets.
  const auto number_behind = [&](char c) { return scan.accept(c) ? scan.integer() : std::nullopt; };
  const std::optional<int> org = number_behind('(');
  const std::optional<int> des = number_behind(',');
  // The spell number is 1 unless a second comma follows; after that comma a number is required.
  const std::optional<int> sn = scan.peek() == ',' ? number_behind(',') : 1;
  if (!org || !des || !sn || !scan.accept(')')) return std::nullopt;
  return Transition{.sn = *sn, .org = *org, .des = *des};
}

/// Reads one item, which begins with 'x' and the letter of its term.
std::optional<CovariateDefinition> save_vdef(std::string_view item, const TransitionTable& table) {
  Scanner scan(item);
  // The letter counts from 'a': "xa" gives term 0 and "xc" term 2.
  const auto term = static_cast<Term>(scan.take(2).back() - 'a');
  const std::optional<Transition> named = read_transition(scan);
  if (!named) return fail("Syntax error: %s\n", item);
  const std::optional<int> transition = table.find_transition(named->sn, named->org, named->des);
  if (!transition) {
    return fail("Error: %s\nNo transition with (org,des,sn) = (%d,%d,%d).\n", item, named->org, named->des,
                named->sn);
  }
  if (!scan.accept('=')) return fail("Syntax error: %s\n", item);
  if (scan.accept('1')) return CovariateDefinition{term, *transition};

  // Kept from before the list is parsed, so that the error message can search the whole text for
  // the undefined variable.
  const std::string_view variables = scan.rest();
  const std::optional<ParsedList> list = get_nvi(scan);
  if (!list || list->empty()) {
    printf1("Error: %s\nDefinition contains undefined variables.\n", item);
    name_undefined_variable(variables);
    return std::nullopt;
  }
  if (!list->bracketed.empty()) return fail(Message::brackets_in_list);
  return CovariateDefinition{term, *transition, list->plain};
}

}  // namespace

std::optional<CovariateDefinitionTable> get_rvar(std::span<const std::string> items,
                                                 const TransitionTable& table) {
  CovariateDefinitionTable definitions;
  for (const std::string& item : items) {
    // Tested before an item is read: 247 definitions pass, and a further item fails whatever it
    // contains.
    if (definitions.size() == max_definitions) {
      return fail("Exceeded maximum number of vector definitions in model specification.\n");
    }
    std::optional<CovariateDefinition> definition = save_vdef(item, table);
    if (!definition) return std::nullopt;
    definitions.push_back(std::move(*definition));
  }
  return definitions;
}

TermSet defined_terms(const CovariateDefinitionTable& definitions) {
  TermSet terms;
  for (const CovariateDefinition& definition : definitions) terms.add(definition.VTerm);
  return terms;
}

}  // namespace zub::events

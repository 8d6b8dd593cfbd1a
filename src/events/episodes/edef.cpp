// edef: the definition of episode data.

#include "command/command.h"
#include "data/definition.h"
#include "data/new_variables.h"
#include "events/commands.h"
#include "events/episodes/splitting.h"
#include "store/cases.h"
#include "store/variable_list.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace events;

constexpr std::size_t max_split_variables = 1000;

// The equals sign belongs to the keyword, so a name that merely begins like one is not taken for
// it.
constexpr std::pair<std::string_view, Role EpisodeDefinition::*> role_keywords[] = {
    {"org=", &EpisodeDefinition::org}, {"des=", &EpisodeDefinition::des}, {"ts=", &EpisodeDefinition::ts},
    {"tf=", &EpisodeDefinition::tf},   {"id=", &EpisodeDefinition::id},   {"sn=", &EpisodeDefinition::sn},
};

// Quotes up to 20 characters from where the scanner stands. Callers pass a copy made before an
// item to show the item from its start, or the moving scanner to show where reading stopped.
Failure syntax_error(const Scanner& where) {
  constexpr std::size_t shown = 20;
  if (where.at_end()) return fail("Syntax error: check brackets and semicolon.\n");
  return fail("Syntax error: %s%s\n", where.rest().substr(0, shown),
              where.rest().size() > shown ? " ..." : "");
}

/// Reads the list behind "split="; `item` stands before that keyword.
Status read_split_variables(Scanner& scan, const Scanner& item, EpisodeDefinition& definition) {
  const std::optional<ParsedList> list = get_nvia(scan);
  // Explains the refusal in addition to the message below, which is printed for an unreadable list
  // as well.
  if (list && !list->bracketed.empty()) p_err(Message::brackets_in_list);
  if (!list || !list->bracketed.empty()) return fail("Check: %s\n", item.rest());
  if (list->plain.size() > max_split_variables)
    return fail("Error: exceeded max number of split variables.\n");
  // Type 5 variables get their values from the pieces, so they cannot decide where the pieces
  // begin.
  if (contains_type(list->plain, VariableType::episode)) {
    return fail("Error: cannot use type 5 variables for episode splitting.\n");
  }
  definition.SPLITVar = list->plain;
  return Status::ok;
}

/// Reads one item of the list. One that begins with a name defines a type 5 variable.
Status read_item(Scanner& scan, EpisodeDefinition& definition) {
  const Scanner item = scan;
  if (scan.accept("maxtran=")) {
    // A missing number becomes 0 and is refused by the same test as "maxtran=0".
    definition.MaxTran = scan.integer().value_or(0);
    return definition.MaxTran >= 1 ? Status::ok : syntax_error(item);
  }
  // The first keyword that fits takes the item. A role given twice keeps the later expression, and
  // one with nothing behind its keyword is a syntax error.
  for (const auto& [keyword, role] : role_keywords) {
    if (!scan.accept(keyword)) continue;
    (definition.*role).text = scan.skip_expr();
    return (definition.*role).given() ? Status::ok : syntax_error(item);
  }
  if (scan.accept("split=")) return read_split_variables(scan, item, definition);
  // Comes after all keywords, so that an item such as "ts=" is never read as the definition of a
  // variable.
  if (check_vname(scan.peek())) return save_var(scan.skip_nc(), DefinitionUse::episodes);
  return syntax_error(item);
}

std::optional<EpisodeDefinition> read_definition(Scanner scan) {
  EpisodeDefinition definition;
  if (!scan.accept('(')) return syntax_error(scan);
  // An empty pair of brackets passes this loop and is refused below for its missing roles. A comma
  // just before the closing bracket is accepted.
  while (!scan.accept(')')) {
    if (failed(read_item(scan, definition))) return std::nullopt;
    if (!scan.accept(',') && scan.peek() != ')') return syntax_error(scan);
  }
  if (!scan.at_end()) return syntax_error(scan);

  if (!definition.org.given() || !definition.des.given() || !definition.ts.given() ||
      !definition.tf.given()) {
    return fail("Error: need org, des, ts, and tf parameters.\n");
  }
  // `MEFlg` looks at the id only. This test is what lets the rest of the code conclude that a
  // spell number is there as well.
  if (definition.id.given() != definition.sn.given()) {
    return fail("Error: need id and sn parameters for multi-episode data.\n");
  }
  // Compiling waits until the list is complete, so errors in its form are reported before errors
  // in an expression.
  if (failed(def_edat(definition))) return std::nullopt;
  return definition;
}

/// Completes the line that says what kind of data these are, and prints the roles.
void print_roles(const EpisodeDefinition& definition) {
  // Starts in the middle of a line: the caller has already printed "single " or "multi-", which
  // gives "single episode data" or "multi-episode data".
  printf1("episode data. Max number of transitions: %d.\nDefinition: ", definition.MaxTran);
  if (definition.MEFlg()) printf1("id=%s, sn=%s, ", definition.id.text, definition.sn.text);
  printf1("org=%s, des=%s, ts=%s, tf=%s\n", definition.org.text, definition.des.text, definition.ts.text,
          definition.tf.text);
}

/// Announces a new definition.
void prn_edef(const EpisodeDefinition& definition) {
  printf1("Creating new %s", definition.MEFlg() ? "multi-" : "single ");
  print_roles(definition);
  if (!definition.SPLITVar.empty()) {
    printf1("Episode splitting with variable(s): %s\n", joined_names(definition.SPLITVar));
  }
  newline();
}

/// Lists the current definition.
Status edef_info() {
  // Has to come first, because `current_episodes` requires that episode data exist.
  if (!EDAvail()) {
    printf1("No episode data structure defined.\n");
    return Status::ok;
  }
  const EpisodeData* data = current_episodes();
  // Null means that changed variables or weights forced a rebuild and that it failed; the message
  // is already out.
  if (!data) return Status::failed;
  printf1("%s", data->definition.MEFlg() ? "Multi-" : "Single ");
  print_roles(data->definition);
  newline();
  prn_edat(data->table);
  return Status::ok;
}

/// Lists the new type 5 variables and gives them their columns.
Status check_nevar(NewVariables& variables) {
  if (variables.list().empty()) return Status::ok;
  printf1("\nType 5 variables (dependent on current episode data).\n\n");
  prn_var(variables.list());
  // The columns must exist before `check_nedat` goes through the pieces and has these variables
  // evaluated.
  if (!variables.allocate(data_matrix.NOCMaxA)) return fail("\nInsufficient memory for new variables.\n");
  return Status::ok;
}

/// Goes through all pieces once, to count them and to see that everything can be evaluated. Without
/// identifiers, split variables and type 5 variables each episode is one piece, and nothing is evaluated.
Status check_nedat(const EpisodeData& data) {
  Identifiers identifiers(data.definition);
  Index individuals = 0;
  std::optional<std::int64_t> previous_id;
  EpisodeSplitter splitter(data);
  const bool anything_to_check =
      data.definition.MEFlg() || !data.definition.SPLITVar.empty() || !all_episode_variables().empty();
  while (const auto piece = anything_to_check ? splitter.get_spell() : std::nullopt) {
    // An episode counts once, through its first piece, however many pieces it is cut into.
    if (piece->split > 1) continue;
    const std::optional<std::int64_t> id = identifiers.get_id(piece->current_case);
    if (!id) return fail("\nError in evaluating ID variable in case %d\n", piece->current_case + 1);
    // Counts changes from one episode to the next, not distinct identifiers: 7, 7, 8, 8 gives 2,
    // but 7, 8, 7 gives 3. The cases of an individual therefore have to stand together. The first
    // identifier always counts, as it differs from the empty start value.
    if (id != previous_id) ++individuals;
    previous_id = id;
  }

  newline();
  if (data.definition.MEFlg()) printf1("Number of individuals: %d\n", individuals);
  printf1("Number of episodes: %d\n", data.episodes.size());
  if (!data.definition.SPLITVar.empty()) printf1("Number of splits: %d\n", splitter.NSplits());
  if (!all_episode_variables().empty()) {
    printf1("Errors in evaluating type 5 variables: %d\n", splitter.NSPLEvalErr());
  }
  // Decided after the counts are printed, so the user sees how many evaluations failed. A single
  // failure is enough to refuse the new data.
  return splitter.NSPLEvalErr() == 0 ? Status::ok : Status::failed;
}

// Works on local objects until every check has passed. The data become current and the new
// variables are kept only in the last two steps, so an earlier return installs nothing.
Status create_episode_data(std::string_view items) {
  NewVariables variables;
  std::optional<EpisodeDefinition> definition = read_definition(Scanner(items));
  if (!definition) return Status::failed;
  prn_edef(*definition);

  std::optional<EpisodeData> data = build_episode_data(std::move(*definition));
  if (!data) return Status::failed;
  prn_edat(data->table);
  if (failed(check_nevar(variables)) || failed(check_nedat(*data))) return Status::failed;

  set_episode_data(std::move(*data));
  variables.keep();
  return Status::ok;
}

}  // namespace

Status edef(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (command.arguments().empty()) return edef_info();
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);

  // The old data and their type 5 variables go before the new list is read, so the checks meet
  // only variables of the new definition. If that definition fails, there are no episode data
  // afterwards.
  edat_off(true);
  if (failed(create_episode_data(command.arguments()))) return fail("Could not create new episode data.\n");
  printf1("Successfully created new episode data.\n");
  return Status::ok;
}

}  // namespace zub

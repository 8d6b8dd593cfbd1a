/*
 * Compiles the expressions of an episode definition and turns the current cases into checked
 * episodes. The roles must pass `def_edat` before anything is evaluated, because the evaluators
 * run on the code that it stores. `check_edat` drives a reader that loads a run of cases role by
 * role and then takes out the episodes case by case. A bad role or case is reported where it is
 * found and ends the work, so callers get a complete result or none. Identifiers are evaluated
 * apart from this, one case at a time on request.
 */
#include "events/episodes/definition.h"

#include <algorithm>
#include <cmath>

#include "base/conversion.h"
#include "base/messages.h"
#include "expr/compiler.h"
#include "store/cases.h"

namespace zub::events {
namespace {

Status compile(Role& role) {
  ParseResult parsed = v_parse(role.text);
  if (!parsed.ok()) {
    printf1("Syntax or reference error (%d): %s\n", parsed.number(), role.text);
    parsed.explain();
    return Status::failed;
  }
  // Variables that depend on the episodes cannot help to define them.
  if (check_expr(parsed.code).ntype3 > 0) return fail(Message::episode_variables_refused);
  role.code = std::make_shared<const ExprCode>(std::move(parsed.code));
  return Status::ok;
}

/// The values of one role for a run of cases.
class RoleValues {
 public:
  RoleValues(const Role& role, std::string_view meaning) : evaluator_(role.code), meaning_(meaning) {}

  bool has_state() const { return evaluator_.code().has_state; }

  void load(Index first, Index count) {
    first_ = first;
    values_.resize(count);
    // Only the values before the unit at which evaluation stopped are usable, so `evaluated` has
    // to be asked before a value is read.
    stop_ = evaluator_.evaluate(first, values_);
  }

  /// Whether the case has a value; if not, says why.
  bool evaluated(Index current_case) const {
    // `stop_.unit` counts from the first case of the data, not of the run. If a run starts at 1024
    // and stops at 1030, cases 1024 to 1029 have values and 1030 is reported.
    if (!stop_ || current_case < stop_.unit) return true;
    printf1("Error (%d): can't evaluate %s in case %d.\n", static_cast<int>(stop_.error), meaning_,
            current_case + 1);
    prn_emsg2(stop_.error);
    return false;
  }

  // Valid only for cases of the loaded run: with `first_` at 1024, case 1030 is element 6.
  double operator[](Index current_case) const { return values_[current_case - first_]; }

 private:
  Evaluator evaluator_;
  std::string_view meaning_;
  Index first_ = 0;
  Array<double> values_;
  UnitError stop_;
};

/// Evaluates and checks the episodes of a run of cases at a time.
class EpisodeReader {
 public:
  explicit EpisodeReader(const EpisodeDefinition& definition)
      : ts_(definition.ts, "starting time"),
        tf_(definition.tf, "ending time"),
        org_(definition.org, "origin state"),
        des_(definition.des, "destination state") {
    // Follows the id rather than the spell number; `read_definition` sees to it that both are
    // given or neither.
    if (definition.MEFlg()) sn_.emplace(definition.sn, "spell number");
  }

  /// The longest run. Random numbers must be drawn case by case to fall to the same roles.
  Index run_length() const {
    constexpr Index fits_into_cache = 1024;
    const bool has_state = ts_.has_state() || tf_.has_state() || org_.has_state() || des_.has_state() ||
                           (sn_ && sn_->has_state());
    return has_state ? 1 : fits_into_cache;
  }

  void load(Index first, Index count) {
    for (RoleValues* role : {&ts_, &tf_, &org_, &des_}) role->load(first, count);
    if (sn_) sn_->load(first, count);
  }

  /// The episode of a loaded case.
  std::optional<Episode> get_edat(Index i) const {
    if (!ts_.evaluated(i) || !tf_.evaluated(i)) return std::nullopt;
    Episode episode{.ts = ts_[i], .tf = tf_[i]};
    // Comes before the comparisons, since NaN compares false with everything and would pass both
    // the test for a negative time and the one for the duration.
    if (!std::isfinite(episode.ts)) {
      return fail("Error: found a starting time that is not finite (%lg) in case %d.\n", episode.ts, i + 1);
    }
    if (episode.ts < 0)
      return fail("Error: found negative starting time (%lg) in case %d.\n", episode.ts, i + 1);
    if (!std::isfinite(episode.tf)) {
      return fail("Error: found an ending time that is not finite (%lg) in case %d.\n", episode.tf, i + 1);
    }
    // Equal times are refused too: 5 to 5 has duration 0. Later code can rely on a duration above
    // zero.
    if (episode.tf <= episode.ts) {
      return fail("Error: found zero or negative duration (%lg) in case %d.\n", episode.duration(), i + 1);
    }

    if (!org_.evaluated(i) || !des_.evaluated(i)) return std::nullopt;
    // Tested on the doubles, because the saturating conversion below would turn a state such as
    // 1e12 into a valid-looking int.
    if (!checked_int(org_[i]) || !checked_int(des_[i])) {
      return fail("Error: found origin (%lg) or destination (%lg) state out of range in case %d.\n", org_[i],
                  des_[i], i + 1);
    }
    episode.org = saturated_int(org_[i]);
    episode.des = saturated_int(des_[i]);
    if (episode.org < 0 || episode.des < 0) {
      return fail("Error: found negative origin (%d) or destination (%d) state in case %d.\n", episode.org,
                  episode.des, i + 1);
    }

    // Single-episode data keep the spell number 1 that `Episode` starts with.
    if (!sn_) return episode;
    if (!sn_->evaluated(i)) return std::nullopt;
    episode.sn = saturated_int((*sn_)[i]);
    if (episode.sn < 1)
      return fail("Error: found spell number (%d) less than 1 in case %d.\n", episode.sn, i + 1);
    return episode;
  }

 private:
  RoleValues ts_;
  RoleValues tf_;
  RoleValues org_;
  RoleValues des_;
  std::optional<RoleValues> sn_;
};

}  // namespace

// Needs compiled code, as it dereferences `code` without a test. A single variable is judged by
// its type alone, even if its values happen to be equal in all cases.
bool Role::is_constant() const {
  const std::optional<VariableId> id = as_variable(*code);
  return id ? variable(*id).VTyp == VariableType::constant : as_constant(*code).has_value();
}

// A variable that occurs in two roles is listed for each of them. The split variables are not
// included, since they have no part in computing the episodes.
VariableList EpisodeDefinition::role_variables() const {
  VariableList all;
  for (const Role* role : {&org, &des, &ts, &tf, &id, &sn}) {
    if (!role->code) continue;
    const VariableList own = variables_of(*role->code);
    all.insert(all.end(), own.begin(), own.end());
  }
  return all;
}

// Stops at the first role that does not compile. Roles that were not given are passed over and
// keep their null code.
Status def_edat(EpisodeDefinition& definition) {
  for (Role* role :
       {&definition.org, &definition.des, &definition.ts, &definition.tf, &definition.id, &definition.sn}) {
    if (role->given() && failed(compile(*role))) return Status::failed;
  }
  return Status::ok;
}

// Element i of the result is the episode of case i; other code uses case numbers as indices into
// it, so no case may be left out.
std::optional<Array<Episode>> check_edat(const EpisodeDefinition& definition) {
  const Index cases = data_matrix.NOC;
  Array<Episode> episodes;
  episodes.reserve(cases);
  EpisodeReader reader(definition);
  for (Index first = 0; first < cases; first += reader.run_length()) {
    // The last run is cut to the cases that remain: 2500 cases are loaded as 1024, 1024 and 452.
    const Index end = std::min(first + reader.run_length(), cases);
    reader.load(first, end - first);
    for (Index i = first; i < end; ++i) {
      const std::optional<Episode> episode = reader.get_edat(i);
      if (!episode) return std::nullopt;
      episodes.push_back(*episode);
    }
  }
  return episodes;
}

Identifiers::Identifiers(const EpisodeDefinition& definition) {
  if (definition.MEFlg()) evaluator_.emplace(definition.id.code);
}

std::optional<std::int64_t> Identifiers::get_id(Index current_case) {
  // Without an evaluator the identifier is the case number as users see it, counted from 1.
  if (!evaluator_) return current_case + 1;
  const EvalResult id = evaluator_->v_eval1(current_case);
  if (failed(id.error)) return std::nullopt;
  return saturated_int<std::int64_t>(id.value);
}

}  // namespace zub::events

#pragma once

// What edef was told: how to get an episode out of each case.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/status.h"
#include "events/episodes/episode.h"
#include "expr/evaluator.h"

namespace zub::events {

/// The expression that gives one of the values of an episode.
struct Role {
  std::string text;                      ///< as the user wrote it; empty when it was not given
  std::shared_ptr<const ExprCode> code;  ///< null until `def_edat`, and when it was not given

  bool given() const { return !text.empty(); }

  /// Whether it is a number or a variable of type 2.
  bool is_constant() const;
};

struct EpisodeDefinition {
  Role org;               ///< origin state
  Role des;               ///< destination state
  Role ts;                ///< starting time
  Role tf;                ///< ending time
  Role id;                ///< identifier of the individual
  Role sn;                ///< spell number
  int MaxTran = 100;      ///< most rows of the transition table
  VariableList SPLITVar;  ///< the variables at whose values episodes are cut into pieces

  /// Whether these are multi-episode data, in which several cases can belong to one individual.
  bool MEFlg() const { return id.given(); }

  /// The variables that the roles read.
  VariableList role_variables() const;
};

/// Compiles the roles, or says what is wrong with one.
Status def_edat(EpisodeDefinition& definition);

/// The episode of every current case. Fails, with a message, at the first case that has no valid one.
std::optional<Array<Episode>> check_edat(const EpisodeDefinition& definition);

/// Tells which individual a case belongs to. In single-episode data every case is one.
class Identifiers {
 public:
  explicit Identifiers(const EpisodeDefinition& definition);

  /// Nothing when the identifier cannot be evaluated.
  std::optional<std::int64_t> get_id(Index current_case);

 private:
  std::optional<Evaluator> evaluator_;
};

}  // namespace zub::events

// frml: a log likelihood that the user writes, summed over the pieces of the episodes.

#include "command/command.h"
#include "estimate/user_models.h"
#include "events/commands.h"
#include "events/episodes/splitting.h"
#include "store/data_access.h"

namespace zub {
namespace {

using namespace events;

/// All pieces, with their values of the type 5 variables.
class EpisodePieces final : public UnitSource {
 public:
  explicit EpisodePieces(const EpisodeData& data) : has_splits_(!data.definition.SPLITVar.empty()) {
    const VariableList episode_variables = all_episode_variables();
    EpisodeSplitter splitter(data);
    while (const auto piece = splitter.get_spell()) {
      cases_.push_back(piece->current_case);
      episodes_.add(*piece);
      for (const VariableId id : episode_variables) values_.push_back(get_data(id, piece->current_case));
    }
    columns_.resize(variable_table.slots.size());
    for (Index j = 0; j < std::ssize(episode_variables); ++j) {
      columns_[episode_variables[j]] = UnitValues(&values_[j], std::ssize(episode_variables));
    }
  }

  void describe() const override {
    printf1("Using episode data");
    if (has_splits_) printf1(" (%d episode splits)", size());
    printf1(".\n");
  }

  Index size() const override { return std::ssize(cases_); }

  EvalContext context() const override {
    return {.cases = cases_, .AVVAL = columns_, .episode = episodes_.at_their_ends()};
  }

 private:
  bool has_splits_;
  Order cases_;
  EpisodeOperands episodes_;
  Array<double> values_;             ///< of the type 5 variables, a row for each piece
  std::vector<UnitValues> columns_;  ///< where they are, by variable slot
};

}  // namespace

Status frml(Command& command) {
  if (!command.check_cmd(Echo::word_only)) return Status::failed;
  print_title("ML estimation of user-defined rate model.");
  if (!EDAvail()) return fail(Message::no_episode_data);
  const EpisodeData* data = current_episodes();
  if (!data) return Status::failed;
  EpisodePieces pieces(*data);
  return estimate_user_rate_model(command, pieces);
}

}  // namespace zub

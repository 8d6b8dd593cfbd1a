#pragma once

#include "store/variables.h"

namespace zub {

/// The one way to create a data matrix or to add variables to it. The variables defined while this object
/// lives are deleted with it unless they were kept, so a command that fails leaves nothing behind:
///
///   NewVariables variables;
///   if (failed(save_var("X<8>=M:A1"))) return Status::failed;
///   if (!variables.allocate(rows)) return fail(Message::insufficient_memory);
///   ... put_data, put_str, write_column ...
///   variables.create_data_matrix(rows);
class NewVariables {
 public:
  NewVariables() = default;
  NewVariables(const NewVariables&) = delete;
  NewVariables& operator=(const NewVariables&) = delete;
  ~NewVariables() { discard(); }

  /// The new variables in the order of their definition.
  VariableList list() const;

  /// Gives each of them a column of `rows` zeros. False, and no message, when there is not enough memory.
  [[nodiscard]] bool allocate(Index rows);

  /// Adds them to the existing data matrix.
  void keep();

  /// Makes their first `rows` rows the data matrix, without case weights. None may exist.
  void create_data_matrix(int rows);

  /// Deletes those that were not kept.
  void discard();

 private:
  int older_variables_ = variable_table.NVAR();
};

}  // namespace zub

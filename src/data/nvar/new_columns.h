#pragma once

#include <optional>
#include <span>
#include <vector>

#include "data/nvar/record_feed.h"

namespace zub {

/// A definition that has no value.
struct DefinitionError {
  VariableId id;
  EvalError error;
};

/// The columns of new variables while they are filled. No case mapping is active then, so a row is a case.
class NewColumns {
 public:
  /// The variables must have their columns. The constants get their values at once.
  NewColumns(const VariableList& variables, const RecordFeed& feed);

  /// Stores the current record in `row` and computes the ordinary variables there. Prints nothing.
  [[nodiscard]] std::optional<DefinitionError> store(Index row, const EvalContext& context);

  /// The same, reporting an error. `case_kind` is what the message calls the row.
  Status store_or_report(Index row, std::string_view case_kind = "case");

  /// Leaves the ordinary computed variables out of `store` if there are any and each of them reads its
  /// case only, for `compute` to evaluate many rows at once. Returns whether they are left out.
  bool defer_computed();

  /// Computes the variables that `store` leaves out in the rows from `first` on, one row for each element
  /// of `records`, which holds the number of records read when the row was stored. Reports the first row
  /// and variable that fail as `store_or_report` would have.
  Status compute(Index first, std::span<const Index> records);

  /// Computes the whole-column variables over a range of rows.
  Status put_t4var(CaseRange range);

  /// Gives every column room for exactly `rows` rows; those that are new are zero.
  void resize(Index rows);

  /// Copies one row of all the columns.
  void cpy_dmrow(Index from, Index to);

  /// Gives a row the code for "no record", or blanks; constants only if no record was read at all.
  void put_no_match(Index row, double code);

 private:
  /// A variable that takes a number of the record as it is.
  struct Copied {
    Column* column;
    const double* value;
  };

  struct Computed {
    VariableId id;
    Column* column;
    Evaluator definition;
  };

  void add_ordinary(VariableId id);

  /// Says that a definition has no value in `row`, which was stored after `records` records were read.
  void report(const DefinitionError& fault, Index row, std::string_view case_kind, Index records) const;

  const RecordFeed& feed_;
  VariableList variables_;
  VariableList strings_;
  std::vector<Copied> copied_floats_;  ///< those whose columns hold floats, the most
  std::vector<Copied> copied_;
  std::vector<Computed> computed_;
  std::vector<Computed> whole_column_;
  bool deferred_ = false;  ///< `store` leaves `computed_` to `compute`
  Array<double> values_;   ///< of one computed variable in the rows that `compute` takes
};

}  // namespace zub

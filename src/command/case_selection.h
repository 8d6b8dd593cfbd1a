#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/sorting.h"
#include "store/variables.h"

namespace zub {

class Evaluator;

/// The cases that sel= lets take part in a command; without it, all current cases.
class CaseSelection {
 public:
  CaseSelection() = default;

  /// `text` is the parameter as written, and `code` its compiled expression.
  CaseSelection(std::string text, ExprCode code);

  /// Whether the command has a selection.
  bool SVEFlg() const { return evaluator_ != nullptr; }

  /// Prints the line that shows the selection, if there is one.
  void prn_sve() const;

  /// Whether a case takes part. One in which the expression fails is reported and left out.
  bool eval_sve(Index current_case) const;

  /// All cases that take part, in order. Quicker than asking `eval_sve` for each.
  Order cases() const;

  /// The cases that take part and in which the variable `filter`, if any, is not zero.
  Order cases(std::optional<VariableId> filter) const;

  /// Prints the number of `cases` if there is a selection, and an error if there are none.
  void report(const Order& cases) const;

  /// The values of one variable in `cases(filter)`, with the `report` if asked.
  Array<double> getd1(VariableId id, std::optional<VariableId> filter, bool with_report) const;

  struct Pairs {
    Array<double> x;
    Array<double> y;
  };

  /// The values of two variables in `cases()`, with the `report` if asked.
  Pairs getd2(VariableId x, VariableId y, bool with_report) const;

 private:
  std::string SVESTR;  ///< the parameter as written
  std::shared_ptr<Evaluator> evaluator_;
};

}  // namespace zub

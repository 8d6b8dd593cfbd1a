#pragma once

#include <array>
#include <span>
#include <string>

#include "base/matrix.h"
#include "store/variables.h"

namespace zub {

/// The results that a command can hand to the matrix language, named as their parameters are.
enum class ResultKind { mplog, mppar, mpcov, mpgrad, mpres };

/// The matrices that the user asked a command for, as in mppar=B. Putting a result that was not asked for
/// does nothing; one that cannot be created is reported, and the command goes on. A later result under the
/// same name replaces an earlier one.
class ModelResultMatrices {
 public:
  /// `extra` are the variables of mpgrad(v=...), which follow the gradient in each row.
  void request(ResultKind kind, std::string_view name, VariableList extra = {});
  bool is_requested(ResultKind kind) const { return !requests_[static_cast<int>(kind)].name.empty(); }

  void mp_putlog(double log_likelihood);
  void mp_putpar(std::span<const double> estimates);

  /// A table of results, also under the name of mppar=.
  void mp_putmpar(const Matrix& table);
  void mp_putcov(const Matrix& covariance);

  /// One row per unit, with columns for the extra variables, which `mp_putvar` fills.
  void mp_putgrad(Matrix gradients);

  /// Reports, for each request, whether the matrix was created, replaced by a later result of the same
  /// name, could not be created, or is not one that the command makes.
  void mp_info() const;

 private:
  enum class Outcome { not_made, created, replaced, failed };

  struct Request {
    std::string name;  ///< empty when the result was not asked for
    VariableList extra;
    Outcome outcome = Outcome::not_made;
    Index rows = 0, cols = 0;                    ///< of the matrix as it was created
    std::string definition;                      ///< its definition text
    ResultKind replaced_by = ResultKind::mplog;  ///< the result that took over the name, once replaced
  };

  void create(ResultKind kind, Matrix values);

  std::array<Request, static_cast<int>(ResultKind::mpres) + 1> requests_;
};

/// Writes the values that `extra` have in a case into the last elements of `row`.
void mp_putvar(std::span<double> row, std::span<const VariableId> extra, Index current_case);

}  // namespace zub

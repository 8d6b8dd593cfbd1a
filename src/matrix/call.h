#pragma once

// What the matrix commands share. Each has the form word(operands,results): the operands are matrix
// expressions, and the results are names. Whatever fails here has reported why.

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "base/number_format.h"
#include "base/output.h"
#include "base/scanner.h"
#include "expr/matrix_expression.h"
#include "store/matrix_errors.h"

namespace zub::matrix {

/// The number format of mpr and of the traces. mfmt= sets it, and it lasts from command to command.
inline NumberFormat PMATFmtS = makefmt(12, 4);

/// What a command demands of its operands.
enum class Shape { any, square, tall, column, scalar };

/// What a command demands of the values of its operands: fits and decompositions take only finite ones.
enum class Values { any, finite };

struct Size {
  Index rows;
  Index cols;
};

/// A matrix command that is being read, from left to right.
class Call {
 public:
  /// Reading begins behind the first `word_length` characters.
  Call(std::string_view text, std::size_t word_length, Values values = Values::any)
      : text_(text), scan_(text.substr(word_length)), values_(values) {}

  /// The text that is left, for commands with a syntax of their own.
  Scanner& scan() { return scan_; }

  /// Reads the next operands, which must all have this shape, and be finite where the command says so.
  std::optional<OperandList> operands(int count, Shape shape = Shape::any);
  std::optional<MatrixOperand> operand(Shape shape = Shape::any);
  std::optional<std::vector<double>> scalars(int count);

  /// After an operand: whether the next item is one too, and not the last item of all.
  bool has_further_operand() const;

  /// Reads the remaining items as the names of results, and creates these as matrices of zeros for the caller
  /// to fill. They replace older matrices even if the command fails afterwards.
  template <std::size_t count>
  std::optional<std::array<Matrix*, count>> results(const Size (&sizes)[count]) {
    std::array<Matrix*, count> created{};
    if (failed(create_results(sizes, created))) return std::nullopt;
    return created;
  }

  /// The same for a single result; null after an error.
  Matrix* result(Index rows, Index cols);

  /// Stores `values` under the name that is the last item.
  Status store(Matrix values);

  /// Enters a matrix that this command defines into the table; null after an error.
  Matrix* create(std::string_view name, Matrix values);
  Matrix* create(std::string_view name, Size size);

 private:
  std::optional<std::vector<std::string_view>> result_names(std::size_t count);
  Status create_results(std::span<const Size> sizes, std::span<Matrix*> created);

  std::string_view text_;
  Scanner scan_;
  Values values_;
  bool first_item_ = true;
};

/// Refuses an operand when any of its values is infinite or not a number, and names it.
Status refuse_nonfinite(const MatrixOperand& a);

/// Runs a command word(A,B,...,R) that combines any number of operands from left to right.
Status fold_operands(Call& call, Matrix (*combine)(const Matrix&, const Matrix&));

/// `values` repeated until it has this size, which is not smaller than its own.
Matrix recycled(const Matrix& values, Size size);

}  // namespace zub::matrix

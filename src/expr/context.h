#pragma once

// Where an expression finds its operands. An expression is evaluated for *units*, counted from 0. By default
// they are the current cases of the data matrix; a context can make them input records, pieces of episodes or
// the elements of a matrix.

#include <optional>
#include <span>

#include "base/array.h"
#include "base/matrix.h"

namespace zub {

/// One value for each unit, in storage that stays the caller's.
class UnitValues {
 public:
  UnitValues() = default;

  /// Unit u has `first[u * stride]`.
  UnitValues(const double* first, Index stride) : first_(first), stride_(stride) {}

  /// Unit u has `values[u]`.
  static UnitValues each(std::span<const double> values) { return {values.data(), 1}; }

  /// Unit u has `table(u, j)`.
  static UnitValues column(const Matrix& table, Index j) { return {table.values().data() + j, table.cols()}; }

  /// All units have what `value` holds at the time of the evaluation.
  static UnitValues all(const double& value) { return {&value, 0}; }
  static UnitValues all(const double&&) = delete;

  bool is_set() const { return first_ != nullptr; }
  double operator[](Index unit) const { return first_[unit * stride_]; }

 private:
  const double* first_ = nullptr;
  Index stride_ = 0;
};

/// What the operators time, sn, org, des, ts and tf read. Those that are not set read 0.
struct CurrentEpisodeValues {
  UnitValues EDVALTime;  ///< process time
  UnitValues EDVALSn;    ///< spell number
  UnitValues EDVALOrg;   ///< origin state
  UnitValues EDVALDes;   ///< destination state
  UnitValues EDVALTs;    ///< starting time
  UnitValues EDVALTf;    ///< ending time
};

/// How units lie in the result of a matrix expression. Smaller operands are repeated to its size.
struct MatrixPosition {
  Index cols = 1;               ///< units run through a matrix of this many columns, row by row,
  std::optional<Index> matcol;  ///< or down this one column

  Index row_of(Index unit) const { return matcol ? unit : unit / cols; }
  Index column_of(Index unit) const { return matcol ? *matcol : unit % cols; }
};

struct EvalContext {
  Index first_case = 0;        ///< unit u is case `first_case + u`,
  std::span<const int> cases;  ///< or `cases[u]` when this is not empty

  /// The fields of the input record: entry i is the term ci, so entry 0 is unused.
  std::span<const UnitValues> VCJVal;

  /// The row buffer, by variable slot. A variable whose entry is set is read from there, any other from the
  /// data matrix.
  std::span<const UnitValues> AVVAL;

  CurrentEpisodeValues episode;
  std::optional<MatrixPosition> matrix;

  Index GDNRec = 0;      ///< records already written directly to a file; `case` counts on from them
  double MBlnkVal = -1;  ///< what strv and strvp give for a text that holds no number

  Index case_of(Index unit) const { return cases.empty() ? first_case + unit : cases[unit]; }

  /// What the operator `case` gives. The elements of a matrix are all case 1, unless they are taken by
  /// columns.
  Index case_number(Index unit) const { return matrix && !matrix->matcol ? 1 : GDNRec + case_of(unit) + 1; }
};

/// The units over which whole-column operators work.
struct CaseRange {
  Index first = 0;
  Index last = 0;   ///< exclusive
  Index block = 0;  ///< the number of the range among its like, from 0
};

}  // namespace zub

// Joining, trimming, selecting and sorting.

#include "base/conversion.h"
#include "base/sorting.h"
#include "matrix/handlers.h"
#include "numeric/linalg/vectors.h"

namespace zub::matrix {
namespace {

/// Copies `part` into `whole` with its first element at (top, left). What falls outside is dropped.
void place(const Matrix& part, Matrix& whole, Index top, Index left) {
  // A negative `left` cuts off that many leading columns of the part. With 5 columns, left = -1
  // and a whole of 3 columns, first is 1 and count is min(5, 4) - 1 = 3, so columns 1 to 3 land in
  // 0 to 2.
  const Index first = std::max<Index>(0, -left);
  const Index count = std::min(part.cols(), whole.cols() - left) - first;
  if (count <= 0) return;
  // The same clipping for the rows: the start skips those above the whole, the bound those below
  // it.
  for (Index i = std::max<Index>(0, -top); i < std::min(part.rows(), whole.rows() - top); ++i) {
    dcopy(part.row(i).subspan(first, count), whole.row(top + i).subspan(left + first));
  }
}

// The operand with fewer rows is repeated to the height of the other before both are placed, so a
// single row serves as a constant beside a longer matrix.
Matrix side_by_side(const Matrix& a, const Matrix& b) {
  Matrix joined(std::max(a.rows(), b.rows()), a.cols() + b.cols());
  place(recycled(a, {joined.rows(), a.cols()}), joined, 0, 0);
  place(recycled(b, {joined.rows(), b.cols()}), joined, 0, a.cols());
  return joined;
}

Matrix stacked(const Matrix& a, const Matrix& b) {
  Matrix joined(a.rows() + b.rows(), std::max(a.cols(), b.cols()));
  place(recycled(a, {a.rows(), joined.cols()}), joined, 0, 0);
  place(recycled(b, {b.rows(), joined.cols()}), joined, a.rows(), 0);
  return joined;
}

// Nothing is recycled here. The two blocks off the diagonal are not written and keep the initial
// value that Matrix gives them.
Matrix direct_sum(const Matrix& a, const Matrix& b) {
  Matrix joined(a.rows() + b.rows(), a.cols() + b.cols());
  place(a, joined, 0, 0);
  place(b, joined, a.rows(), a.cols());
  return joined;
}

/// A matrix with a list of its rows or columns, counted from 0.
struct Indexed {
  Matrix a;
  Order indices;
};

enum class Axis { rows, columns };

std::optional<Indexed> read_indexed(Call& call, Axis axis) {
  std::optional<OperandList> operands = call.operands(2);
  if (!operands) return std::nullopt;
  Indexed indexed{std::move((*operands)[0].MX)};
  const Matrix& list = (*operands)[1].MX;
  // A row, a column or a single number will do as the list, but not a true matrix.
  if (list.rows() > 1 && list.cols() > 1) return mat_err(MatrixError::selection_indices);

  const Index limit = axis == Axis::rows ? indexed.a.rows() : indexed.a.cols();
  for (const double value : list.values()) {
    const int number = saturated_int(value);
    // Numbers count from 1 in the command and from 0 in the list: for 3 rows, 1 to 3 pass and are
    // kept as 0 to 2. Later row accesses rely on this test. Order and repetition are free, so a
    // row can be selected twice.
    if (number < 1 || number > limit) return mat_err(MatrixError::selection_indices);
    indexed.indices.push_back(number - 1);
  }
  return indexed;
}

Matrix selected_rows(const Matrix& a, const Order& rows) {
  Matrix result(std::ssize(rows), a.cols());
  for (Index i = 0; i < result.rows(); ++i) dcopy(a.row(rows[i]), result.row(i));
  return result;
}

/// Reads a matrix and its key columns, and gives it with its rows listed in sorted order.
std::optional<Indexed> read_and_sort(Call& call) {
  std::optional<Indexed> indexed = read_indexed(call, Axis::columns);
  // From here on the list holds row numbers; the key columns it held before are used up by the
  // sort.
  if (indexed) indexed->indices = sortdpn(indexed->a, indexed->indices);
  return indexed;
}

}  // namespace

Status m_cath(Call& call) { return fold_operands(call, side_by_side); }
Status m_catv(Call& call) { return fold_operands(call, stacked); }
Status m_dsum(Call& call) { return fold_operands(call, direct_sum); }

Status m_mtrim(Call& call) {
  const std::optional<MatrixOperand> a = call.operand();
  // The scalars are read only if the matrix was, so testing `margins` covers both failures.
  const auto margins = a ? call.scalars(4) : std::nullopt;
  if (!margins) return Status::failed;
  const Index left = saturated_int((*margins)[0]);
  const Index top = saturated_int((*margins)[1]);
  // The margins come as left, top, right, bottom. A negative one widens the result: 3 columns with
  // left = -1 and right = 0 give 4, and the first of them receives nothing from the matrix.
  const Index rows = a->rows() - top - saturated_int((*margins)[3]);
  const Index cols = a->cols() - left - saturated_int((*margins)[2]);
  if (rows < 1 || cols < 1) return mat_err(MatrixError::result_dimensions);

  Matrix* trimmed = call.result(rows, cols);
  if (!trimmed) return Status::failed;
  place(a->MX, *trimmed, -top, -left);
  return Status::ok;
}

Status m_srow(Call& call) {
  const std::optional<Indexed> chosen = read_indexed(call, Axis::rows);
  return chosen ? call.store(selected_rows(chosen->a, chosen->indices)) : Status::failed;
}

Status m_scol(Call& call) {
  const std::optional<Indexed> chosen = read_indexed(call, Axis::columns);
  // Transposing before and after lets the row copy serve for columns.
  return chosen ? call.store(selected_rows(chosen->a.transposed(), chosen->indices).transposed())
                : Status::failed;
}

Status m_sort(Call& call) {
  const std::optional<Indexed> sorted = read_and_sort(call);
  return sorted ? call.store(selected_rows(sorted->a, sorted->indices)) : Status::failed;
}

Status m_sort1(Call& call) {
  std::optional<Indexed> sorted = read_and_sort(call);
  if (!sorted) return Status::failed;
  const Matrix& a = sorted->a;
  const auto same_row = [&](int i, int k) {
    return std::equal(a.row(i).begin(), a.row(i).end(), a.row(k).begin());
  };
  Order& order = sorted->indices;
  // Whole rows are compared, not only the keys, so rows that share a key but differ elsewhere all
  // stay. std::unique looks at neighbours in the sorted order and keeps the first of each run.
  order.erase(std::unique(order.begin(), order.end(), same_row), order.end());
  return call.store(selected_rows(a, order));
}

Status m_rank(Call& call) {
  const std::optional<Indexed> sorted = read_and_sort(call);
  if (!sorted) return Status::failed;
  Matrix numbers(sorted->a.rows(), 1);
  // Element i is the number of the row that comes i-th in sorted order, not the place of row i.
  // Keys 30, 10, 20 sorted as 10, 20, 30 give 2, 3, 1.
  for (Index i = 0; i < numbers.rows(); ++i) numbers(i, 0) = sorted->indices[i] + 1;
  return call.store(std::move(numbers));
}

}  // namespace zub::matrix

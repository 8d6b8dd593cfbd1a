/*
 * Keeps one request for each kind of result and turns the results that a command puts into named
 * matrices. Requests have to be recorded first, because a result is dropped when its request has
 * no name. The put methods lead to create, which notes size, definition and outcome in the
 * request, and mp_info later reports from these notes alone. Gradient rows get their extra columns
 * from mp_putvar before the matrix is put.
 */
#include "command/result_matrices.h"

#include "base/output.h"
#include "store/data_access.h"
#include "store/matrices.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

// Indexed by ResultKind, like requests_, so the order must be that of the enumeration.
constexpr std::array<std::string_view, 5> keywords = {"mplog", "mppar", "mpcov", "mpgrad", "mpres"};

/// The keyword, with as many of the extra variables as the definition of a matrix has room for.
std::string definition_text(std::string_view keyword, std::span<const VariableId> extra) {
  // Names are dropped from the end until the text fits: three variables are tried, then two, then
  // one. The bare keyword is the last resort and is not measured.
  for (; !extra.empty(); extra = extra.first(extra.size() - 1)) {
    std::string text = formatted("%s(%s)", keyword, joined_names(extra));
    if (text.size() <= max_matrix_definition) return text;
  }
  return std::string(keyword);
}

}  // namespace

void ModelResultMatrices::request(ResultKind kind, std::string_view name, VariableList extra) {
  // Assigning a whole new Request also sets the outcome back to not_made.
  requests_[static_cast<int>(kind)] = {std::string(name), std::move(extra)};
}

void ModelResultMatrices::create(ResultKind kind, Matrix values) {
  // An empty result leaves the outcome untouched, so mp_info lists the matrix as not available if
  // none was made before.
  if (values.empty()) return;
  Request& request = requests_[static_cast<int>(kind)];
  // The size is noted before the values are moved away.
  request.rows = values.rows();
  request.cols = values.cols();
  request.definition = definition_text(keywords[static_cast<int>(kind)], request.extra);
  if (!mat_newmat(request.name, std::move(values), request.definition)) {
    request.outcome = Outcome::failed;
    return;
  }
  request.outcome = Outcome::created;
  for (Request& earlier : requests_) {
    // Failed requests keep their outcome. With mppar=B and mpcov=B, putting the covariance second
    // marks mppar as replaced by mpcov.
    if (&earlier == &request || earlier.name != request.name || earlier.outcome != Outcome::created) continue;
    earlier.outcome = Outcome::replaced;
    earlier.replaced_by = kind;
  }
}

void ModelResultMatrices::mp_putlog(double log_likelihood) {
  if (is_requested(ResultKind::mplog)) create(ResultKind::mplog, Matrix(1, 1, log_likelihood));
}

void ModelResultMatrices::mp_putpar(std::span<const double> estimates) {
  mp_putmpar(Matrix::column_vector(estimates));
}

void ModelResultMatrices::mp_putmpar(const Matrix& table) {
  if (is_requested(ResultKind::mppar)) create(ResultKind::mppar, table);
}

void ModelResultMatrices::mp_putcov(const Matrix& covariance) {
  if (is_requested(ResultKind::mpcov)) create(ResultKind::mpcov, covariance);
}

void ModelResultMatrices::mp_putgrad(Matrix gradients) {
  if (is_requested(ResultKind::mpgrad)) create(ResultKind::mpgrad, std::move(gradients));
}

void ModelResultMatrices::mp_info() const {
  bool any = false;
  for (Index kind = 0; kind < std::ssize(requests_); ++kind) {
    const Request& request = requests_[kind];
    if (request.name.empty()) continue;
    any = true;
    switch (request.outcome) {
      case Outcome::not_made:
        printf1("Matrix (%-6s) not available in this command: %s\n", keywords[kind], request.name);
        // This continues the loop over the requests, so the line with the size is skipped.
        continue;
      case Outcome::failed:
        printf1("Could not create matrix (%-6s): %s\n", keywords[kind], request.name);
        continue;
      case Outcome::created:
      case Outcome::replaced: break;
    }
    printf1("Created matrix (%-6s): %s [%d,%d]", keywords[kind], request.name, request.rows, request.cols);
    if (!request.extra.empty()) printf1(" %s", request.definition);
    if (request.outcome == Outcome::replaced)
      printf1(", replaced by %s", keywords[static_cast<int>(request.replaced_by)]);
    newline();
  }
  if (any) newline();
}

void mp_putvar(std::span<double> row, std::span<const VariableId> extra, Index current_case) {
  // The row must have at least as many elements as there are extra variables: with 5 elements and
  // 2 variables, elements 3 and 4 are filled.
  const std::span<double> values = row.last(extra.size());
  for (Index i = 0; i < std::ssize(extra); ++i) values[i] = get_data(extra[i], current_case);
}

}  // namespace zub

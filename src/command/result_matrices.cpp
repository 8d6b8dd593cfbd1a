#include "command/result_matrices.h"

#include "base/output.h"
#include "store/data_access.h"
#include "store/matrices.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

constexpr std::array<std::string_view, 5> keywords = {"mplog", "mppar", "mpcov", "mpgrad", "mpres"};

/// The keyword, with as many of the extra variables as the definition of a matrix has room for.
std::string definition_text(std::string_view keyword, std::span<const VariableId> extra) {
  for (; !extra.empty(); extra = extra.first(extra.size() - 1)) {
    std::string text = formatted("%s(%s)", keyword, joined_names(extra));
    if (text.size() <= max_matrix_definition) return text;
  }
  return std::string(keyword);
}

}  // namespace

void ModelResultMatrices::request(ResultKind kind, std::string_view name, VariableList extra) {
  requests_[static_cast<int>(kind)] = {std::string(name), std::move(extra)};
}

void ModelResultMatrices::create(ResultKind kind, Matrix values) {
  if (values.empty()) return;
  Request& request = requests_[static_cast<int>(kind)];
  for (Request& replaced : requests_) replaced.created = replaced.created && replaced.name != request.name;
  const std::string definition = definition_text(keywords[static_cast<int>(kind)], request.extra);
  request.created = mat_newmat(request.name, std::move(values), definition).has_value();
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
    const auto id = request.created ? mat_getidx(request.name) : std::nullopt;
    printf1("%s matrix (%-6s): %s", id ? "Created" : "Could not create", keywords[kind], request.name);
    if (id) {
      const MatrixSlot& slot = matrix_slot(*id);
      printf1(" [%d,%d]", slot.MatVal.rows(), slot.MatVal.cols());
      if (!request.extra.empty()) printf1(" %s", slot.MatDef);
    }
    newline();
  }
  if (any) newline();
}

void mp_putvar(std::span<double> row, std::span<const VariableId> extra, Index current_case) {
  const std::span<double> values = row.last(extra.size());
  for (Index i = 0; i < std::ssize(extra); ++i) values[i] = get_data(extra[i], current_case);
}

}  // namespace zub

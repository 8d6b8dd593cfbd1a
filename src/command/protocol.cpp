/*
 * Writes titled numbers, vectors and matrices to an optional protocol file. The printing methods
 * end in print and line, which do nothing without a file, so callers need no test of their own.
 */
#include "command/protocol.h"

#include "command/parameters.h"
#include "numeric/minimise/split_packed_symmetric.h"

namespace zub {

Protocol::Protocol(const ParameterStore& pm) : file_(pm.PMProtFd.file), format_(pm.PMPFmt) {
  // Variants count from 0 and levels from none, hence the 1: variant 0 becomes summary and 2
  // becomes evaluations.
  if (file_) PMProtFDef = static_cast<ProtocolLevel>(pm.PMProtFd.variant + 1);
}

void Protocol::line(std::span<const double> values) const {
  if (!file_) return;
  file_->numbers(format_, values);
  file_->newline();
}

void Protocol::prval(std::string_view title, double value) const { prvec(title, {&value, 1}); }

void Protocol::prvec(std::string_view title, std::span<const double> values) const {
  print("%s\n", title);
  line(values);
}

void Protocol::prmat(std::string_view title, const Matrix& matrix) const {
  print("%s\n", title);
  for (Index i = 0; i < matrix.rows(); ++i) line(matrix.row(i));
}

void Protocol::prhess(std::string_view title, const SplitPackedSymmetric& matrix) const {
  // Needed here because the loop writes through file_ directly.
  if (!file_) return;
  print("%s\n", title);
  for (Index i = 0; i < matrix.order(); ++i) {
    // The diagonal is stored apart, so line adds it and ends the row.
    file_->numbers(format_, matrix.left_of_diagonal(i));
    line({&matrix.Diag[i], 1});
  }
}

void prot_prni(Writer& protocol, std::string_view title, std::span<const int> values) {
  protocol.write(title);
  for (const int value : values) protocol.print(" %2d", value);
  protocol.newline();
}

}  // namespace zub

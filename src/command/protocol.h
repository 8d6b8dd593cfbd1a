#pragma once

#include <span>
#include <string_view>

#include "base/matrix.h"
#include "base/writer.h"

namespace zub {

struct ParameterStore;
class SplitPackedSymmetric;

/// How much a protocol holds: the levels of prot=, prot1= and prot2=.
enum class ProtocolLevel { none, summary, iterations, evaluations };

/// The protocol file of an iterative method. Without a file, writing does nothing.
class Protocol {
 public:
  Protocol() = default;
  explicit Protocol(const ParameterStore& pm);

  explicit operator bool() const { return file_ != nullptr; }
  Writer* file() const { return file_; }
  const NumberFormat& format() const { return format_; }

  /// The same protocol if it has at least this level, otherwise one that writes nothing.
  Protocol from(ProtocolLevel level) const { return PMProtFDef >= level ? *this : Protocol(); }

  template <class... Args>
  void print(Format<Args...> format, const Args&... args) const {
    if (file_) file_->print<Args...>(format, args...);
  }

  /// Writes a line of numbers in the format of pfmt=.
  void line(std::span<const double> values) const;

  // A title on a line of its own, and below it a number, a vector, a matrix or a lower triangle.
  void prval(std::string_view title, double value) const;
  void prvec(std::string_view title, std::span<const double> values) const;
  void prmat(std::string_view title, const Matrix& matrix) const;
  void prhess(std::string_view title, const SplitPackedSymmetric& matrix) const;

 private:
  Writer* file_ = nullptr;
  ProtocolLevel PMProtFDef = ProtocolLevel::none;  ///< the level that the user asked for
  NumberFormat format_;
};

/// Writes a title and whole numbers on one line.
void prot_prni(Writer& protocol, std::string_view title, std::span<const int> values);

}  // namespace zub

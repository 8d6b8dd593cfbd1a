#pragma once

#include "command/protocol.h"
#include "estimate/model_objective.h"
#include "numeric/minimise/objective.h"

namespace zub {

/// Shows the iterations of a minimiser on standard error, and writes them with their details to the protocol.
class ProgressTable final : public MinimiserObserver {
 public:
  ProgressTable(Minimiser algorithm, const EvaluationCounts& counts, const Protocol& protocol)
      : algorithm_(algorithm),
        counts_(counts),
        protocol_(protocol),
        details_(protocol.from(ProtocolLevel::iterations)) {}

  void begin_table() override;
  void iteration(const IterationLine& line) override;
  void hessian_examined(const SplitPackedSymmetric& hessian, bool positive_definite) override;
  void restart() override;
  void end_table();
  /// The last Hessian that a Newton search examined, if it was not positive definite.
  const std::optional<SplitPackedSymmetric>& indefinite_end() const { return indefinite_end_; }

  Writer* details() override { return details_.file(); }
  void show(std::string_view title, double value) override { details_.prval(title, value); }
  void show(std::string_view title, std::span<const double> values) override {
    details_.prvec(title, values);
  }
  void show(std::string_view title, const Matrix& matrix) override { details_.prmat(title, matrix); }
  void show(std::string_view title, const SplitPackedSymmetric& matrix) override {
    details_.prhess(title, matrix);
  }

 private:
  std::string headings() const;
  std::string text_of(const IterationLine& line) const;

  Minimiser algorithm_;
  const EvaluationCounts& counts_;
  Protocol protocol_;
  Protocol details_;
  std::optional<SplitPackedSymmetric> indefinite_end_;
};

}  // namespace zub

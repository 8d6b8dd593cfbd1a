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
  void hessian_examined(bool positive_definite) override;
  void restart() override;
  void end_table();
  /// Whether the last Hessian that a Newton search examined was not positive definite.
  bool ended_indefinite() const { return ended_indefinite_; }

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
  bool ended_indefinite_ = false;
};

}  // namespace zub

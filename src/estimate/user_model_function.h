#pragma once

#include <string_view>

#include "estimate/model_function.h"
#include "expr/function/function_evaluator.h"

namespace zub {

/// A user's function as a model: its arguments, in the order of their names, are the parameters.
class UserModelFunction final : public ModelFunction {
 public:
  UserModelFunction(FunctionEvaluator evaluator, Index arguments, std::string_view protocol_title)
      : evaluator_(std::move(evaluator)), arguments_(arguments), protocol_title_(protocol_title) {}

  Index NParm() const override { return arguments_; }
  Status evaluate(std::span<const double> TPar, ModelSums& sums) override;
  OnOverflow on_overflow() const override { return OnOverflow::stop_with_message; }
  void write_protocol_title(Writer& protocol) const override { protocol.print("%s\n\n", protocol_title_); }

 private:
  FunctionEvaluator evaluator_;
  Index arguments_;
  std::string_view protocol_title_;
};

}  // namespace zub

#pragma once

// Descriptions of log-linear models: A+B+A.B, AB (all interactions among A and B), (A+B).C, A[2] for one
// level of A. A description is expanded in two steps, runs of letters first and then products of sums, into
// a sum of effect terms.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/array.h"
#include "descr/loglinear/table.h"

namespace zub::loglinear {

/// The failures of a model request, with the codes that the reports have always used.
enum class ModelError {
  syntax = -1,
  unknown_dimension = -2,
  unreadable_level = -3,
  level_out_of_range = -4,
  too_many_dimensions = -5,
  expansion_space = -6,
  design_algorithm = -7,
  cannot_open = -8,
  empty_file = -9,
  bad_field = -10,
  short_line = -11,
  too_many_lines = -12,
  too_few_lines = -13,
};

/// One factor of an effect term: a dimension, perhaps only one of its levels.
struct Factor {
  int dim = 0;
  std::optional<std::int64_t> level;
};
using Term = Array<Factor>;

/// A description after both expansion steps.
struct ExpandedModel {
  std::string first;   ///< after the first step (`LLD1`)
  std::string second;  ///< after the second (`LLD2`)
  Array<Term> terms;   ///< the terms of `second`, in order
};

/// The syntax check of a description (`llmodcheck`); nothing when it is valid.
std::optional<ModelError> llmodcheck(std::string_view text, const ContingencyTable& table);

/// The first step (`expand1`): each run of two or more letters becomes the parenthesised sum of all its
/// non-empty subsets, by size and then by position.
std::variant<std::string, ModelError> expand1(std::string_view text);

/// The second step (`expand2`): the products of sums multiplied out.
std::variant<ExpandedModel, ModelError> expand2(std::string first);

/// Both steps of a description that `llmodcheck` accepted.
std::variant<ExpandedModel, ModelError> expand_model(std::string_view text);

/// "Error: TEXT" and the message of the code (`ll_error`). `count` fills the messages that hold a number.
void ll_error(ModelError error, std::string_view text, Index count = 0);

}  // namespace zub::loglinear

#pragma once

// What an nvar command is going to do, once its options have been checked against each other.

#include <memory>
#include <optional>

#include "data/nvar/case_matcher.h"
#include "data/nvar/options.h"
#include "data/output/record_writer.h"
#include "expr/evaluator.h"

namespace zub {

/// What bsize= is when it is not given, the cases that the definitions alone make without noc=, and the
/// first room of a data matrix that grows with its records.
inline constexpr int default_nvar_cases = 1000;

struct NvarPlan {
  NvarOptions options;
  VariableList variables;  ///< the new ones
  int capacity = 0;        ///< rows the columns have room for; writing directly, the most cases of a block
  bool grows = false;      ///< the columns grow with the records read, up to `row_limit`
  int row_limit = 0;       ///< the most rows of a growing data matrix: noc=, else as many as cases can count
  std::optional<Index> expected_records;  ///< how many records the source expected when the columns last grew

  std::unique_ptr<RecordSource> source;  ///< null when the definitions alone make the cases
  int VCJMax = 0;                        ///< the highest column that an expression refers to

  std::optional<Evaluator> isel;
  std::optional<Evaluator> vsel;
  std::optional<Evaluator> bsel;
  std::optional<Evaluator> stop;  ///< break=

  std::optional<CaseMatcher> matcher;  ///< with match=

  OutputFile* GDFd = nullptr;  ///< the file that is written directly
  std::optional<RecordWriter> writer;

  /// A row behind the others, for a record whose keys are wanted or which ends a block of the largest size.
  Index spare_row() const { return capacity; }
  Index rows_needed() const { return matcher || writer ? spare_row() + 1 : capacity; }
};

/// Checks the options, prints what will be done, and opens what is needed for it.
std::optional<NvarPlan> make_plan(NvarOptions options, VariableList variables, CommandFiles& files);

}  // namespace zub

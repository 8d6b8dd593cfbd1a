#pragma once

// Filling the columns of the new variables from the records: case by case, block by block, or by keys.

#include <optional>

#include "data/nvar/new_columns.h"

namespace zub {

struct BlockSizes {
  Index count = 0;
  Index smallest = 0;
  Index largest = 0;
};

struct FilledRows {
  Index rows = 0;        ///< rows that received a record
  bool is_full = false;  ///< the reading stopped because no row was left
  BlockSizes blocks;
  bool keys_not_unique = false;  ///< several records matched one case
};

/// The records go to the rows in their order, or to the file that is written directly.
std::optional<FilledRows> fill_in_order(NvarPlan& plan, RecordFeed& feed, NewColumns& columns);

/// The same in block mode.
std::optional<FilledRows> fill_by_blocks(NvarPlan& plan, RecordFeed& feed, NewColumns& columns);

/// Each record goes to the existing cases that have its keys.
std::optional<FilledRows> fill_by_keys(NvarPlan& plan, RecordFeed& feed, NewColumns& columns);

}  // namespace zub

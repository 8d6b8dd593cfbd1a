#include "data/nvar/rows.h"

#include <algorithm>
#include <new>
#include <vector>

#include "data/nvar/record_keys.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// Whether the rows are all taken. With noc= that saves reading the record that would be one too many.
bool is_full(const NvarPlan& plan, Index rows) {
  const bool can_grow = plan.grows && plan.capacity < plan.row_limit;
  return rows == plan.options.VTNOC || (rows == plan.capacity && !plan.writer && !can_grow);
}

/// The most times its rows that a data matrix grows by at once, however short the first records were.
constexpr Index most_growth = 16;

/// Gives a growing data matrix room for `row`, once a record for it has come. A quarter more rows at a time
/// keeps the peak of memory close to what the columns need in the end, when they shrink to the rows stored;
/// where the part of the file read tells how many records there are, room for about so many is taken at once.
/// That part may be unlike the rest, so the room grows by `most_growth` times at most, unless the smaller
/// part read at the last growth told about as many: each growth copies the columns into fresh memory.
Status make_room(NvarPlan& plan, NewColumns& columns, Index row) {
  if (!plan.grows || row < plan.capacity) return Status::ok;
  Index wanted = plan.capacity + plan.capacity / 4 + 1;
  if (const std::optional<Index> expected = plan.source ? plan.source->expected_records() : std::nullopt) {
    const Index slack = *expected / 64;
    const bool confirmed = plan.expected_records && std::abs(*plan.expected_records - *expected) <= slack;
    wanted = std::max(
        wanted, confirmed ? *expected + slack : std::min(*expected + slack, most_growth * plan.capacity));
    plan.expected_records = expected;
  }
  plan.capacity = static_cast<int>(std::min<Index>(plan.row_limit, wanted));
  try {
    columns.resize(plan.capacity);
  } catch (const std::bad_alloc&) {
    return fail("Insufficient memory for new variables.\n");
  }
  return Status::ok;
}

/// Writes the first `count` rows to the file.
void prn_gdf(NvarPlan& plan, RecordFeed& feed, Index count) {
  for (Index row = 0; row < count; ++row) plan.writer->write_case(row);
  feed.set_records_written(plan.writer->written().count);
}

/// The existing cases from `first` on, which have received no record.
Order cases_from(Index first) {
  Order cases(std::max<Index>(data_matrix.NOCDM - first, 0));
  std::iota(cases.begin(), cases.end(), static_cast<int>(first));
  return cases;
}

void put_no_match(const NvarPlan& plan, NewColumns& columns, const Order& cases) {
  for (const int row : cases) columns.put_no_match(row, plan.options.codes.MMatchVal);
}

/// Computes the whole-column variables. They see the no-match code in the `unmatched` cases, and get it too.
Status complete_columns(const NvarPlan& plan, NewColumns& columns, Index rows, const Order& unmatched) {
  put_no_match(plan, columns, unmatched);
  if (rows == 0 || !contains_type(plan.variables, VariableType::whole_column)) return Status::ok;
  if (failed(columns.put_t4var({.last = rows}))) return Status::failed;
  put_no_match(plan, columns, unmatched);
  return Status::ok;
}

/// Whether vsel, if there is one, chooses a stored row; nothing after an error.
std::optional<bool> tst_vsel(NvarPlan& plan, const RecordFeed& feed, Index row) {
  return plan.vsel ? feed.passes(*plan.vsel, "vsel", row) : true;
}

/// Moves on to the next record that vsel chooses, and stores it in `row`. break= ends the records.
RecordStatus store_next(NvarPlan& plan, RecordFeed& feed, NewColumns& columns, Index row) {
  for (std::optional<bool> selected = false; !*selected;) {
    if (const RecordStatus status = feed.next(row); status != RecordStatus::ready) return status;
    if (failed(make_room(plan, columns, row))) return RecordStatus::failed;
    if (failed(columns.store_or_report(row))) return RecordStatus::failed;
    selected = tst_vsel(plan, feed, row);
    if (!selected) return RecordStatus::failed;
  }
  if (!plan.stop) return RecordStatus::ready;
  const std::optional<bool> stops = feed.passes(*plan.stop, "break", row);
  if (!stops) return RecordStatus::failed;
  return *stops ? RecordStatus::exhausted : RecordStatus::ready;
}

/// Stored rows whose computed variables wait, to be evaluated many rows at once. They may wait where
/// nothing looks at a row before the filling ends and each definition reads its case only.
class WaitingRows {
 public:
  WaitingRows(const NvarPlan& plan, NewColumns& columns)
      : columns_(columns),
        waits_(!plan.writer && !plan.isel && !plan.vsel && !plan.stop && columns.defer_computed()) {}

  /// Adds `row`, stored when `records` records were read; computes the rows once they are many.
  Status add(Index row, Index records) {
    if (!waits_) return Status::ok;
    if (records_.empty()) first_ = row;
    records_.push_back(records);
    return std::ssize(records_) == most_waiting ? compute() : Status::ok;
  }

  /// Computes the rows that wait.
  Status compute() {
    if (records_.empty()) return Status::ok;
    const Status status = columns_.compute(first_, records_);
    records_.clear();
    return status;
  }

 private:
  static constexpr Index most_waiting = 1024;  ///< rows whose values fit into the cache

  NewColumns& columns_;
  bool waits_;
  Index first_ = 0;
  std::vector<Index> records_;  ///< for each row that waits
};

class BlockFiller {
 public:
  BlockFiller(NvarPlan& plan, RecordFeed& feed, NewColumns& columns)
      : plan_(plan), feed_(feed), columns_(columns) {}

  std::optional<FilledRows> fill();

 private:
  Status take_row();
  Status close_block();
  std::optional<Index> tst_bsel();

  NvarPlan& plan_;
  RecordFeed& feed_;
  NewColumns& columns_;
  Index start_ = 0;  ///< the open block consists of the rows from `start_` to before `end_`
  Index end_ = 0;
  double block_value_ = 0;  ///< the block variable in its first row
  BlockSizes sizes_;
};

std::optional<FilledRows> BlockFiller::fill() {
  while (!is_full(plan_, end_)) {
    const RecordStatus status = store_next(plan_, feed_, columns_, end_);
    if (status == RecordStatus::exhausted) break;
    if (status == RecordStatus::failed || failed(take_row())) return std::nullopt;
  }
  const bool full = is_full(plan_, end_);
  if (failed(close_block())) return std::nullopt;
  put_no_match(plan_, columns_, cases_from(end_));
  return FilledRows{.rows = end_, .is_full = full, .blocks = sizes_};
}

/// Adds the row behind the open block to that block, or begins the next block with it.
Status BlockFiller::take_row() {
  const Index row = end_;
  const double value = get_data(*plan_.options.DBLKVar, row);
  if (start_ == end_ || !(std::abs(value - block_value_) < EPSI1)) {
    if (failed(close_block())) return Status::failed;
    columns_.cpy_dmrow(row, end_);
    block_value_ = value;
  }
  if (++end_ > plan_.capacity) return fail("Error: exceeded max block size in file %s\n", plan_.GDFd->name());
  return Status::ok;
}

/// Completes the open block and leaves an empty one in the first row that is free afterwards.
Status BlockFiller::close_block() {
  if (start_ == end_) return Status::ok;
  if (failed(columns_.put_t4var({start_, end_, sizes_.count}))) return Status::failed;
  const std::optional<Index> size = plan_.bsel ? tst_bsel() : end_ - start_;
  if (!size) return Status::failed;
  if (*size > 0) {
    sizes_.smallest = sizes_.count++ == 0 ? *size : std::min(sizes_.smallest, *size);
    sizes_.largest = std::max(sizes_.largest, *size);
    if (plan_.writer) {
      prn_gdf(plan_, feed_, plan_.options.direct.GDKFlg ? 1 : *size);
    } else {
      start_ += *size;
    }
  }
  end_ = start_;
  return Status::ok;
}

/// Moves the cases that bsel chooses to the front of the block and counts them.
std::optional<Index> BlockFiller::tst_bsel() {
  Index count = 0;
  for (Index row = start_; row < end_; ++row) {
    const EvalResult result = plan_.bsel->v_eval1(row, feed_.context());
    if (failed(result.error)) {
      printf1("Can't evaluate bsel expression in case %d.\n", row + 1);
      prn_emsg2(result.error);
      return std::nullopt;
    }
    if (selects(result.value)) columns_.cpy_dmrow(row, start_ + count++);
  }
  return count;
}

}  // namespace

std::optional<FilledRows> fill_in_order(NvarPlan& plan, RecordFeed& feed, NewColumns& columns) {
  WaitingRows waiting(plan, columns);
  Index rows = 0;
  for (; !is_full(plan, rows); ++rows) {
    const RecordStatus status = store_next(plan, feed, columns, plan.writer ? 0 : rows);
    if (status == RecordStatus::failed) {
      (void)waiting.compute();  // a row before may not have a value either; that is said too
      return std::nullopt;
    }
    if (status == RecordStatus::exhausted) break;
    if (failed(waiting.add(rows, feed.records()))) return std::nullopt;
    if (plan.writer) prn_gdf(plan, feed, 1);
  }
  if (failed(waiting.compute())) return std::nullopt;
  const Index stored = data_matrix.DMDef ? data_matrix.NOCDM : rows;
  if (failed(complete_columns(plan, columns, stored, cases_from(rows)))) return std::nullopt;
  return FilledRows{.rows = rows, .is_full = is_full(plan, rows)};
}

std::optional<FilledRows> fill_by_blocks(NvarPlan& plan, RecordFeed& feed, NewColumns& columns) {
  return BlockFiller(plan, feed, columns).fill();
}

std::optional<FilledRows> fill_by_keys(NvarPlan& plan, RecordFeed& feed, NewColumns& columns) {
  RecordKeys keys(plan, feed);
  Array<bool> matched(data_matrix.NOCDM);
  FilledRows filled;
  for (Index used = 0; filled.rows < data_matrix.NOCDM && used != plan.options.VTNOC;) {
    const RecordStatus status = feed.next(used);
    if (status == RecordStatus::exhausted) break;
    if (status == RecordStatus::failed || failed(keys.evaluate(used))) return std::nullopt;
    const std::span<const int> cases = plan.matcher->fnd_match(keys.values());
    used += cases.empty() ? 0 : 1;
    for (const int row : cases) {
      filled.keys_not_unique |= matched[row];
      if (matched[row]) continue;
      if (failed(columns.store_or_report(row, "sorted case"))) return std::nullopt;
      const std::optional<bool> selected = tst_vsel(plan, feed, row);
      if (!selected) return std::nullopt;
      matched[row] = *selected;
      filled.rows += *selected ? 1 : 0;
    }
  }
  Order unmatched = cases_from(0);
  std::erase_if(unmatched, [&](int row) { return matched[row]; });
  if (failed(complete_columns(plan, columns, data_matrix.NOCDM, unmatched))) return std::nullopt;
  return filled;
}

}  // namespace zub

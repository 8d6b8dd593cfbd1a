#pragma once

#include <string_view>

#include "base/writer.h"
#include "descr/tables/two_way_table.h"

namespace zub::descr {

/// Prints each cell with its per cent of the total, of its row and of its column.
void print_two_way_table(const TwoWayTable& table);

/// Writes only the frequencies, one line per row.
void write_cells(Writer& out, const TwoWayTable& table);

/// Prints the tests of independence and the measures of association, or why the table has none.
void print_measures(const TwoWayTable& table, std::string_view x_name, std::string_view y_name,
                    const NumberFormat& format);

}  // namespace zub::descr

#pragma once

#include <string_view>

#include "command/parameters.h"
#include "graph/core/graph.h"

namespace zub::graphs {

/// How a list of nodes is written; numbered as in opt=.
enum class ListLayout { one_record = 1, record_per_node };

/// A result file that is written field by field, as in `out.node(i).real(x).end()`, in the formats of a
/// command. A node appears as its index, from 1, or as its number in the current graph.
class Records {
 public:
  Records(OutputFile& file, const IntegerFormat& integer_format, const NumberFormat& real_format)
      : file_(file), integer_format_(integer_format), real_format_(real_format) {}

  /// With the usual default for reals.
  Records(OutputFile& file, const ParameterStore& pm)
      : Records(file, pm.PMNFmt, pm.PMFmt.or_default(10, 4)) {}

  template <std::integral... Integer>
  Records& integers(Integer... values) {
    (file_.integer(integer_format_, static_cast<std::int64_t>(values)), ...);
    return *this;
  }

  Records& real(double value);
  Records& reals(std::span<const double> values);

  /// A value of the graph, or `substitute` if it is no edge.
  Records& cell(double value, double substitute) { return real(is_edge(value) ? value : substitute); }

  /// A 0 or a 1, as narrow as can be.
  Records& bit(bool value);

  Records& number(Node node);
  Records& numbers(NodeSpan nodes);
  Records& indices(NodeSpan nodes);

  /// The index, then the number.
  Records& node(Node node) { return integers(node + 1).number(node); }

  /// Both indices, then both numbers.
  Records& pair(Node first, Node second) {
    return integers(first + 1, second + 1).number(first).number(second);
  }

  /// Ends the record.
  void end();

  /// Writes whole records with the numbers of `nodes`. `lead` writes the fields that each record begins with.
  void list(NodeSpan nodes, ListLayout layout, const std::function<void()>& lead);

  /// The number of records that have been ended.
  Index count() const { return count_; }

  /// Prints how many records went to which file, unless they could not be written.
  Status report();

 private:
  OutputFile& file_;
  IntegerFormat integer_format_;
  NumberFormat real_format_;
  Index count_ = 0;
};

/// Most records of a file that a command makes up without data, such as a complete graph or all patterns.
/// More would only fill the disk.
inline constexpr Index max_records = 100'000'000;

/// Whether a file of `what` may have `records` records; if not, says so. `at_least` says that there would be
/// more.
bool fits_in_file(std::string_view what, Index records, bool at_least = false);

}  // namespace zub::graphs

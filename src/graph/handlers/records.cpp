/*
 * Builds result records field by field and counts them. Field methods return the object so that
 * calls can be chained, and `end` closes a record and raises the count. Node numbers come from the
 * current graph, so that graph must stay the same while records are written. `report` comes last
 * and prints the count once the file has passed its check.
 */
#include "graph/handlers/records.h"

#include "base/output.h"
#include "graph/definition/graph_data.h"

namespace zub::graphs {

bool fits_in_file(std::string_view what, Index records, bool at_least) {
  if (records <= max_records) return true;
  printf1("Error: too many records for the %s: %s%d (at most %d).\n", what, at_least ? "at least " : "",
          records, max_records);
  return false;
}

Records& Records::real(double value) {
  file_.number(real_format_, value);
  return *this;
}

Records& Records::reals(std::span<const double> values) {
  file_.numbers(real_format_, values);
  return *this;
}

Records& Records::bit(bool value) {
  file_.write(value ? "1 " : "0 ");
  return *this;
}

Records& Records::number(Node node) { return integers(current_graph()->gdd_node(node)); }

Records& Records::numbers(NodeSpan nodes) {
  for (const Node node : nodes) number(node);
  return *this;
}

Records& Records::indices(NodeSpan nodes) {
  for (const Node node : nodes) integers(node + 1);
  return *this;
}

void Records::end() {
  file_.newline();
  ++count_;
}

void Records::list(NodeSpan nodes, ListLayout layout, const std::function<void()>& lead) {
  // An empty list would give a step of 0, but the loop below then does not run, and no record is
  // written.
  const std::size_t per_record = layout == ListLayout::one_record ? nodes.size() : 1;
  for (; !nodes.empty(); nodes = nodes.subspan(per_record)) {
    lead();
    numbers(nodes.first(per_record)).end();
  }
}

Status Records::report() {
  if (failed(file_.check())) return Status::failed;
  printf1("%d records written to: %s\n", count_, file_.name());
  return Status::ok;
}

}  // namespace zub::graphs

// pdata: the current cases as a text file.

#include <cmath>

#include "data/commands.h"
#include "data/output/choice.h"
#include "data/output/record_descriptions.h"
#include "store/data_access.h"

namespace zub {
namespace {

/// What prn= asks for.
enum class Shape { records, triangle, square };

// Zero and negative values give records, and everything above 1 gives the square.
Shape shape_of(int prn) { return prn <= 0 ? Shape::records : prn == 1 ? Shape::triangle : Shape::square; }

/// The part of `order` that nn= or noc= asks for.
std::span<const int> case_range(const ParameterStore& pm, std::span<const int> order) {
  const Index count = std::ssize(order);
  // Cases of nn= count from 1, offsets from 0. Both ends are clamped so that subspan stays inside
  // `order`: with 10 cases, 4 and 20 give first = 3 and last = 10, thus seven cases. An end before
  // the beginning, such as 4 and 2, gives last = 3 and an empty range.
  const Index first = pm.PMNNFlg ? std::clamp<Index>(Index{pm.PMNN1} - 1, 0, count) : 0;
  // nn= takes precedence over noc=; without either the range runs to the last case.
  const Index last = pm.PMNNFlg ? pm.PMNN2 : pm.PMNOCFlg ? pm.PMNOC : count;
  return order.subspan(first, std::clamp(last, first, count) - first);
}

// The cast cuts off the fraction, so 10 gives 3. Whoever needs an exact square has to multiply
// back.
Index whole_root(Index n) { return static_cast<Index>(std::sqrt(static_cast<double>(n))); }

/// Writes lines of numbers and counts them.
class LineWriter {
 public:
  LineWriter(Writer& out, const RecordLayout& layout) : out_(out), layout_(layout) {}

  /// A string variable writes nothing.
  void write(VariableId id, std::span<const int> cases) {
    // Leaving here also keeps the line out of the count that is reported as the number of records.
    if (variable(id).is_string()) return;
    out_.numbers(layout_.format_of(id), get_column(id, cases));
    out_.newline();
    count_progress(++lines_, Progress::writing);
  }

  Index lines() const { return lines_; }

 private:
  Writer& out_;
  const RecordLayout& layout_;
  Index lines_ = 0;
};

// One line for each variable, with its values for all the cases side by side.
Index write_transposed(Writer& out, const RecordLayout& layout, std::span<const int> cases) {
  LineWriter writer(out, layout);
  for (const VariableId id : layout.variables) writer.write(id, cases);
  return writer.lines();
}

Index write_as_matrix(Writer& out, const RecordLayout& layout, std::span<const int> cases, Shape shape) {
  LineWriter writer(out, layout);
  // Taken before the loop, because `cases` shrinks with every line. Without cases the side is 0,
  // but then the loop does not start.
  const Index side = whole_root(std::ssize(cases));
  for (Index row = 1; !cases.empty(); ++row) {
    // The triangle has lines of 1, 2, 3 and so on values, and the last takes what is left: 8 cases
    // give 1, 2, 3 and 2. The square has lines of equal length: 9 cases give three lines of 3.
    const Index length = std::min(shape == Shape::square ? side : row, std::ssize(cases));
    writer.write(layout.variables.front(), cases.first(length));
    cases = cases.subspan(length);
  }
  return writer.lines();
}

Status report(OutputFile& out, Index records, Index variables) {
  prn_message(records, true, Progress::writing);
  // Checked before the message, so that a failed output is not announced as written.
  if (failed(out.check())) return Status::failed;
  printf1("%d records with %d variables written to: %s\n", records, variables, out.name());
  return Status::ok;
}

Status write_records(const ParameterStore& pm, RecordLayout layout, std::span<const int> cases) {
  // The description reads strings by their columns, which numbers of varying width would move.
  if (pm.PMZUBFd && contains_type(layout.variables, VariableType::string)) {
    layout.column_widths = widest_numbers(layout, cases);
  }
  RecordWriter writer(*pm.PMFd, std::move(layout));
  const int cases_per_record = writer.layout().cases_per_record;
  for (Index i = 0; i < std::ssize(cases); ++i) {
    writer.write_case(cases[i]);
    // The count grows only when a record is completed, so progress is shown at those cases alone:
    // with two cases per record, after the second, the fourth and so on.
    if ((i + 1) % cases_per_record == 0) count_progress(writer.written().count, Progress::writing);
  }
  // Must come before the report and the descriptions, which need the count and the notes on a last
  // short record.
  writer.finish();
  const Index variables = std::ssize(writer.layout().variables);
  if (failed(report(*pm.PMFd, writer.written().count, variables))) return Status::failed;
  if (pm.PMZUBFd) dzub(*pm.PMZUBFd, pm.PMFd->name(), writer);
  if (pm.PMSPSSFd) dspss(*pm.PMSPSSFd, pm.PMFd->name(), writer);
  return Status::ok;
}

}  // namespace

Status pdata(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  if (!pm) return Status::failed;
  const std::optional<VariableList> variables = chosen_variables(*pm);
  if (!variables) return Status::failed;
  const Shape shape = shape_of(pm->PMPRNO);
  if (pm->PMPRNO != 0 && variables->size() != 1) {
    return fail("Error: prn options can only be used with a single variable.\n");
  }
  const std::optional<Order> order = chosen_case_order(*pm);
  if (!order) return Status::failed;
  const std::span<const int> cases = case_range(*pm, *order);
  // For 10 cases the root is 3 and 3 * 3 is 9, so they are refused; 9 cases pass.
  if (const Index side = whole_root(std::ssize(cases));
      shape == Shape::square && side * side != std::ssize(cases)) {
    return fail("Error: number of cases not compatible with prn=2 option.\n");
  }

  OutputFile& out = *pm->PMFd;
  // At least one case per record, because write_records takes a remainder by this number.
  const RecordLayout layout{.variables = *variables,
                            .separator = pm->XSEPC,
                            .zero_padded = pm->PML0 != 0,
                            .cases_per_record = std::max(pm->PMNQ, 1),
                            .values_per_line = pm->PMNC};
  if (shows_progress()) printfe("Writing: %s\n", out.name());
  // Transposing goes before the shapes of prn=. Both branches return without writing a
  // description, since they use no RecordWriter.
  if (pm->PMTransp) return report(out, write_transposed(out, layout, cases), std::ssize(cases));
  if (shape != Shape::records) return report(out, write_as_matrix(out, layout, cases, shape), 1);
  return write_records(*pm, layout, cases);
}

}  // namespace zub

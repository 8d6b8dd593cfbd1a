// sma and smd: moving averages and running medians of variables, in the order of the cases.

#include "numeric/smoothing/series.h"

#include "descr/commands.h"
#include "descr/common.h"

namespace zub {
namespace {

using namespace descr;

const char* name_of(EndRule rule) {
  switch (rule) {
    case EndRule::copy_on: return "copy-on end-value rule";
    case EndRule::replicate: return "replicate end-value rule";
    case EndRule::smooth: break;
  }
  return "end-value smoothing";
}

/// Lists each variable beside what `smooth` makes of it, on the screen or in the file of df=.
template <class Smoother>
void list_smoothed(const ParameterStore& pm, Smoother smooth) {
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  Writer& out = pm.PMF1d ? *pm.PMF1d : results();
  // Numbers from 0 the variables that have values. One without values still gets its heading but
  // uses up no number.
  Index listed = 0;
  Index records = 0;
  for (const VariableId id : pm.PMVIdx) {
    out.print("%s: %s\n", pm.PMF1d ? "# Var" : "\nVariable", variable(id).VName);
    const Array<double> values = pm.selection.getd1(id, std::nullopt, true);
    if (values.empty()) continue;
    // The smoother overwrites what it is given, so it works on a copy and the original values
    // remain for the first column.
    Array<double> smoothed = values;
    smooth(smoothed);
    for (Index i = 0; i < std::ssize(values); ++i) {
      out.print("%3d %6d ", listed, i + 1);
      write_row(out, format, std::array{values[i], smoothed[i]});
    }
    ++listed;
    records += std::ssize(values);
  }
  if (pm.PMF1d) report_records(records, *pm.PMF1d);
}

Status moving_averages(const ParameterStore& pm) {
  const std::span<const double> weights = pm.PMTP;
  if (weights.size() < 2) return fail("Error: gss parameter must specify at least two weights.\n");
  // Whatever is not the replicate rule becomes copy-on, so the third rule, which running medians
  // accept, is not reached from here.
  const EndRule rule = EndRule{pm.PMOPT} == EndRule::replicate ? EndRule::replicate : EndRule::copy_on;
  const int repeat = std::max(pm.PMR, 1);

  printf1("Weights:");
  double sum = 0;
  // The weights are listed from the centre outwards and mirrored to the left. For 0.5 and 0.25, m
  // runs from -1 to 1, which prints 0.25 0.5 0.25 and makes the sum 1.
  for (Index m = 1 - std::ssize(weights); m < std::ssize(weights); ++m) {
    printf1(" %lg", weights[std::abs(m)]);
    sum += weights[std::abs(m)];
  }
  newline();
  if (std::ranges::min(weights.subspan(1)) < 0) return fail("Error: negative weights are not allowed.\n");
  printf1("Sum of weights: %lg\nUsing: %s.\nRepeat factor: %d\n", sum, name_of(rule), repeat);
  list_smoothed(pm, [&](std::span<double> y) { s_sma(y, weights, repeat, rule); });
  return Status::ok;
}

Status running_medians(const ParameterStore& pm) {
  const EndRule rule{pm.PMOPT};
  // The conversion above accepts any number, so the range has to be tested here, before the rule
  // is named or passed on. The comparison follows the numeric values of the enumerators.
  if (!pm.smoother || rule < EndRule::copy_on || rule > EndRule::smooth) return fail(Message::syntax);
  const std::string& smoother = *pm.smoother;
  printf1("Using: sm=[%s]\nUsing: %s.\n", smoother, name_of(rule));
  // The smoother is echoed before it is checked, and the heading goes to the file only after the
  // check, so a rejected one leaves no line there.
  if (!is_compound_smoother(smoother)) return fail("Syntax error: [%s]\n", smoother);
  if (pm.PMF1d) pm.PMF1d->print("# Running medians [%s]\n", smoother);
  list_smoothed(pm, [&](std::span<double> y) { return s_smd(y, smoother, rule); });
  return Status::ok;
}

}  // namespace

Status sma(Command& command) {
  return run_on_data(command, {.title = "Moving averages.", .sel = Sel::applied}, moving_averages);
}

Status smd(Command& command) {
  return run_on_data(command, {.title = "Running Median Smoother.", .sel = Sel::applied}, running_medians);
}

}  // namespace zub

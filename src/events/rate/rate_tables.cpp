#include "events/rate/rate_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/constants.h"
#include "command/parameter_values.h"
#include "events/blanks.h"
#include "events/rate/cox/baseline.h"
#include "events/rate/result_tables.h"

namespace zub::events {
namespace {

struct TimeAxis {
  double PRTTA;  ///< first time
  double PRTTD;  ///< step
  double PRTTB;  ///< last time

  /// How far beyond the last time a time still counts as the last one.
  double tolerance() const { return std::min(EPSI1, PRTTD / 2); }

  /// The number of times, and so of rows in a table.
  double rows() const { return std::floor((PRTTB + tolerance() - PRTTA) / PRTTD) + 1; }
};

/// Most rows in one table. More would only fill the disk.
constexpr int max_table_rows = 100000;

/// What the brackets of one item hold.
struct TableRequest {
  std::optional<TimeAxis> axis;
  Array<double> x;  ///< the factor of each parameter: 1 for a constant, 0 for a covariate that is not given
};

struct TableFile {
  OutputFile* PRTFd;        ///< the file
  std::string_view title;   ///< of its header
  Index PRTIdx = 0;         ///< the number of its next table
  bool has_header = false;  ///< an item has been written to it

  /// The file, with its header in front of what the first item writes. A refused item writes nothing,
  /// so that a file named only by refused items stays as it was.
  Writer& out() {
    if (!has_header) PRTFd->print("# %s\n", title);
    has_header = true;
    return *PRTFd;
  }
};

/// Reads "tab=0(1)10" or "NAME=value"; false for anything else.
bool read_setting(Scanner& scan, const RateParameterLayout& layout, TableRequest& request) {
  if (scan.accept("tab=")) {
    const auto range = parameter::read_range(scan);
    if (!range || range->from < 0 || range->step <= 0 || range->from >= range->to) return false;
    request.axis = {range->from, range->step, range->to};
    return range->to + range->step > range->to;  // a step that rounding swallows would never arrive
  }
  const std::optional<VariableId> covariate = get_vidx(scan.name());
  const std::optional<double> value = covariate && scan.accept('=') ? scan.real() : std::nullopt;
  if (!value) return false;
  for (Index k = 0; k < layout.NParm(); ++k) {
    if (layout.parameters[k].covariate == covariate) request.x[k] = *value;
  }
  return true;
}

/// prate(settings)=file
struct TableItem {
  std::string_view settings;
  std::string_view file;
};

TableItem split_item(std::string_view text) {
  Scanner scan(text);
  scan.accept("prate");
  const std::string_view settings = scan.group().value_or("");
  scan.accept('=');
  return {settings, scan.rest()};
}

std::optional<TableRequest> read_request(Scanner scan, const RateParameterLayout& layout) {
  TableRequest request;
  for (const RateParameter& parameter : layout.parameters) request.x.push_back(parameter.covariate ? 0 : 1);
  while (!scan.at_end()) {
    if (!read_setting(scan, layout, request) || !(scan.accept(',') || scan.at_end()))
      return fail(Message::syntax);
  }
  return request;
}

/// The files that the items have named so far. Tables for one of them continue it.
class TableFiles {
 public:
  TableFiles(CommandFiles& files, std::string_view title) : files_(files), title_(title) {}

  /// Null, after a message, when the file cannot be opened. Valid until the next call.
  TableFile* open(const std::string& name) {
    for (TableFile& known : known_) {
      if (known.PRTFd->name() == name || same_file(known.PRTFd->name(), name)) return &known;
    }
    OutputFile* file = files_.open_output(name);
    if (!file) return nullptr;
    return &known_.emplace_back(TableFile{.PRTFd = file, .title = title_});
  }

 private:
  CommandFiles& files_;
  std::string_view title_;
  std::vector<TableFile> known_;
};

/// Lists the estimates of a transition with the values of their covariates.
void write_coefficients(Writer& out, const NumberFormat& format, const FittedModel& fitted, Index transition,
                        std::span<const double> x) {
  const RateSetup& setup = fitted.setup;
  const int name_width = variable_table.VNameLen + 1;
  out.print("\n# Idx SN Org Des MT %-*s%s     Coeff%s Covariate\n# ", name_width, "Variable",
            blanks(format.width - 10), blanks(format.width - 9));
  out.repeat('-', name_width + 2 * format.width + 19);

  const ParameterRange range = setup.layout.transitions[transition].all;
  for (Index k = range.first; k < range.end(); ++k) {
    const RateParameter& parameter = setup.layout.parameters[k];
    const bool is_plain_constant = setup.model.RMTyp == RateModel::period_specific && !parameter.covariate;
    out.print("\n# %s%-*s", parameter_key(setup, transition, k), name_width,
              is_plain_constant ? "Constant" : parameter_name(setup.model, parameter));
    out.numbers(format, std::array{fitted.estimates[k], x[k]});
  }
  out.newline();
}

/// Writes survivor function, density and rate of one transition along the time axis.
void prstab(TableFile& file, const NumberFormat& format, const FittedModel& fitted, Index transition,
            const TableRequest& request) {
  Writer& out = file.out();
  out.print("\n# ID %sTime%sSurv.F %sDensity%sRate\n# ", blanks(format.width - 4), blanks(format.width - 5),
            blanks(format.width - 7), blanks(format.width - 3));
  out.rule('-', 4 * format.width + 6);

  const auto [first, step, last] = *request.axis;
  Unit unit{fitted.setup.layout.transitions[transition], fitted.estimates, request.x};
  for (unit.tf = first; unit.tf <= last + request.axis->tolerance(); unit.tf += step) {
    const std::optional<Stretch> stretch = fitted.function ? fitted.function->get_rate(unit) : std::nullopt;
    if (!stretch) {
      out.write("# Calculation not possible.\n");
      break;
    }
    const double survivor = std::exp(-stretch->cumulated);
    const double density = survivor > 0 ? stretch->rate * survivor : 0;
    out.print("%4d ", file.PRTIdx);
    out.numbers(format, std::array{unit.tf, survivor, density, stretch->rate});
    out.newline();
  }
  out.newline();
  ++file.PRTIdx;
}

/// Whether the tables along the axis are short enough to be written; if not, says so.
bool fits_in_table(const TimeAxis& axis) {
  const double rows = axis.rows();
  if (rows <= max_table_rows) return true;
  printf1("Error: too many rows in the rate table: %.15g (at most %d).\n", rows, max_table_rows);
  return false;
}

/// Writes all that one item asks for.
void prn_prs(TableFile& file, const ParameterStore& pm, const FittedModel& fitted,
             const TableRequest& request) {
  const Index transitions = fitted.setup.data.table.NTran1();
  if (fitted.cox) {
    Writer& out = file.out();
    for (Index i = 0; i < transitions; ++i) {
      if (i > 0) out.newline();
      write_coefficients(out, pm.PMTFmt, fitted, i, request.x);
    }
    write_baseline_tables(out, pm.PMMFmt, *fitted.cox, fitted.estimates, request.x, file.PRTIdx);
  } else if (request.axis) {
    if (!fits_in_table(*request.axis)) return;
    Writer& out = file.out();
    out.print("\n# Time axis: %lg (%lg) %lg\n", request.axis->PRTTA, request.axis->PRTTD,
              request.axis->PRTTB);
    for (Index i = 0; i < transitions; ++i) {
      write_coefficients(out, pm.PMTFmt, fitted, i, request.x);
      prstab(file, pm.PMMFmt, fitted, i, request);
    }
  } else {
    printf1("Error: need tab parameter for time axis.\n");
  }
}

}  // namespace

void prate(const FittedModel& fitted, const ParameterStore& pm, CommandFiles& files) {
  printf1("Calculating estimated rates.\n");
  TableFiles table_files(files, fitted.cox ? "Cox Model. Baseline Rate Calculation." : "Estimated Rates.");
  int number = 0;
  for (const std::string& text : pm.rate_tables) {
    printf1("[%2d] %s\n", ++number, text);
    const TableItem item = split_item(text);
    TableFile* file = table_files.open(std::string(item.file));
    if (!file) continue;
    if (const auto request = read_request(Scanner(item.settings), fitted.setup.layout))
      prn_prs(*file, pm, fitted, *request);
  }
}

Status check_table_files(const ParameterStore& pm, const CommandFiles& files) {
  for (const std::string& text : pm.rate_tables) {
    const std::string_view name = split_item(text).file;
    if (files.holds(name)) return ps_err(name);
  }
  return Status::ok;
}

}  // namespace zub::events

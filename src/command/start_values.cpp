/*
 * Collects start values and bounds in three parallel arrays, which stay equally long because add
 * appends to all of them. The first source present is used alone, a list in the parameters before
 * a file, and zeros fill what is missing up to n.
 */
#include "command/start_values.h"

#include "base/messages.h"
#include "base/scanner.h"
#include "command/parameters.h"

namespace zub {
namespace {

void add(StartValues& start, double value, std::optional<double> lower = {},
         std::optional<double> upper = {}) {
  start.values.push_back(value);
  // Each bound has its own default: value 2 with only a lower bound of 0 gets 0 and 3.
  start.lower.push_back(lower.value_or(value - 1));
  start.upper.push_back(upper.value_or(value + 1));
}

/// Reads up to `n` lines of a value and its optional bounds. The file is not one of the command's own, since
/// ppar= may replace it with the estimates.
Status read_file(const std::string& path, Index n, StartValues& start) {
  printf1("Reading starting values from: %s\n", path);
  const auto file = InputFile::open(path);
  if (!file) return fail("Error: can't open %s\n", path);
  // Skipped lines count in number, so that messages name the line of the file, but not towards n.
  for (Index number = 1; std::ssize(start.values) < n; ++number) {
    const auto line = file->read_line();
    if (!line) break;
    if (!check_drec(*line)) continue;
    Scanner scan(*line);
    const auto value = scan.real();
    if (!value) return fail("Error: can't read line %d of %s.\n", number, path);
    // Read in a statement of its own, since the order in which arguments are evaluated is not
    // fixed.
    const auto lower = scan.real();
    add(start, *value, lower, scan.real());
  }
  // The loop also ends when a read fails, so that case is told from the end of the file here.
  return file->failed() ? fail(Message::unreadable_input_file) : Status::ok;
}

}  // namespace

std::optional<StartValues> get_dsv(const ParameterStore& pm, Index n) {
  StartValues start;
  if (!pm.PMXX.empty()) {
    for (Index i = 0; i < std::min(n, std::ssize(pm.PMXX)); ++i) {
      add(start, pm.PMXX[i], pm.PMXA[i], pm.PMXB[i]);
    }
    printf1("Got %d starting value(s) from xp parameter.\n", start.values.size());
  } else if (pm.PMDSVName && failed(read_file(*pm.PMDSVName, n, start))) {
    return std::nullopt;
  }

  const Index found = std::ssize(start.values);
  // Set before the padding, so that filled-in zeros do not count as given.
  start.DSVFlg = found > 0;
  if (start.DSVFlg) {
    if (found < n) printf1("Warning: found %d, would need %d starting values.\n", found, n);
    newline();
  }
  for (Index i = found; i < n; ++i) add(start, 0);
  return start;
}

}  // namespace zub

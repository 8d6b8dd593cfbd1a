#include "command/parameter_values.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/constants.h"
#include "base/messages.h"
#include "store/variable_list.h"

namespace zub::parameter {
namespace {

constexpr std::size_t max_short_list = 10;
constexpr std::size_t max_patterns = 20;
constexpr std::size_t max_merge_files = 50;
constexpr std::size_t max_model_texts = 50;

/// Empty when not even one reads.
std::vector<int> read_integers(Scanner& scan) {
  std::vector<int> values;
  read_list(scan, [&](Scanner& entry) {
    const auto value = entry.integer();
    if (value) values.push_back(*value);
    return value.has_value();
  });
  return values;
}

Read read_first_ten(Item& item, std::vector<int>& values) {
  values = read_integers(item.scan);
  values.resize(std::min(values.size(), max_short_list));
  return done_if(!values.empty());
}

std::optional<std::pair<double, double>> read_bounds(Scanner& scan) {
  const auto lower = read_real(scan);
  const auto upper = lower && scan.accept(',') ? read_real(scan) : std::nullopt;
  if (!upper) return std::nullopt;
  return std::pair(*lower, *upper);
}

std::optional<int> read_pattern_element(Scanner& scan) {
  if (is_digit(scan.peek())) return scan.integer();
  if (scan.accept('?')) return pattern_question_mark;
  if (scan.accept('+')) return pattern_plus;
  if (scan.accept('-')) return pattern_minus;
  if (scan.accept('*')) return pattern_star;
  return std::nullopt;
}

void warn_of_episode_variables(const ParsedList& list) {
  if (contains_type(list.plain, VariableType::episode) ||
      contains_type(list.bracketed, VariableType::episode)) {
    p_warn(Warning::episode_variables_in_list);
  }
}

WriteMode read_write_mode(Scanner& scan) { return scan.accept('a') ? WriteMode::append : WriteMode::replace; }

/// Reads "=name" and opens the file.
Read open_named(Item& item, ParameterFile& file, WriteMode mode) {
  const auto name = item.scan.accept('=') ? get_fn(item.scan) : std::nullopt;
  if (!name) return Read::refused;
  item.files.release(std::exchange(file.file, nullptr));  // a second parameter of a kind replaces the first
  file.file = item.files.open_output(*name, mode);
  return file.file ? Read::done : Read::reported;  // "Error: can't open: name" says all
}

/// Reads the optional list in parentheses behind a keyword.
template <class ReadEntry>
bool read_options(Scanner& scan, ReadEntry read_entry) {
  if (!scan.accept('(')) return true;
  while (!scan.accept(')')) {
    if (!read_entry(scan) || (scan.peek() != ')' && !scan.accept(','))) return false;
  }
  return true;
}

bool read_positive(Scanner& scan, int& value) {
  value = scan.integer().value_or(0);
  return value > 0;
}

bool read_dvar_option(Scanner& scan, VariableDescriptionOptions& options) {
  if (scan.accept("fn=")) return read_positive(scan, options.PMDVARFN);
  if (scan.accept("pn=")) return read_positive(scan, options.PMDVARPN);
  if (scan.accept("p=")) return read_positive(scan, options.PMDVARP);
  const bool is_pn = scan.accept("pn(");
  if (!is_pn && !scan.accept("p(")) return false;
  auto& entry = options.entries.emplace_back();
  entry.PMDVARVName = scan.name();
  entry.is_pn = is_pn;
  return !entry.PMDVARVName.empty() && scan.accept(")=") && read_positive(scan, entry.PMDVARVNL);
}

}  // namespace

void prn_perr(std::string_view text) {
  constexpr int shown = 20;
  printf1("Error: %.*s%s\n", shown, text, text.size() > shown ? " ..." : "");
}

Read get_tp(Item& item, PointList kind) {
  item.pm.PMQOFlg = item.pm.PMQTFlg = false;
  return done_if(read_points(item.scan, kind, item.pm.PMTP));
}

Read get_cn(Item& item) {
  const std::vector<int> values = read_integers(item.scan);
  item.pm.PMCN.assign(values.begin(), values.end());
  return done_if(!values.empty());
}

Read get_flags(Item& item, FlagList& flags) {
  flags.reset();
  for (const int number : read_integers(item.scan)) {
    if (number < 1 || number >= std::ssize(flags)) return Read::refused;
    flags.set(number);
  }
  return done_if(flags.any());
}

Read key_columns(Item& item) { return read_first_ten(item, item.pm.PMSK); }

Read residual_kinds(Item& item) { return read_first_ten(item, item.pm.PMRes); }

Read missing_value_codes(Item& item) {
  std::vector<double>& codes = item.pm.PMPMVal;
  codes.clear();
  return done_if(read_list(item.scan, [&](Scanner& entry) {
    const auto code = codes.size() < max_short_list ? read_real(entry) : std::nullopt;
    if (code) codes.push_back(*code);
    return code.has_value();
  }));
}

Read get_xp(Item& item) {
  ParameterStore& pm = item.pm;
  pm.PMXX = pm.PMXA = pm.PMXB = {};
  return done_if(read_list(item.scan, [&](Scanner& entry) {
    const auto x = read_real(entry);
    if (!x) return false;
    std::optional bounds = std::pair(*x - 1, *x + 1);
    if (entry.accept('[')) {
      bounds = read_bounds(entry);
      if (!bounds || !entry.accept(']')) return false;
    }
    pm.PMXX.push_back(*x);
    pm.PMXA.push_back(bounds->first);
    pm.PMXB.push_back(bounds->second);
    return true;
  }));
}

Read get_box(Item& item) {
  ParameterStore& pm = item.pm;
  pm.PMBoxL = pm.PMBoxU = {};
  return done_if(read_list(item.scan, [&](Scanner& entry) {
    const auto bounds = read_bounds(entry);
    if (!bounds || bounds->second <= bounds->first) return false;
    pm.PMBoxL.push_back(bounds->first);
    pm.PMBoxU.push_back(bounds->second);
    return true;
  }));
}

Read get_pattern(Item& item) {
  std::vector<Pattern>& patterns = item.pm.PMPS;
  patterns.clear();
  for (bool more = item.scan.accept('['); more; more = item.scan.accept(",[")) {
    if (patterns.size() == max_patterns) return Read::refused;
    Pattern& pattern = patterns.emplace_back();
    do {
      const auto element = read_pattern_element(item.scan);
      if (!element) return Read::refused;
      pattern.push_back(*element);
    } while (item.scan.accept(','));
    if (!item.scan.accept(']')) return Read::refused;
  }
  return Read::done;
}

Read get_fmt(Item& item, std::vector<NumberFormat>& formats) {
  formats.clear();
  return done_if(read_list(item.scan, [&](Scanner& entry) {
    const auto width = entry.integer();
    if (width) formats.push_back(makefmt(*width, entry.accept('.') ? entry.integer().value_or(0) : 0));
    return width.has_value();
  }));
}

Read recodings(Item& item) {
  item.pm.PRC.clear();
  return done_if(read_list(item.scan, [&](Scanner& entry) {
    const auto new_code = entry.integer();
    if (!new_code || !entry.accept('[')) return false;
    Recoding group{*new_code, read_integers(entry)};
    if (group.old_codes.empty() || !entry.accept(']')) return false;
    item.pm.PRC.push_back(std::move(group));
    return true;
  }));
}

bool get_var(Scanner& scan, ParameterStore& pm) {
  const auto list = get_nvia(scan);
  if (!list) return false;
  warn_of_episode_variables(*list);
  pm.PMVIdx = list->plain;
  pm.PMZIdx = list->bracketed;
  return true;
}

Read get_plain_list(Item& item, VariableList& list) {
  const auto parsed = get_nvia(item.scan);
  if (!parsed) return Read::refused;
  if (!parsed->bracketed.empty()) {
    p_err(Message::brackets_in_list);
    return Read::refused;
  }
  warn_of_episode_variables(*parsed);
  list = parsed->plain;
  return Read::done;
}

Read get_variable(Item& item, std::optional<VariableId>& id) {
  id = get_vidx(item.scan.take_until("(),:<=[]"));
  if (id) return Read::done;
  prn_perr(Scanner(item.start).skip_nc());
  printf1("Undefined variable.\n");
  return Read::reported;
}

Read get_matrix(Item& item, std::optional<MatrixId>& id) {
  const auto name = get_mname(item.scan);
  id = name ? mat_getidx(*name) : std::nullopt;
  if (!id) printf1("Error: undefined matrix name.\n");
  return done_if(id.has_value());
}

Read get_mp(Item& item, ResultKind kind) {
  VariableList extra;
  if ((kind == ResultKind::mpgrad || kind == ResultKind::mpres) && item.scan.accept("(v=")) {
    if (get_plain_list(item, extra) != Read::done || !item.scan.accept(')')) return Read::refused;
    (kind == ResultKind::mpgrad ? item.pm.PM2VIdx : item.pm.PM3VIdx) = extra;
  }
  if (!item.scan.accept('=')) return Read::refused;
  const std::string_view name = item.scan.skip_com();
  if (!mat_ncheck(name) || name.size() > max_name_length || !item.at_end()) {
    printf1("Error: %s\nNo valid matrix name.\n", item.text());
    return Read::refused;
  }
  item.pm.results.request(kind, name, std::move(extra));
  return Read::done;
}

std::optional<std::string_view> get_fn(Scanner& scan) {
  const std::string_view name = scan.skip_com();
  if (name.empty() || name.size() > max_file_name) return std::nullopt;
  return name;
}

Read get_file(Item& item, ParameterFile& file, bool numbered) {
  WriteMode mode = read_write_mode(item.scan);
  file.variant = !numbered ? 0 : item.scan.accept('1') ? 1 : item.scan.accept('2') ? 2 : 0;
  if (mode == WriteMode::replace) mode = read_write_mode(item.scan);
  return open_named(item, file, mode);
}

Read get_input(Item& item, InputFile*& file) {
  const auto name = get_fn(item.scan);
  if (!name) return Read::refused;
  file = item.files.open_input(*name);
  return file ? Read::done : Read::reported;
}

Read get_mf(Item& item) {
  std::vector<MergeFile>& files = item.pm.merge_files;
  files.clear();
  const auto entry_follows = [&] {
    Scanner ahead = item.scan;
    return ahead.accept(',') && !ahead.take_until("[,)=").empty() && ahead.peek() == '[';
  };
  do {
    if (files.size() == max_merge_files) {
      printf1("Error: exceeded max number of merge files.\n");
      return Read::refused;
    }
    const std::string_view name = item.scan.take_until("[");
    if (name.empty() || name.size() > max_file_name || !item.scan.accept('[')) return Read::refused;
    const std::vector<int> columns = read_integers(item.scan);
    if (columns.size() < 4 || !item.scan.accept(']')) return Read::refused;
    InputFile* file = item.files.open_input(name);
    if (!file) return Read::refused;
    files.push_back({file, columns[0], columns[1], columns[2], columns[3]});
  } while (entry_follows() && item.scan.accept(','));
  return Read::done;
}

Read function_file(Item& item) {
  const WriteMode mode = read_write_mode(item.scan);
  item.pm.pfn_text = item.scan.group().value_or("");
  return item.pm.pfn_text.empty() ? Read::refused : open_named(item, item.pm.PMPFNFd, mode);
}

Read variable_description(Item& item) {
  const WriteMode mode = read_write_mode(item.scan);
  VariableDescriptionOptions& options = item.pm.dvar = {};
  if (!read_options(item.scan, [&](Scanner& entry) { return read_dvar_option(entry, options); })) {
    return Read::refused;
  }
  const int ways_used = (options.PMDVARP > 0) + (options.PMDVARPN > 0) + !options.entries.empty();
  return ways_used > 1 ? Read::refused : open_named(item, item.pm.PMDVARFd, mode);
}

Read archive_description(Item& item) {
  const WriteMode mode = read_write_mode(item.scan);
  const bool valid = read_options(item.scan, [&](Scanner& entry) {
    const bool is_zoo = entry.accept("zoo=");
    if (!is_zoo && !entry.accept("vdf=")) return false;
    const std::string_view name = entry.skip_com();
    (is_zoo ? item.pm.PMARCFZOOF : item.pm.PMARCFVDFF) = name;
    return name.size() <= max_file_name;
  });
  return valid ? open_named(item, item.pm.PMARCFd, mode) : Read::refused;
}

Read get_groups(Item& item, std::vector<std::string>& groups) {
  groups.clear();
  return done_if(read_list(item.scan, [&](Scanner& entry) {
    const std::string_view inside = entry.peek() == '[' ? entry.group().value_or("") : "";
    if (!inside.empty()) groups.emplace_back(inside);
    return !inside.empty();
  }));
}

Read get_mod(Item& item) {
  if (item.pm.PMModS.size() == max_model_texts) {
    printf1("Error: exceeded max number of mod strings.\n");
    return Read::reported;
  }
  int open_parentheses = 0;
  item.pm.PMModS.emplace_back(item.scan.take_while([&](char c) {
    open_parentheses += (c == '(') - (c == ')');
    return c != ',' && open_parentheses >= 0;
  }));
  return Read::done;
}

}  // namespace zub::parameter

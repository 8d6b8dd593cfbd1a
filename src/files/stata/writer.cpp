// wstata: variables of the data matrix as a Stata file of release 105 or 108, least significant byte first.

#include <bit>
#include <cmath>
#include <limits>
#include <set>

#include "base/messages.h"
#include "data/output/choice.h"
#include "files/commands.h"
#include "files/stata/format.h"
#include "store/cases.h"
#include "store/data_access.h"

namespace zub {
namespace {

using stata::Release;

constexpr Index longest_name = stata::name_size - 1;
constexpr Index written_label_length = 30;

/// A variable as it goes into the file.
struct OutgoingVariable {
  VariableId id;
  std::string name;
  unsigned char type;
  std::string format;
};

/// Appends the low `size` bytes of `value`, least significant first.
void append_bytes(std::string& out, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out += static_cast<char>(value >> 8 * i & 0xff);
}

/// A text in a field of `size` bytes, cut to leave room for a NUL and filled with NULs.
void append_field(std::string& out, std::string_view text, Index size) {
  const std::string_view kept = text.substr(0, size - 1);
  out += kept;
  out.append(size - std::ssize(kept), '\0');
}

/// Whether the variable holds a value that the narrower integer types reserve: there the largest value of a
/// type is a missing value, and the smallest is best kept away from it too.
bool reaches_limit(VariableId id, double lo, double hi) {
  for (Index i = 0; i < data_matrix.NOC; ++i) {
    const double value = std::trunc(get_data(id, i));
    if (value <= lo || value >= hi) return true;
  }
  return false;
}

/// Readers take a float from 2^127 on for a missing value, and a double from 2^1023 on, or in release 105
/// and before from 2^333 on; and any value that is not a number.
constexpr double least_missing_float = 0x1p127;
double least_missing_double(const Release& release) { return release.number <= 105 ? 0x1p333 : 0x1p1023; }

/// The values of the variable that readers will take for missing ones when it is written as `type`.
Index read_as_missing(VariableId id, unsigned char type, const Release& release) {
  if (type != stata::float_type && type != stata::double_type) return 0;
  const double least = type == stata::float_type ? least_missing_float : least_missing_double(release);
  Index count = 0;
  for (Index i = 0; i < data_matrix.NOC; ++i) {
    const double value = get_data(id, i);
    count += std::isnan(value) || value >= least;
  }
  return count;
}

unsigned char type_of(VariableId id, const Release& release) {
  const Variable& entry = variable(id);
  if (entry.is_string())
    return static_cast<unsigned char>(stata::string_type_base + string_width(entry.VSLen));
  switch (entry.VSLen) {
    case StorageCode::bit: return stata::byte_type;
    case StorageCode::int8:
      if (!reaches_limit(id, -128, stata::missing_byte)) return stata::byte_type;
      [[fallthrough]];
    case StorageCode::int16:
      if (!reaches_limit(id, -32768, stata::missing_int)) return stata::int_type;
      [[fallthrough]];
    case StorageCode::int32:
      if (!reaches_limit(id, std::numeric_limits<std::int32_t>::min(), stata::missing_long)) {
        return stata::long_type;
      }
      return stata::double_type;
    case StorageCode::float32:  // widened where a double keeps more values away from the missing ones
      if (read_as_missing(id, stata::float_type, release) == read_as_missing(id, stata::double_type, release))
        return stata::float_type;
      return stata::double_type;
    default: return stata::double_type;
  }
}

std::string format_of(const Variable& entry) {
  if (entry.is_string()) return formatted("%%%ds", string_width(entry.VSLen));
  const NumberFormat& format = entry.VPFmt;
  if (format.notation == Notation::general || format.width == 0) return "%8.0g";
  if (format.notation == Notation::exponent) return formatted("%%%d.%de", format.width, format.decimals);
  return formatted("%%%d.%df", format.width, format.decimals);
}

/// The name in lower case with n= 2, in upper case with n= 3.
std::string in_case(std::string_view name, int n) {
  std::string result(name);
  for (char& c : result) {
    if (n == 2 && is_upper(c)) c = c - 'A' + 'a';
    if (n == 3 && is_lower(c)) c = c - 'a' + 'A';
  }
  return result;
}

/// A name that Stata accepts: at most 8 characters, and '_' for '$' and '@'.
std::string stata_name(std::string_view name, int n) {
  std::string result = in_case(name.substr(0, longest_name), n);
  for (char& c : result) {
    if (c == '$' || c == '@') c = '_';
  }
  return result;
}

/// Makes the names unique by putting a number into their last places, and says which were changed.
void make_unique(std::vector<OutgoingVariable>& variables, int n) {
  std::set<std::string> taken;
  for (const OutgoingVariable& entry : variables) taken.insert(entry.name);
  std::set<std::string> used;
  for (OutgoingVariable& entry : variables) {
    if (used.insert(entry.name).second) continue;
    for (int number = 1;; ++number) {
      const std::string suffix = std::to_string(number);
      const std::string stem = entry.name.substr(0, longest_name - suffix.size());
      if (const std::string name = stem + suffix; !taken.contains(name)) {
        entry.name = name;
        break;
      }
    }
    taken.insert(entry.name);
    used.insert(entry.name);
  }
  for (const OutgoingVariable& entry : variables) {
    if (entry.name != in_case(variable(entry.id).VName, n)) {
      printf1("Variable %s written as %s.\n", variable(entry.id).VName, entry.name);
    }
  }
}

std::string dictionary(const Release& release, const std::vector<OutgoingVariable>& variables) {
  std::string out;
  out += static_cast<char>(release.code);
  out += '\2';  // least significant byte first
  out += '\1';  // a data file
  out += '\0';
  append_bytes(out, variables.size(), 2);
  append_bytes(out, data_matrix.NOC, 4);
  out.append(release.data_label_size, '\0');
  for (const OutgoingVariable& entry : variables) out += static_cast<char>(entry.type);
  for (const OutgoingVariable& entry : variables) append_field(out, entry.name, stata::name_size);
  out.append(2 * (variables.size() + 1), '\0');  // no sort order
  for (const OutgoingVariable& entry : variables) append_field(out, entry.format, release.format_size);
  out.append(stata::name_size * variables.size(), '\0');  // no value labels
  for (const OutgoingVariable& entry : variables) {
    append_field(out, std::string_view(variable(entry.id).VLabel).substr(0, written_label_length),
                 release.variable_label_size);
  }
  out.append(3, '\0');  // the end of the expansion fields
  return out;
}

void append_value(std::string& out, const OutgoingVariable& entry, Index current_case) {
  if (const Index width = stata::value_size(entry.type); stata::string_length(entry.type) > 0) {
    const std::string_view text = get_str(entry.id, current_case).substr(0, width);
    out += text;
    out.append(width - std::ssize(text), ' ');
    return;
  }
  const double value = get_data(entry.id, current_case);
  const auto whole = [&](double lo, double hi) {
    return static_cast<std::int64_t>(std::isfinite(value) ? std::clamp(std::trunc(value), lo, hi) : 0);
  };
  switch (entry.type) {
    case stata::byte_type: append_bytes(out, whole(-128, 127), 1); break;
    case stata::int_type: append_bytes(out, whole(-32768, 32767), 2); break;
    case stata::long_type: append_bytes(out, whole(-2147483648.0, 2147483647.0), 4); break;
    case stata::float_type:
      append_bytes(out, std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
      break;
    default: append_bytes(out, std::bit_cast<std::uint64_t>(value), 8);
  }
}

}  // namespace

Status wr_stata(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  if (!pm) return Status::failed;
  OutputFile& out = *pm->PMFd;
  printf1("Writing Stata file: %s\n", out.name());
  const Release& release = pm->PMPTyp == 4 ? stata::old_release : stata::new_release;
  printf1("For Stata release: %d\n", release.version);
  const std::optional<VariableList> chosen = chosen_variables(*pm);
  if (!chosen) return Status::failed;
  for (const VariableId id : *chosen) {
    if (string_width(variable(id).VSLen) > stata::longest_string) {
      return fail("Error: exceeded max string length (%d bytes).\n", stata::longest_string);
    }
  }
  if (std::ssize(*chosen) > stata::most_variables) {
    return fail("Error: a Stata file holds at most %d variables.\n", stata::most_variables);
  }
  const std::optional<Order> order = chosen_case_order(*pm);
  if (!order) return Status::failed;

  std::vector<OutgoingVariable> variables;
  for (const VariableId id : *chosen) {
    variables.push_back(
        {id, stata_name(variable(id).VName, pm->PMN), type_of(id, release), format_of(variable(id))});
  }
  make_unique(variables, pm->PMN);
  for (const OutgoingVariable& entry : variables) {
    if (const Index missing = read_as_missing(entry.id, entry.type, release); missing > 0) {
      printf1("Warning: %d values of %s will be read as missing values.\n", missing,
              variable(entry.id).VName);
    }
  }
  if (shows_progress()) printfe("Writing: %s\n", out.name());
  out.write(dictionary(release, variables));
  std::string record;
  for (Index i = 0; i < std::ssize(*order); ++i) {
    record.clear();
    for (const OutgoingVariable& entry : variables) append_value(record, entry, (*order)[i]);
    out.write(record);
    count_progress(i + 1, Progress::writing);
  }
  prn_message(std::ssize(*order), true, Progress::writing);
  if (failed(out.check())) return Status::failed;
  printf1("%d records with %d variables written to: %s\n", order->size(), variables.size(), out.name());
  return Status::ok;
}

}  // namespace zub

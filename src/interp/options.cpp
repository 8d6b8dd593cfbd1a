#include "interp/options.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/messages.h"
#include "base/scanner.h"

namespace zub {
namespace {

constexpr int max_table_size = 32000;
constexpr int min_command_buffer = 1000;
constexpr int max_int = std::numeric_limits<int>::max();

/// The value of an option: an argument that begins with its name, '=' and an integer (after blanks, with a
/// sign). All that follows the '=' must be a whole number in the option's range.
class OptionValue {
 public:
  /// `name` followed by '=' begins the option.
  OptionValue(std::string_view argument, std::string_view name) : name_(name) {
    Scanner scan(argument);
    if (!scan.accept(name) || !scan.accept('=')) return;
    scan.skip_b();
    text_ = scan.rest();
    Scanner digits(text_);
    leading_ = Scanner(digits.skip_int()).real();
  }

  bool is_option() const { return leading_.has_value(); }

  /// Whether the integer that the value begins with is below `least`.
  bool begins_below(int least) const { return *leading_ < least; }

  /// The value, or nothing after a message that names the option: one that is not a whole number, or that
  /// lies outside least ... most.
  std::optional<int> in_range(int least, int most) const {
    Scanner scan(text_);
    const std::optional<double> value = scan.unbounded_real();
    if (!value || !scan.at_end() || *value != std::trunc(*value)) {
      return fail("Error: the value of %s is not a whole number: %s\n", name_, text_);
    }
    if (!(*value >= least && *value <= most)) {
      return fail("Error: range of %s is %d ... %d.\n", name_, least, most);
    }
    return static_cast<int>(*value);
  }

 private:
  std::string_view name_;
  std::string_view text_;          ///< all that follows the '=' and its blanks
  std::optional<double> leading_;  ///< the integer that it begins with
};

}  // namespace

std::optional<RunOptions> read_options(std::span<char*> arguments) {
  RunOptions options;
  for (const std::string_view argument : arguments) {
    const OptionValue variables(argument, "maxnv");
    const OptionValue matrices(argument, "maxmat");
    const OptionValue length(argument, "cblen");
    const OptionValue depth(argument, "maxstd");
    if (argument == "ierr") {
      options.IERRFlg = true;
    } else if (argument == "i") {
      options.I_Flag = true;
    } else if (variables.is_option()) {
      const auto value = variables.in_range(1, max_table_size);
      if (!value) return std::nullopt;
      options.MaxNV = *value;
    } else if (matrices.is_option()) {
      const auto value = matrices.in_range(1, max_table_size);
      if (!value) return std::nullopt;
      options.MaxMat = *value;
    } else if (length.is_option()) {
      // A buffer of fewer than 1000 bytes gives the default, as it always has.
      const auto value = length.in_range(std::numeric_limits<int>::min(), max_int);
      if (!value) return std::nullopt;
      options.CmdBufL = *value >= min_command_buffer ? *value : RunOptions().CmdBufL;
    } else if (depth.is_option() && !depth.begins_below(1)) {
      const auto value = depth.in_range(1, max_int);
      if (!value) return std::nullopt;
      options.MaxSTD = *value;
    } else {
      options.commands.push_back(argument);
    }
  }
  return options;
}

}  // namespace zub

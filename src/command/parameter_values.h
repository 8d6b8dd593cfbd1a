#pragma once

// The readers of compound parameter values. The keyword table calls them with the scanner behind the keyword.

#include <optional>
#include <string_view>

#include "base/number_lists.h"
#include "base/scanner.h"
#include "command/command_files.h"
#include "command/parameters.h"

namespace zub::parameter {

/// One item of a parameter list while it is read.
struct Item {
  Scanner start;  ///< at its keyword
  Scanner scan;   ///< at what is still to be read
  ParameterStore& pm;
  CommandFiles& files;

  /// What has been read of it, keyword included.
  std::string text() const { return std::string(scan.since(start)); }

  /// Whether the scanner has reached the ',' or ')' that ends an item.
  bool at_end() const { return scan.peek() == ',' || scan.peek() == ')'; }
};

enum class Read {
  done,
  refused,   ///< not a value of this keyword: try the next keyword, and failing all, report a syntax error
  reported,  ///< an error about which all has been said
};

constexpr Read done_if(bool success) { return success ? Read::done : Read::refused; }

inline constexpr std::size_t max_file_name = 120;

/// Prints "Error: " and the beginning of `text`.
void prn_perr(std::string_view text);

// Lists of numbers.

/// Numbers and ranges a(d)b.
Read get_tp(Item& item, PointList kind);
Read get_cn(Item& item);
Read get_flags(Item& item, FlagList& flags);
Read get_xp(Item& item);
Read get_box(Item& item);
Read get_pattern(Item& item);
Read get_fmt(Item& item, std::vector<NumberFormat>& formats);
Read key_columns(Item& item);
Read residual_kinds(Item& item);
Read missing_value_codes(Item& item);
Read recodings(Item& item);

// Variables and matrices.

/// Reads the main list of variables, which may have entries in parentheses.
bool get_var(Scanner& scan, ParameterStore& pm);

/// Reads a list of variables without parentheses.
Read get_plain_list(Item& item, VariableList& list);
Read get_variable(Item& item, std::optional<VariableId>& id);
Read get_matrix(Item& item, std::optional<MatrixId>& id);
Read get_mp(Item& item, ResultKind kind);

// Files.

/// A file name: up to the end of the item.
std::optional<std::string_view> get_fn(Scanner& scan);

/// Reads "=name", or "a=name" to append, and opens the file. If `numbered`, 1 or 2 may stand beside the a.
Read get_file(Item& item, ParameterFile& file, bool numbered);
Read get_input(Item& item, InputFile*& file);
Read get_mf(Item& item);
Read function_file(Item& item);
Read variable_description(Item& item);
Read archive_description(Item& item);

// Texts.

Read get_groups(Item& item, std::vector<std::string>& groups);
Read get_mod(Item& item);

}  // namespace zub::parameter

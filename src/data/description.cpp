#include "data/description.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/output.h"
#include "base/scanner.h"

namespace zub {
namespace {

constexpr std::size_t none = std::string_view::npos;

/// The longest nvar command that a description writes: a command file's command must leave 200 of the
/// 20000 characters of the default command buffer free while it goes on. The count takes in the blanks
/// and line ends that the reader drops.
constexpr Index longest_command = 19800;

constexpr std::string_view command_start = "nvar(\n";
constexpr std::string_view command_end = ");\n";

bool is_control(char c) { return static_cast<unsigned char>(c) < ' ' || c == '\x7f'; }

/// Blanks every bracket that is not one of a properly nested pair.
void blank_unbalanced_brackets(std::string& text) {
  constexpr std::string_view opening = "([{<";
  constexpr std::string_view closing = ")]}>";
  std::vector<char*> still_open;
  for (char& c : text) {
    if (opening.find(c) != none) still_open.push_back(&c);
    const std::size_t kind = closing.find(c);
    if (kind == none) continue;
    const auto is_partner = [&](const char* bracket) { return *bracket == opening[kind]; };
    if (std::none_of(still_open.begin(), still_open.end(), is_partner)) {
      c = ' ';
      continue;
    }
    for (; !is_partner(still_open.back()); still_open.pop_back()) *still_open.back() = ' ';
    still_open.pop_back();
  }
  for (char* bracket : still_open) *bracket = ' ';
}

/// Whether a label can stand as it is between the parentheses of a definition: the definition ends at the
/// parenthesis that closes the label, and the nvar list reads it as one element only when each kind of
/// bracket is closed as often as it is opened, not necessarily in order.
bool brackets_can_stand(std::string_view label) {
  std::array<int, 4> depth{};
  for (const char c : label) {
    if (const std::size_t kind = std::string_view("([<{").find(c); kind != none) ++depth[kind];
    if (const std::size_t kind = std::string_view(")]>}").find(c); kind != none) --depth[kind];
    if (depth[0] < 0) return false;
  }
  return depth == std::array<int, 4>{};
}

std::string column_reference(Index number, ColumnStyle style) {
  switch (style) {
    case ColumnStyle::spaced: return formatted("c%d ", number);
    case ColumnStyle::two_places: return formatted("c%-2d", number);
    case ColumnStyle::three_places: return formatted("c%-3d", number);
    case ColumnStyle::plain: break;
  }
  return formatted("c%d", number);
}

}  // namespace

DescriptionWriter::DescriptionWriter(OutputFile& out, std::string_view data_file, Index records,
                                     std::string_view written_by)
    : out_(out) {
  if (!written_by.empty()) out_.print("# data written by %s command.\n", written_by);
  write(command_start);
  element("dfile", quoted_for_command(data_file));
  element("noc", formatted("%d", records));
}

std::string DescriptionWriter::unique(std::string_view declaration) {
  const std::string name(declaration.substr(0, declaration.find_first_of(" <[(")));
  const auto claim = [&](const std::string& candidate) {
    return std::find(stand_ins_.begin(), stand_ins_.end(), candidate) == stand_ins_.end() &&
           names_.insert(candidate).second;
  };
  if (claim(name)) return std::string(declaration);
  // A second column of the same name, or one of a stand-in of its nvar command, would make the description
  // fail when it is read: the later one gets a number in its last places.
  constexpr std::size_t longest_name = 16;
  std::string renamed;
  for (int k = 2; renamed.empty() || !claim(renamed); ++k) {
    const std::string number = formatted("%d", k);
    renamed = name.substr(0, longest_name - number.size()) + number;
  }
  printf1("Variable %s is described as %s.\n", name, renamed);
  return renamed + std::string(declaration.substr(name.size()));
}

void DescriptionWriter::column(std::string_view declaration, std::string_view comment) {
  std::string line = formatted("  %s = %s,", unique(declaration), column_reference(++columns_, style_));
  if (!comment.empty()) line += formatted(" # %s", comment);
  variable_line(line + '\n');
}

void DescriptionWriter::element(std::string_view name, std::string_view value) {
  const std::string line = formatted("  %s = %s,\n", name, value);
  if (!has_variables_) options_ += line;
  write(line);
}

void DescriptionWriter::string_field(std::string_view declaration, Index first, Index last) {
  variable_line(formatted("  %s = str(%d,%d),\n", declaration, first, last));
  string_names_.emplace(declaration.substr(0, declaration.find_first_of(" <[(")));
  strings_.push_back({first, last});
}

void DescriptionWriter::variable_line(std::string_view line) {
  const auto too_long = [&](Index length) {
    return length + std::ssize(line) + std::ssize(command_end) > longest_command;
  };
  if (has_variables_ && command_length_ > opening_length_ && too_long(command_length_)) {
    std::vector<std::string> stand_ins;
    const std::string next = opening(stand_ins);
    if (too_long(std::ssize(next))) {
      fits_ = false;
    } else {
      end_command();
      stand_ins_ = std::move(stand_ins);
      command_length_ = 0;
      write(next);
      opening_length_ = command_length_;
    }
  }
  if (too_long(command_length_)) fits_ = false;
  write(line);
  has_variables_ = true;
}

std::string DescriptionWriter::opening(std::vector<std::string>& stand_ins) const {
  std::string text = std::string(command_start) + options_;
  Index number = 0;
  for (const StringPlace& place : strings_) {
    std::string name;
    do {
      name = formatted("_S%d", ++number);
    } while (names_.contains(name) || string_names_.contains(name));
    text +=
        formatted("  %s <%d> = str(%d,%d),\n", name, place.first - place.last - 1, place.first, place.last);
    stand_ins.push_back(std::move(name));
  }
  return text;
}

void DescriptionWriter::end_command() {
  write(command_end);
  if (stand_ins_.empty()) return;
  std::string list;
  for (const std::string& name : stand_ins_) list += (list.empty() ? "" : ",") + name;
  out_.print("clear = %s;\n", list);
}

void DescriptionWriter::write(std::string_view text) {
  out_.write(text);
  command_length_ += std::ssize(text);
}

void DescriptionWriter::finish() {
  end_command();
  if (failed(out_.check())) return;
  printf1("ZUB description written to: %s\n", out_.name());
}

std::string padded_name(std::string_view name, int width) {
  std::string padded(name);
  if (std::ssize(padded) < width) padded.resize(width, ' ');
  return padded;
}

std::string name_part(VariableId id) {
  std::string name = variable(id).VName;
  std::transform(name.begin(), name.end(), name.begin(), get_vnchar);
  return name;
}

std::string format_part(const NumberFormat& format) {
  return formatted("[%d.%d]", format.signed_width(), format.decimals);
}

std::string storage_part(VariableId id) { return formatted("<%d>", static_cast<int>(variable(id).VSLen)); }

std::string label_part(VariableId id) {
  std::string label = variable(id).VLabel;
  if (label.empty()) return label;
  const bool has_controls = std::any_of(label.begin(), label.end(), is_control);
  const bool brackets_stand = brackets_can_stand(label);
  if (!brackets_stand) blank_unbalanced_brackets(label);
  if (has_controls || !brackets_stand) {
    const std::string_view lost = !has_controls    ? "unpaired brackets"
                                  : brackets_stand ? "control characters"
                                                   : "control characters and unpaired brackets";
    printf1("Warning: a description cannot hold the label of %s as it is: its %s are written as blanks.\n",
            variable(id).VName, lost);
  }
  return formatted("(%s)", quoted_for_command(label));
}

std::string declaration(VariableId id) {
  return formatted("%s %s%s%s", name_part(id), storage_part(id), format_part(variable(id).VPFmt),
                   label_part(id));
}

std::string quoted_for_command(std::string_view text) {
  std::string plain(text);
  std::replace_if(plain.begin(), plain.end(), is_control, ' ');
  if (plain.find_first_of(" #;\"`") == none) return plain;
  std::string quoted = "\"";
  for (const char c : plain) {
    // A double quote can stand only between quotes of the other kind.
    quoted += c == '"' ? std::string_view("\"`\"`\"") : std::string_view(&c, 1);
  }
  return quoted + '"';
}

}  // namespace zub

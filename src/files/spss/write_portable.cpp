// wspss: the current cases as an SPSS portable file.

#include <bitset>

#include "files/commands.h"
#include "files/spss/export.h"
#include "files/spss/limits.h"
#include "files/spss/names.h"
#include "files/spss/portable_writer.h"
#include "store/data_access.h"

namespace zub {
namespace {

constexpr std::size_t longest_label = 40;  ///< of a variable, as this file holds it
constexpr int format_a = 1;                ///< the format types of the file: strings
constexpr int format_f = 5;                ///< and numbers
constexpr SpssFormat exponent_format{12, 4};

void write_format(PortableWriter& out, const Variable& entry) {
  if (entry.is_string()) {
    for (const int element : {format_a, static_cast<int>(string_width(entry.VSLen)), 0}) out.pnum(element);
    return;
  }
  const SpssFormat format =
      entry.VPFmt.signed_width() < 0 ? exponent_format : spss_number_format(entry.VPFmt);
  for (const int element : {format_f, format.width, format.decimals}) out.pnum(element);
}

void write_dictionary(PortableWriter& out, const VariableList& ids) {
  const std::vector<std::string> names = spss_names(ids, NameCase::upper);
  out.put('4');
  out.pnum(std::ssize(ids));
  out.put('5');
  out.pnum(10);
  for (Index i = 0; i < std::ssize(ids); ++i) {
    const Variable& entry = variable(ids[i]);
    out.put('7');
    out.pnum(string_width(entry.VSLen));
    out.pstring(names[i], names[i].size());
    write_format(out, entry);
    write_format(out, entry);
    if (!entry.VLabel.empty()) {
      out.put('C');
      out.pstring(entry.VLabel, longest_label);
    }
  }
}

/// The characters of the labels and string values that the portable set lacks, and for each variable
/// whether its label holds one, the number of its values that hold one, and of those that hold a line end.
struct ForeignCharacters {
  std::string characters;  ///< each once, in the order of their codes; no line ends
  std::vector<bool> label;
  std::vector<Index> values;
  std::vector<Index> line_ends;
};

ForeignCharacters foreign_characters(const VariableList& ids, std::span<const int> cases) {
  std::bitset<256> found;
  bool line_end = false;
  // Whether the text, as a string field takes it, holds a character outside the set other than a line end.
  const auto scan = [&](std::string_view text, std::size_t limit) {
    text = text.substr(0, std::min(text.find('\0'), limit));
    bool foreign = false;
    line_end = false;
    for (const char c : text) {
      if (in_portable_set(c)) continue;
      if (is_line_end(c)) {
        line_end = true;
      } else {
        found.set(static_cast<unsigned char>(c));
        foreign = true;
      }
    }
    return foreign;
  };
  ForeignCharacters result{.label = std::vector<bool>(ids.size()),
                           .values = std::vector<Index>(ids.size()),
                           .line_ends = std::vector<Index>(ids.size())};
  for (Index j = 0; j < std::ssize(ids); ++j) {
    const Variable& entry = variable(ids[j]);
    result.label[j] = scan(entry.VLabel, longest_label);
    if (!entry.is_string()) continue;
    for (const int current_case : cases) {
      result.values[j] += scan(get_str(ids[j], current_case), string_width(entry.VSLen));
      result.line_ends[j] += line_end;
    }
  }
  for (int code = 0; code < 256; ++code) {
    if (found[code]) result.characters += static_cast<char>(code);
  }
  return result;
}

void write_cases(PortableWriter& out, const VariableList& ids, std::span<const int> cases) {
  out.put('F');
  for (Index i = 0; i < std::ssize(cases); ++i) {
    for (const VariableId id : ids) {
      const Variable& entry = variable(id);
      if (entry.is_string()) {
        out.pstring(get_str(id, cases[i]), string_width(entry.VSLen));
      } else {
        out.pfnum(get_data(id, cases[i]));
      }
    }
    count_progress(i + 1, Progress::writing);
  }
  prn_message(std::ssize(cases), true, Progress::writing);
  out.finish();
}

}  // namespace

Status wr_spss(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  if (!data_matrix.DMDef) return ignored(Message::no_data_matrix);
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  if (!pm) return Status::failed;
  const std::optional<SpssExport> chosen = choose_export(*pm, "export");
  if (!chosen) return Status::failed;

  // Other programs read blanks or other characters in place of those that the set lacks.
  const ForeignCharacters foreign = foreign_characters(chosen->ids, chosen->order);
  for (Index j = 0; j < std::ssize(chosen->ids); ++j) {
    const std::string& name = variable(chosen->ids[j]).VName;
    if (foreign.label[j]) {
      printf1("Warning: the label of %s holds characters that other programs do not read back.\n", name);
    }
    if (foreign.values[j] > 0) {
      printf1("Warning: %d values of %s hold characters that other programs do not read back.\n",
              foreign.values[j], name);
    }
    if (foreign.line_ends[j] > 0) {
      printf1("Warning: %d values of %s hold line ends, which are written as blanks.\n", foreign.line_ends[j],
              name);
    }
  }
  PortableWriter out(*chosen->file, foreign.characters);
  write_dictionary(out, chosen->ids);
  if (shows_progress()) printfe("Writing: %s\n", chosen->file->name());
  write_cases(out, chosen->ids, chosen->order);
  return finish_export(*chosen);
}

}  // namespace zub

/*
 * Describes the fixed columns of a converted data file and enters both files in an archive
 * description. write_variable_description goes through the variables with a running column and
 * prints for each its own line, its value labels and then the parts of a string, which lie within
 * the columns of the whole. The counts that it returns reach make_arcd inside the ArchiveEntry, so
 * the description has to be written first. The columns rest on the record layout of
 * transfer_cases, where one blank follows each value.
 */
#include "files/foreign/variable_description.h"

#include "base/output.h"

namespace zub {
namespace {

constexpr Index padded_file_name = 20;       ///< an archive description pads its file names to this length
constexpr Index stata_name_width = 12;       ///< a description of a Stata file pads its names to this length
constexpr Index stata_part_name_width = 10;  ///< and the names of string parts, without their number, to this

std::string_view without_trailing_blanks(std::string_view text) {
  // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
  // is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

/// The place and width fields of a line, which the two layouts space differently.
struct Fields {
  OutputFile& out;
  bool stata;
  int file_number;

  void place(int start) const {
    if (stata) {
      out.print(" %3d %5d ", file_number, start);
    } else {
      out.print(" %3d %4d ", file_number, start);
    }
  }
  void string_width(int width) const {
    if (stata) {
      out.print("%4d     ", width);
    } else {
      out.print("%4d    ", width);
    }
  }
};

/// One line for each value label of a variable; returns their number.
Index write_value_labels(OutputFile& out, std::span<const ValueLabel> labels, bool is_string, bool stata) {
  for (const ValueLabel& value_label : labels) {
    if (is_string) {
      out.print(" %s ", without_trailing_blanks(value_label.text));
    } else if (stata) {
      out.print(" %6d  ", static_cast<int>(value_label.number));
    } else {
      out.print(" %4lg ", value_label.number);
    }
    out.print("%s\n", without_trailing_blanks(value_label.label));
  }
  return std::ssize(labels);
}

/// One line for each part of a string variable of `width` bytes from `column` on; returns their number.
Index write_parts(const Fields& fields, const Variable& entry, const StringParts& parts, int width,
                  int column, Index part_name_width) {
  OutputFile& out = fields.out;
  Index written = 0;
  // The last part takes what is left: width 20 in parts of 8 gives starts 0, 8 and 16 with lengths
  // 8, 8 and 4. The part length must be above 0, or start would never reach width; the caller sees
  // to that.
  for (int part = 0, start = 0; start < width; ++part, start += parts.length) {
    const int length = std::min(parts.length, width - start);
    out.print("%s%02d ", entry.VName, part);
    out.repeat(' ', part_name_width - std::ssize(entry.VName));
    fields.place(column + start);
    // A negative width marks a string and a positive one a number, as in the lines of whole
    // variables.
    fields.string_width(parts.kind == PartKind::strings ? -length : length);
    if (!entry.VLabel.empty()) out.print("%s, part %02d", entry.VLabel, part);
    out.newline();
    ++written;
  }
  return written;
}

}  // namespace

// The general p= wins over pn=, and both win over the entries for single names, of which the first
// match counts. The length of an entry is returned unchecked, so the caller has to test it.
StringParts get_dvarp(const VariableDescriptionOptions& options, std::string_view name) {
  if (options.PMDVARP > 0) return {PartKind::strings, options.PMDVARP};
  if (options.PMDVARPN > 0) return {PartKind::numbers, options.PMDVARPN};
  for (const VariableDescriptionOptions::Entry& entry : options.entries) {
    if (entry.PMDVARVName == name)
      return {entry.is_pn ? PartKind::numbers : PartKind::strings, entry.PMDVARVNL};
  }
  return {};
}

DescribedLines write_variable_description(OutputFile& out, std::string_view source, const VariableList& ids,
                                          std::span<const ForeignVariable> dictionary,
                                          const VariableDescriptionOptions& options,
                                          DescriptionLayout layout) {
  const bool stata = layout == DescriptionLayout::stata;
  if (!stata) printf1("Creating variable description file: %s\n", out.name());
  if (stata) {
    out.print("# Variable description file based on: %s\n", source);
  } else {
    out.print("# variable description file based on: %s\n", source);
  }
  const Fields fields{out, stata, options.PMDVARFN};
  const Index name_width = stata ? stata_name_width : variable_table.VNameLen;
  DescribedLines described{.lines = 1};
  Index printed_lines = 2;
  Index column = 0;
  for (Index i = 0; i < std::ssize(ids); ++i) {
    const Variable& entry = variable(ids[i]);
    out.print("%s ", entry.VName);
    out.repeat(' ', name_width - std::ssize(entry.VName));
    fields.place(static_cast<int>(column));
    const int width = entry.is_string() ? static_cast<int>(string_width(entry.VSLen)) : entry.VPFmt.width;
    if (entry.is_string()) {
      fields.string_width(-width);
    } else if (stata) {
      out.print("%4d.%-2d  ", width, entry.VPFmt.decimals);
    } else if (entry.VPFmt.decimals > 0) {
      out.print("%4d.%-2d ", width, entry.VPFmt.decimals);
    } else {
      out.print("%4d    ", width);
    }
    out.print("%s\n", entry.VLabel);
    ++described.lines;
    ++described.variables;
    ++printed_lines;

    // The dictionary is matched to ids by position, so both must list the variables in the same
    // order.
    const Index labels = write_value_labels(out, dictionary[i].value_labels, entry.is_string(), stata);
    described.lines += labels;
    printed_lines += labels;

    const StringParts parts = entry.is_string() ? get_dvarp(options, entry.VName) : StringParts{};
    // String parts as long as the variable would only repeat its line, but a number part says
    // something new: for a width of 8, p=8 adds nothing, while pn=8 adds one part that reads the
    // field as a number.
    if (parts.kind != PartKind::none && parts.length > 0 &&
        (parts.length < width || parts.kind == PartKind::numbers)) {
      // The part number takes two places after the name, so the padding is two shorter and the
      // fields stay aligned.
      const Index part_name_width = stata ? stata_part_name_width : name_width - 2;
      const Index written =
          write_parts(fields, entry, parts, width, static_cast<int>(column), part_name_width);
      described.lines += written;
      described.variables += written;
    }
    // Counts the blank after each value: widths 3, 8 and 5 start at columns 0, 4 and 13.
    column += width + 1;
  }
  if (failed(out.check())) return described;
  if (stata) {
    printf1("Variable description file written to: %s\n", out.name());
  } else {
    printf1("%d records (%d variables) written to: %s\n\n", printed_lines, described.variables, out.name());
  }
  return described;
}

void make_arcd(const ParameterStore& pm, const ArchiveEntry& entry) {
  OutputFile& out = *pm.PMARCFd;
  if (pm.PMARCFZOOF) out.print("%s\n", *pm.PMARCFZOOF);
  const auto padded = [&](std::string_view name) {
    out.print("%s ", name);
    out.repeat(' ', padded_file_name - std::ssize(name));
  };
  // The same file number stands in each variable line of the description, which ties those lines
  // to this data file.
  out.print("%3d ", pm.dvar.PMDVARFN);
  padded(entry.data_file);
  // The record length here includes the line end, which entry.record_length leaves out.
  out.print("1 %6d %8d %6d\n", entry.record_length + 1, entry.records, entry.description.variables);
  if (pm.PMARCFVDFF) {
    out.print("999 ");
    padded(*pm.PMARCFVDFF);
    out.print("2 %6d %8d %6d\n", 0, entry.description.lines, 0);
  }
  if (failed(out.check())) return;
  printf1("Added info to archive description file: %s\n", out.name());
}

}  // namespace zub

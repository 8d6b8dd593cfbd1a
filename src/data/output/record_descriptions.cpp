#include "data/output/record_descriptions.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/output.h"
#include "data/description.h"
#include "data/input/fields.h"
#include "data/input/record_reader.h"

namespace zub {
namespace {

/// One value of a record.
struct DescribedField {
  VariableId id;
  std::string name;         ///< with the position of its case, when a record holds several
  std::string padded_name;  ///< the same with the blanks that align what follows
  bool ends_line;
};

std::vector<DescribedField> fields_of(const RecordLayout& layout) {
  std::vector<DescribedField> fields;
  require_memory(cell_count(layout.cases_per_record, std::ssize(layout.variables)), sizeof(DescribedField));
  for (Index position = 1; position <= layout.cases_per_record; ++position) {
    const std::string suffix = layout.cases_per_record > 1 ? formatted("%d", position) : "";
    for (Index j = 0; j < std::ssize(layout.variables); ++j) {
      const VariableId id = layout.variables[j];
      const std::string name = name_part(id) + suffix;
      const std::string padded = formatted("%-*s", variable_table.VNameLen + suffix.size(), name);
      fields.push_back({id, name, padded, layout.breaks_line_after(j)});
    }
  }
  return fields;
}

bool is_default_separator(char c) { return c == no_separator || Separators().sep_char(c); }

bool names_are_usable(std::span<const DescribedField> fields) {
  std::set<std::string_view> names;
  return std::all_of(fields.begin(), fields.end(), [&](const DescribedField& field) {
    return check_vname(field.name[0]) && field.name.size() <= max_name_length &&
           names.insert(field.name).second;
  });
}

/// Why no description can read the file; empty when one can.
std::string_view obstacle(std::string_view data_file, const RecordWriter& records,
                          std::span<const DescribedField> fields, Index lines) {
  constexpr std::string_view unfit_separators = "0123456789+-.e\"()[]{}<>";
  const WrittenRecords& written = records.written();
  const char separator = records.layout().separator;
  Scanner file_name(data_file);
  file_name.skip_nc();

  if (!file_name.at_end()) return "its name cannot stand in a command";
  if (written.count == 0) return "it has no records";
  if (separator == no_separator && std::ssize(fields) > lines) return "its values are not separated";
  if (unfit_separators.find(separator) != std::string_view::npos) return "its separator is ambiguous";
  if (written.strings_move) return "its strings do not stand at the same place in every record";
  if (written.some_are_no_data) return "its strings make a record look like a comment or an empty line";
  if (written.last_is_short) return "its last record is incomplete";
  if (lines > 1 && written.longest > max_joined_length) return "its records are too long";
  if (!names_are_usable(fields)) return "the names of its fields are not valid or not unique";
  return {};
}

/// `text` between apostrophes, as SPSS reads it.
std::string spss_string(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c == '\n' || c == '\r' ? ' ' : c;
    if (c == '\'') quoted += c;
  }
  return quoted + '\'';
}

/// What SPSS takes for a number when it is told nothing.
constexpr std::string_view general_format = "F8.2";

std::string spss_format(const Variable& entry) {
  constexpr int widest_number = 40;
  constexpr int most_decimals = 16;
  if (entry.is_string()) return formatted("A%d", string_width(entry.VSLen));
  if (entry.VPFmt.notation == Notation::general) return std::string(general_format);
  const int width = std::min(entry.VPFmt.width, widest_number);
  return formatted("%c%d.%d", entry.VPFmt.notation == Notation::exponent ? 'E' : 'F', width,
                   std::min({entry.VPFmt.decimals, width - 1, most_decimals}));
}

constexpr int names_per_line = 8;

bool is_general(const Variable& entry) {
  return !entry.is_string() && entry.VPFmt.notation == Notation::general;
}

/// How DATA LIST FIXED reads a field of `columns` characters. The decimals of a numeric input format count
/// only for a number without a decimal point, which they would divide; a number in general notation
/// may lack its point, so it is read with none.
std::string column_format(const Variable& entry, Index columns) {
  constexpr int most_decimals = 16;
  if (entry.is_string()) return "(A)";
  const int decimals = is_general(entry) ? 0 : entry.VPFmt.decimals;
  return formatted("(%c,%d)", entry.VPFmt.notation == Notation::exponent ? 'E' : 'F',
                   std::clamp<Index>(std::min<Index>(decimals, columns - 1), 0, most_decimals));
}

/// "DATA LIST FILE=... FIXED": each field from the columns that hold it in every record. The numbers in
/// general notation are then shown as in free format.
void write_fixed_list(OutputFile& out, std::string_view data_file, std::span<const DescribedField> fields,
                      std::span<const FieldPlace> places) {
  constexpr Index widest_number = 40;  // numbers stand at the right of their columns
  out.print("DATA LIST FILE=%s FIXED RECORDS=%d\n", spss_string(data_file), places.back().line + 1);
  Index on_line = 0;
  for (Index i = 0; i < std::ssize(fields); ++i) {
    const FieldPlace& place = places[i];
    if (i == 0 || place.line != places[i - 1].line) {
      if (i > 0) out.newline();
      out.print(" /%d", place.line + 1);
      on_line = 0;
    } else if (on_line % names_per_line == 0) {
      out.write("\n   ");
    }
    const Variable& entry = variable(fields[i].id);
    const Index end = std::max(place.end, place.first + 1);
    const Index first = entry.is_string() ? place.first : std::max(place.first, end - widest_number);
    out.print(" %s %d-%d %s", fields[i].name, first + 1, end, column_format(entry, end - first));
    ++on_line;
  }
  out.write("\n.\n");

  Index general = 0;
  for (const DescribedField& field : fields) {
    if (!is_general(variable(field.id))) continue;
    out.print("%s %s", general == 0 ? "FORMATS" : general % names_per_line == 0 ? "\n " : "", field.name);
    ++general;
  }
  if (general > 0) out.print(" (%s).\n", general_format);
}

/// "DATA LIST FILE=... FREE": the fields in their order.
void write_free_list(OutputFile& out, std::string_view data_file, std::span<const DescribedField> fields,
                     bool with_formats) {
  out.print("DATA LIST FILE=%s FREE/\n", spss_string(data_file));
  for (Index i = 0; i < std::ssize(fields); ++i) {
    out.print(" %s", fields[i].name);
    if (with_formats) out.print(" (%s)", spss_format(variable(fields[i].id)));
    if ((i + 1) % names_per_line == 0) out.newline();
  }
  out.write(".\n");
}

}  // namespace

void dzub(OutputFile& out, std::string_view data_file, const RecordWriter& records) {
  const std::vector<DescribedField> fields = fields_of(records.layout());
  const Index lines = 1 + std::count_if(fields.begin(), fields.end(), [](auto& f) { return f.ends_line; });
  const char separator = records.layout().separator;
  const bool own_separator = !is_default_separator(separator);

  DescriptionWriter description(out, data_file, records.written().count);
  if (own_separator) description.element("isc", quoted_for_command({&separator, 1}));
  if (lines > 1) description.element("nmrec", formatted("%d", lines));
  std::map<VariableId, std::string> labels;  // each once, though a record holds several cases
  for (const VariableId id : records.layout().variables) labels.emplace(id, label_part(id));
  std::span<const Index> string_starts = records.written().string_starts;
  for (const DescribedField& field : fields) {
    const Variable& entry = variable(field.id);
    const std::string declared =
        field.padded_name + storage_part(field.id) + format_part(entry.VPFmt) + labels.at(field.id);
    if (entry.is_string()) {
      const Index start = string_starts.empty() ? 0 : string_starts.front();
      string_starts = string_starts.subspan(string_starts.empty() ? 0 : 1);
      description.string_field(declared, start + 1, start + string_width(entry.VSLen));
      if (own_separator) description.skip_column();
    } else {
      description.column(declared);
    }
    if (field.ends_line && own_separator) description.skip_column();  // the joint counts as a separator
  }
  description.finish();

  std::string_view reason = obstacle(data_file, records, fields, lines);
  if (reason.empty() && !description.fits()) reason = "its strings leave no room in a command";
  if (!reason.empty()) {
    printf1("Warning: the description cannot read %s: %s.\n", data_file, reason);
  }
}

void dspss(OutputFile& out, std::string_view data_file, const RecordWriter& records) {
  const std::vector<DescribedField> fields = fields_of(records.layout());
  const WrittenRecords& written = records.written();
  const bool has_strings = contains_type(records.layout().variables, VariableType::string);
  // In free format an empty string, or a blank, a comma or a quote in one, would shift every later value.
  const bool by_columns = has_strings && !written.fields_move && written.places.size() == fields.size();

  if (by_columns) {
    write_fixed_list(out, data_file, fields, written.places);
  } else {
    write_free_list(out, data_file, fields, has_strings);
  }
  out.write("VARIABLE LABELS\n");
  for (const DescribedField& field : fields) {
    const Variable& entry = variable(field.id);
    out.print(" %s %s%c\n", field.padded_name, spss_string(entry.VLabel.empty() ? entry.VName : entry.VLabel),
              &field == &fields.back() ? '.' : '/');
  }
  if (failed(out.check())) return;
  printf1("SPSS description written to: %s\n", out.name());
  if (has_strings && !by_columns && written.strings_are_not_words) {
    printf1(
        "Warning: the SPSS description cannot read the strings of %s: its fields do not stand at the same "
        "place in every record.\n",
        data_file);
  }
}

}  // namespace zub

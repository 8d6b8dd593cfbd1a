/*
 * Brings the cases of a foreign file into the data matrix or a text file by reading the same
 * CaseSource twice. define_variables creates the variables, survey_cases collects the range of
 * each numeric one, set_formats turns these ranges into storage codes and print formats, and
 * transfer_cases then stores or writes the values by them. Both readings replace missing values
 * through stored_value, so they need the same settings for the ranges to cover what is stored. The
 * variables, their ids, the ranges and the values of a case are matched by position alone.
 */
#include "files/foreign/import.h"

#include <cmath>

#include "base/constants.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/output.h"
#include "data/definition.h"
#include "expr/compiler.h"
#include "store/data_access.h"

namespace zub {
namespace {

constexpr int widest_fixed = 12;  ///< the digits that a fixed-point print format may have before the point

/// "Warning: ..." when a string is longer than its variable, which then takes its first characters.
void check_length(std::string_view text, Index position, int width, Index record) {
  if (std::ssize(text) <= width) return;
  printf1("Warning: variable %d in record %d (type=%d fnd=%d).\n", position + 1, record, width,
          std::ssize(text));
}

/// The value that stands in for a number.
double stored_value(const ForeignValue& value, const ImportSettings& settings) {
  switch (value.missing) {
    case Missing::none: return value.number;
    case Missing::system: return settings.msys;
    case Missing::blank: return settings.blank;
  }
  return value.number;
}

}  // namespace

// Since lo and hi begin at 0, the values 5 and 9 give the range 0 to 9. A NaN fails the
// comparisons of std::min and std::max, which then return their first argument, so it leaves the
// bounds alone and only sets fraction.
void ValueRange::add(double value) {
  lo = std::min(lo, value);
  hi = std::max(hi, value);
  fraction |= !(value == std::trunc(value));  // also for what is not finite
}

StorageCode storage_for(const ValueRange& range) {
  if (range.fraction) return StorageCode::float64;
  // Only the larger distance from 0 counts: -5 to 200 gives 200 and thus int16, and -128 needs
  // int16 too, because int8 is used for no more than 127 on either side.
  const double magnitude = std::max(std::abs(range.lo), std::abs(range.hi));
  if (magnitude <= 127) return StorageCode::int8;
  if (magnitude <= 31999) return StorageCode::int16;
  if (magnitude <= INTMAX) return StorageCode::int32;
  return StorageCode::float64;
}

NumberFormat format_for(const ValueRange& range, const FormatParameter& fmt) {
  const double lo = range.fraction ? std::ceil(range.lo) : range.lo;
  const double hi = range.fraction ? std::floor(range.hi) : range.hi;
  for (int width = 2; width <= widest_fixed; ++width) {
    // The lower bound has one digit less, which leaves a place for the minus sign. For -5 to 250,
    // width 2 fails as 250 is not below 100, and width 3 fits.
    if (!(lo > -std::pow(10.0, width - 1) && hi < std::pow(10.0, width))) continue;
    if (!range.fraction) return makefmt(width, 0);
    // The 7 places added are the point and 6 decimals: -12.5 to 340.2 needs 3 places for its whole
    // part and becomes 10.6. A given fmt= counts only here, not for whole numbers.
    return fmt.given ? NumberFormat(fmt) : makefmt(width + 7, 6);
  }
  // Reached when the whole part needs more than 12 places, as 1e12 does.
  return makefmt(-24, 16);
}

std::optional<CaseSurvey> survey_cases(CaseSource& source, std::span<const ForeignVariable> variables,
                                       const ImportSettings& settings) {
  CaseSurvey survey{.ranges = std::vector<ValueRange>(variables.size())};
  std::vector<ForeignValue> values(variables.size());
  source.rewind();
  while (survey.records < settings.limit) {
    const NextCase next = source.next(values);
    if (next == NextCase::failed) return std::nullopt;
    if (next == NextCase::cut_off) {
      printf1("Warning: the file ends inside record %d; the record is not used.\n", survey.records + 1);
    }
    // A regular end and a case that is cut off both leave complete as true, and the cut-off case
    // is not counted.
    if (next != NextCase::read) return survey;
    ++survey.records;
    for (Index i = 0; i < std::ssize(values); ++i) {
      if (variables[i].is_string()) {
        check_length(values[i].text, i, variables[i].width, survey.records);
        continue;
      }
      survey.system_missing += values[i].missing == Missing::system;
      survey.blank_missing += values[i].missing == Missing::blank;
      survey.ranges[i].add(stored_value(values[i], settings));
    }
    count_progress(survey.records, Progress::reading);
  }
  // The source is not asked for a further case once the limit is reached, so a file with exactly
  // that many cases also counts as not complete.
  survey.complete = false;
  return survey;
}

void warn_of_lacking_cases(Index held, Index announced) {
  printf1("Warning: the file holds only %d of the %d records that its header announces.\n", held, announced);
}

Status define_variables(std::span<const ForeignVariable> variables, std::string_view kind) {
  for (const ForeignVariable& entry : variables) {
    std::string definition = entry.name + "<4>[0.0]";
    if (!entry.label.empty()) {
      std::string label = entry.label.substr(0, max_label_length);
      for (char& c : label) {
        // Round brackets enclose the label in the definition, so those inside it are changed: "Age
        // (years)" is passed on as (Age [years]).
        if (c == '(') c = '[';
        if (c == ')') c = ']';
      }
      definition += "(" + label + ")";
    }
    definition += formatted("=%s(%d)", kind, entry.width);
    if (failed(save_var(definition))) return fail("\nError: can't save variable definitions.\n");
  }
  return Status::ok;
}

void set_formats(const VariableList& ids, const CaseSurvey& survey, const FormatParameter& fmt) {
  for (Index i = 0; i < std::ssize(ids); ++i) {
    Variable& entry = modify_variable(ids[i]);
    if (entry.is_string()) continue;
    entry.VSLen = storage_for(survey.ranges[i]);
    entry.VPFmt = format_for(survey.ranges[i], fmt);
  }
}

std::optional<Transfer> transfer_cases(CaseSource& source, const VariableList& ids,
                                       const ImportSettings& settings, const ImportTarget& target) {
  Transfer transfer;
  std::vector<ForeignValue> values(ids.size());
  std::string record;
  source.rewind();
  while (transfer.read < settings.limit) {
    const NextCase next = source.next(values);
    if (next == NextCase::failed) return std::nullopt;
    if (next != NextCase::read) break;  // a case that is cut off was reported by the survey
    ++transfer.read;
    // Held back until the case is known to be kept, so that transfer.missing leaves out the cases
    // that the selection drops.
    Index missing = 0;
    record.clear();
    for (Index i = 0; i < std::ssize(ids); ++i) {
      const Variable& entry = variable(ids[i]);
      if (entry.is_string()) {
        const int width = static_cast<int>(string_width(entry.VSLen));
        check_length(values[i].text, i, width, transfer.kept + 1);
        if (!target.data_file) {
          put_str(values[i].text, ids[i], transfer.kept);
          continue;
        }
        record += values[i].text;
        // The extra blank separates the columns: a text of 3 characters in a width of 8 is
        // followed by 5 + 1 blanks, which matches the width + 1 that record_length counts.
        record.append(std::max<Index>(width - std::ssize(values[i].text), 0) + 1, ' ');
        continue;
      }
      missing += values[i].missing == Missing::system;
      const double value = stored_value(values[i], settings);
      if (target.data_file) {
        entry.record_format().append(record, value);
      } else {
        put_data(value, ids[i], transfer.kept);
      }
    }
    count_progress(transfer.read, Progress::reading);
    if (target.data_file) {
      record += '\n';
      target.data_file->write(record);
    } else if (target.selection) {
      // The selection is evaluated on the stored row, so the values have to be put there first.
      const EvalResult result = target.selection->v_eval1(transfer.kept);
      if (failed(result.error)) {
        printf1("Can't evaluate vsel expression in record %d.\n", transfer.read);
        prn_emsg2(result.error);
        return std::nullopt;
      }
      // A dropped case leaves kept as it is, and the next case overwrites its row. If the second
      // of three cases is dropped, rows 0 and 1 hold the first and third, with read at 3 and kept
      // at 2.
      if (std::abs(result.value) < EPSI2) continue;
    }
    ++transfer.kept;
    transfer.missing += missing;
  }
  return transfer;
}

// The outer optional is empty after an error, the inner one when there is no selection to apply.
// Hence the returns of an explicit empty std::optional<Evaluator>, which a plain std::nullopt
// would turn into a failure.
std::optional<std::optional<Evaluator>> compile_vsel(const ParameterStore& pm) {
  if (!pm.vsel) return std::optional<Evaluator>();
  if (pm.PMF1d) {
    printf1("Warning: vsel option will be ignored.\n");
    return std::optional<Evaluator>();
  }
  ParseResult parsed = v_parse(*pm.vsel);
  if (!parsed.ok() || parsed.code.items.empty()) {
    printf1("Syntax error (%d) in vsel expression.\n", parsed.number());
    if (!parsed.ok()) parsed.explain();
    return std::nullopt;
  }
  return std::optional<Evaluator>(Evaluator(std::move(parsed.code)));
}

Status keep_transfer(const ParameterStore& pm, NewVariables& variables, const Transfer& transfer,
                     Index variable_count) {
  if (pm.PMF1d) {
    if (failed(pm.PMF1d->check())) return Status::failed;
    printf1("%d records written to: %s\n", transfer.kept, pm.PMF1d->name());
    // An output file without any record still gets its line with the count 0, but the command
    // fails.
    return transfer.kept > 0 ? Status::ok : Status::failed;
  }
  if (transfer.kept == 0) return fail("Error: no data matrix created.\n");
  variables.create_data_matrix(static_cast<int>(transfer.kept));
  printf1("Created a data matrix with %d variables and %d cases.\n", variable_count, transfer.kept);
  return Status::ok;
}

Status allocate_cases(NewVariables& variables, Index cases) {
  const std::int64_t before = memory_account().MemReq;
  if (!variables.allocate(cases))
    return fail("Error: insufficient memory for data matrix (%d cases).\n", cases);
  printf1("Allocated %d bytes for data matrix.\n\n", memory_account().MemReq - before);
  return Status::ok;
}

// Uses the print widths, so set_formats has to come first. A number of width 3 and a string of
// width 8 give 4 + 9 = 13.
Index record_length(const VariableList& ids) {
  Index length = 0;
  for (const VariableId id : ids) {
    const Variable& entry = variable(id);
    length += (entry.is_string() ? string_width(entry.VSLen) : entry.VPFmt.width) + 1;
  }
  return length;
}

}  // namespace zub

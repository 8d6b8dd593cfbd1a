/*
 * Counts how often patterns occur in the sequence of each case, using a table whose rows are
 * positions in the sequence and whose columns are prefixes of the pattern. seqpm checks the
 * command and passes on to seq_search, which skips cases with an empty sequence and lets
 * write_counts write one record for each of the others. seq_sfind does the matching: from a start
 * position, consume derives one table row from the one before, and the search then resumes behind
 * the match. The description file comes after the records because it needs their number.
 */
#include "sequence/matching/pattern_search.h"

#include <algorithm>

#include "sequence/matching/extraction.h"
#include "sequence/records.h"
#include "sequence/structure_table.h"
#include "store/cases.h"

namespace zub::sequence {
namespace {

// Such an element can match no states at all, so a prefix that ends before it stays matched when
// the element is added.
bool may_be_empty(int element) { return element == pattern_minus || element == pattern_star; }

/// Whether an element of the pattern can begin with this state; `repeats` if the state before is the same.
bool begins_with(int element, int state, bool repeats) {
  // A plus needs an equal state before it, the other wildcards take any first state, and a state
  // takes just itself.
  return element == pattern_plus ? repeats : !is_state(element) || element == state;
}

/// Whether an element that has matched so far can take one more state.
bool goes_on(int element, bool repeats) {
  // A state and ? are used up by one state. A star takes whatever follows; plus and minus last as
  // long as the state stays the same.
  return element == pattern_star || (repeats && (element == pattern_plus || element == pattern_minus));
}

/// Fills the cells for one more state from those `before`; false when none is set.
bool consume(const Pattern& pattern, int state, bool repeats, std::span<const char> before,
             std::span<char> after) {
  // The order must be ascending: each step reads after[k], set one step earlier, so a chain of
  // elements that may be empty is passed in one go. after[0] is not written and stays 0, so the
  // pattern cannot begin anew inside an attempt.
  for (Index k = 0; k < std::ssize(pattern); ++k) {
    // Element k is left empty, takes this state as its first one, or takes it as a further one.
    after[k + 1] = (after[k] && may_be_empty(pattern[k])) ||
                   (before[k] && begins_with(pattern[k], state, repeats)) ||
                   (before[k + 1] && goes_on(pattern[k], repeats));
  }
  // With no cell set, no longer stretch from the same start can match, so the caller can stop.
  return std::find(after.begin(), after.end(), char{1}) != after.end();
}

// An element that is not a state has to lie between -1 and -4, as it selects the wildcard: -1
// gives ?, -4 gives *.
std::string text_of(int element) {
  constexpr std::string_view wildcards = "?+-*";
  return is_state(element) ? formatted("%d", element) : formatted("%c", wildcards[-element - 1]);
}

/// The elements with `separator` between them.
std::string seq_pprn(const Pattern& pattern, std::string_view separator) {
  std::string text;
  for (const int element : pattern) {
    append_formatted(text, "%s%s", text.empty() ? "" : separator, text_of(element));
  }
  return text;
}

/// Writes the matches and the table to the test file.
void seq_ppt(Writer& out, const Pattern& pattern, std::span<const int> states, const PatternMatches& found) {
  out.print("Pattern: %s\n", seq_pprn(pattern, " "));
  for (const std::span<const int> match : found.matches) {
    out.print("  Match:");
    for (const int state : match) out.print(" %d", state);
    out.newline();
  }
  // The table is printed on its side, with a line for each prefix and a column for each position.
  // The first column stands before any state, so the heading is indented by 9: 5 characters of row
  // label and 4 for that cell.
  out.print("\nD Matrix\n         ");
  for (const int state : states) out.print("%3d ", state);
  out.print("\n    ");
  out.rule('-', 4 * found.SeqDP.rows());
  for (Index k = 0; k < found.SeqDP.cols(); ++k) {
    out.print("%3s |", k == 0 ? "" : text_of(pattern[k - 1]));
    for (Index c = 0; c < found.SeqDP.rows(); ++c) out.print("%3d ", found.SeqDP(c, k));
    out.newline();
  }
  out.newline();
}

void write_counts(const ParameterStore& pm, const SequenceStructure& structure, Index i, Sequence sequence) {
  pm.PMFd->integer(pm.PMNFmt, i + 1);
  pm.PMFd->integer(pm.PMNFmt, std::ssize(sequence));
  if (pm.PMF1d) {
    seq_pps(*pm.PMF1d, 'A', i, sequence, structure.SeqSTNI);
    pm.PMF1d->newline();
  }
  // Patterns are compared with state codes, so the sequence goes through SeqSTNI first. The
  // matches are views into this array, which must live until they are printed.
  const Array<int> states = gather(structure.SeqSTNI, sequence);
  for (const Pattern& pattern : pm.PMPS) {
    const PatternMatches found = seq_sfind(pattern, states);
    pm.PMFd->integer(pm.PMNFmt, std::ssize(found.matches));
    if (pm.PMF1d) seq_ppt(*pm.PMF1d, pattern, states, found);
  }
  end_record(pm, i);
}

/// Writes the description file.
void seqpm_dzub(const ParameterStore& pm, Index records) {
  auto description = begin_description(pm, records, ColumnStyle::three_places);
  if (!description) return;
  const std::string count = formatted("<5>[%d.0]", pm.PMNFmt.width);
  // The columns follow the order in write_counts: case, length, then one count for each pattern.
  description->column("SID  " + count, "sequence case number");
  description->column("SLEN " + count, "sequence length");
  for (Index k = 1; k <= std::ssize(pm.PMPS); ++k) {
    description->column(formatted("SM%-2d %s", k, count), formatted("number of matches, pattern %d", k));
  }
  finish_unlabelled_description(*description, pm);
}

/// Searches all cases and reports.
Status seq_search(const ParameterStore& pm, const SequenceStructure& structure) {
  printf1("\nSearching for patterns.\n");
  for (Index k = 0; k < std::ssize(pm.PMPS); ++k) {
    printf1("Pattern%2d: %s\n", k + 1, seq_pprn(pm.PMPS[k], ","));
  }
  if (pm.PMF1d) pm.PMF1d->print("Pattern search test output\n\n");

  Index records = 0;
  for (Index i = 0; i < data_matrix.NOC; ++i) {
    const Array<int> sequence = seq_gst(structure, i, Extraction(pm.PMSM));
    // Such a case gets no record, so records can stay below NOC; the difference is reported at the
    // end.
    if (sequence.empty()) continue;
    write_counts(pm, structure, i, sequence);
    count_done(++records);
  }
  count_done(records, true);
  printf1("\nNumber of sequences (cases): %d\n", data_matrix.NOC);
  printf1("Sequences with zero length or internal gaps: %d\n", data_matrix.NOC - records);
  if (failed(report_output_records(pm, records))) return Status::failed;
  seqpm_dzub(pm, records);
  if (pm.PMF1d) {
    if (failed(pm.PMF1d->check())) return Status::failed;
    printf1("Test output written to: %s\n", pm.PMF1d->name());
  }
  return Status::ok;
}

}  // namespace

// Example: pattern 1 + on the states 1 1 2. The first 1 sets prefix 1; the second repeats it and
// sets prefix 2, the whole pattern, so length becomes 2. State 2 sets nothing and ends the
// attempt. The match is 1 1, and the search resumes at position 2, where nothing fits. The matches
// refer to the caller's states, which must outlive the result.
PatternMatches seq_sfind(const Pattern& pattern, std::span<const int> states) {
  const Index n = std::ssize(states);
  PatternMatches found{.SeqDP = Grid<char>(n + 1, std::ssize(pattern) + 1)};
  Grid<char>& table = found.SeqDP;
  // Row 0 means that no state has been taken yet. Each attempt starts from it, so it is kept out
  // of the cells cleared below.
  table(0, 0) = 1;
  for (Index k = 0; k < std::ssize(pattern) && may_be_empty(pattern[k]); ++k) table(0, k + 1) = 1;

  std::span<char> used;  // the cells that the last attempt has set
  for (Index start = 0; start < n;) {
    // consume overwrites the rows it reaches, so the search would not notice old cells; clearing
    // keeps them out of the returned table.
    std::fill(used.begin(), used.end(), 0);
    Index length = 0;
    Index c = start;
    for (; c < n; ++c) {
      // The state before counts even if it lies before start, so a pattern that begins with + can
      // match at the second of two equal states.
      const bool repeats = c > 0 && states[c] == states[c - 1];
      if (!consume(pattern, states[c], repeats, table.row(c == start ? 0 : c), table.row(c + 1))) break;
      // The attempt goes on after a full match, and a later one replaces the length, which leaves
      // the longest.
      if (table.row(c + 1).back()) length = c + 1 - start;
    }
    // These are the rows start + 1 to c. The row at which consume gave up has no cell set and
    // needs no clearing.
    used = table.values().subspan((start + 1) * table.cols(), (c - start) * table.cols());
    if (length > 0) found.matches.push_back(states.subspan(start, length));
    // An empty match is not recorded, and moving on by at least 1 keeps the loop from standing
    // still.
    start += std::max<Index>(length, 1);
  }
  return found;
}

Status seqpm(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Sequence pattern matching.");
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  const SequenceStructure* structure = pm ? seq_getsn(pm->PMSN) : nullptr;
  if (!structure) return Status::failed;
  printf1("Number of states: %d. Max sequence length: %d\n", structure->SeqSTN(), structure->axis.length());
  if (pm->PMPS.empty()) return fail(Message::no_patterns);
  return seq_search(*pm, *structure);
}

}  // namespace zub::sequence

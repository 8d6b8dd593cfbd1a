/*
 * Runs the seqm command from its parameters to the finished output and description. It picks one
 * or two structures, extracts the sequences, reads the costs, which may depend on those sequences,
 * and resolves the reference cases. Matching then pairs each case with earlier cases, with
 * reference cases, or with itself in a second structure. For each pair PairResults writes the
 * result columns, while Matching writes the leading columns and keeps the counts and the maximum.
 * The description comes last because it needs the final number of records, and its columns must
 * follow the order in which the records were written.
 */
#include "sequence/matching/optimal_matching.h"

#include <algorithm>

#include "numeric/random.h"
#include "sequence/matching/pair_results.h"
#include "sequence/records.h"
#include "sequence/structure_table.h"
#include "store/data_access.h"

namespace zub::sequence {
namespace {

/// Where the sequences come from. Only m=2 has a second structure.
struct Sources {
  const SequenceStructure* SeqSN1;
  const SequenceStructure* SeqSN2 = nullptr;

  // Without a second structure the first axis is joined with itself, so one expression serves both
  // methods.
  Index SeqMLen() const { return SeqSN1->axis.joined_with((SeqSN2 ? SeqSN2 : SeqSN1)->axis).length(); }
};

/// Whether two structures have the same states.
bool seq_scheck(const SequenceStructure& a, const SequenceStructure& b) { return a.SeqSTNI == b.SeqSTNI; }

// Methods up to 1 use a single structure, method 2 needs two different ones, and any other value
// is refused. An empty result means that the error has ended the command.
std::optional<Sources> choose_sources(const ParameterStore& pm) {
  if (pm.PMM <= 1) {
    printf1("Optimal matching.\n");
    const SequenceStructure* structure = seq_getsn(pm.PMSN);
    return structure ? std::optional(Sources{structure}) : std::nullopt;
  }
  if (pm.PMM != 2) return fail("Error: method %d not available.\n", pm.PMM);
  printf1("Comparing parallel sequences.\n");
  if (failed(refresh_structures())) return std::nullopt;
  const Sources sources{find_structure(pm.PMSN), find_structure(pm.PMSN1)};
  if (!sources.SeqSN1 || !sources.SeqSN2) return fail("Error: need two valid sequence numbers.\n");
  printf1("Using sequence data structures: %d and %d.\n", pm.PMSN, pm.PMSN1);
  if (sources.SeqSN1 == sources.SeqSN2) return fail("Error: should be different sequences.\n");
  // Sequences hold positions in the state list, and only the first structure's list reaches the
  // cost model. With different lists, position 0 could stand for state 1 in one sequence and state
  // 5 in the other, and their comparison would mean nothing.
  if (!seq_scheck(*sources.SeqSN1, *sources.SeqSN2)) {
    return fail("Error: must have identical state space.\n");
  }
  return sources;
}

void print_options(const ParameterStore& pm, const Sources& sources, Extraction extraction) {
  printf1("Number of states: %d. Max sequence length: %d\n", sources.SeqSN1->SeqSTN(), sources.SeqMLen());
  if (extraction.skip_gaps) printf1("Option (sm=1): skip internal gaps.\n");
  if (extraction.skip_repeats) printf1("Option (sm=2): skip identical states.\n");
  if (pm.PMRRN > 0) printf1("Using common sequence length (rr=1).\n");
  if (pm.PMF1d) printf1("Test output will be written to: %s\n", pm.PMF1d->name());
  newline();
}

/// The cases of cn= that have a sequence.
std::optional<Order> reference_cases(const ParameterStore& pm, const SequenceSet& sequences) {
  printf1("Checking cn option.\n");
  Order references;
  // Case numbers in cn= start at 1 and are stored from 0, in the order given. A number out of
  // range ends the command, while a case without a sequence is only left out with a warning.
  for (const int number : pm.PMCN) {
    if (number < 1 || number > sequences.cases()) {
      return fail("Error: cn parameter inconsistent with number of cases (= %d).\n", sequences.cases());
    }
    if (sequences.is_used(number - 1)) {
      references.push_back(number - 1);
    } else {
      printf1("Warning: sequence %d has zero length and will be ignored.\n", number);
    }
  }
  printf1("Will use %d reference sequences.\n", references.size());
  // An empty list must not get through as a result, because seq_pmatch takes an empty list as the
  // request to pair all cases.
  if (references.empty()) return std::nullopt;
  return references;
}

/// The distances from each case to the different sequences of the cases before it. Those of a sequence that
/// will come again are remembered, as far as a fixed budget allows.
class DistanceMemory {
 public:
  DistanceMemory(const SequenceSet& sequences, const PairResults& results)
      : sequences_(sequences),
        results_(results),
        last_case_(sequences.kinds().size()),
        rows_(last_case_.size()) {
    for (Index i = 0; i < sequences.cases(); ++i) {
      // Cases are visited in ascending order, so the last write leaves the final case of each
      // kind. row_of uses it to drop rows that nobody will ask for again.
      if (sequences.is_used(i)) last_case_[sequences.kind_of(i)] = i;
    }
  }

  /// To be asked for all used cases in order. The result is indexed by the kinds of sequence.
  Array<float> row_of(Index i) {
    // A row holds distances to kinds 0, 1, 2 and so on without holes, so its size is also the
    // first kind still to be computed. For cases of kinds 0, 1, 0 the first row is empty, the
    // second holds the distance to kind 0, and the third extends the empty row of kind 0 by kinds
    // 0 and 1. Skipping a used case would break this, since its kind would not be counted as seen.
    const int kind = sequences_.kind_of(i);
    Array<float> row = std::move(rows_[kind]);
    // The whole row is taken off the count here and added again only if it is stored below, so
    // `remembered_` stays the number of distances held.
    remembered_ -= std::ssize(row);
    const Array<float> further =
        results_.plain_distances(sequences_[i], sequences_.kinds().first(kinds_seen_).subspan(row.size()));
    row.insert(row.end(), further.begin(), further.end());
    // The budget is tested before the row is added, so the total can pass it by at most one row. A
    // row that is not kept costs only time: its kind starts again from an empty row.
    if (last_case_[kind] > i && remembered_ < budget) {
      rows_[kind] = row;
      remembered_ += std::ssize(row);
    }
    // Raised only after the row is complete, so the first case of a kind gets no distance to
    // itself. A later case of that kind does, because an equal sequence then lies before it.
    kinds_seen_ = std::max(kinds_seen_, kind + 1);
    return row;
  }

 private:
  // Counted in distances, not bytes: 16,777,216 values, or 64 MiB with four-byte floats.
  static constexpr Index budget = 1 << 24;

  const SequenceSet& sequences_;
  const PairResults& results_;
  Array<Index> last_case_;
  Array<Array<float>> rows_;
  Index remembered_ = 0;
  int kinds_seen_ = 0;
};

/// The share of all pairs that r= asks for; nothing when all are to be aligned.
std::optional<double> choose_sample(const ParameterStore& pm, Index cases) {
  // Five cases make 5 * 4 / 2 = 10 pairs.
  const Index pairs = cases * (cases - 1) / 2;
  // Sampling needs a request strictly below the number of pairs. With fewer than two cases there
  // are no pairs, so the division below is never reached with zero.
  const bool sampling = pm.PMR > 0 && pm.PMR < pairs;
  if (pm.PMR > 0) printf1("Random selection of approximately %d sequence pairs.\n", pm.PMR);
  if (pm.PMR > 0 && !sampling) printf1("Will be ignored.\n");
  if (shows_progress()) printfe("Total alignments: %d\n", sampling ? pm.PMR : pairs);
  if (!sampling) return std::nullopt;
  // A request for 3 of 10 pairs gives a share of 0.3, which is then applied to each pair
  // separately.
  return pm.PMR / static_cast<double>(pairs);
}

/// One run of seqm, in any of its three ways to pair sequences.
class Matching {
 public:
  // Holds references to the parameters, sequences and costs, which must outlive the object.
  // Constructing `results_` may already write to the test file, so the costs stand there before
  // any pair.
  Matching(const ParameterStore& pm, const SequenceSet& sequences, const CostModel& costs, Index SeqMLen)
      : pm_(pm),
        out_(*pm.PMFd),
        sequences_(sequences),
        results_(pm, costs, SeqMLen),
        length_declaration_(formatted("%s[6.0]", storage_for(SeqMLen))) {}

  /// Makes the alignments with the `second` structure, or else the reference cases, or else all other cases.
  void seq_pmatch(const SequenceStructure* second, const Order& references) {
    printf1("\nStarting alignment procedure.\n");
    // A second structure takes precedence over reference cases. Its sequences are extracted with
    // the same sm= options as the first, so both sides of a pair follow the same rules.
    if (second) {
      match_parallel(SequenceSet(*second, Extraction(pm_.PMSM)));
    } else if (references.empty()) {
      match_pairs();
    } else {
      match_references(references);
    }
  }

 private:
  /// The cases with the largest distance so far.
  struct Farthest {
    Index a = 0;
    Index b = 0;
    float distance = 0;
  };

  /// Each case with those before it.
  void match_pairs() {
    const std::optional<double> sample = choose_sample(pm_, sequences_.cases());
    DistanceMemory memory(sequences_, results_);
    Order earlier;
    for (int i = 0; i < sequences_.cases(); ++i) {
      if (!sequences_.is_used(i)) continue;
      // A sample computes only the chosen pairs and leaves the memory unused, as a row would cover
      // every kind seen so far.
      if (sample) {
        write_sampled_pairs(i, earlier, *sample);
      } else {
        // The row is requested even for the first used case, where there is nothing to pair,
        // because the request also registers its kind. Cases j of the same kind then read the same
        // entry.
        const Array<float> row = memory.row_of(i);
        for (const int j : earlier) write_pair(i, j, row[sequences_.kind_of(j)]);
      }
      // Appended after the pairing, so no case meets itself and each pair is written once, with
      // the later case as A.
      earlier.push_back(i);
    }
    print_summary(sequences_.rejected());
    if (records_ > 1) {
      printf1("Maximum distance between sequences %d and %d: %g\n", farthest_.a + 1, farthest_.b + 1,
              farthest_.distance);
    }
    describe_pairs();
  }

  /// Each case with the reference cases.
  void match_references(const Order& references) {
    const Array<Sequence> others = sequences_of(references);
    for (Index i = 0; i < sequences_.cases(); ++i) {
      if (!sequences_.is_used(i)) continue;
      // One batch gives the distances to all references, with `plain[k]` belonging to
      // `references[k]`. A reference case is also compared with itself.
      const Array<float> plain = results_.plain_distances(sequences_[i], others);
      out_.print("%5d %3d ", i + 1, sequences_[i].size());
      for (Index k = 0; k < std::ssize(others); ++k) {
        results_.write({i, sequences_[i]}, {references[k], others[k]}, plain[k]);
      }
      end_record(pm_, i);
      // Counts one record per case, however many references it holds: 100 used cases and 3
      // references give 100 records but 300 alignments.
      ++records_;
    }
    print_summary(sequences_.rejected());
    describe_references(references);
  }

  /// Each case with its own sequence in a second structure.
  void match_parallel(const SequenceSet& second) {
    for (Index i = 0; i < sequences_.cases(); ++i) {
      if (!sequences_.is_used(i) || !second.is_used(i)) continue;
      // Cutting comes first so that the lengths in the record are those of the parts compared.
      const auto [a, b] = cut(sequences_[i], second[i], results_.lengths());
      out_.print("%5d %3d %3d ", i + 1, a.size(), b.size());
      note_distance(i, i, results_.write({i, a}, {i, b}, results_.plain_distances(a, {&b, 1}).front()));
      end_record(pm_, i);
      ++records_;
    }
    // A case counts as rejected if either structure lacks a sequence for it, which
    // `sequences_.rejected()` alone would not show.
    print_summary(sequences_.cases() - records_);
    if (records_ > 1) printf1("Maximum distance in case %d: %g\n", farthest_.a + 1, farthest_.distance);
    describe_parallel();
  }

  Array<Sequence> sequences_of(const Order& cases) const {
    Array<Sequence> list;
    for (const int i : cases) list.push_back(sequences_[i]);
    return list;
  }

  void note_distance(Index a, Index b, float distance) {
    // The strict comparison keeps the first of equal maxima: after distances 4, 6, 6 the second
    // pair stays.
    if (distance > farthest_.distance) farthest_ = {a, b, distance};
  }

  void write_sampled_pairs(Index i, const Order& earlier, double share) {
    Order chosen;
    for (const int j : earlier) {
      // Each pair is drawn on its own, so the number chosen varies around the request instead of
      // meeting it exactly.
      if (random1() <= share) chosen.push_back(j);
    }
    const Array<float> plain = results_.plain_distances(sequences_[i], sequences_of(chosen));
    for (Index k = 0; k < std::ssize(chosen); ++k) write_pair(i, chosen[k], plain[k]);
  }

  void write_pair(Index i, Index j, float plain_distance) {
    // The cut serves the two length columns; the plain distance was already computed under the
    // same length option.
    const auto [a, b] = cut(sequences_[i], sequences_[j], results_.lengths());
    out_.print("%6d %6d %6d %6d ", i + 1, j + 1, a.size(), b.size());
    note_distance(i, j, results_.write({i, a}, {j, b}, plain_distance));
    for (const VariableId id : pm_.PMVIdx) {
      // Both values of a variable stand together, A before B. describe_variables names its columns
      // in the same order, so the two loops must change together.
      for (const Index current_case : {i, j})
        out_.number(variable(id).record_format(), get_data(id, current_case));
    }
    out_.newline();
    ++records_;
  }

  void print_summary(Index rejected) const {
    count_done(results_.SeqNMD(), true);
    printf1("Number of sequences (cases): %d\n", sequences_.cases());
    printf1("Sequences with zero length or internal gaps: %d\n", rejected);
    printf1("Sequences used for alignment: %d\n", sequences_.cases() - rejected);
    printf1("\nNumber of alignments: %d\n", results_.SeqNMD());
    // The number of records is announced only if the output file reports no error.
    if (failed(pm_.PMFd->check())) return;
    printf1("%d record(s) written to output file: %s\n", records_, pm_.PMFd->name());
  }

  /// Describes the variables of v=, once for each of the sequences in `letters`, and completes the file.
  void describe_variables(DescriptionWriter& description, std::string_view letters) const {
    // For variables V1 and V2 and the letters AB the columns are V1_A, V1_B, V2_A, V2_B.
    for (const VariableId id : pm_.PMVIdx) {
      for (const char letter : letters) {
        description.column(formatted("%s_%c %s%s", variable(id).VName, letter, storage_part(id),
                                     format_part(variable(id).VPFmt)),
                           formatted("sequence %c", letter));
      }
    }
    description.finish();
  }

  void describe_pairs() const {
    auto description = begin_description(pm_, records_, ColumnStyle::three_places);
    if (!description) return;
    description->column("SEQ1N <5>[6.0]", "sequence A case number");
    description->column("SEQ2N <5>[6.0]", "sequence B case number");
    description->column("SEQ1L " + length_declaration_, "sequence A length");
    description->column("SEQ2L " + length_declaration_, "sequence B length");
    results_.describe_pair(*description);
    describe_variables(*description, "AB");
  }

  void describe_references(const Order& references) const {
    auto description = begin_description(pm_, records_, ColumnStyle::three_places);
    if (!description) return;
    description->column("SEQ1N <5>[6.0]", "sequence A case number");
    description->column("SEQ1L " + length_declaration_, "sequence A length");
    // Adding 1 restores the case number used in cn=, which becomes part of the column names.
    for (const int reference : references) results_.describe_reference(*description, reference + 1);
    describe_variables(*description, "A");
  }

  void describe_parallel() const {
    auto description = begin_description(pm_, records_, ColumnStyle::three_places);
    if (!description) return;
    description->column("SEQN  <5>[6.0]", "case number");
    description->column("SEQ1L " + length_declaration_, "sequence A length");
    description->column("SEQ2L " + length_declaration_, "sequence B length");
    results_.describe_parallel(*description);
    finish_unlabelled_description(*description, pm_);
  }

  const ParameterStore& pm_;
  Writer& out_;
  const SequenceSet& sequences_;
  PairResults results_;
  std::string length_declaration_;
  // Counts lines of output: one per pair in match_pairs, one per case in the other two ways.
  Index records_ = 0;
  Farthest farthest_;
};

}  // namespace

Status seqm(Command& command) {
  if (!command.check_cmd(Echo::short_form)) return Status::failed;
  print_title("Sequence proximity measures.");
  const ParameterStore* pm = command.parm(Rhs::output_file, Need::required);
  const auto sources = pm ? choose_sources(*pm) : std::nullopt;
  if (!sources) return Status::failed;
  const Extraction extraction(pm->PMSM);
  print_options(*pm, *sources, extraction);

  const SequenceSet sequences(*sources->SeqSN1, extraction);
  const auto costs = get_costf(*pm, *sources->SeqSN1, sources->SeqMLen(), sequences);
  if (!costs) return Status::failed;
  // An empty list here means that no references apply, as with a second structure, where cn= is
  // not read. A missing value means that reference_cases failed, and only that ends the command.
  const auto references = sources->SeqSN2 || pm->PMCN.empty() ? Order() : reference_cases(*pm, sequences);
  if (!references) return Status::failed;

  Matching(*pm, sequences, *costs, sources->SeqMLen()).seq_pmatch(sources->SeqSN2, *references);
  return Status::ok;
}

}  // namespace zub::sequence

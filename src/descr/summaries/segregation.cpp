// segr: how differently two groups are spread over classes (James and Taeuber 1985).

#include "command/finite_values.h"
#include "descr/commands.h"
#include "descr/common.h"
#include "descr/summaries/gini.h"
#include "numeric/pattern_counter.h"
#include "store/data_access.h"
#include "store/variable_listing.h"

namespace zub {
namespace {

using namespace descr;

/// The weights of the cases in group 0 and in group 1.
struct GroupSizes {
  double zero = 0;
  double one = 0;

  double both() const { return zero + one; }
};

struct Distribution {
  // The two arrays are parallel: the sizes at an index belong to the class at that index.
  Array<CategoryValue> classes;  ///< ascending
  Array<GroupSizes> sizes;       ///< in each class
  GroupSizes total;

  bool has_both_groups() const { return total.zero > 0 && total.one > 0; }

  /// What a class adds to the dissimilarity index.
  double dissimilarity(const GroupSizes& size) const {
    // Defined only if both groups have weight, since it divides by both totals. With 30 and 10
    // cases in a class, of 40 in each group, it is |0.75 - 0.25| / 2 = 0.25; the mirrored class
    // adds as much, for an index of 0.5.
    return std::abs(size.zero / total.zero - size.one / total.one) / 2;
  }
};

/// Cases with a negative class or group are left out.
std::optional<Distribution> distribution(VariableId id, std::span<const double> values,
                                         std::span<const double> groups, std::span<const double> weights) {
  Order entered = identity_order(std::ssize(values));
  // The group is compared in single precision here and again below, so a value too small for a
  // float counts as 0 in both places. A NaN in either variable fails the comparison and leaves the
  // case out.
  std::erase_if(entered, [&](int i) { return !(static_cast<float>(groups[i]) >= 0 && values[i] > -1); });
  const Array<double> classified = gather(values, entered);
  if (failed(refuse_noncategorical(id, classified))) return std::nullopt;
  const CategoryTable classes = count_values(classified);
  Distribution result{classes.cats.column(0), Array<GroupSizes>(classes.size())};
  for (Index k = 0; k < std::ssize(entered); ++k) {
    // Two numberings meet here: k counts the cases that entered and indexes category_of, while i
    // is the position in the full columns and indexes groups and weights.
    const int i = entered[k];
    const double weight = weights.empty() ? 1 : weights[i];
    // Any group above 0 counts as group 1, so a code of 2 is merged with it. The pointer to member
    // then updates the class and the total with the same choice.
    const auto group = static_cast<float>(groups[i]) > 0 ? &GroupSizes::one : &GroupSizes::zero;
    result.sizes[classes.category_of[k]].*group += weight;
    result.total.*group += weight;
  }
  return result;
}

struct Segregation {
  double dissimilarity = 0;
  double variance_ratio = 0;
  double gini = 0;
};

std::optional<Segregation> segregation(const Distribution& distribution) {
  // Each measure divides by the size of a group, so without both groups there is no result and the
  // callers write the sizes alone.
  if (!distribution.has_both_groups()) return std::nullopt;
  const GroupSizes& total = distribution.total;
  const double overall_share = total.one / total.both();
  Segregation result;
  Array<double> shares, weights;
  for (const GroupSizes& size : distribution.sizes) {
    result.dissimilarity += distribution.dissimilarity(size);
    // A class whose cases all have zero weight has no share of group 1. It adds 0 to the
    // dissimilarity and is left out of the rest.
    if (!(size.both() > 0)) continue;
    const double share = size.one / size.both();
    result.variance_ratio += size.both() * (share - overall_share) * (share - overall_share);
    shares.push_back(share);
    weights.push_back(size.both());
  }
  // The divisor is the total weight times P (1 - P), where P is the overall share of group 1.
  // Classes of 30 and 10, and of 10 and 30, have shares 0.25 and 0.75, so the sum is 5 and the
  // ratio 5 / (40 * 0.5) = 0.25.
  result.variance_ratio /= total.zero * overall_share;
  // Each pair of classes is summed once, so the divisor needs no factor of 2. In the same example
  // it is 40 * 40 * 0.5 / (40 * 40) = 0.5.
  result.gini = pair_sums(shares, weights).distance / (total.zero * total.one);
  return result;
}

void write_sizes(Writer& out, const GroupSizes& size) {
  out.print("%10.2f %10.2f %10.2f ", size.both(), size.zero, size.one);
}

void write_classes(Writer& out, VariableId id, const Distribution& distribution,
                   const std::optional<Segregation>& measures) {
  out.print("Variable: %s\nClass      Cases    Group_0    Group_1    D-Index\n", variable(id).VName);
  for (Index i = 0; i < std::ssize(distribution.classes); ++i) {
    out.print("%5d ", distribution.classes[i]);
    write_sizes(out, distribution.sizes[i]);
    if (measures) out.print("%10.4f", distribution.dissimilarity(distribution.sizes[i]));
    out.newline();
  }
  out.print("Total ");
  write_sizes(out, distribution.total);
  // The sum of the column above, as the index is built up from the same contributions.
  if (measures) out.print("%10.4f", measures->dissimilarity);
  out.newline();
}

void write_measures(Writer& out, const NumberFormat& format, const Distribution& distribution,
                    const std::optional<Segregation>& measures) {
  out.print(" %7d ", distribution.classes.size());
  write_sizes(out, distribution.total);
  if (measures) {
    out.numbers(format, std::array{measures->dissimilarity, measures->variance_ratio, measures->gini});
  }
  out.newline();
}

void print_heading(int width) {
  newline();
  prn_hvar();
  prn_hlabel();
  printf1(" Classes      Cases    Group_0    Group_1");
  print_head(width - 6, "D-Index");
  print_head(width - 6, "V-Ratio");
  print_head(width - 3, "Gini\n");
  // The number of classes takes 9 characters, the sizes 33 and each measure its width and a blank,
  // less the last blank: 9 + 33 + 3 * (width + 1) - 1.
  print_rule(name_and_label_width() + 3 * width + 44);
}

Status measure_segregation(const ParameterStore& pm) {
  if (!pm.PMGIdx) return fail("Error: no grouping variable.\n");
  printf1("Grouping variable: %s\n", variable(*pm.PMGIdx).VName);
  prn_cwt();
  const Array<double> groups = get_column(*pm.PMGIdx);
  const Array<double> weights = raw_weights();
  const NumberFormat format = pm.PMFmt.or_default(10, 4);
  print_heading(format.width);

  for (Index j = 0; j < std::ssize(pm.PMVIdx); ++j) {
    const VariableId id = pm.PMVIdx[j];
    const std::optional<Distribution> classes = distribution(id, get_column(id), groups, weights);
    // One variable that cannot be classified ends the whole command, although the rows of earlier
    // variables have already been written.
    if (!classes) return Status::failed;
    const Distribution& spread = *classes;
    const auto measures = segregation(spread);
    prn_vname(id);
    prn_vlabel(id);
    if (spread.classes.empty()) {
      printf1("number of cases is zero.\n");
      // Nothing goes to the files for such a variable. The row numbers there come from j, so they
      // still give the position in the list and may have gaps.
      continue;
    }
    if (pm.PMTabFd) write_classes(*pm.PMTabFd, id, spread, measures);
    write_measures(results(), format, spread, measures);
    if (pm.PMF1d) {
      pm.PMF1d->print("%4d", j + 1);
      write_measures(*pm.PMF1d, format, spread, measures);
    }
  }
  if (pm.PMF1d || pm.PMTabFd) newline();
  if (pm.PMF1d) {
    // The files are checked once after all rows, and each check precedes the message that names
    // its file.
    if (failed(pm.PMF1d->check())) return Status::failed;
    p_wmsg(Written::data, pm.PMF1d->name());
  }
  if (pm.PMTabFd) {
    if (failed(pm.PMTabFd->check())) return Status::failed;
    printf1("Additional data written to: %s\n", pm.PMTabFd->name());
  }
  return Status::ok;
}

}  // namespace

Status segr(Command& command) { return run_on_data(command, {"Segregation measures."}, measure_segregation); }

}  // namespace zub

#include "models/response/setup.h"

#include <algorithm>
#include <cmath>

#include "base/conversion.h"
#include "base/messages.h"
#include "base/output.h"
#include "command/finite_values.h"
#include "store/data_access.h"

namespace zub::models {
namespace {

/// The per-wave table of the weighted frequencies.
void print_category_table(const ResponseCategories& categories, const Grid<double>& counts) {
  const Index G = categories.G();
  printf1("Index      ");
  for (Index k = 0; k < G; ++k) printf1("  %8d", k);
  printf1("   (Weighted)\nCategory   ");
  for (Index k = 0; k < G; ++k) printf1("  %8d", categories.YCat[k]);
  printf1("  Observations\n");
  print_rule(10 * G + 25);
  for (Index wave = 0; wave < counts.rows(); ++wave) {
    double total = 0;
    for (const double count : counts.row(wave)) total += count;
    printf1("\nWave %-3d N ", wave + 1);
    for (const double count : counts.row(wave)) printf1("%10.2lf", count);
    printf1(" %13.2lf\n         Pct ", total);
    for (const double count : counts.row(wave)) printf1("%8.2lf  ", total > 0 ? count * 100 / total : 0.0);
  }
  printf1("\n\n");
}

/// Calls `visit(c, value)` with the value of the variable in each current case c, in their order. A block
/// of cases at a time: a whole column would take fresh memory for what is read once.
template <class Visit>
void for_each_value(VariableId id, Visit visit) {
  constexpr Index block = 4096;
  const Index NOC = data_matrix.NOC;
  Array<double> values(std::min(block, NOC));
  for (Index first = 0; first < NOC; first += block) {
    const std::span<double> part = std::span(values).first(std::min(block, NOC - first));
    read_column(id, first, part);
    for (Index i = 0; i < std::ssize(part); ++i) visit(first + i, part[i]);
  }
}

}  // namespace

AvailableData pdmc_init(const ModelVariableList& list, int pmin) {
  printf1("Checking available data (pmin=%d)\n", pmin);
  const Index NOC = data_matrix.NOC;
  AvailableData available{Grid<char>(NOC, list.PMNW), Array<int>(NOC)};
  for (int wave = 0; wave < list.PMNW; ++wave) {
    for_each_value(list.y(wave), [&](Index c, double y) {
      available.PDMCIdx(c, wave) = y >= 0;
      available.PDMCTi[c] += y >= 0;
    });
  }
  for (Index c = 0; c < NOC; ++c) {
    if (available.PDMCTi[c] < pmin) {
      available.PDMCTi[c] = 0;
      available.PDMCFlg = true;
    } else {
      ++available.NCV;
      available.observations += available.PDMCTi[c];
    }
  }
  printf1("Number of cases with valid data: %d\n", available.NCV);
  if (list.PMNW > 1) printf1("Number of valid observations: %d\n", available.observations);
  return available;
}

Status refuse_nonfinite_observations(const ModelVariableList& list, const AvailableData& available) {
  const Index NOC = data_matrix.NOC;
  Order cases;
  for (int wave = 0; wave < list.PMNW; ++wave) {
    VariableList used{list.y(wave)};
    for (int h = 0; h < list.NPX; ++h) used.push_back(list.x(h, wave));
    for (int z = 0; z < list.NPZ; ++z) {
      for (int q = 0; q < list.PMNQ; ++q) used.push_back(list.z(z, wave, q));
    }
    if (case_weights.WIVar) used.push_back(*case_weights.WIVar);
    Index count = 0;
    for (Index c = 0; c < NOC; ++c) count += available.used(c, wave);
    // Where every case is used, their values are read in order, without a list of them.
    if (count == NOC) {
      if (failed(refuse_nonfinite(used))) return Status::failed;
      continue;
    }
    cases.clear();
    cases.reserve(count);
    for (Index c = 0; c < NOC; ++c) {
      if (available.used(c, wave)) cases.push_back(static_cast<int>(c));
    }
    if (failed(refuse_nonfinite(used, cases))) return Status::failed;
  }
  return Status::ok;
}

int ResponseCategories::index_of(double y) const {
  const auto value = saturated_int<CategoryValue>(y);
  return static_cast<int>(std::lower_bound(YCat.begin(), YCat.end(), value) - YCat.begin());
}

std::optional<ResponseCategories> qr_depcat(const ModelVariableList& list, const AvailableData& available,
                                            int maxcat) {
  printf1("Categories of dependent variable.\n");
  printf1("Maximum number of categories: %d\n\n", maxcat);
  // Without case weights each weight is 1, and with one wave each observation is in the first: then
  // neither is kept.
  const bool weighted = case_weights.WIVar.has_value(), waves = list.PMNW > 1;
  Array<double> values, weights;
  Array<int> wave_of;
  values.reserve(available.observations);
  if (weighted) weights.reserve(available.observations);
  if (waves) wave_of.reserve(available.observations);
  for (int wave = 0; wave < list.PMNW; ++wave) {
    const auto first = std::ssize(values);
    for_each_value(list.y(wave), [&](Index c, double y) {
      if (!available.used(c, wave)) return;
      values.push_back(std::trunc(y));
      if (weighted) weights.push_back(case_weight(c));
      if (waves) wave_of.push_back(wave);
    });
    if (failed(refuse_noncategorical(list.y(wave), std::span(values).subspan(first)))) return std::nullopt;
  }
  const Array<double> columns[] = {std::move(values)};
  const std::optional<CategoryTable> table = cfreq1(columns, maxcat, weights);
  if (!table) {
    printf1("Can't create distribution of categories of dependent variables.\n");
    printf1("Possibly too many categories, current maximum is %d.\n", maxcat);
    return std::nullopt;
  }
  if (table->size() < 2) return fail("Error: dependent variable has less than two categories.\n");

  ResponseCategories categories{Array<CategoryValue>(table->size()), table->wsums};
  for (Index k = 0; k < table->size(); ++k) categories.YCat[k] = table->cats(k, 0);
  Grid<double> counts(list.PMNW, table->size());
  for (Index i = 0; i < std::ssize(table->category_of); ++i) {
    counts(waves ? wave_of[i] : 0, table->category_of[i]) += weighted ? weights[i] : 1;
  }
  print_category_table(categories, counts);
  return categories;
}

ResponseData gather_observations(QuantalModel model, const ModelVariableList& list, bool intercept,
                                 const AvailableData& available, const ResponseCategories& categories) {
  const Index NOC = data_matrix.NOC;
  const int W = list.PMNW;
  ResponseData data{
      .model = model, .G = categories.G(), .K = list.NPX + (intercept ? 1 : 0), .NPZ = list.NPZ, .NWave = W};
  const bool by_case = sums_over_cases(model);
  const bool keep_missing_waves = model == QuantalModel::simultaneous_probit;
  Index n = available.observations;
  if (by_case) {
    n = 0;
    for (Index c = 0; c < NOC; ++c) {
      if (available.PDMCTi[c] == 0) continue;
      data.case_begin.push_back(n);
      n += keep_missing_waves ? W : available.PDMCTi[c];
    }
    data.case_begin.push_back(n);
  }

  data.x = NarrowRows(n, data.K);
  data.zd = Matrix(n, (data.G - 1) * data.NPZ);
  data.k.resize(n);
  // Weights of 1, cases that are the observations' own numbers and a single wave are not kept.
  if (case_weights.WIVar) data.w.resize(n);
  if (W > 1 || available.NCV < NOC) data.data_case.resize(n);
  if (W > 1) data.wave.resize(n);

  // A block of cases at a time: the response, the regressors and each z-variable in every category. Each
  // case reads a value from every row of the block, whose length is no power of two: rows a power of two
  // apart would compete for the same places of the cache.
  constexpr Index block = 1000;
  const Index z_row = 1 + list.NPX;
  Matrix values(z_row + list.NPZ * data.G, std::min(block, NOC));
  Array<double> x(data.K, 1.0);  // the intercept's 1, then the regressors
  Index next = 0;                // the place of the next observation, waves outer
  for (int wave = 0; wave < W; ++wave) {
    Index used_case = 0;
    // The place of the observation of case c in this wave, -1 for none, asked for the cases in order.
    const auto position = [&](Index c) -> Index {
      if (!by_case) return available.used(c, wave) ? next++ : -1;
      if (available.PDMCTi[c] == 0) return -1;
      const Index begin = data.case_begin[used_case++];
      if (keep_missing_waves) return begin + wave;
      if (!available.PDMCIdx(c, wave)) return -1;
      Index earlier = 0;
      for (int other = 0; other < wave; ++other) earlier += available.PDMCIdx(c, other);
      return begin + earlier;
    };
    for (Index first = 0; first < NOC; first += block) {
      const Index count = std::min(block, NOC - first);
      read_column(list.y(wave), first, values.row(0).first(count));
      for (int h = 0; h < list.NPX; ++h) read_column(list.x(h, wave), first, values.row(1 + h).first(count));
      for (int z = 0; z < list.NPZ; ++z) {
        for (Index q = 0; q < data.G; ++q) {
          read_column(list.z(z, wave, static_cast<int>(q)), first,
                      values.row(z_row + z * data.G + q).first(count));
        }
      }
      for (Index i = 0; i < count; ++i) {
        const Index c = first + i, obs = position(c);
        if (obs < 0) continue;
        data.k[obs] = available.PDMCIdx(c, wave) ? categories.index_of(values(0, i)) : -1;
        if (!data.w.empty()) data.w[obs] = case_weight(c);
        if (!data.data_case.empty()) data.data_case[obs] = c;
        if (!data.wave.empty()) data.wave[obs] = wave;
        for (int h = 0; h < list.NPX; ++h) x[intercept + h] = values(1 + h, i);
        data.x.set_row(obs, x);
        for (int z = 0; z < list.NPZ; ++z) {
          const double base = values(z_row + z * data.G, i);
          for (Index q = 1; q < data.G; ++q) {
            data.zd(obs, (q - 1) * data.NPZ + z) = values(z_row + z * data.G + q, i) - base;
          }
        }
      }
    }
  }
  return data;
}

}  // namespace zub::models

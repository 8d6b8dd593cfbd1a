#pragma once

// Joint distributions over the dimensions of the units that share a marginal pattern: the empirical one of
// exact samples, self-consistency on a grid of boxes (method 1), and a local Kaplan-Meier estimate (method
// 2).

#include <optional>
#include <span>

#include "base/files.h"
#include "base/number_format.h"
#include "descr/censored/marginal.h"
#include "descr/censored/sample.h"

namespace zub::censored {

enum class JointMethod { self_consistency, local_kaplan_meier };

/// The options of gdf and lsreg1 that the joint estimators take.
struct JointOptions {
  int mxit = 20;                               ///< iteration limit of method 1
  double tolerance = 0.001;                    ///< its convergence tolerance
  int boxes = 100;                             ///< n=: target number of boxes of method 1
  double width = 0.1;                          ///< d=: relative width of the neighbourhoods of method 2
  double widening = 0;                         ///< sc=: widening of the domain
  NumberFormat format = makefmt(10, 4);        ///< fmt=
  NumberFormat table_format = makefmt(10, 4);  ///< tfmt=
  OutputFile* protocol = nullptr;              ///< prot=
};

/// The options as tolf=, n=, d=, sc=, fmt=, tfmt= and prot= give them; d= is held within (0, 1].
JointOptions joint_options(const ParameterStore& pm);

/// The units of one pattern: U units of K observations each, unit by unit.
struct PatternSample {
  Index U = 0, K = 0;
  Array<int> levels;     ///< the level value of each of the K dimensions
  Array<int> cases;      ///< U·K case numbers (`gdf_cptr`)
  Array<double> values;  ///< U·K values
  Array<char> censored;  ///< U·K flags: right-censored

  double value(Index u, Index k) const { return values[u * K + k]; }
  bool is_censored(Index u, Index k) const { return censored[u * K + k] != 0; }
};

/// Collects the pattern's units (`gdf_cptr`). `values` holds one value per case, or is empty for yl=.
PatternSample gdf_cptr(const CensoredSample& sample, Index pattern, std::span<const double> values);

/// Per dimension the interval [low, high] that holds the sample.
struct Domain {
  Array<double> low, high;
};

/// `gdf_domain`: shows the domain on `show` (standard output or the protocol, or nothing); nothing after
/// "Error: domain is empty.". A positive `width` also shows the half-widths of method 2.
std::optional<Domain> gdf_domain(const PatternSample& sample, const JointOptions& options, Writer* show,
                                 double width);

/// The regular grid of method 1.
struct BoxGrid {
  int GDFNBOX = 1;        ///< boxes in each dimension
  Index GDFTBOX = 1;      ///< boxes in all
  Array<double> GDFBLen;  ///< box length in each dimension
};

/// `gdf_getb`: about `n` boxes in all.
BoxGrid gdf_getb(int n, const Domain& domain, Writer* show);

/// The U·K observed or expected values, and one distribution or survivor value per unit.
struct JointResult {
  Array<double> values;
  Array<double> function;
};

/// Method 1 (`gdf_edf3m`). `print` shows the table of the dimensions.
JointResult gdf_edf3m(const PatternSample& sample, const Domain& domain, const BoxGrid& grid, Report report,
                      bool print, int mxit, double tolerance, const JointOptions& options);

/// Method 2 (`gdf_edf4m`); nothing after a unit with more than one censored dimension.
std::optional<JointResult> gdf_edf4m(const PatternSample& sample, const Domain& domain, Report report,
                                     bool print, const JointOptions& options);

/// Per unit the sum of the weights of the units at or below it in every dimension (distribution), or
/// strictly above it in every dimension (survivor).
Array<double> dominance_sums(const PatternSample& sample, std::span<const double> weights, Report report);

/// gdf with opt=2 or 3: every pattern in turn, written to `out`; the number of records.
std::optional<Index> gdf_joint(const CensoredSample& sample, JointMethod method, Report report,
                               const JointOptions& options, Writer& out);

}  // namespace zub::censored

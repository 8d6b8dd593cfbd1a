#pragma once

#include <cstdint>
#include <optional>

#include "base/matrix.h"

namespace zub {

/// A row for each stratum and a column for each replicate, holding the sampling unit (from 0) that is used.
using ReplicationDesign = Grid<std::int8_t>;

/// A design for balanced repeated replication with a prime number `secu` of sampling units per stratum, from
/// the powers of a primitive element of a Galois field (Gurney and Jewett 1975). The choices of any two
/// strata are orthogonal. Traces its steps, and fails with a message when there is no design of this size.
std::optional<ReplicationDesign> brr_gen(int strata, int secu);

}  // namespace zub

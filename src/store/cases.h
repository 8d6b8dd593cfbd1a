#pragma once

// The cases of the data matrix: which stored rows are current, what they weigh and which blocks they form.

#include <cstdint>
#include <optional>

#include "base/array.h"
#include "store/variables.h"

namespace zub {

/// How current cases are mapped to stored rows.
enum class CaseMapping {
  none,         ///< case i is row i
  selection,    ///< tsel= chose some rows
  replication,  ///< repsel listed rows, some of them repeatedly
};

struct DataMatrix {
  bool DMDef = false;  ///< a data matrix exists
  int NOC = 0;         ///< number of current cases
  int NOCDM = 0;       ///< number of stored rows
  int NOCMaxA = 0;     ///< rows that every column has room for
  CaseMapping mapping = CaseMapping::none;
  Array<int> mapped_rows;  ///< the stored row of each current case, while a mapping is active

  Index row_of(Index current_case) const {
    return mapping == CaseMapping::none ? current_case : mapped_rows[current_case];
  }
};

struct CaseWeights {
  std::optional<VariableId> WIVar;  ///< the weight variable
  double WNorm = 1;                 ///< the factor that brings the weights to the requested total
  double WSumS = 0;                 ///< the requested total; 0 for none
  double WSum = 0;                  ///< total weight of the current cases; their number without weights
};

/// Runs of consecutive stored rows, found by dblock.
struct DataBlocks {
  Array<int> DBlckPtr;  ///< the block of each stored row, from 0; it never decreases
  int BNOC = 0;         ///< number of blocks; 0 when there are none
};

namespace detail {
inline DataMatrix data_matrix;
inline CaseWeights case_weights;
inline DataBlocks data_blocks;
}  // namespace detail

inline const DataMatrix& data_matrix = detail::data_matrix;
inline const CaseWeights& case_weights = detail::case_weights;
inline const DataBlocks& data_blocks = detail::data_blocks;

/// Declares a data matrix of `rows` stored rows, all of them current, in columns with room for `room`.
void set_stored_rows(int rows, int room);

/// Makes the listed stored rows the current cases.
void map_cases(CaseMapping mapping, Array<int> rows);

/// Makes all stored rows current again.
void unmap_cases();

/// Replaces the blocks; without block numbers there are none.
void set_data_blocks(Array<int> block_numbers);

/// Deletes all namelists, variables, cases, blocks and weights. The dependents are the caller's concern.
void clear_dm();

void set_case_weights(const CaseWeights& weights);

/// Changes whenever the weights are set.
std::uint64_t weights_version();

}  // namespace zub

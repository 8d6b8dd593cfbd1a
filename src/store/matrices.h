#pragma once

// The matrix table: the named matrices, some of them local to a macro call.

#include <optional>
#include <string>
#include <string_view>

#include "base/matrix.h"
#include "base/memory.h"
#include "base/scanner.h"

namespace zub {

/// The slot of a matrix. Replacing a matrix may move its name to another slot.
using MatrixId = int;

struct MatrixSlot {
  std::string MatName;  ///< name; empty in a free slot
  Matrix MatVal;        ///< values, at least one
  std::string MatDef;   ///< the beginning of the command that made it
  int MatLoc = 0;       ///< the macro level of a local matrix; 0 for a global one
  /// The account books (rows x cols + 1) x 8 bytes for a matrix of the table: its values, which book
  /// themselves, and one element more.
  MemoryCharge spare_element;

  bool in_use() const { return !MatName.empty(); }
};

inline constexpr std::size_t max_matrix_definition = 48;  ///< characters kept in `MatDef`

struct MatrixTable {
  int MaxMat = 200;         ///< number of slots
  Array<MatrixSlot> slots;  ///< those that were ever used; references to them stay valid
};

namespace detail {
inline MatrixTable matrix_table;
}

inline const MatrixTable& matrix_table = detail::matrix_table;

inline const MatrixSlot& matrix_slot(MatrixId id) { return matrix_table.slots[id]; }

/// The values of a matrix, to be changed in place.
inline Matrix& modify_matrix(MatrixId id) { return detail::matrix_table.slots[id].MatVal; }

/// Sets the table up with `slots` free slots, once at start.
void alloc_mat(int slots);

/// The matrix that `name` means at the current macro level.
std::optional<MatrixId> mat_getidx(std::string_view name);

/// Like `mat_getidx`, but reports a name that means none.
std::optional<MatrixId> require_matrix(std::string_view name);

/// A matrix of zeros of a size that the user chose (fractions are dropped). Reports sizes that are below 1,
/// no numbers or too large.
std::optional<Matrix> allocate_matrix(double rows, double cols);

/// The one way to create a matrix, replacing any of that name. Fails, with a message, when `values` is
/// empty, the name belongs to a variable or namelist, or the table is full.
std::optional<MatrixId> mat_newmat(std::string_view name, Matrix values, std::string_view definition);

void delete_matrix(MatrixId id);

/// Deletes all matrices.
void mat_free();

/// Whether `name` begins like the name of a matrix.
bool mat_ncheck(std::string_view name);

/// Reads a matrix name: at most 16 characters, up to one of "(),[]".
std::optional<std::string_view> get_mname(Scanner& scan);

/// Like `get_mname`, but reports a faulty name.
std::optional<std::string_view> require_mname(Scanner& scan);

/// The time during which a macro call runs. Its local matrices go with it.
class MacroScope {
 public:
  explicit MacroScope(int macro_number);
  MacroScope(const MacroScope&) = delete;
  MacroScope& operator=(const MacroScope&) = delete;
  ~MacroScope();
};

/// The number of active macro calls.
int MacroExLevel();

/// The number, from 0, of the macro whose call started last; -1 once any call has ended.
int CurMacroNum();

/// Makes the comma-separated `names` the local names of the innermost macro call, if there is one.
void declare_local(std::string_view names);

/// Whether `name` is local to the innermost macro call.
bool check_local(std::string_view name);

}  // namespace zub

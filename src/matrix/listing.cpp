// Printing, listing and deleting matrices.

#include "base/files.h"
#include "matrix/handlers.h"
#include "store/matrices.h"

namespace zub::matrix {
namespace {

/// mpr[1][a](expression[,header])[=file]
struct PrintRequest {
  bool brackets = false;  ///< around the two bounds of an interval
  WriteMode mode = WriteMode::replace;
  MatrixOperand value;
  // A header that is present but empty still prints a line. Both this and the path are views, so
  // the text they point into must outlive the request.
  std::optional<std::string_view> header;
  std::optional<std::string_view> path;
};

std::optional<PrintRequest> read_print_request(Scanner& scan) {
  PrintRequest request;
  // The order is fixed: mpr1a( is read, but mpra1( meets a 1 where the bracket must stand and is a
  // syntax error.
  request.brackets = scan.accept('1');
  if (scan.accept('a')) request.mode = WriteMode::append;
  const std::optional<std::string_view> group = scan.peek() == '(' ? scan.group() : std::nullopt;
  if (!group) return mat_err(MatrixError::syntax);
  if (scan.accept('=')) request.path = scan.take_rest();
  if (!scan.at_end()) return mat_err(MatrixError::syntax);

  // A scanner of its own confines the expression and the header to the text within the brackets;
  // the outer one has already passed the group and read the path.
  Scanner inside(*group);
  std::optional<OperandList> value = n_mexpr(inside, 1, Intervals::allowed);
  if (!value) return std::nullopt;
  request.value = std::move((*value)[0]);
  // The header runs to the end of the group, further commas included.
  if (inside.accept(',')) request.header = inside.take_rest();
  if (!inside.at_end()) return mat_err(MatrixError::syntax);
  return request;
}

/// Writes the header and one line for each row.
void mpr(Writer& out, const PrintRequest& request) {
  const MatrixOperand& a = request.value;
  // Without interval data the 1 of mpr1 has no effect, and a cell is a single number. An interval
  // cell prints two, the second from MX1.
  const bool brackets = request.brackets && a.MXIV();
  if (request.header) out.print("%s\n", *request.header);
  for (Index i = 0; i < a.rows(); ++i) {
    for (Index j = 0; j < a.cols(); ++j) {
      if (brackets) out.put('[');
      out.number(PMATFmtS, a.MX(i, j));
      if (a.MXIV()) out.number(PMATFmtS, a.MX1(i, j));
      if (brackets) out.put(']');
    }
    out.newline();
  }
}

}  // namespace

Status m_print(Call& call) {
  const std::optional<PrintRequest> request = read_print_request(call.scan());
  if (!request) return Status::failed;
  if (!request->path) {
    mpr(results(), *request);
    return Status::ok;
  }
  // The expression has been evaluated by now, so a faulty one leaves an existing file as it was.
  const std::unique_ptr<OutputFile> file = OutputFile::open(*request->path, request->mode);
  if (!file) {
    return fail("Error: can't %s output file: %s\n",
                request->mode == WriteMode::append ? "append to" : "open", *request->path);
  }
  mpr(*file, *request);
  // The status of closing is the status of the command, so an error reported at that point is not
  // lost.
  return file->close();
}

Status mat_info() {
  const Array<MatrixSlot>& slots = matrix_table.slots;
  if (std::none_of(slots.begin(), slots.end(), [](const MatrixSlot& slot) { return slot.in_use(); })) {
    printf1("mdef: no matrices defined.\n");
    return Status::ok;
  }
  printf1("mdef\nmatrix            loc  rows  columns  definition\n");
  print_rule(48);
  for (const MatrixSlot& slot : slots) {
    // The table may have unused slots between used ones, so the loop must skip them and not stop
    // at the first.
    if (!slot.in_use()) continue;
    printf1("%-16s  %3d %5d %6d    %s\n", slot.MatName, slot.MatLoc, slot.MatVal.rows(), slot.MatVal.cols(),
            slot.MatDef);
  }
  return Status::ok;
}

Status mfree(Call& call) {
  Scanner& scan = call.scan();
  // The bare command deletes all matrices; with a bracket it deletes the one named.
  if (scan.at_end()) {
    mat_free();
    return Status::ok;
  }
  if (!scan.accept('(')) return mat_err(MatrixError::syntax);
  const std::string_view name = scan.skip_com();
  if (!scan.accept(')')) return mat_err(MatrixError::syntax);
  const std::optional<MatrixId> id = require_matrix(name);
  if (!id) return Status::failed;
  delete_matrix(*id);
  return Status::ok;
}

}  // namespace zub::matrix

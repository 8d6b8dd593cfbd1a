/*
 * Turns matrix error codes into messages and remembers the running matrix command so that a
 * message can quote it. A MatrixCommandScope sets the command on entry and clears it on exit, and
 * m_cmdmsg prints it in between. The overloads for a code and for a block range both pass their
 * text on to the formatting mat_err.
 */
#include "store/matrix_errors.h"

namespace zub {
namespace {

// This is a view, so the text given to a MatrixCommandScope must live as long as the scope.
std::string_view running_command;

const char* text_of(MatrixError error) {
  switch (error) {
    // Syntax errors share the text after the switch with any value that has no case.
    case MatrixError::syntax: break;
    case MatrixError::not_square: return "Error: square matrix required.";
    case MatrixError::dimensions: return "Error in matrix dimensions.";
    case MatrixError::insufficient_memory: return "Error: insufficient memory.";
    case MatrixError::same_names: return "Error: matrix names must be different.";
    case MatrixError::unequal_rows: return "Error: required equal number of rows.";
    case MatrixError::index_definition: return "Error in definition of indices.";
    case MatrixError::not_column_vector: return "Error: column vector required.";
    case MatrixError::not_scalar: return "Error: scalar expression(s) required.";
    case MatrixError::selection_indices: return "Error: in selection indices.";
    case MatrixError::matrix_indices: return "Error: in matrix indices.";
    case MatrixError::interval_width: return "Error: need positive interval width.";
    case MatrixError::need_block_mode: return "Error: command requires block mode.";
    case MatrixError::constraint_count: return "Error in number of constraints.";
    case MatrixError::result_dimensions: return "Error in resulting matrix dimensions.";
  }
  return "Syntax error (or unknown strings in matrix expression).";
}

}  // namespace

MatrixCommandScope::MatrixCommandScope(std::string_view text) { running_command = text; }
// An empty view is what keeps m_cmdmsg silent outside a command.
MatrixCommandScope::~MatrixCommandScope() { running_command = {}; }

void m_cmdmsg() {
  if (!running_command.empty() && !shows_trace()) printf1("Error in command: %s\n", running_command);
}

Failure mat_err(MatrixError error) { return mat_err("%s\n", text_of(error)); }

Failure block_out_of_range(int blocks) {
  return mat_err("Error: block number out of range (1 -- %d).\n", blocks);
}

}  // namespace zub

#pragma once

// From the text of an expression to its compiled code.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expr/code.h"
#include "expr/errors.h"

namespace zub {

inline constexpr int ESMaxLen = 10000;  ///< an expression must have fewer items than this
inline constexpr int CIdxMax = 20000;   ///< the highest i of a term ci

/// Whether an expression may hold the terms [a,b] and iv(a,b).
enum class Intervals { refused, allowed };

/// The lower-case names of a user function, in the order of their appearance.
struct FunctionNames {
  std::vector<std::string> parameters;
  std::vector<std::string> arguments;
  bool takes_new_arguments = true;  ///< an unknown word becomes an argument instead of an error
};

/// What the place of an expression permits.
struct ParseContext {
  Intervals intervals = Intervals::refused;
  bool MatExprFlg = false;    ///< a matrix expression: matrices, namelists, indices and vectors
  std::string_view PREVName;  ///< the variable being defined, which pre() may name
  VariableId PREVNum = -1;    ///< its slot
  FunctionNames* function = nullptr;
};

struct ParseResult {
  ExprCode code;
  ParseError error = ParseError::none;
  std::string
      undefined_name;  ///< after an error that a name caused: the name, no variable, matrix or namelist

  /// Whether there is something to evaluate. An empty text has no error, but no items either.
  bool ok() const { return error == ParseError::none && !code.items.empty(); }

  /// The number that messages show: negative for an error, 0 for an empty text.
  int number() const { return static_cast<int>(error); }

  /// Prints `prn_emsg1` if there is an error, and the name that caused it.
  void explain() const;
};

/// Compiles a text without blanks. Prints no error.
ParseResult v_parse(std::string_view text, const ParseContext& context = {});

/// The operator whose name is the run of lower-case letters and digits at the start of `text`; null if none.
const Operator* v_search(std::string_view text);

/// Lists the items with their numeric codes.
void parse(const ExprCode& code);

/// Whether `text` holds, outside quotes, == or != or a '<' or a '>' that can only have been meant as a
/// comparison: one that neither belongs to a storage code, such as X<8> or S<-8>, nor brackets a vector,
/// such as <1,2>.
bool has_comparison_sign(std::string_view text);

/// Whether `text` holds && or || outside quotes.
bool has_logical_sign(std::string_view text);

/// After a failure of the command `text`: if it has such signs, says how comparisons and logical operators
/// are written.
void explain_operator_signs(std::string_view text);

}  // namespace zub

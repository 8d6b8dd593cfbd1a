#pragma once

// User-defined functions, such as `xb=b0+b1*X,fn=Y*xb-log(1+exp(xb))`. Every vector of argument values,
// bounds or derivatives is in the order of the arguments' names.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "expr/compiler.h"

namespace zub {

/// A named part of a function.
struct IntermediateParameter {
  std::string FNPDef;  ///< name
  ExprCode code;
  int FNPELev = 0;  ///< k for the sum fnk of a function with levels, otherwise 0
};

struct UserFunction {
  std::vector<std::string> FNArgDef;  ///< the names of the arguments, sorted
  std::vector<IntermediateParameter> parameters;
  ExprCode fn;
  std::optional<ExprCode> con;  ///< the constraint
  VariableList FNLVar;          ///< the variable of each level, level 1 first
  bool FVFlg = false;           ///< it refers to variables, so its value is a sum over the data
  int ntype3 = 0;               ///< the number of its episode operators and type 5 variables

  Index FNArgN() const { return std::ssize(FNArgDef); }  ///< number of arguments
  Index FNNLev() const { return std::ssize(FNLVar); }    ///< number of levels
  Index FNMLen() const;                                  ///< length of the longest name of an argument
};

/// Echoes and compiles a definition, or reports what is wrong with it.
std::optional<UserFunction> get_func(std::string_view text, Intervals intervals = Intervals::refused);

/// Says how the function is summed over the data matrix, if it is.
void prn_feval(const UserFunction& function);

/// The columns of the table of arguments. Empty ones are left out.
struct ArgumentTable {
  std::span<const double> start;
  std::span<const double> lower;
  std::span<const double> upper;
};

/// Prints the arguments. Fails, with a message, when the values do not fit the bounds.
Status prn_fsval(const UserFunction& function, const ArgumentTable& table);

}  // namespace zub

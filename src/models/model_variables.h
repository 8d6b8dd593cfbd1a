#pragma once

// The variable list of a regression command: the response and the regressors, in one or more waves.

#include <initializer_list>
#include <optional>
#include <span>

#include "command/parameters.h"

namespace zub {

/// The main list of a regression command read in nw= waves and grouped by role, the waves inside each
/// role: the response of wave 1, 2, ..., then the first regressor of each wave, and so on. With one wave
/// this is y, x1, x2, ... . The bracketed part holds the z-variables of the quantal models: for each
/// z-variable, each wave and each of the nq= alternatives one entry, alternatives fastest.
struct ModelVariableList {
  VariableList PMVIdx;  ///< the response and the regressors
  VariableList PMZIdx;  ///< the z-variables
  int PMNW = 1;         ///< waves
  int PMNQ = 0;         ///< alternatives of a z-variable
  int NPX = 0;          ///< regressors per wave
  int NPZ = 0;          ///< z-variables per wave and alternative; 0 when there are none
  int PMNVLEN = 0;      ///< the longest name of both lists

  /// The response of `wave`, counted from 0.
  VariableId y(int wave = 0) const { return PMVIdx[wave]; }

  /// Regressor `h` (from 0) of `wave`.
  VariableId x(int h, int wave = 0) const { return PMVIdx[(h + 1) * PMNW + wave]; }

  /// Z-variable `z` (from 0) of `wave` and alternative `q`.
  VariableId z(int z, int wave, int q) const { return PMZIdx[(z * PMNW + wave) * PMNQ + q]; }
};

/// Checks the list against nw= and, with `with_z`, its z-variables against nq=. An empty list fails
/// without a message.
std::optional<ModelVariableList> check_nvar(const ParameterStore& pm, bool with_z);

/// Refuses values that are infinite or not a number in the variables of the list and in the `further` ones
/// that the model uses, such as weights, in all current cases or in the listed ones.
Status refuse_nonfinite(const ModelVariableList& list,
                        std::initializer_list<std::optional<VariableId>> further,
                        std::optional<std::span<const int>> cases = std::nullopt);

/// Prints the list as a table of roles, with the z-variables when `with_z` and there are some.
void prn_nwvar(const ModelVariableList& list, bool with_z);

}  // namespace zub

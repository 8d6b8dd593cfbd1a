/*
 * Turns the flat variable list of a regression command into a ModelVariableList, checks its values
 * and prints it. The other functions take the list that check_nvar built and rely on its counts;
 * NPZ above 0, not the presence of z-entries, tells them that z-variables are in use.
 */
#include "models/model_variables.h"

#include <string_view>

#include "base/output.h"
#include "command/finite_values.h"
#include "store/variables.h"

namespace zub {
namespace {

/// A name in a cell two characters wider than the longest name.
void print_name_cell(const ModelVariableList& list, VariableId id) {
  const std::string& name = variable(id).VName;
  printf1("%s ", name);
  // With a longest name of 8, a name of 5 gets 1 + 4 spaces and fills 10 characters.
  prnchar(' ', list.PMNVLEN + 1 - std::ssize(name));
}

}  // namespace

std::optional<ModelVariableList> check_nvar(const ParameterStore& pm, bool with_z) {
  const Index nv = std::ssize(pm.PMVIdx);
  if (nv == 0) return std::nullopt;
  // The test for nw below 1 comes first, as it guards the remainder against division by zero.
  if (pm.PMNW < 1 || nv % pm.PMNW != 0) {
    printf1("Error: number of variables/waves is inconsistent.\n");
    return std::nullopt;
  }
  ModelVariableList list{pm.PMVIdx, pm.PMZIdx, pm.PMNW, pm.PMNQ};
  // One entry per wave is the response: 8 entries in 2 waves give 3 regressors.
  list.NPX = static_cast<int>(nv / pm.PMNW) - 1;
  list.PMNVLEN = pm.PMNVLEN();
  // NPZ stays 0 here even if z-entries were given.
  if (!with_z || pm.PMZIdx.empty() || pm.PMNQ <= 0) return list;
  const Index nz = std::ssize(pm.PMZIdx);
  if (nz % (Index{pm.PMNW} * pm.PMNQ) != 0) {
    printf1("Error: number of z-variables is inconsistent with nq=%d.\n", pm.PMNQ);
    return std::nullopt;
  }
  // 12 entries with 2 waves and 3 alternatives make 2 z-variables.
  list.NPZ = static_cast<int>(nz / (Index{pm.PMNW} * pm.PMNQ));
  return list;
}

Status refuse_nonfinite(const ModelVariableList& list,
                        std::initializer_list<std::optional<VariableId>> further,
                        std::optional<std::span<const int>> cases) {
  VariableList used = list.PMVIdx;
  if (list.NPZ > 0) used.insert(used.end(), list.PMZIdx.begin(), list.PMZIdx.end());
  for (const std::optional<VariableId>& id : further) {
    if (id) used.push_back(*id);
  }
  return cases ? refuse_nonfinite(used, *cases) : refuse_nonfinite(used);
}

void prn_nwvar(const ModelVariableList& list, bool with_z) {
  const bool show_z = with_z && list.NPZ > 0;
  // Z rows carry an extra alternative number, so the others are padded by 4 to align the colons.
  const int zpad = show_z ? 4 : 0;
  if (list.PMNW > 1) {
    printf1("Variables (%d waves)\n", list.PMNW);
    print_rule(20);
  } else {
    printf1("Variables (cross-section)\n");
    print_rule(25);
  }
  printf1("Y   ");
  prnchar(' ', zpad);
  printf1(": ");
  for (int w = 0; w < list.PMNW; ++w) print_name_cell(list, list.y(w));
  newline();
  for (int h = 0; h < list.NPX; ++h) {
    printf1("X%-3d", h + 1);
    prnchar(' ', zpad);
    printf1(": ");
    for (int w = 0; w < list.PMNW; ++w) print_name_cell(list, list.x(h, w));
    newline();
  }
  if (show_z) {
    for (int z = 0; z < list.NPZ; ++z) {
      for (int q = 0; q < list.PMNQ; ++q) {
        if (q == 0) {
          printf1("Z%-3d %2d : ", z + 1, 1);
        } else {
          printf1("   %4d : ", q + 1);
        }
        for (int w = 0; w < list.PMNW; ++w) print_name_cell(list, list.z(z, w, q));
        newline();
      }
    }
  }
  newline();
}

}  // namespace zub

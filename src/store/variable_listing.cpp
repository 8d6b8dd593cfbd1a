/*
 * Prints the name and label columns that tables of variables share, and the full listing built
 * from them. Heads and entries are padded to the same widths from the variable table and end in
 * one blank, so they line up if a caller prints them in the same order. At label width 0 the label
 * column disappears from heads, entries and total width alike.
 */
#include "store/variable_listing.h"

#include <cstdlib>

#include "base/output.h"
#include "store/cases.h"

namespace zub {
namespace {

/// Prints a definition; each condition after the first begins a new line.
void print_definition(std::string_view text) {
  constexpr std::string_view condition = "if(";
  constexpr std::size_t none = std::string_view::npos;
  if (const std::size_t first = text.find(condition); first != none) {
    // After a cut the text itself begins with a condition, so the search resumes at 1 to find the
    // one after it. `if(a)x;if(b)y;` is cut once, before the second `if(`.
    for (std::size_t next = text.find(condition, first + 1); next != none; next = text.find(condition, 1)) {
      printf1("%s\n ", text.substr(0, next));
      prnchar(' ', name_and_label_width() + 15);
      text.remove_prefix(next);
    }
  }
  printf1("%s\n", text);
}

}  // namespace

void prn_var(std::span<const VariableId> list) {
  printf1("Idx ");
  prn_hvar();
  prn_hlabel();
  printf1(" T   S  PFmt  Definition\n");
  // 28 is the 4 characters of `Idx ` plus the 24 of the heads behind the two columns.
  print_rule(name_and_label_width() + 28);
  int number = 0;
  for (const VariableId id : list) {
    const Variable& entry = variable(id);
    printf1("%3d ", ++number);
    prn_vname(id);
    prn_vlabel(id);
    printf1("%2d %3d %3d.%-2d ", static_cast<int>(entry.VTyp), std::abs(static_cast<int>(entry.VSLen)),
            entry.VPFmt.signed_width(), entry.VPFmt.decimals);
    print_definition(entry.VDef);
  }
}

void prn_hvar() { printf1("%-*s ", variable_table.VNameLen, "Variable"); }

void prn_hlabel() {
  if (variable_table.VLabelLen > 0) printf1("%-*s ", variable_table.VLabelLen, "Label ");
}

void prn_vname(VariableId id) { printf1("%-*s ", variable_table.VNameLen, variable(id).VName); }

void prn_vlabel(VariableId id) {
  if (variable_table.VLabelLen > 0) printf1("%-*s ", variable_table.VLabelLen, variable(id).VLabel);
}

// Each column includes its trailing blank: names of width 8 alone give 9, and labels of width 20
// bring that to 30.
int name_and_label_width() {
  return variable_table.VNameLen + 1 + (variable_table.VLabelLen > 0 ? variable_table.VLabelLen + 1 : 0);
}

std::string joined_names(std::span<const VariableId> list) {
  std::string names;
  for (const VariableId id : list) {
    if (!names.empty()) names += ',';
    names += variable(id).VName;
  }
  return names;
}

void prn_cwt() {
  if (case_weights.WIVar) printf1("Using case weights defined by: %s\n", variable(*case_weights.WIVar).VName);
}

}  // namespace zub

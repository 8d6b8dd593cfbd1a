#include "interp/command_table.h"

#include "data/commands.h"
#include "descr/commands.h"
#include "estimate/commands.h"
#include "events/commands.h"
#include "function/commands.h"
#include "interp/general_commands.h"
#include "interp/help.h"
#include "interp/loops.h"
#include "interp/macros.h"
#include "matrix/commands.h"
#include "plot/commands.h"
#include "sequence/commands.h"

namespace zub {
namespace {

// A word comes before every shorter word that it begins with.
// clang-format off
constexpr CommandWord words[] = {
    {"$", shell_escape},
    // a
    {"atab", atab},
    // b
    {"brr", brr},
    // c
    {"clearnl", clearnl},
    {"clear", clear},
    {"cwt", cwt},
    {"cov", pcov},
    {"corr", pcorr},
    // d
    {"data1", data1, Match::exact},
    {"data", data, Match::exact},
    {"dstat", dstat},
    {"dma", dma},
    {"dblock", dblock},
    {"dplot", dplot},
    // e
    {"evalfi", evalfi},
    {"evalf", evalf},
    {"etest", etest},
    {"edef", edef},
    {"epdat", epdat},
    {"epsdat", epsdat},
    {"endwhile", z_endwhile, Match::exact, Rule::when_tracing},
    {"endrepeat", z_endrepeat, Match::exact, Rule::when_tracing},
    // f
    {"fml", fml},
    {"fmin", fmin},
    {"freg", freg},
    {"freq1", freq1},
    {"freq2", freq2},
    {"freq", freq},
    // g
    // h
    {"help", help},
    // i
    {"ierr", ierr, Match::exact},
    {"ineq", ineq},
    {"int", z_int},
    // l
    {"ltb", ltb},
    // m
    {"mem", mem_use, Match::exact, Rule::when_tracing},
    {"mach", machp, Match::exact},
    {"mproc", mproc},
    {"m", z_mat, Match::prefix, Rule::when_tracing},
    {"local(", alloc_local},
    // m
    {"mem", mem_use, Match::exact, Rule::when_tracing},
    {"mach", machp, Match::exact},
    {"macrodef", new_macro},
    {"macrolist", mlist},
    {"macroclear", mclear},
    // n
    {"nvar(", new_var},
    {"nlist", nlist},
    {"npreg", npreg},
    {"niset", niset},
    // p
    {"print(", prn_txt, Match::prefix, Rule::never},
    {"parse=", z_parse},
    {"ndvar", ndvar},
    // p
    {"print(", prn_txt, Match::prefix, Rule::never},
    {"pdata", pdata},
    {"psfile=", psfile},
    {"psetup", psetup},
    {"psclose", psclose, Match::exact},
    {"plxa", plxa},
    {"plya", plya},
    {"plframe", pl_frame},
    {"plabel", plabel},
    {"pxlabel", pxlabel},
    {"pylabel", pylabel},
    {"plxgrid", plxgrid},
    {"plygrid", plygrid},
    {"pltext", pl_text},
    {"plrec", pl_rec},
    {"plotp", pl_plotp},
    {"plotm", pl_plotm},
    {"plotf", pl_plotf},
    {"ploth", pl_ploth},
    {"plotd", pl_plotd},
    {"ploto", pl_ploto},
    {"plote", pl_plote},
    {"plotk", pl_plotk},
    {"plotch", pl_plotch},
    {"plotc", pl_plotc},
    {"plotsp", pl_plotsp},
    {"plots", pl_plots},
    {"plot", pl_plot},
    {"plg", pl_plg},
    // q
    {"quant", quant},
    // r
    {"rsys", rd_sys},
    {"recode", recode},
    {"repsel", repsel},
    {"ple", ple},
    // q
    {"quant", quant},
    // r
    {"rate", rate},
    {"repeat", z_repeat, Match::prefix, Rule::when_tracing},
    // s
    {"silent=", set_silent, Match::prefix, Rule::never},
    {"silent", show_silent},
    {"seq", z_seq},
    {"segr", segr},
    {"sma", sma},
    {"smd", smd},
    {"spl", spl},
    {"spmod", spmod},
    {"scplot", scplot},
    // t
    {"time", prntime, Match::exact},
    {"tsel=", tsel},
    // w
    {"wsys", wr_sys},
    {"while", z_while, Match::prefix, Rule::when_tracing},
    // x
    {"xopen", xopen},
    {"xdelete", xdelete},
    {"xlog1", xlog1, Match::exact},
    {"xlog", xlog},
    {"xconh", xconh},
    {"xreg", xreg},
    {"xplotf", xplotf},
    {"xplot", xplot},
    {"xf", xfunc},
    {"xdens", xdens},
    {"xshow", x_show},
};
// clang-format on

}  // namespace

std::span<const CommandWord> command_table() { return words; }

const CommandWord* find_command(std::string_view text) {
  for (const CommandWord& row : words) {
    if (row.match == Match::exact ? text == row.word : text.starts_with(row.word)) return &row;
  }
  return nullptr;
}

}  // namespace zub

/*
 * Finds the built-in handler for a command by comparing the start of its text with a fixed list of
 * words. The dispatcher calls find_command, builds a Command whose arguments begin at the row's
 * length(), runs the handler and then lets the row's rule decide whether a line is printed. It
 * tries a text without a row as a macro, so a built-in word wins over a macro unless its handler
 * declines the command. The rows are constant, and their order decides which of several matching
 * words is taken.
 */
#include "interp/command_table.h"

#include "data/commands.h"
#include "descr/commands.h"
#include "estimate/commands.h"
#include "events/commands.h"
#include "files/commands.h"
#include "function/commands.h"
#include "graph/commands.h"
#include "interp/general_commands.h"
#include "interp/help.h"
#include "interp/loops.h"
#include "interp/macros.h"
#include "matrix/commands.h"
#include "models/commands.h"
#include "plot/commands.h"
#include "sequence/commands.h"

namespace zub {
namespace {

// A word comes before every shorter word that it begins with.
// clang-format off
constexpr CommandWord words[] = {
    {"$", shell_escape},

    {"arcd", arcd},
    {"arcc", arcc, Match::exact},
    {"arcvc", arcvc},
    {"arcv", arcv},
    {"atab", atab},

    {"brr", brr},
    {"becl", graphs::becl},

    {"ccnt=", dm_ccnt},
    {"clearnl", clearnl},
    {"clear", clear},
    {"cwt", cwt},
    {"cov", pcov},
    {"corr", pcorr},
    {"com", graphs::com},
    {"conj", conj},

    {"dump", dm_dump},
    {"dsplit", dm_dsplit},
    {"data1", data1, Match::exact},
    {"data", data, Match::exact},
    {"dstat", dstat},
    {"dplot", dplot},
    {"dblock", dblock},
    {"dma", dma},

    {"edef", edef},
    {"endwhile", z_endwhile, Match::exact, Rule::when_tracing},
    {"endrepeat", z_endrepeat, Match::exact, Rule::when_tracing},
    {"epdat", epdat},
    {"epsdat", epsdat},
    {"evalfi", evalfi},
    {"evalf", evalf},
    {"esort", esort},
    {"eskip", eskip},
    {"eselect", eselect},
    {"emerge", emerge},
    {"ejoin", ejoin},
    {"expm", e_expm},
    {"etest", etest},

    {"fml", fml},
    {"fmin", fmin},
    {"freg", freg},
    {"frml", frml},
    {"freq1", freq1},
    {"freq2", freq2},
    {"freq", freq},

    {"glm", glm},
    {"gmin", gmin},
    {"gdd", graphs::gdd},
    {"gcd", graphs::gcd},
    {"gcon", graphs::gcon},
    {"gdcyc", graphs::gdcyc},
    {"gcyc", graphs::gcyc},
    {"gdp", graphs::gdp},
    {"gni", graphs::gni},
    {"gdln", graphs::gdln},
    {"gio", graphs::gio},
    {"gdcon", graphs::gdcon},
    {"gfcf", graphs::gfcf},
    {"gfc", graphs::gfc},
    {"gbcf", graphs::gbcf},
    {"gep", graphs::gep},
    {"gtcl", graphs::gtcl},
    {"gflow", graphs::gflow},
    {"gcliq", graphs::gcliq},
    {"ggcliq", graphs::ggcliq},
    {"gev", graphs::gev},
    {"gsort", graphs::gsort},
    {"gst", graphs::gst},
    {"gnst", graphs::gnst},
    {"gmst", graphs::gmst},
    {"gcut", graphs::gcut},
    {"gsp", graphs::gsp},
    {"giset", graphs::giset},
    {"gpro", graphs::gpro},
    {"gcset", graphs::gcset},
    {"gcni", graphs::gcni},
    {"gap", graphs::gap},
    {"gqap", graphs::gqap},
    {"gloc", graphs::gloc},
    {"gdf", gdf},

    {"help", help},
    {"hcls", graphs::hcls},
    {"hcld", graphs::hcld},

    {"int", z_int},
    {"ierr", ierr, Match::exact},
    {"ineq", ineq},
    {"imean", imean},
    {"ivar", ivar},
    {"igini", igini},
    {"idf(", idf},
    {"iddf(", iddf},

    {"lcnt", dm_lcnt},
    {"lsreg1", lsreg1},
    {"lsreg", lsreg},
    {"l1reg", l1reg},
    {"ltb", ltb},
    {"local(", alloc_local},
    {"loglin", loglin},

    {"mem", mem_use, Match::exact, Rule::when_tracing},
    {"mach", machp, Match::exact},
    {"macrodef", new_macro},
    {"macrolist", mlist},
    {"macroclear", mclear},
    {"mproc", mproc},
    {"mdefg", graphs::mdefg, Match::prefix, Rule::when_tracing},
    {"m", z_mat, Match::prefix, Rule::when_tracing},

    {"nvar(", new_var},
    {"nlist", nlist},
    {"ndvar", ndvar},
    {"niset", niset},
    {"nlreg", nlreg},
    {"npreg", npreg},
    {"nncl", graphs::nncl},

    {"print(", prn_txt, Match::prefix, Rule::never},
    {"parse=", z_parse},
    {"pdata", pdata},
    {"ple", ple},
    {"ptree", graphs::ptree},
    {"pltree", graphs::pltree},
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

    {"quant", quant},
    {"qreg", qreg},

    {"rsys", rd_sys},
    {"repeat", z_repeat, Match::prefix, Rule::when_tracing},
    {"recode", recode},
    {"rspss1", rd_spss1},
    {"rspss", rd_spss},
    {"rstata", rd_stata},
    {"rate", rate},
    {"repsel", repsel},
    {"range", range},
    {"rmod", rmod},

    {"silent=", set_silent, Match::prefix, Rule::never},
    {"silent", show_silent},
    {"seq", z_seq},
    {"segr", segr},
    {"sma", sma},
    {"smd", smd},
    {"spl", spl},
    {"scplot", scplot},
    {"sddf(", sddf},
    {"spmod", spmod},

    {"time", prntime, Match::exact},
    {"tsel=", tsel},

    {"wspss1", wr_spss1},
    {"wspss", wr_spss},
    {"wstata", wr_stata},
    {"wsys", wr_sys},
    {"while", z_while, Match::prefix, Rule::when_tracing},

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

// The span refers to the static array itself and copies nothing, so it stays valid for the whole
// run, as does a row pointer from find_command.
std::span<const CommandWord> command_table() { return words; }

// Stops at the first match, so the order of the table is part of the result. The text "plotsp(1)"
// also begins with "plots" and "plot"; it reaches its own handler because "plotsp" stands above
// both. A new row has to go above each shorter prefix word that it begins with: "m", for one,
// takes whatever begins with that letter and was not matched further up.
const CommandWord* find_command(std::string_view text) {
  for (const CommandWord& row : words) {
    // An exact word allows nothing behind it, so a longer text can fall through to a later prefix
    // row: "xlog1" stops at its own row, while "xlog1(2)" passes it and is taken by "xlog", whose
    // arguments then begin at the 1. A word that ends with '(' or '=' needs that sign in the text:
    // "silent=1" takes the first silent row, plain "silent" the second.
    if (row.match == Match::exact ? text == row.word : text.starts_with(row.word)) return &row;
  }
  // Null is an ordinary answer: the dispatcher goes on to exec_macro, and reports an unknown
  // command when that does not know the text either.
  return nullptr;
}

}  // namespace zub

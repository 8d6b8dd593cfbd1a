// The words of the matrix language.

#include <new>

#include "matrix/commands.h"
#include "matrix/handlers.h"

namespace zub {
namespace {

using namespace matrix;

// Finds and runs the handler for one command text of the matrix language. z_mat tries the bare
// mdef, then the format command, then the table, where the first entry that begins the text wins;
// run echoes the text and calls the handler. Most entries end in a bracket, which keeps mls( apart
// from mlse(. The entries mfree and mpr lack it because their handlers also read other forms, so a
// new word beginning with either must stand before it.
struct MatrixWord {
  std::string_view beginning;  ///< of the command; the handler reads on behind it
  Status (*handler)(Call&);
  Values values = Values::any;  ///< what it takes: fits and decompositions only finite operands
};

// clang-format off
constexpr MatrixWord matrix_words[] = {
    {"mbrr(", m_brr},
    {"mcath(", m_cath},
    {"mcatv(", m_catv},
    {"mcent(", m_cent},
    {"mchol(", m_chol, Values::finite},
    {"mcross(", m_cross},
    {"mdcent(", m_dcent},
    {"mdcol(", m_dcol},
    {"mdef(", mdef},
    {"mdefb(", m_mdefb},
    {"mdefc(", m_mdefc},
    {"mdeff(", mdeff},
    {"mdefi(", m_mdefi},
    {"mdiag(", m_diag},
    {"mdiagd(", m_diagd},
    {"mdrow(", m_drow},
    {"mdsum(", m_dsum},
    {"mev(", m_mev, Values::finite},
    {"mevs(", m_mevs, Values::finite},
    {"mexpr(", m_expr},
    {"mexpr1(", m_expr1},
    {"mfree", mfree},
    {"mginv(", m_ginv, Values::finite},
    {"midf(", m_midf},
    {"midf1(", m_midf1},
    {"midf2(", m_midf2},
    {"midf3(", m_midf3},
    {"minvd(", m_invd},
    {"minvs(", m_invs, Values::finite},
    {"mkp(", m_mkp},
    {"mlp(", m_mlp, Values::finite},
    {"mlp1(", m_mlp1, Values::finite},
    {"mls(", m_mls, Values::finite},
    {"mlse(", m_mlse, Values::finite},
    {"mlsei(", m_mlsei, Values::finite},
    {"mlsi(", m_mlsi, Values::finite},
    {"mmul(", m_mul},
    {"mncol(", m_ncol},
    {"mnls(", m_mnls, Values::finite},
    {"mnorm(", m_norm},
    {"mnorm1(", m_norm1},
    {"mnorm2(", m_norm2},
    {"mnrow(", m_nrow},
    {"mnum(", m_num},
    {"mnvar(", m_nvar},
    {"mple(", m_ple},
    {"mpr", m_print},
    {"mrank(", m_rank},
    {"mscal1(", m_scal1},
    {"mscol(", m_scol},
    {"msetv(", m_setv},
    {"msort(", m_sort},
    {"msort1(", m_sort1},
    {"msqrtd(", m_sqrt},
    {"msqrti(", m_sqrti},
    {"msrow(", m_srow},
    {"mstand(", m_stand},
    {"msvd(", m_svd, Values::finite},
    {"msvd1(", m_svd1, Values::finite},
    {"mtrace(", m_trace},
    {"mtransp(", m_transp},
    {"mtrim(", m_mtrim},
    {"mwvec(", m_wvec},
    {"mwvec1(", m_wvec1},
};
// clang-format on

/// The format of the command mfmt=width.decimals; nothing for any other text.
std::optional<NumberFormat> read_format_command(std::string_view text) {
  Scanner scan(text);
  const std::optional<int> width = scan.accept("mfmt=") ? scan.integer() : std::nullopt;
  // Each step depends on the one before, so a missing prefix, width, point or decimals all end in
  // an empty `decimals`.
  const std::optional<int> decimals = width && scan.accept('.') ? scan.integer() : std::nullopt;
  if (!decimals) return std::nullopt;
  return makefmt(*width, *decimals);
}

Status run(const MatrixWord& word, std::string_view text) {
  printf2("%s\n", text);
  // Named so that it lives until the handler has returned; a temporary would end at once.
  const MatrixCommandScope scope(text);
  // Scanning starts behind the beginning: for mls( the first 4 characters are skipped and the
  // first operand comes next.
  Call call(text, word.beginning.size(), word.values);
  try {
    return word.handler(call);
  } catch (const std::bad_alloc&) {
    // A matrix too large for the memory fails this one command. Other exceptions pass through.
    return mat_err(MatrixError::insufficient_memory);
  }
}

}  // namespace

Status z_mat(Command& command) {
  const std::string_view text = command.text();
  // Only the exact text lists the matrices; mdef( goes on to the table.
  if (text == "mdef") return mat_info();
  if (const std::optional<NumberFormat> format = read_format_command(text)) {
    printf2("%s\n", text);
    // Shared state: matrix output after this, such as that of mpr, uses the new format.
    PMATFmtS = *format;
    return Status::ok;
  }
  for (const MatrixWord& word : matrix_words) {
    if (text.starts_with(word.beginning)) return run(word, text);
  }
  return command.decline();
}

}  // namespace zub

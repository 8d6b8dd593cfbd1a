// The words of the matrix language.

#include <new>

#include "matrix/commands.h"
#include "matrix/handlers.h"

namespace zub {
namespace {

using namespace matrix;

struct MatrixWord {
  std::string_view beginning;  ///< of the command; the handler reads on behind it
  Status (*handler)(Call&);
};

// clang-format off
constexpr MatrixWord matrix_words[] = {
    {"mbrr(", m_brr},
    {"mcath(", m_cath},
    {"mcatv(", m_catv},
    {"mcent(", m_cent},
    {"mchol(", m_chol},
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
    {"mev(", m_mev},
    {"mevs(", m_mevs},
    {"mexpr(", m_expr},
    {"mexpr1(", m_expr1},
    {"mfree", mfree},
    {"mginv(", m_ginv},
    {"midf(", m_midf},
    {"midf1(", m_midf1},
    {"midf2(", m_midf2},
    {"midf3(", m_midf3},
    {"minvd(", m_invd},
    {"minvs(", m_invs},
    {"mkp(", m_mkp},
    {"mlp(", m_mlp},
    {"mlp1(", m_mlp1},
    {"mls(", m_mls},
    {"mlse(", m_mlse},
    {"mlsei(", m_mlsei},
    {"mlsi(", m_mlsi},
    {"mmul(", m_mul},
    {"mncol(", m_ncol},
    {"mnls(", m_mnls},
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
    {"msvd(", m_svd},
    {"msvd1(", m_svd1},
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
  const std::optional<int> decimals = width && scan.accept('.') ? scan.integer() : std::nullopt;
  if (!decimals) return std::nullopt;
  return makefmt(*width, *decimals);
}

Status run(const MatrixWord& word, std::string_view text) {
  printf2("%s\n", text);
  const MatrixCommandScope scope(text);
  Call call(text, word.beginning.size());
  try {
    return word.handler(call);
  } catch (const std::bad_alloc&) {
    return mat_err(MatrixError::insufficient_memory);
  }
}

}  // namespace

Status z_mat(Command& command) {
  const std::string_view text = command.text();
  if (text == "mdef") return mat_info();
  if (const std::optional<NumberFormat> format = read_format_command(text)) {
    printf2("%s\n", text);
    PMATFmtS = *format;
    return Status::ok;
  }
  for (const MatrixWord& word : matrix_words) {
    if (text.starts_with(word.beginning)) return run(word, text);
  }
  return command.decline();
}

}  // namespace zub

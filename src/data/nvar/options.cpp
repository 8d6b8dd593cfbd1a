/*
 * Reads the bracketed list of an nvar command into NvarOptions, with one scanner that moves
 * through the command's text. parse takes one element after another, read_element tells variable
 * definitions from options, and read_option passes an option's value to the method for its kind.
 * Definitions go into the variable table at once, so an option that names a variable finds it only
 * if it is defined by then. The first error is printed and ends the reading. Several options keep
 * views of the command's text, which must outlive them.
 */
#include "data/nvar/options.h"

#include "command/keywords.h"
#include "data/definition.h"
#include "store/variable_list.h"

namespace zub {
namespace {

constexpr std::size_t max_data_files = 100;
constexpr std::size_t max_match_keys = 5;

// With length 20, a text of 25 characters gives its first 20 and " ..."; one of 20 is unchanged.
std::string beginning(std::string_view text, std::size_t length) {
  return formatted("%s%s", text.substr(0, length), text.size() > length ? " ..." : "");
}

Failure prn_nve(std::string_view text) {
  // Nothing is left to quote when the list ends too early, as with a missing bracket.
  return fail("Syntax error: %s\n", text.empty() ? "check brackets and semicolon." : beginning(text, 20));
}

Failure prn_nve1(std::string_view text) {
  return fail("Syntax error or undefined variable: %s\n", beginning(text, 30));
}

/// An item of ffmt=: c1(a-b), c1(a,b) or c1(a); its column number is checked by the caller.
std::optional<NeededColumn> read_position(Scanner& scan) {
  // A missing part becomes nullopt or 0 and is refused by the single test below: c3(5-8) gives {3,
  // 5, 8} and c3(5) gives {3, 5, 5}, but in c3(5-) last is 0 and less than first.
  const std::optional<int> number = scan.accept('c') ? scan.integer() : std::nullopt;
  const int first = scan.accept('(') ? scan.integer().value_or(0) : 0;
  const int last = scan.accept('-') || scan.accept(',') ? scan.integer().value_or(0) : first;
  if (!number || first < 1 || last < first || !scan.accept(')')) return std::nullopt;
  return NeededColumn{*number, first, last};
}

// A method that reads a value starts behind the equals sign and leaves the scanner at the comma or
// bracket that ends the element, which parse then takes.
class ListParser {
 public:
  explicit ListParser(Command& command) : scan_(command.arguments()), files_(command.files()) {}

  std::optional<NvarOptions> parse();

 private:
  Status read_element();
  Status read_option(std::string_view keyword);

  template <class Target>
  Status read_positive(Target& target);
  Status read_real(double& target);
  Status read_expression(std::optional<std::string_view>& target);
  Status read_format();
  Status read_data_file();
  Status read_output_file(bool first_of_block_only);
  Status read_list(std::string_view keyword, std::optional<WrittenList>& target);
  Status read_description_file();
  Status read_keys();
  Status read_block_variable();
  Status read_positions();
  Status read_input_separator();
  Status read_output_separator();
  Status read_zero_padding();

  std::optional<char> separator();
  std::optional<VariableId> defined_variable() { return get_vidx(scan_.name()); }
  Failure syntax_error() const { return prn_nve(element_); }

  Scanner scan_;
  std::string_view element_;  ///< the text from the beginning of the current element on
  CommandFiles& files_;
  NvarOptions options_;
};

std::optional<NvarOptions> ListParser::parse() {
  scan_.accept('(');
  // The list () and an empty one read no element and give the default options.
  while (!scan_.at_end() && scan_.rest() != ")") {
    element_ = scan_.rest();
    if (failed(read_element())) return std::nullopt;
    if (!scan_.accept(',') && !scan_.accept(')')) return prn_nve(scan_.rest());
  }
  return std::move(options_);
}

Status ListParser::read_element() {
  if (check_vname(scan_.peek())) return save_var(scan_.skip_nc());
  // parameter::read_item reads these items whole, so the scanner must still be at their names;
  // starts_with looks without moving it.
  if (element_.starts_with("dzub") || element_.starts_with("dspss")) return read_description_file();
  // arcdic has no equals sign and must be taken before the search for one, which would run on into
  // the next option.
  if (scan_.accept("arcdic")) {
    options_.ARCDICFlg = true;
    return Status::ok;
  }
  const std::string_view keyword = scan_.take_until("=");
  return scan_.accept('=') ? read_option(keyword) : syntax_error();
}

Status ListParser::read_option(std::string_view keyword) {
  // The flag tells that mgen= was given; |= keeps it through the options that follow.
  options_.codes.MGenFlg |= keyword == "mgen";
  if (keyword == "noc") return read_positive(options_.VTNOC);
  if (keyword == "bsize") return read_positive(options_.direct.BSIZE);
  if (keyword == "dreclen") return read_positive(options_.files.DRecLen);
  if (keyword == "nmrec") return read_positive(options_.files.NMRec);
  if (keyword == "fmt") return read_format();
  if (keyword == "mstar") return read_real(options_.codes.MStarVal);
  if (keyword == "mpnt") return read_real(options_.codes.MPntVal);
  if (keyword == "mblnk") return read_real(options_.codes.MBlnkVal);
  if (keyword == "mgen") return read_real(options_.codes.MGenVal);
  if (keyword == "mmatch") return read_real(options_.codes.MMatchVal);
  if (keyword == "dfile") return read_data_file();
  if (keyword == "isel") return read_expression(options_.ISelPtr);
  if (keyword == "vsel") return read_expression(options_.VSelPtr);
  if (keyword == "bsel") return read_expression(options_.BSelPtr);
  if (keyword == "break") return read_expression(options_.BRKPtr);
  if (keyword == "df" || keyword == "df1") return read_output_file(keyword == "df1");
  if (keyword == "keep") return read_list(keyword, options_.direct.KeepPtr);
  if (keyword == "drop") return read_list(keyword, options_.direct.DropPtr);
  if (keyword == "match") return read_keys();
  if (keyword == "isc") return read_input_separator();
  if (keyword == "dblock") return read_block_variable();
  if (keyword == "ffmt") return read_positions();
  if (keyword == "sepc") return read_output_separator();
  if (keyword == "l0") return read_zero_padding();
  return syntax_error();
}

template <class Target>
Status ListParser::read_positive(Target& target) {
  // A missing number counts as 0 and is refused like 0 and the negative ones; target is then
  // unchanged.
  const int value = scan_.integer().value_or(0);
  if (value < 1) return syntax_error();
  target = value;
  return Status::ok;
}

Status ListParser::read_real(double& target) {
  const auto value = scan_.real();
  if (!value) return syntax_error();
  target = *value;
  return Status::ok;
}

Status ListParser::read_expression(std::optional<std::string_view>& target) {
  // The text is compiled only by make_plan, when all variables of the list are defined.
  target = scan_.skip_expr();
  return Status::ok;
}

Status ListParser::read_format() {
  const auto width = scan_.integer();
  const auto decimals = scan_.accept('.') ? scan_.integer() : std::nullopt;
  if (!width || !decimals) return syntax_error();
  options_.VFmt = makefmt(*width, *decimals);
  return Status::ok;
}

Status ListParser::read_data_file() {
  // Each dfile= adds a file instead of replacing the last; the test comes first, so the 101st is
  // refused.
  if (options_.files.DFILFN.size() == max_data_files) return fail("Exceeded max number of data files.\n");
  options_.files.DFILFN.emplace_back(scan_.skip_nc());
  return Status::ok;
}

Status ListParser::read_output_file(bool first_of_block_only) {
  options_.direct.GDFNPtr = scan_.skip_nc();
  options_.direct.GDKFlg |= first_of_block_only;
  return Status::ok;
}

Status ListParser::read_list(std::string_view keyword, std::optional<WrittenList>& target) {
  // The copy marks where the list begins, so that its text can be cut out for the messages of the
  // plan.
  const Scanner start = scan_;
  std::optional<ParsedList> list = get_nvi(scan_);
  if (!list || list->plain.empty() || !list->bracketed.empty()) {
    return fail("Error in %s expression.\n", keyword);
  }
  target = {scan_.since(start), std::move(list->plain)};
  return Status::ok;
}

Status ListParser::read_description_file() {
  ParameterStore pm;
  if (failed(parameter::read_item(scan_, pm, files_))) return Status::failed;
  if (pm.PMZUBFd) options_.direct.description = pm.PMZUBFd.file;
  if (pm.PMSPSSFd) options_.direct.spss_description = pm.PMSPSSFd.file;
  return Status::ok;
}

Status ListParser::read_keys() {
  options_.keys.clear();
  do {
    if (options_.keys.size() == max_match_keys) return syntax_error();
    // Both names are only looked up here; check_key tests later which is new and which exists.
    const auto new_key = defined_variable();
    const auto existing_key = scan_.accept(',') ? defined_variable() : std::nullopt;
    if (!new_key || !existing_key) return prn_nve1(element_);
    options_.keys.push_back({*new_key, *existing_key});
  } while (check_vname(scan_.peek(1)) && scan_.accept(','));
  return Status::ok;
}

Status ListParser::read_block_variable() {
  options_.DBLKVar = defined_variable();
  return options_.DBLKVar ? Status::ok : prn_nve1(element_);
}

Status ListParser::read_positions() {
  options_.positions.clear();
  // Looking behind the comma for a c tells another position from the next option, because no
  // option begins with c.
  do {
    const std::optional<NeededColumn> position = read_position(scan_);
    if (!position) return syntax_error();
    if (position->number < 1) return fail("Error in ffmt parameter.\n");
    options_.positions.push_back(*position);
  } while (scan_.peek(1) == 'c' && scan_.accept(','));
  return Status::ok;
}

/// One character; t stands for a tab.
std::optional<char> ListParser::separator() {
  if (scan_.at_end()) return std::nullopt;
  return scan_.accept('t') ? '\t' : scan_.take(1).front();
}

Status ListParser::read_input_separator() {
  const auto ISEPC = separator();
  if (!ISEPC) return syntax_error();
  options_.separators = Separators(*ISEPC);
  return Status::ok;
}

Status ListParser::read_output_separator() {
  // none is tried first, or its n would be taken as the separator.
  const auto character = scan_.accept("none") ? no_separator : separator();
  if (!character) return syntax_error();
  options_.direct.NVSEPC = *character;
  return Status::ok;
}

Status ListParser::read_zero_padding() {
  const auto value = scan_.integer();
  if (!value) return syntax_error();
  // l0=0 turns the zeros off, any other number turns them on.
  options_.direct.NVL0 = *value != 0;
  return Status::ok;
}

}  // namespace

std::optional<NvarOptions> check_nv(Command& command) { return ListParser(command).parse(); }

}  // namespace zub

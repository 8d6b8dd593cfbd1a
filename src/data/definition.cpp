/*
 * Turns one definition text into entries of the variable table. Definition::define splits off the
 * name, read_parts reads the optional parts up to the equals sign, and enter classifies the source
 * of the values before the entry is added. A range goes through define_range, which repeats these
 * steps for each member with a shifted column number. The scanner is handed on by value, so a
 * callee's reading does not move the caller's position.
 */
#include "data/definition.h"

#include "base/messages.h"
#include "base/scanner.h"
#include "data/conditions.h"
#include "expr/compiler.h"
#include "store/matrices.h"

namespace zub {
namespace {

/// The faulty part of a definition, numbered as the message shows it.
enum class Fault { storage = 1, format, label, equals_sign, empty_definition, string_form };

/// The numbers that the members of a range carry in their names.
struct MemberRange {
  // read_range lets through only ranges with 0 <= first <= last, so a range has at least one
  // member.
  Index first;
  Index last;
};

// The integer widths hold the longest value with its sign: "-128" takes 4 places, "-32768" takes 6
// and "-2147483648" takes 11. Other codes get 0.
int default_width(StorageCode code) {
  switch (code) {
    case StorageCode::bit: return 2;
    case StorageCode::int8: return 4;
    case StorageCode::int16: return 6;
    case StorageCode::int32: return 11;
    default: return 0;
  }
}

/// "{n}" or "{a,b}" behind its brace.
std::optional<MemberRange> read_range(Scanner& scan) {
  const auto number = scan.integer();
  if (!number) return std::nullopt;
  // "{3}" means 1 to 3 and "{2,5}" means 2 to 5. A missing second number becomes -1, which the
  // order test below refuses, as it does "{0}", read as 1 to 0.
  MemberRange range{1, *number};
  if (scan.accept(',')) range = {*number, scan.integer().value_or(-1)};
  if (range.first < 0 || range.first > range.last || !scan.accept('}')) return std::nullopt;
  return range;
}

/// "<s>" behind its bracket.
std::optional<StorageCode> read_storage(Scanner& scan) {
  const auto number = scan.integer();
  // The result is also empty when storage_code knows no such code, so both failures reach the
  // caller as the same fault.
  return number && scan.accept('>') ? storage_code(*number) : std::nullopt;
}

/// "[w.d]" or "[w]" behind its bracket.
std::optional<NumberFormat> read_format(Scanner& scan) {
  const auto width = scan.integer();
  if (!width) return std::nullopt;
  const bool has_decimals = scan.accept('.');
  // Without a point the decimals are 0; a point with no number behind it leaves them empty, which
  // is refused. A negative width needs the decimals written out: "[-8.2]" passes here and "[-8]"
  // does not.
  const auto decimals = has_decimals ? scan.integer() : 0;
  if (!decimals || (*width < 0 && !has_decimals) || !scan.accept(']')) return std::nullopt;
  return makefmt(*width, *decimals);
}

/// "(label)" behind its parenthesis; parentheses inside it come in pairs.
std::optional<std::string_view> read_label(Scanner& scan) {
  // The window has room for the longest label and its closing parenthesis, so a longer label never
  // reaches depth 0 and is refused.
  const std::string_view text = scan.rest().substr(0, max_label_length + 1);
  int depth = 1;
  for (std::size_t length = 0; length < text.size(); ++length) {
    depth += (text[length] == '(') - (text[length] == ')');
    // For "a(b)c)" the depth runs 1, 2, 1, 0 and the loop stops at length 5: six characters are
    // consumed, and the label is "a(b)c".
    if (depth == 0) return scan.take(length + 1).substr(0, length);
  }
  return std::nullopt;
}

/// k of a text that is just "ck".
std::optional<int> column_number(std::string_view text) {
  Scanner scan(text);
  const auto number = scan.accept('c') ? scan.integer() : std::nullopt;
  // An empty optional compares as less than 1, so a missing number fails here together with "c0".
  // Text after the number, as in "c5+1", fails the end test.
  return number >= 1 && scan.at_end() ? number : std::nullopt;
}

// `start` counts from 0, while str(a,b) counts its characters from 1.
void make_string(Variable& entry, int start, int width) {
  entry.VTyp = VariableType::string;
  entry.VSLen = string_storage(width);
  entry.VStrN = start;
  entry.VPFmt = {};
}

/// Until an episode supplies its values, such a variable reads as 0 and not as a column without rows.
void make_episode_variable(Variable& entry) {
  // Code that compile has already attached stays; only definitions that were not compiled get the
  // constant 0.
  if (!entry.code) entry.code = std::make_shared<ExprCode>(v_parse("0").code);
  if (entry.is_string()) entry.VSLen = StorageCode::float32;
  entry.VTyp = VariableType::episode;
  entry.VTypA = false;
  entry.VDPtr = Column::constant(0);
}

/// One definition text while its variables are defined.
class Definition {
 public:
  Definition(std::string_view text, DefinitionUse use) : text_(text), use_(use) {}

  Status define() const;

 private:
  Status define_range(const std::string& stem, Scanner scan) const;
  std::optional<Variable> read_parts(std::string name, Scanner scan) const;
  Status enter(Variable entry) const;
  Status classify(Variable& entry) const;
  Status read_string_form(Variable& entry, Scanner scan) const;
  Status compile(Variable& entry) const;

  Failure var_err(Fault fault) const {
    return fail("Syntax error (%d): %s\n", static_cast<int>(fault), text_);
  }
  Failure malformed() const { return fail("Syntax error in variable: %s\n", text_); }

  // A view of the caller's text, kept whole for the messages. The object must not outlive the call
  // of save_var that made it.
  std::string_view text_;
  DefinitionUse use_;
};

// Has to succeed before each variable is entered, since compile dereferences get_nidx() without a
// test of its own.
Status require_free_slot() {
  if (get_nidx()) return Status::ok;
  return fail("Error: exceeded max number of variables (%d).\n", variable_table.MaxNV);
}

Status Definition::define() const {
  if (failed(require_free_slot())) return Status::failed;
  Scanner scan(text_);
  // Without a delimiter the search gives npos, and the minimum caps the name. The remainder of an
  // overlong name then stands where read_parts expects the equals sign, and is reported as that
  // fault.
  std::string name(scan.take(std::min(text_.find_first_of("(,<=[{"), max_name_length)));
  if (name.empty()) return malformed();
  if (get_vidx(name)) return fail("Already used: %s\n", text_);
  if (scan.accept('{')) return define_range(name, scan);

  std::optional<Variable> entry = read_parts(std::move(name), scan);
  if (!entry) return Status::failed;
  // The definition of a dummy is never compiled and stays as written. Range members skip this step
  // too, since theirs can only be a plain column.
  if (use_ != DefinitionUse::dummy) entry->VDef = sub_ifs(entry->VDef);
  return enter(std::move(*entry));
}

Status Definition::define_range(const std::string& stem, Scanner scan) const {
  const std::optional<MemberRange> range = read_range(scan);
  if (!range) return malformed();
  for (Index member = range->first; member <= range->last; ++member) {
    // Each member uses up a slot, so the test in define does not cover the later ones.
    if (failed(require_free_slot())) return Status::failed;
    std::string name = formatted("%s%d", stem, member);
    if (name.size() > max_name_length) {
      return fail("Syntax error in variable: %s\nExceeded max var name length.\n", text_);
    }
    if (get_vidx(name)) return fail("Already used: %s\n", name);

    // Each member reads its parts from the same place behind the range, so all get the same
    // storage, format and label.
    std::optional<Variable> entry = read_parts(std::move(name), scan);
    if (!entry) return Status::failed;
    const std::optional<int> first_column = column_number(entry->VDef);
    if (!first_column) return malformed();
    // X{3,5}=c10 gives X3=c10, X4=c11 and X5=c12.
    entry->VDef = formatted("c%d", *first_column + (member - range->first));
    if (failed(enter(std::move(*entry)))) return Status::failed;
  }
  return Status::ok;
}

/// Reads what stands behind the name and the range.
std::optional<Variable> Definition::read_parts(std::string name, Scanner scan) const {
  // The parts are optional but their order is fixed: storage, format, label. Storage has to be
  // known first because the default format takes its width from it.
  if (mat_getidx(name)) return fail("Variable name %s already used for a matrix.\n", name);
  const auto storage = scan.accept('<') ? read_storage(scan) : StorageCode::float32;
  if (!storage) return var_err(Fault::storage);
  const auto format = scan.accept('[') ? read_format(scan) : makefmt(default_width(*storage), 0);
  if (!format) return var_err(Fault::format);
  // A missing label is an empty view and no fault; only an opened label that cannot be read gives
  // an empty optional.
  const auto label = scan.accept('(') ? read_label(scan) : std::string_view();
  if (!label) return var_err(Fault::label);
  if (!scan.accept('=')) return var_err(Fault::equals_sign);
  if (scan.at_end()) return var_err(Fault::empty_definition);
  return Variable{.VName = std::move(name),
                  .VLabel = std::string(*label),
                  .VDef = std::string(scan.rest()),
                  .VTyp = VariableType::ordinary,
                  .VSLen = *storage,
                  .VPFmt = *format};
}

Status Definition::enter(Variable entry) const {
  if (use_ != DefinitionUse::dummy && failed(classify(entry))) return Status::failed;
  // Catches a string storage on an entry that did not become a string, such as a dummy or an "M:"
  // variable. It must run before make_episode_variable, which overwrites both type and storage.
  if (string_width(entry.VSLen) > 0 && !entry.is_string()) return var_err(Fault::storage);
  if (use_ == DefinitionUse::episodes) make_episode_variable(entry);
  add_variable(std::move(entry));
  return Status::ok;
}

/// Finds out where the values come from, and with that the type.
Status Definition::classify(Variable& entry) const {
  Scanner scan(entry.VDef);
  if (scan.accept("spss") || scan.accept("stata")) {  // these keep whatever name their file gave them
    const auto width = scan.accept('(') ? scan.integer() : std::nullopt;
    // "spss(8)" makes a string of 8 characters. Without a positive width the entry keeps its
    // ordinary type and the storage it was given.
    if (width > 0) make_string(entry, 0, *width);
    return Status::ok;
  }
  if (get_vnlen(entry.VName) != entry.VName.size()) return var_err(Fault::equals_sign);
  if (scan.accept("str(")) return read_string_form(entry, scan);
  if (scan.accept("A:")) {
    if (scan.at_end()) return fail("Syntax error in archive variable: %s\n", text_);
    entry.VTypA = true;
    if (const Index width = string_width(entry.VSLen); width > 0) {
      make_string(entry, 0, static_cast<int>(width));
    }
    return Status::ok;
  }
  if (scan.accept("M:")) return Status::ok;
  if (string_width(entry.VSLen) > 0) {
    static_cast<void>(var_err(Fault::storage));  // followed by what such a variable reads
    return fail(
        "A string variable takes the characters a to b of each record with str(a,b), or a string "
        "of the data archive with A:name.\n");
  }
  return compile(entry);
}

/// "str(a,b)" behind its parenthesis.
Status Definition::read_string_form(Variable& entry, Scanner scan) const {
  // Missing numbers read as 0, which the range test below refuses.
  const int first = scan.integer().value_or(0);
  const int last = scan.accept(',') ? scan.integer().value_or(0) : 0;
  if (first < 1 || last < first || scan.rest() != ")") return var_err(Fault::string_form);
  // str(3,7) starts at offset 2 and is 5 characters wide.
  make_string(entry, first - 1, last - first + 1);
  return Status::ok;
}

Status Definition::compile(Variable& entry) const {
  ParseResult parsed = v_parse(entry.VDef, {.PREVName = entry.VName, .PREVNum = *get_nidx()});
  if (!parsed.ok()) {
    printf1("Syntax error (%d) in variable: %s\n", -parsed.number(), text_);
    parsed.explain();
    return Status::failed;
  }
  // The counts decide the type. For an episode variable they only rule out a mixture, as enter
  // sets its type afterwards; otherwise ntype3 is refused, ntype2 makes a whole-column variable,
  // and what is left may be a constant.
  const ExprCounts counts = check_expr(parsed.code);
  if (use_ == DefinitionUse::episodes) {
    if (counts.ntype2 > 0 && counts.ntype3 > 0) {
      return fail("Error: type 4 and type 5 variables not compatible.\n");
    }
  } else if (counts.ntype3 > 0) {
    return fail(Message::episode_variables_refused);
  } else if (counts.ntype2 > 0) {
    entry.VTyp = VariableType::whole_column;
  } else if (as_constant(parsed.code)) {
    entry.VTyp = VariableType::constant;
    // A constant is held as float64 whatever storage the definition names.
    entry.VSLen = StorageCode::float64;
  }
  // The code is moved out only here, after check_expr and as_constant have looked at it.
  entry.code = std::make_shared<ExprCode>(std::move(parsed.code));
  return Status::ok;
}

}  // namespace

Status save_var(std::string_view text, DefinitionUse use) { return Definition(text, use).define(); }

}  // namespace zub

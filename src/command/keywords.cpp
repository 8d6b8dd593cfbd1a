// The keyword table: one row for each keyword, with the reader of its value.

#include "command/keywords.h"

#include <cmath>
#include <type_traits>

#include "base/messages.h"
#include "command/parameter_values.h"
#include "expr/code.h"
#include "store/variable_list.h"

namespace zub::parameter {
namespace {

using P = ParameterStore;
using Flag = bool P::*;

// The values that a keyword accepts.

using Accepts = bool (*)(double);
// A value that is not a number passes `any` and `not_zero` but fails the other tests, since its
// comparisons with `>`, `>=`, `<` and `<=` are false.
bool any(double) { return true; }
bool positive(double x) { return x > 0; }
bool not_negative(double x) { return x >= 0; }
bool not_zero(double x) { return x != 0; }
bool at_least_one(double x) { return x >= 1; }
bool fraction(double x) { return x > 0 && x < 1; }
// Both ends belong to the range. For an integer member between<1, 3> means 1, 2 or 3; a real
// member could also take 2.5.
template <int lowest, int highest>
bool between(double x) {
  return x >= lowest && x <= highest;
}

// Readers that serve several keywords. Their arguments name the members that they fill; `given` is set too.

Read done(Item& item, Flag given) {
  // `given` is null for keywords that keep no flag of their own.
  if (given) item.pm.*given = true;
  return Read::done;
}

/// Reads an integer or a real number, whichever the member holds.
template <auto member, Accepts accepts>
auto read_for(Item& item) {
  using Type = std::remove_reference_t<decltype(item.pm.*member)>;
  // A value that could not be read and one that the test turns down both come out as no value, so
  // the callers have a single case to check.
  const auto accepted = [](auto value) { return value && accepts(*value) ? value : std::nullopt; };
  // The type of the member chooses the reader at compile time. An integer member reads 2.5 as 2
  // and leaves the .5 behind, which then makes `read_item` report a syntax error.
  if constexpr (std::is_same_v<Type, int> || std::is_same_v<Type, std::optional<int>>) {
    return accepted(item.scan.integer());
  } else {
    return accepted(read_real(item.scan));
  }
}

// Writes the member only after the value has been read and accepted. A refusal thus leaves the
// store as it was, and a later row with the same keyword can still try the item.
template <auto member, Accepts accepts = any, Flag given = nullptr>
Read number(Item& item) {
  const auto value = read_for<member, accepts>(item);
  if (!value) return Read::refused;
  item.pm.*member = *value;
  return done(item, given);
}

// Reads both values before it stores either. In gn=3,v=Y the first number and the comma are read,
// but v is no number, so the pair is refused with `PMGN` untouched; the next row for gn= then
// takes the 3 alone and leaves the comma to the list.
template <auto first, auto second, Accepts accepts = any, Flag given = nullptr>
Read pair(Item& item) {
  const auto a = read_for<first, accepts>(item);
  const auto b = a && item.scan.accept(',') ? read_for<second, accepts>(item) : std::nullopt;
  if (!b) return Read::refused;
  item.pm.*first = *a;
  item.pm.*second = *b;
  return done(item, given);
}

template <Flag given>
Read flag(Item& item) {
  return done(item, given);
}

// The word counts only with a comma right behind it, which is looked at but not taken. This keeps
// sort, from the flag row, apart from longer words that begin in the same way.
template <Flag given>
Read flag_before_comma(Item& item) {
  return item.scan.peek() == ',' ? done(item, given) : Read::refused;
}

// Width and decimals are both needed: 8.4 is read as 8, the point and 4, while a plain 8 is
// refused.
template <FormatParameter P::*member>
Read format(Item& item) {
  const auto width = item.scan.integer();
  const auto decimals = width && item.scan.accept('.') ? item.scan.integer() : std::nullopt;
  if (!decimals) return Read::refused;
  item.scan.skip_dbl();
  item.pm.*member = {makefmt(*width, *decimals), true};
  return Read::done;
}

template <int k>
Read format_list(Item& item) {
  return get_fmt(item, item.pm.PMXFmt[k]);
}

// The flag is set only when the points were read, so it never announces a list that is missing.
template <PointList kind, Flag given = nullptr>
Read time_points(Item& item) {
  return get_tp(item, kind) == Read::done ? done(item, given) : Read::refused;
}

/// qo= or qt=, which share one list with the other: the last one given holds. Any numbers are taken, so
/// that ple can say what is wrong with them.
template <Flag given, Flag other>
Read quantile_points(Item& item) {
  // The flag of the other keyword is still set from its own item, which shows that both were
  // given. It is not cleared, so after qt= and then qo= all three flags are set.
  if (item.pm.*other) item.pm.PMQBothFlg = true;
  return time_points<PointList::values, given>(item);
}

template <FlagList P::*member>
Read flag_list(Item& item) {
  return get_flags(item, item.pm.*member);
}

template <std::optional<VariableId> P::*member>
Read one_variable(Item& item) {
  return get_variable(item, item.pm.*member);
}

// v=, keep= and drop= fill the same variable list through `get_var`; the flag alone tells
// afterwards what the list is meant for.
template <Flag given = nullptr>
Read main_list(Item& item) {
  return get_var(item.scan, item.pm) ? done(item, given) : Read::refused;
}

Read second_list(Item& item) { return get_plain_list(item, item.pm.PM1VIdx); }

template <std::optional<MatrixId> P::*member>
Read existing_matrix(Item& item) {
  return get_matrix(item, item.pm.*member);
}

template <ResultKind kind>
Read result_matrix(Item& item) {
  return get_mp(item, kind);
}

template <ParameterFile P::*member>
Read file(Item& item) {
  return get_file(item, item.pm.*member, false);
}

template <ParameterFile P::*member>
Read numbered_file(Item& item) {
  return get_file(item, item.pm.*member, true);
}

template <InputFile* P::*member>
Read input_file(Item& item) {
  return get_input(item, item.pm.*member);
}

// The three forms of if= share the file member `PMF2d`, so `PMIFTyp` has to record which of them
// was used.
template <KeyFileUse use>
Read key_file(Item& item) {
  item.pm.PMIFTyp = use;
  return get_input(item, item.pm.PMF2d);
}

template <std::vector<std::string> P::*member>
Read groups(Item& item) {
  return get_groups(item, item.pm.*member);
}

// Adds an entry at each use, so the keyword may be repeated and the order of the items is kept.
template <std::vector<std::string> P::*member>
Read kept_item(Item& item) {
  item.scan.skip_com();
  (item.pm.*member).push_back(item.text());
  return Read::done;
}

// Readers of a single keyword.

Read integer_format(Item& item) {
  // A missing width counts as 0 and is refused. The format is stored before that test, which does
  // no harm: nfmt= has no other row, so the refusal ends in a syntax error and `parm` gives no
  // store.
  const int width = item.scan.integer().value_or(0);
  item.pm.PMNFmt = {makenfmt(width), true};
  return done_if(width > 0);
}

// The conditions stand in the order of the text, and the first that fails stops the reading. From
// ev=[1,0,2] come `PMEVSN` 1, `PMEV1` 0 and `PMEV2` 2; the first must be positive, the other two
// may be zero.
Read event_triple(Item& item) {
  return done_if(item.scan.accept('[') && number<&P::PMEVSN, positive>(item) == Read::done &&
                 item.scan.accept(',') && pair<&P::PMEV1, &P::PMEV2, not_negative>(item) == Read::done &&
                 item.scan.accept(']'));
}

Read graph_types(Item& item) {
  // The row has already taken "gt(", so gt(2)=3 goes on here with 2 for `PMGTT`, then ")=" and 3
  // for `PMGT`.
  if (number<&P::PMGTT, between<1, 3>>(item) != Read::done || !item.scan.accept(")=")) return Read::refused;
  return number<&P::PMGT, between<1, 4>>(item);
}

Read count_range(Item& item) {
  if (number<&P::PMRRN, positive>(item) != Read::done) return Read::refused;
  // The comma may belong to the range or end the item, so the second number is tried on a copy of
  // the scanner. rr=2,5 gives 2 and 5, while rr=2,v=Y gives 2 and 2 and leaves the comma for the
  // list.
  Scanner ahead = item.scan;
  const auto upper = ahead.accept(',') ? ahead.integer() : std::nullopt;
  // An upper number below the lower one is not taken: with rr=5,2 both bounds become 5, and the 2
  // is then read as an item of its own, which no keyword matches.
  const bool has_upper = upper && *upper >= item.pm.PMRRN;
  item.pm.PMRRM = has_upper ? *upper : item.pm.PMRRN;
  if (has_upper) item.scan = ahead;
  return Read::done;
}

Read grid_range(Item& item) {
  const auto range = read_range(item.scan);
  if (!range) return Read::refused;
  P& pm = item.pm;
  pm.PMRXA = static_cast<float>(range->from);
  pm.PMRXD = static_cast<float>(range->step);
  pm.PMRXB = static_cast<float>(range->to);
  pm.PMRXFlg = true;
  // Tests the narrowed numbers, not the ones that were read, because a small step can vanish in a
  // float: 0(1e-50)1 has a positive step as a double but a step of 0 here, and a grid with it
  // would never reach its end. The last test refuses a range whose width plus one step is not
  // finite.
  return done_if(pm.PMRXB > pm.PMRXA && pm.PMRXD > 0 && std::isfinite(pm.PMRXB - pm.PMRXA + pm.PMRXD));
}

Read separator(Item& item) {
  // Has to be asked before the single character, or the n of none would become the separator.
  if (item.scan.accept("none")) {
    item.pm.XSEPC = no_separator;
  } else {
    // A t stands for the tab, and any other character for itself, even a comma. Just one character
    // is taken, so sepc=tab leaves ab behind and fails.
    item.pm.XSEPC = item.scan.peek() == 't' ? '\t' : item.scan.peek();
    item.scan.take(1);
  }
  return Read::done;
}

Read group_variable(Item& item) {
  // Stops at the characters that end a name here, so an item such as g=G,v=Y gives G alone.
  const std::string_view name = item.scan.take_until("(),:<=[]");
  item.pm.PMGIdx = get_vidx(name);
  item.scan.skip_com();
  if (item.pm.PMGIdx) return Read::done;
  prn_perr(item.start.rest());
  p_err(Message::bad_variable_list);
  name_undefined_variable(name);
  // The messages are already out. `reported` makes `read_item` stop at once, where `refused` would
  // add a syntax error to them.
  return Read::reported;
}

Read new_matrix(Item& item) {
  item.pm.PMatName = get_mname(item.scan);
  return done_if(item.pm.PMatName.has_value());
}

Read start_value_file(Item& item) {
  item.pm.PMDSVName = get_fn(item.scan);
  return done_if(item.pm.PMDSVName.has_value());
}

Read function_text(Item& item) {
  constexpr std::size_t max_texts = 100;
  const std::string_view text = item.scan.skip_nc();
  // Texts beyond the hundredth are still read, so that the list goes on behind them, but they are
  // not kept.
  if (item.pm.PMFNam.size() < max_texts) item.pm.PMFNam.emplace_back(text);
  return Read::done;
}

Read string_text(Item& item) {
  const bool quoted = item.scan.accept('"');
  // Quotes let the string hold commas and parentheses: "a,b" is one string, while a,b without them
  // ends at the comma and leaves b as the next item.
  item.pm.PMSTR = item.scan.take_until(quoted ? "\"" : ",)");
  return done_if(!quoted || item.scan.accept('"'));
}

Read smoother_text(Item& item) {
  item.pm.smoother = item.scan.take_until("]");
  // An empty smoother is refused, after which the row for sm= gets its turn with the same item.
  return done_if(!item.pm.smoother->empty() && item.scan.accept(']'));
}

Read case_selection(Item& item) {
  // `skip_expr` finds the end of the expression first, so the parser sees only this item and not
  // the rest of the list.
  ParseResult parsed = v_parse(item.scan.skip_expr());
  if (!parsed.ok()) {
    printf1("Syntax error (%d) in sel expression.\n", parsed.number());
    parsed.explain();
    return Read::reported;
  }
  // A case is judged alone, so an operator over the whole column cannot be evaluated.
  if (check_expr(parsed.code, VariableTypes::ignored).ntype2 > 0) {
    // Ends with `reported`, as the parse error above does, so that the user sees the reason and
    // not a general syntax error.
    printf1("Error: sel expressions may not contain type 2 operators.\n");
    return Read::reported;
  }
  // The text is kept beside the code, and the code is moved out only now because `check_expr`
  // still needed it.
  item.pm.selection = CaseSelection(item.text(), std::move(parsed.code));
  return Read::done;
}

Read record_selection(Item& item) {
  // Kept as text and not parsed here, unlike sel=, so an error in the expression does not show at
  // this point.
  item.pm.vsel = item.scan.skip_expr();
  return Read::done;
}

Read rate_table_term(Item& item) {
  // The row matches the bare word, so whatever `skip_blev` passes over may stand before the '='.
  // Without the '=' the item is refused.
  item.scan.skip_blev();
  return item.scan.accept('=') ? kept_item<&P::rate_tables>(item) : Read::refused;
}

Read covariate_term(Item& item) {
  // Goes back to the start of the item, so that `skip_xa` reads the beginning again as well. The
  // four kinds share one list, and that beginning is what tells xa( from xb(, xc( and xd(.
  item.scan = item.start;
  item.pm.covariate_terms.emplace_back(item.scan.skip_xa());
  return Read::done;
}

// One row of the table. The readers are plain functions with their members fixed as template
// arguments, so a row needs no other data, and a new keyword often takes just one more line.
struct Keyword {
  // Compared with the front of the item only, so the order of the rows matters. A longer beginning
  // must stand before a shorter one that it contains, as ptab1 before ptab and "sm=[" before sm=,
  // and a pair before the single number. Where '=' is not part of the beginning, the reader finds
  // it still unread.
  std::string_view beginning;
  // Starts with the scanner just behind the beginning. A reader whose keyword has further rows
  // must leave the store unchanged when it refuses.
  Read (*read)(Item&);
};

/// The first row whose beginning matches and whose reader does not refuse takes the item.
constexpr Keyword keywords[] = {
    {"a=", pair<&P::PMA1, &P::PMA2, any, &P::PMAFlg>},
    {"ab=", pair<&P::PMX, &P::PMY, any, &P::PMXYFlg>},
    {"aerr=", number<&P::PMAERR, not_negative, &P::PMAERRFlg>},
    {"alg=", number<&P::PMALG, positive>},
    {"amue=", number<&P::AMue, fraction>},
    {"ap=", number<&P::PMAP>},
    {"arcdic", flag<&P::PMArcDic>},
    {"arcd", archive_description},
    {"box=", get_box},
    {"ccov=", number<&P::CCTyp, between<1, 3>>},
    {"cen=", one_variable<&P::PMCEN>},
    {"cfrac=", number<&P::PMCFrac, between<0, 1>>},
    {"cg=", number<&P::PMCG>},
    {"cn=", get_cn},
    {"con=", kept_item<&P::constraints>},
    {"crit=", number<&P::Crite, between<1, 3>>},
    {"csf", flag_before_comma<&P::PMCSF>},
    {"d=", number<&P::PMD>},
    {"deg=", number<&P::PMDEG, not_negative>},
    {"des=", one_variable<&P::PMDES>},
    {"df", numbered_file<&P::PMF1d>},
    {"dgrp=", groups<&P::dummy_groups>},
    {"dim=", number<&P::PMDIM>},
    {"dir=", number<&P::PMDIR>},
    {"dm=", flag_list<&P::PMDM>},
    {"dopt=", number<&P::PMDOPT, not_negative>},
    {"drop=", main_list<&P::PMDrop>},
    {"dscal=", number<&P::DScal, not_zero>},
    {"dspss", file<&P::PMSPSSFd>},
    {"dsv=", start_value_file},
    {"dvar", variable_description},
    {"dzub", file<&P::PMZUBFd>},
    {"eps=", number<&P::PMEPS, positive, &P::PMEPSFlg>},
    {"ev=", event_triple},
    {"fmt=", format<&P::PMFmt>},
    {"fmt0=", format_list<0>},
    {"fmt1=", format_list<1>},
    {"fmt2=", format_list<2>},
    {"fn=", function_text},
    {"fs=", number<&P::PMFS, not_negative, &P::PMFSFlg>},
    {"fss=", number<&P::PMFSS, not_negative, &P::PMFSSFlg>},
    {"g=", group_variable},
    {"gd=", number<&P::PMGD, positive>},
    {"gn=", pair<&P::PMGN, &P::PMGN1, not_negative>},
    {"gn=", number<&P::PMGN, not_negative>},
    {"gnk=", number<&P::PMGNK, positive>},
    {"grp=", second_list},
    {"gs=", number<&P::PMGS, any, &P::PMGSFlg>},
    {"gss=", time_points<PointList::shades>},
    {"gt(", graph_types},
    {"gt=", number<&P::PMGT, between<1, 4>>},
    {"ic=", number<&P::PMIC, any, &P::PMICFlg>},
    {"icost=", pair<&P::PMICOSTA, &P::PMICOSTB, not_negative>},
    {"icost=", number<&P::PMICOSTA, not_negative>},
    {"icost=", existing_matrix<&P::PMICOSTMAT>},
    {"id=", one_variable<&P::PMID>},
    {"idf=", pair<&P::PMIDFA, &P::PMIDFB>},
    {"idf=", number<&P::PMIDFA>},
    {"if=", key_file<KeyFileUse::unspecified>},
    {"if(drop)=", key_file<KeyFileUse::drop>},
    {"if(keep)=", key_file<KeyFileUse::keep>},
    {"if1=", input_file<&P::PMIF1d>},
    {"if2=", input_file<&P::PMIF2d>},
    {"iv=", number<&P::PMIV>},
    {"k=", number<&P::PMK>},
    {"keep=", main_list<&P::PMKeep>},
    {"kgam=", number<&P::PMKGam, positive, &P::PMKGamFlg>},
    {"l0=", number<&P::PML0>},
    {"len=", number<&P::PMLEN>},
    {"link=", number<&P::PMLINK, not_negative>},
    {"log=", number<&P::PMLOG>},
    {"lsecon", kept_item<&P::linear_constraints>},
    {"lsicon", kept_item<&P::linear_constraints>},
    {"lt=", number<&P::PMLT, not_negative, &P::PMLTFlg>},
    {"lw=", number<&P::PMLW, not_negative, &P::PMLWFlg>},
    {"m=", number<&P::PMM, any, &P::PMMFlg>},
    {"max=", number<&P::PMMax, not_negative>},
    {"maxcat=", number<&P::PMMaxCat, positive, &P::PMMaxCatFlg>},
    {"mdef=", new_matrix},
    {"mf=", get_mf},
    {"mfmt=", format<&P::PMMFmt>},
    {"min=", number<&P::PMMin, not_negative>},
    {"mina=", number<&P::MINA, between<1, 8>>},
    {"mix=", number<&P::PMMIX>},
    {"mod=", get_mod},
    {"mpcov", result_matrix<ResultKind::mpcov>},
    {"mpgrad", result_matrix<ResultKind::mpgrad>},
    {"mplog", result_matrix<ResultKind::mplog>},
    {"mppar", result_matrix<ResultKind::mppar>},
    {"mpres", result_matrix<ResultKind::mpres>},
    {"mr=", number<&P::PMMR, at_least_one>},
    {"msys=", number<&P::PMMSYS>},
    {"mxcyc=", number<&P::PMMXCYC, not_negative>},
    {"mxit=", number<&P::MxIter, not_negative>},
    {"mxitl=", number<&P::MxIt1, not_negative>},
    {"n=", number<&P::PMN, positive>},
    {"nbox=", number<&P::PMNBOX, positive>},
    {"nc=", number<&P::PMNC>},
    {"ndigit=", number<&P::PMNDIGIT, at_least_one, &P::PMNDIGFlg>},
    {"nfmt=", integer_format},
    {"nhp=", number<&P::PMNHP, positive>},
    {"ni=", number<&P::PMNI, not_negative>},
    {"nmp=", number<&P::PMNMPnt, positive>},
    {"nn=", pair<&P::PMNN1, &P::PMNN2, any, &P::PMNNFlg>},
    {"noc=", number<&P::PMNOC, positive, &P::PMNOCFlg>},
    {"nq=", number<&P::PMNQ, positive>},
    {"ns=", number<&P::PMNS, not_negative>},
    {"nw=", number<&P::PMNW, positive>},
    {"opt=", number<&P::PMOPT, positive>},
    {"org=", one_variable<&P::PMORG>},
    {"pcf", file<&P::PMPCFd>},
    {"pcov", file<&P::PMCovFd>},
    {"perm=", number<&P::PMPERM>},
    {"pfmt=", format<&P::PMPFmt>},
    {"pfn", function_file},
    {"pl=", number<&P::PMPLFlg, not_negative>},
    {"pmin=", number<&P::PMPMin, positive>},
    {"pmval=", missing_value_codes},
    {"pos=", pair<&P::PMX, &P::PMY, any, &P::PMXYFlg>},
    {"ppar", file<&P::PMPPFd>},
    {"prate", rate_table_term},
    {"pres", file<&P::PMResFd>},
    {"prn=", number<&P::PMPRNO, not_negative>},
    {"prot", numbered_file<&P::PMProtFd>},
    {"ps=", get_pattern},
    {"ptab1", file<&P::PMTab1Fd>},
    {"ptab", file<&P::PMTabFd>},
    {"ptyp=", number<&P::PMPTyp, positive>},
    {"pxlen=", number<&P::PMXLen, positive>},
    {"pylen=", number<&P::PMYLen, positive>},
    {"qo=", quantile_points<&P::PMQOFlg, &P::PMQTFlg>},
    {"qt=", quantile_points<&P::PMQTFlg, &P::PMQOFlg>},
    {"r=", number<&P::PMR>},
    {"rc=", recodings},
    {"rd=", pair<&P::PMRDA, &P::PMRDB>},
    {"rd=", number<&P::PMRDA>},
    {"rerr=", number<&P::PMRERR, not_negative, &P::PMRERRFlg>},
    {"res=", residual_kinds},
    {"rr=", count_range},
    {"rrisk", flag_before_comma<&P::PMRRFlg>},
    {"rt=", number<&P::PMRT, not_negative>},
    {"rx=", grid_range},
    {"s=", number<&P::PMS>},
    {"sc=", number<&P::PMSC, any, &P::PMSCFlg>},
    {"scale=", one_variable<&P::PMSCAL>},
    {"scost=", number<&P::PMSCOSTM, not_negative>},
    {"scost=", existing_matrix<&P::PMSCOSTMAT>},
    {"screen", flag<&P::SCRNFlg>},
    {"seed=", number<&P::PMSEED>},
    {"sel=", case_selection},
    {"sepc=", separator},
    {"sig=", number<&P::PMSIG>},
    {"sk=", key_columns},
    {"slen=", number<&P::SLen, positive>},
    {"sm=[", smoother_text},
    {"sm=", flag_list<&P::PMSM>},
    {"smin=", number<&P::SMin, not_negative>},
    {"sn=", pair<&P::PMSN, &P::PMSN1, not_negative>},
    {"sn=", number<&P::PMSN, not_negative>},
    {"sort=", second_list},
    {"sort", flag_before_comma<&P::PMSORTFlg>},
    {"sred=", number<&P::SRed, fraction>},
    {"sst=", number<&P::STFlg, between<0, 1>>},
    {"str=", string_text},
    {"t=", time_points<PointList::times>},
    {"tf=", one_variable<&P::PMTF>},
    {"tfmt=", format<&P::PMTFmt>},
    {"tl=", number<&P::PMTL, not_negative>},
    {"tolbc=", number<&P::TOLBC, positive>},
    {"tolbw=", number<&P::TOLBW, positive>},
    {"tolf=", number<&P::TOLF, positive>},
    {"tolfd=", number<&P::TOLFD, positive>},
    {"tolfe=", number<&P::TOLFE, positive>},
    {"tolg=", number<&P::TOLG, positive>},
    {"tolp=", number<&P::TOLP, positive>},
    {"tols=", number<&P::TOLS, positive>},
    {"tolsg=", number<&P::TOLSG, positive>},
    {"tolsp=", number<&P::TOLSP, positive>},
    {"tolv=", number<&P::TOLV, positive>},
    {"tp=", time_points<PointList::times>},
    {"transp", flag<&P::PMTransp>},
    {"trunc=", one_variable<&P::PMTRUNC>},
    {"ts=", one_variable<&P::PMTS>},
    {"tst=", flag_list<&P::PMTST>},
    {"v=", main_list<>},
    {"vsel=", record_selection},
    {"w=", one_variable<&P::PMWVar>},
    {"x=", time_points<PointList::values>},
    {"xa(", covariate_term},
    {"xb(", covariate_term},
    {"xc(", covariate_term},
    {"xd(", covariate_term},
    {"xe=", groups<&P::xe_groups>},
    {"xp=", get_xp},
    {"xy=", pair<&P::PMX, &P::PMY, any, &P::PMXYFlg>},
    {"yh=", one_variable<&P::PMYH>},
    {"yl=", one_variable<&P::PMYL>},
    {"yw=", one_variable<&P::PMYWVar>},
};

}  // namespace

Failure syntax_error(const Scanner& where) {
  // Prints the text from `where` on, so callers pass a scanner that still stands at the item or
  // right-hand side in question.
  prn_perr(where.rest());
  return fail(Message::syntax);
}

Status read_item(Scanner& scan, ParameterStore& pm, CommandFiles& files) {
  for (const Keyword& keyword : keywords) {
    // Each row gets a new item with two copies of the scanner: one moves, the other marks the
    // beginning. What a refused reader has consumed is thereby forgotten, but what it wrote to
    // `pm` is not.
    Item item{scan, scan, pm, files};
    if (!item.scan.accept(keyword.beginning)) continue;
    const Read result = keyword.read(item);
    // The next row may take the same text in another way. icost=2 is refused as a pair and taken
    // as a number; icost=A fails as both and goes on to the matrix row.
    if (result == Read::refused) continue;
    if (result == Read::reported) return Status::failed;
    // A reader that succeeded but left text behind settles the matter: no further row is tried,
    // and the item is a syntax error.
    if (!item.at_end()) break;
    // The caller's scanner moves only on success, so the error below shows the whole item from its
    // keyword on.
    scan = item.scan;
    return Status::ok;
  }
  return syntax_error(scan);
}

}  // namespace zub::parameter

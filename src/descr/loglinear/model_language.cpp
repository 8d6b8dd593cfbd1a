/*
 * Turns the text of a model description into a flat sum of terms, each a list of factors. Runs of
 * letters are first rewritten as bracketed sums of their subsets; the result is split into tokens,
 * checked for order, and multiplied out by a recursive-descent parser. The terms are then written
 * back as text, so a model carries both its intermediate and its final form. The expansion never
 * sees the table, so dimensions and levels must be checked against it beforehand. Malformed text
 * comes back as a ModelError, while an expansion that would grow too large throws std::bad_alloc.
 */
#include "descr/loglinear/model_language.h"

#include <charconv>
#include <new>

#include "base/format.h"
#include "base/messages.h"
#include "base/output.h"

namespace zub::loglinear {
namespace {

constexpr Index max_run = 200;                   ///< the most letters in one run, and factors in one term
// Also bounds the number of terms and of copied factors while products are multiplied out, not
// just the length of text.
constexpr Index max_expansion = Index{1} << 20;  ///< the longest expanded text that is tried
// Each open parenthesis adds a round of sum, product and factor calls to the stack, so the nesting
// has to be bounded.
constexpr int max_depth = 500;                   ///< the deepest nesting of parentheses

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

/// Reads "[n]" at `text[i]`; moves `i` behind it.
std::variant<std::int64_t, ModelError> read_level(std::string_view text, std::size_t& i) {
  // The caller must have seen '[' at `i`. For "A[12]" with i = 1, the number is read from 2, `i`
  // moves to 4, the ']' is matched there, and `i` ends at 5.
  ++i;  // '['
  std::int64_t level = 0;
  const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), level);
  // Covers both a missing number and one too large for 64 bits. A minus sign is accepted; a plus
  // sign or a leading blank is not.
  if (error != std::errc()) return ModelError::unreadable_level;
  i = static_cast<std::size_t>(end - text.data());
  if (i >= text.size() || text[i] != ']') return ModelError::syntax;
  ++i;
  return level;
}

}  // namespace

// Checks the characters, dimensions and levels against the table, and that parentheses are equal
// in number. Which token may follow which is left to tokens_of. An empty text is valid and stands
// for the constant-only model.
std::optional<ModelError> llmodcheck(std::string_view text, const ContingencyTable& table) {
  if (text.empty()) return std::nullopt;
  bool letter_seen = false;
  Index open = 0, close = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (is_letter(c)) {
      const int dim = c - 'A';
      if (dim >= table.NDIM()) return ModelError::unknown_dimension;
      letter_seen = true;
      // A letter with a neighbour on either side belongs to a run, which expand1 replaces by its
      // subsets. A level is therefore allowed only on a letter standing alone: "A.B[2]" can pass,
      // "AB[2]" cannot.
      const bool in_run =
          (i > 0 && is_letter(text[i - 1])) || (i + 1 < text.size() && is_letter(text[i + 1]));
      ++i;
      if (i < text.size() && text[i] == '[') {
        if (in_run) return ModelError::syntax;
        const auto level = read_level(text, i);
        if (const ModelError* error = std::get_if<ModelError>(&level)) return *error;
        const Array<std::int64_t>& categories = table.CTCat[dim];
        const auto found = std::ranges::find(categories, std::get<std::int64_t>(level));
        // The last category is refused just like an absent one: with categories 1, 2 and 3, A[2]
        // passes while A[3] and A[4] fail. The first comparison also keeps `end() - 1` from being
        // evaluated on an empty list.
        if (found == categories.end() || found == categories.end() - 1) return ModelError::level_out_of_range;
      }
      continue;
    }
    if (c == '+' || c == '.') {
      if (!letter_seen) return ModelError::syntax;
    } else if (c == '(') {
      ++open;
    } else if (c == ')') {
      ++close;
    } else {
      return ModelError::syntax;
    }
    ++i;
  }
  if (!letter_seen || open != close) return ModelError::syntax;
  return std::nullopt;
}

// Replaces each run of two or more letters by the sum of its non-empty subsets, so "AB" becomes
// "(A+B+A.B)". The parentheses keep a neighbouring product right: "AB.C" has to multiply the whole
// sum by C.
std::variant<std::string, ModelError> expand1(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    while (end < text.size() && is_letter(text[end])) ++end;
    const Index run = static_cast<Index>(end - i);
    // Covers a lone letter and any character that is not a letter, copied one at a time, so levels
    // such as "[12]" pass through unchanged.
    if (run < 2) {
      out += text[i++];
      continue;
    }
    // Above 200 letters the caller gets an error value; from 17 to 200 the next line throws
    // instead. A run of 16 letters needs 16 * 2^16 = 1048576 characters up to its closing
    // parenthesis, which just meets max_expansion if nothing precedes it.
    if (run > max_run) return ModelError::too_many_dimensions;
    if (run > 16) throw std::bad_alloc();  // 2^run subsets: the text would exceed the limit below
    const std::string_view letters = text.substr(i, run);
    out += '(';
    bool first = true;
    // The subsets by size, and within a size in lexicographic order of positions.
    for (Index size = 1; size <= run; ++size) {
      Array<Index> pick(size);
      for (Index k = 0; k < size; ++k) pick[k] = k;
      for (;;) {
        if (!first) out += '+';
        first = false;
        for (Index k = 0; k < size; ++k) {
          if (k > 0) out += '.';
          out += letters[pick[k]];
        }
        if (std::ssize(out) > max_expansion) throw std::bad_alloc();
        // Finds the rightmost position that can still move; position k can go no higher than run -
        // size + k. With run = 4 and size = 2, {0, 3} has its last position at the limit 3, so
        // position 0 moves to 1 and the reset below gives {1, 2}.
        Index k = size - 1;
        while (k >= 0 && pick[k] == run - size + k) --k;
        if (k < 0) break;
        ++pick[k];
        for (Index j = k + 1; j < size; ++j) pick[j] = pick[j - 1] + 1;
      }
    }
    out += ')';
    i = end;
  }
  return out;
}

namespace {

enum class TokenKind { letter, dot, plus, open, close };

// `factor` carries a value only for a letter; for the other kinds it stays at its default.
struct Token {
  TokenKind kind;
  Factor factor;
};

/// Multiplies out a sum of products of sums, read from tokens.
class Expander {
 public:
  // Keeps a view only, so the token array must outlive the expander.
  explicit Expander(std::span<const Token> tokens) : tokens_(tokens) {}

  // The grammar is layered so that '.' binds tighter than '+': a sum is made of products, a
  // product of factors, and a factor is a letter or a sum in parentheses. Reading stops at the
  // first token that is not a plus, which is left for the caller to judge.
  std::variant<Array<Term>, ModelError> sum(int depth) {
    if (depth > max_depth) return ModelError::expansion_space;
    Array<Term> terms;
    for (;;) {
      auto product = this->product(depth);
      if (ModelError* error = std::get_if<ModelError>(&product)) return *error;
      for (Term& term : std::get<Array<Term>>(product)) terms.push_back(std::move(term));
      if (next_ < std::ssize(tokens_) && tokens_[next_].kind == TokenKind::plus) {
        ++next_;
        continue;
      }
      return terms;
    }
  }

  bool finished() const { return next_ == std::ssize(tokens_); }

 private:
  std::variant<Array<Term>, ModelError> product(int depth) {
    // A single empty term is the unit of the multiplication. Starting from an empty list instead
    // would make each product empty.
    Array<Term> result{Term{}};
    for (;;) {
      auto alternatives = factor(depth);
      if (ModelError* error = std::get_if<ModelError>(&alternatives)) return *error;
      const Array<Term>& choices = std::get<Array<Term>>(alternatives);
      Index letters = 0;
      for (const Term& term : result) letters += std::ssize(term);
      // Checked before multiplying, so that the memory is never requested: 2000 terms times 600
      // alternatives would be 1200000 terms, above the limit of 1048576.
      if (std::ssize(result) * std::ssize(choices) > max_expansion ||
          letters * std::ssize(choices) > max_expansion) {
        throw std::bad_alloc();
      }
      // The alternatives of the earlier factors vary fastest.
      Array<Term> combined;
      // (A+B).(C+D) comes out as A.C, B.C, A.D, B.D. This order carries over to the terms of the
      // model and its expanded text.
      for (const Term& choice : choices) {
        for (const Term& head : result) {
          Term term = head;
          // Factors are simply appended; a repeated one is not merged, so "A.A" gives a term
          // holding A twice.
          term.insert(term.end(), choice.begin(), choice.end());
          combined.push_back(std::move(term));
        }
      }
      result = std::move(combined);
      if (next_ < std::ssize(tokens_) && tokens_[next_].kind == TokenKind::dot) {
        ++next_;
        continue;
      }
      return result;
    }
  }

  std::variant<Array<Term>, ModelError> factor(int depth) {
    if (next_ >= std::ssize(tokens_)) return ModelError::syntax;
    const Token& token = tokens_[next_++];
    if (token.kind == TokenKind::letter) return Array<Term>{Term{token.factor}};
    if (token.kind != TokenKind::open) return ModelError::syntax;
    // The depth rises only here, so it counts nested parentheses and not the length of the
    // description.
    auto inner = sum(depth + 1);
    if (std::holds_alternative<ModelError>(inner)) return inner;
    if (next_ >= std::ssize(tokens_) || tokens_[next_].kind != TokenKind::close) return ModelError::syntax;
    ++next_;
    return inner;
  }

  std::span<const Token> tokens_;
  Index next_ = 0;
};

// Splits the text and enforces the order of tokens, so that the parser receives a well-formed
// sequence. The tokens hold values and no views into the text.
std::variant<Array<Token>, ModelError> tokens_of(std::string_view text) {
  Array<Token> tokens;
  Index depth = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (is_letter(c)) {
      Token token{TokenKind::letter, {c - 'A', {}}};
      ++i;
      if (i < text.size() && text[i] == '[') {
        const auto level = read_level(text, i);
        if (const ModelError* error = std::get_if<ModelError>(&level)) return *error;
        token.factor.level = std::get<std::int64_t>(level);
      }
      tokens.push_back(token);
      continue;
    }
    switch (c) {
      case '.': tokens.push_back({TokenKind::dot, {}}); break;
      case '+': tokens.push_back({TokenKind::plus, {}}); break;
      case '(': tokens.push_back({TokenKind::open, {}}), ++depth; break;
      case ')':
        // Going below zero catches a parenthesis closed before it is opened, as in ")A(", which an
        // equal number of both kinds would not reveal.
        if (--depth < 0) return ModelError::syntax;
        tokens.push_back({TokenKind::close, {}});
        break;
      default: return ModelError::syntax;
    }
    ++i;
  }
  if (depth != 0 || tokens.empty()) return ModelError::syntax;
  // What may follow what.
  for (Index t = 0; t < std::ssize(tokens); ++t) {
    const TokenKind kind = tokens[t].kind;
    const bool last = t + 1 == std::ssize(tokens);
    const std::optional<TokenKind> next = last ? std::nullopt : std::optional(tokens[t + 1].kind);
    const bool ends = last || next == TokenKind::dot || next == TokenKind::plus || next == TokenKind::close;
    const bool begins = !last && (next == TokenKind::letter || next == TokenKind::open);
    switch (kind) {
      case TokenKind::letter:
      case TokenKind::close:
        // A letter or ')' must be followed by '.', '+', ')' or the end, so "A(B)" and "(A)B" are
        // refused. The other kinds need a letter or '(' next, which refuses "()", "A..B" and a
        // trailing "+".
        if (!ends) return ModelError::syntax;
        break;
      case TokenKind::dot:
      case TokenKind::plus:
      case TokenKind::open:
        if (!begins) return ModelError::syntax;
        break;
    }
  }
  // The loop looks only at what follows a token, so the first one needs its own check; without it
  // "+A" would get through.
  if (tokens[0].kind != TokenKind::letter && tokens[0].kind != TokenKind::open) return ModelError::syntax;
  return tokens;
}

void append_factor(std::string& text, const Factor& factor) {
  text += static_cast<char>('A' + factor.dim);
  if (factor.level) text += formatted("[%d]", *factor.level);
}

}  // namespace

// Expects text without runs of letters, as expand1 returns it, since adjacent letters are a syntax
// error here. `first` is taken by value because it ends up in the model.
std::variant<ExpandedModel, ModelError> expand2(std::string first) {
  auto tokens = tokens_of(first);
  if (ModelError* error = std::get_if<ModelError>(&tokens)) return *error;
  Expander expander(std::get<Array<Token>>(tokens));
  auto terms = expander.sum(0);
  if (ModelError* error = std::get_if<ModelError>(&terms)) return *error;
  // sum(0) stops quietly at a token it cannot use, so leftovers have to be detected here.
  if (!expander.finished()) return ModelError::syntax;
  ExpandedModel model{std::move(first), {}, std::move(std::get<Array<Term>>(terms))};
  // Rebuilds the text from the terms, which leaves no parentheses: "(A+B).C" becomes "A.C+B.C".
  for (Index t = 0; t < std::ssize(model.terms); ++t) {
    if (t > 0) model.second += '+';
    for (Index f = 0; f < std::ssize(model.terms[t]); ++f) {
      if (f > 0) model.second += '.';
      append_factor(model.second, model.terms[t][f]);
    }
    if (std::ssize(model.second) > max_expansion) throw std::bad_alloc();
  }
  return model;
}

// "AB.C" becomes "(A+B+A.B).C" in the first step and "A.C+B.C+A.B.C" in the second. An empty text
// is a syntax error here, so the constant-only model must be handled by the caller.
std::variant<ExpandedModel, ModelError> expand_model(std::string_view text) {
  auto first = expand1(text);
  if (ModelError* error = std::get_if<ModelError>(&first)) return *error;
  return expand2(std::move(std::get<std::string>(first)));
}

// `count` is used only by the messages about short lines and about too many or too few lines; for
// the other errors its value does not matter.
void ll_error(ModelError error, std::string_view text, Index count) {
  printf1("Error: %s\n", text);
  switch (error) {
    case ModelError::syntax: printf1("Syntax error.\n"); break;
    case ModelError::unknown_dimension: printf1("Can't find at least one dimension.\n"); break;
    case ModelError::unreadable_level: printf1("Can't read the level of a dimension.\n"); break;
    case ModelError::level_out_of_range: printf1("At least one level is out of range.\n"); break;
    case ModelError::too_many_dimensions: printf1("Exceeded max number of table dimensions.\n"); break;
    case ModelError::expansion_space: printf1("Exceeded max space for model expansion.\n"); break;
    case ModelError::design_algorithm: printf1("Error in build_dm() algorithm.\n"); break;
    case ModelError::cannot_open: printf1("Can't open the file.\n"); break;
    case ModelError::empty_file: printf1("File is empty.\n"); break;
    case ModelError::bad_field: printf1("File contains errors.\n"); break;
    case ModelError::short_line: printf1("One or more lines have less than %d entries.\n", count); break;
    case ModelError::too_many_lines: printf1("Found more than %d lines in the file.\n", count); break;
    case ModelError::too_few_lines: printf1("Found less than %d lines in the file.\n", count); break;
  }
}

}  // namespace zub::loglinear

#pragma once

// Writing an SPSS portable file: fields of base-30 numbers and strings in lines of 80 characters.
//
//   PortableWriter out(file);   // writes the header
//   out.pnum(4); ...; out.finish();

#include <cstdint>
#include <string_view>

#include "base/writer.h"

namespace zub {

/// Whether the character set of the file holds the character: the translation table holds the printable
/// characters of ASCII.
inline bool in_portable_set(char c) { return c >= ' ' && c <= '~'; }

/// A line end would break the lines of the file: a string field holds a blank in its place.
inline bool is_line_end(char c) { return c == '\n' || c == '\r'; }

/// The positions of the translation table that stand for no character of the set, and so can take
/// characters that it lacks.
inline constexpr int free_positions = 67;

class PortableWriter {
 public:
  /// Writes the header, which ends in the middle of its seventh line. Its translation table gives the first
  /// `free_positions` of `others`, characters that the set lacks, positions of their own, so that readers
  /// that translate the file do not take them for its end.
  explicit PortableWriter(Writer& out, std::string_view others = {});

  /// A tag or any other character.
  void put(char c);

  /// An integer field: "13A/" for 1000.
  void pnum(std::int64_t value);

  /// A real field: whole numbers up to 2^53 as integers, others with up to 12 base-30 digits, and "*." for
  /// a value that is not finite.
  void pfnum(double value);

  /// A string field of at most `limit` characters, with blanks for line ends.
  void pstring(std::string_view text, std::size_t limit);

  /// Writes 'Z' to the end of the line.
  void finish();

 private:
  void digits(std::uint64_t value);

  Writer& out_;
  int column_;  ///< characters on the current line
};

}  // namespace zub

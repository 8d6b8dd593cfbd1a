#pragma once

// Writing an SPSS system file: the header, a variable record for each 8-byte element of a case, and the
// cases compressed into blocks of 8 one-byte codes, each block followed by the elements it does not hold.
// Numbers are little-endian.
//
//   SystemWriter out(file, ids, names, cases);  // writes the header and the dictionary
//   out.value(...) or out.text(...) for each element of each case; out.finish();

#include <array>
#include <string>
#include <vector>

#include "base/writer.h"
#include "store/variables.h"

namespace zub {

class SystemWriter {
 public:
  SystemWriter(Writer& out, const VariableList& ids, const std::vector<std::string>& names, Index cases);

  /// The next element: a number, or 8 characters of a string.
  void value(double number);
  void text(std::string_view characters);

  /// Ends the data with the code for their end where a block has room for it.
  void finish();

 private:
  void write_header(Index elements, Index cases);
  void add(unsigned char code, std::string_view element = {});
  void flush_block();

  Writer& out_;
  std::array<unsigned char, 8> codes_{};
  int codes_used_ = 0;
  std::string elements_;  ///< the 8-byte elements of the codes of the block
};

/// The elements that a string of `width` characters takes.
Index string_elements(Index width);

}  // namespace zub

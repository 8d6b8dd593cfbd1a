/*
 * Turns the bytes of an SPSS system file into a dictionary and then, one call at a time, into
 * cases. read_dictionary() has to run first: it takes the header, one record for each element of a
 * case and the records behind them, and leaves the layouts, the bias and the start of the data for
 * the cases. next() then walks through the layouts and fetches elements with read_element(), which
 * asks next_code() for a code when the file is compressed. Codes come in blocks of 8 that may run
 * over the end of a case, so their state lives in the object and rewind() must reset it.
 */
#include "files/spss/system_reader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "base/constants.h"
#include "base/messages.h"
#include "files/foreign/names.h"
#include "files/spss/limits.h"

namespace zub {
namespace {

constexpr std::string_view signature = "$FL2";
constexpr Index element_size = 8;  ///< the bytes of a number, and of each piece of a string
constexpr int end_of_data = 252;   ///< the compression codes
constexpr int element_follows = 253;
constexpr int blank_element = 254;
constexpr int system_missing = 255;
// A code is one byte, 0 to 255, so a negative number cannot be mistaken for one.
constexpr int no_more_codes = -1;  ///< the file ends before the code

/// What a record of the dictionary is.
enum class RecordType {
  variable = 2,
  value_labels = 3,
  label_variables = 4,
  documents = 6,
  extension = 7,
  end = 999,
};

/// The text as the terminal shows it, with '?' for a character that it would not.
std::string shown(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    // Bytes above 127 are caught whether char is signed or not: as negative numbers they are below
    // 32, otherwise they are above 126.
    if (c < 32 || c > 126) c = '?';
  }
  return result;
}

// The result points into the characters of the caller and lives no longer than they do. A text of
// blanks alone gives an empty view.
std::string_view without_trailing_blanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Needs at least 4 bytes. The cast to unsigned char keeps a byte such as 0xff from spreading its
// sign over the higher bits, and the last cast brings the sign back: four bytes 0xff give -1.
std::int32_t little_endian_int(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return static_cast<std::int32_t>(value);
}

double little_endian_double(std::string_view bytes) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return std::bit_cast<double>(value);
}

// Negative infinity counts as missing too, while a NaN fails the comparison and stays a number.
bool is_system_missing(double value) { return value <= -(DBLMAX - 100); }

/// The extension records that the reader uses.
constexpr std::int32_t long_names = 13;           ///< the long names of the variables
constexpr std::int32_t long_string_missing = 22;  ///< the user-missing values of strings beyond 8 characters

/// A name in capitals: names of variables do not tell small letters from capitals.
std::string capitals(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

/// The codes of one variable in the record of long strings' missing values.
struct LongStringMissing {
  // The name and the codes are views into the record, so the record must outlive the entry.
  std::string_view name;
  std::vector<std::string_view> texts;
};

/// Reads the record as a list of variables, each with its long name, the count of its codes and either a
/// length before every code (as pspp writes them) or one length for all of them. Nothing unless the list
/// takes up the record exactly.
std::optional<std::vector<LongStringMissing>> long_string_codes(std::string_view record,
                                                                bool length_per_code) {
  std::vector<LongStringMissing> entries;
  Index at = 0;
  // Takes the next 4 bytes as a length and refuses one that is negative or larger than what is
  // left of the record, so that the substr() calls below stay inside it.
  const auto length = [&]() -> std::optional<Index> {
    if (std::ssize(record) - at < 4) return std::nullopt;
    at += 4;
    const Index value = little_endian_int(record.substr(at - 4, 4));
    if (value < 0 || value > std::ssize(record) - at) return std::nullopt;
    return value;
  };
  while (at < std::ssize(record)) {
    LongStringMissing entry;
    const std::optional<Index> name_length = length();
    if (!name_length) return std::nullopt;
    entry.name = record.substr(at, *name_length);
    at += *name_length;
    if (at == std::ssize(record)) return std::nullopt;
    // The count is a single byte, hence at most 255 codes for a variable.
    const int count = static_cast<unsigned char>(record[at++]);
    std::optional<Index> code_length;
    for (int i = 0; i < count; ++i) {
      // With one length for all, it is read before the first code and kept for the others. Two
      // codes of 8 bytes then take 4 + 16 = 20 bytes, against 2 * (4 + 8) = 24 with a length each.
      // A count of 0 has no length behind it in either form.
      if (length_per_code || i == 0) code_length = length();
      if (!code_length || *code_length > std::ssize(record) - at) return std::nullopt;
      entry.texts.push_back(record.substr(at, *code_length));
      at += *code_length;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Tries the form with a length before every code first and takes the other only when the first
// does not fit the record. If neither fits, the list is empty and the record adds nothing.
std::vector<LongStringMissing> long_string_codes(std::string_view record) {
  std::optional<std::vector<LongStringMissing>> entries = long_string_codes(record, true);
  if (!entries) entries = long_string_codes(record, false);
  return entries ? std::move(*entries) : std::vector<LongStringMissing>();
}

/// A string code as the file holds it, cut to the width of its variable; pspp pads short codes with NULs.
std::string missing_text(std::string_view bytes, int width) {
  bytes = bytes.substr(0, width);
  // For a text of NULs alone the search gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return std::string(bytes.substr(0, bytes.find_last_not_of('\0') + 1));
}

/// The user-missing values of a variable record: `count` values, or with -2 a range and with -3 a range and
/// a value. The ends of a range are open at the lowest and the highest number.
std::vector<MissingCode> missing_codes(std::string_view values, std::int32_t count, int width) {
  std::vector<MissingCode> codes;
  for (Index i = 0; i < std::ssize(values) / element_size; ++i) {
    const std::string_view bytes = values.substr(i * element_size, element_size);
    if (width > 0) {
      codes.push_back({.text = missing_text(bytes, width)});
      continue;
    }
    const double value = little_endian_double(bytes);
    // The second value of a range closes the code that the first one opened. With a count of -3
    // and the values 1, 5 and 9, the first step adds 1 to 1, this one turns it into 1 to 5, and
    // the third adds 9 to 9.
    if (i == 1 && count <= -2) {
      constexpr double open = std::numeric_limits<double>::infinity();
      // The number next above -DBLMAX still counts as the open lower end, so either of the two
      // becomes negative infinity.
      const double lowest = std::nextafter(-DBLMAX, 0.0);
      codes.back().lo = codes.back().lo <= lowest ? -open : codes.back().lo;
      codes.back().hi = value >= DBLMAX ? open : value;
    } else {
      codes.push_back({.lo = value, .hi = value});
    }
  }
  return codes;
}

}  // namespace

std::optional<std::string_view> SystemReader::rd_dat(Index count) {
  if (count < 0) return fail("Error in reading the input file.\n");
  const std::string_view bytes = file_.read(count);
  if (std::ssize(bytes) < count) return fail("Error in reading the input file.\n");
  return bytes;
}

Status SystemReader::skip(Index count) {
  constexpr Index portion = 1 << 16;  // what is passed over is never held whole
  if (count < 0) return fail("Error in reading the input file.\n");
  // The last portion may be smaller than the others: 70000 bytes are passed over as 65536 and
  // 4464, after which count is negative and the loop ends.
  for (; count > 0; count -= portion) {
    if (!rd_dat(std::min(count, portion))) return Status::failed;
  }
  return Status::ok;
}

std::optional<std::int32_t> SystemReader::sav_geti() {
  const std::string_view bytes = file_.read(4);
  if (bytes.size() < 4) return fail("Error: can't read next integer.\n");
  return little_endian_int(bytes);
}

std::optional<double> SystemReader::sav_getd() {
  const std::string_view bytes = file_.read(element_size);
  if (std::ssize(bytes) < element_size) return fail("Error (or eof): can't read next double.\n");
  return little_endian_double(bytes);
}

Status SystemReader::read_header() {
  const std::optional<std::string_view> identification = rd_dat(64);
  if (!identification) return Status::failed;
  printf1("Identification: %s\n", shown(*identification));
  // Only the first 4 of the 64 bytes are compared; the rest is free text that has been printed
  // above.
  if (!identification->starts_with(signature)) return fail("Probably not an SPSS sav file.\n");
  const std::optional<std::int32_t> layout = sav_geti();
  if (!layout) return Status::failed;
  printf1("File layout code: %d\n", *layout);
  if (*layout != 2 && *layout != 3) return fail("Probably not an SPSS sav file.\n");
  std::int32_t numbers[4];
  for (std::int32_t& number : numbers) {
    const std::optional<std::int32_t> value = sav_geti();
    if (!value) return Status::failed;
    number = *value;
  }
  const std::optional<double> bias = sav_getd();
  if (!bias) return Status::failed;
  // Date, time, file label and padding are read in one piece, and the substr() calls below cut it
  // at 0, 9 and 17. The 3 bytes of padding have to be read as well, or the first variable record
  // would start too early.
  const std::optional<std::string_view> texts = rd_dat(9 + 8 + 64 + 3);
  if (!texts) return Status::failed;
  printf1("Number of OBS elements per observation: %d\n", numbers[0]);
  printf1("Compression switch: %d\n", numbers[1]);
  printf1("Index of case=weight variable: %d\n", numbers[2]);
  printf1("Number of cases: %d\n", numbers[3]);
  printf1("Compression bias: %lg\n\n", *bias);
  printf1("Creation date: %s\n", shown(texts->substr(0, 9)));
  printf1("Creation time: %s\n", shown(texts->substr(9, 8)));
  printf1("File label: %s\n\n", shown(texts->substr(17, 64)));
  if (numbers[0] < 1) return fail("Error: need at least one variable description.\n");
  elements_ = numbers[0];
  announced_cases_ = numbers[3];
  compressed_ = numbers[1] != 0;
  bias_ = *bias;
  return Status::ok;
}

// Reads one record, which describes one 8-byte element of a case. A record with a negative type
// continues the string before it: it adds an element to the last layout but no variable.
// variable_of_element gets an entry either way, because the value-label records count elements and
// not variables.
Status SystemReader::read_variable(SystemDictionary& dictionary, std::vector<Index>& variable_of_element) {
  const std::optional<std::int32_t> record = sav_geti();
  if (!record) return Status::failed;
  if (*record != static_cast<int>(RecordType::variable))
    return fail("Error: can't read next dictionary entry.\n");
  std::int32_t fields[5];  // type, has label, missing values, print format, write format
  for (std::int32_t& field : fields) {
    const std::optional<std::int32_t> value = sav_geti();
    if (!value) return Status::failed;
    field = *value;
  }
  const std::string name(file_.read(8));
  if (name.size() < 8) return fail("Error: can't read variable name.\n");
  std::string label;
  if (fields[1] != 0) {
    const std::optional<std::int32_t> length = sav_geti();
    if (!length) return Status::failed;
    // Labels fill up to a multiple of 4 bytes: one of 5 characters takes 8, and only the 5 are
    // kept. Index makes the sum wide enough for the largest length that the file can state.
    const Index padded = (Index{*length} + 3) / 4 * 4;
    if (*length < 0 || padded > 260) return fail("Error: exceeded max var label length.\n");
    const std::string_view bytes = file_.read(padded);
    if (std::ssize(bytes) < padded) return fail("Error: can't read variable label.\n");
    label = bytes.substr(0, *length);
  }
  // A negative count marks a range, and its size is still the number of values: -3 means 3 values
  // or 24 bytes. They are read before the type is looked at, so that the file stands at the next
  // record for continuations too.
  const std::optional<std::string_view> missing_values = rd_dat(std::abs(Index{fields[2]}) * element_size);
  if (!missing_values) return Status::failed;

  const std::int32_t type = fields[0];
  if (type < 0) {
    if (dictionary.variables.empty() || !dictionary.variables.back().is_string()) {
      return fail("Error: can't read next dictionary entry.\n");
    }
    ++layouts_.back().elements;
    variable_of_element.push_back(std::ssize(dictionary.variables) - 1);
    return Status::ok;
  }
  // Continuations have returned by now, so the limit applies to variables and not to elements.
  if (std::ssize(dictionary.variables) >= max_variables_)
    return fail("Error: exceeded max number of variables.\n");
  variable_of_element.push_back(std::ssize(dictionary.variables));
  layouts_.push_back({.first_element = std::ssize(variable_of_element) - 1, .elements = 1, .width = type});
  const std::string_view short_name = std::string_view(name).substr(0, name.find(' '));
  // The record of long names refers to these names, so they are kept as the file spells them,
  // apart from the result of foreign_name().
  short_names_.emplace_back(short_name);
  dictionary.variables.push_back({.name = foreign_name(short_name),
                                  .label = std::move(label),
                                  .width = type,
                                  .user_missing = missing_codes(*missing_values, fields[2], type)});
  return Status::ok;
}

// Reads a set of labels and the record of its variables, which must follow directly. Whether the
// values are numbers or strings is known only from those variables, so the 8 raw bytes of each
// value are kept until then.
Status SystemReader::read_value_labels(SystemDictionary& dictionary,
                                       const std::vector<Index>& variable_of_element) {
  const std::optional<std::int32_t> count = sav_geti();
  if (!count) return Status::failed;
  if (*count < 0) return fail("Error: in reading value label entries.\n");
  LabelSet set;
  std::vector<std::string> values;
  for (std::int32_t i = 0; i < *count; ++i) {
    // The value, with the length of the label behind it.
    const std::optional<std::string_view> head = rd_dat(element_size + 1);
    if (!head) return Status::failed;
    const std::string value(head->substr(0, element_size));
    const Index characters = static_cast<unsigned char>((*head)[element_size]);
    // The length byte and the label together fill a multiple of 8 bytes. A label of 10 characters
    // is followed by padding up to 15 bytes, which makes 16 with the length byte.
    const std::optional<std::string_view> label = rd_dat(characters / 8 * 8 + 7);
    if (!label) return Status::failed;
    values.push_back(value);
    set.labels.push_back({.number = little_endian_double(value),
                          .label = std::string(without_trailing_blanks(label->substr(0, characters)))});
  }
  const std::optional<std::int32_t> record = sav_geti();
  if (!record) return Status::failed;
  if (*record != static_cast<int>(RecordType::label_variables))
    return fail("Error: in reading value label entries.\n");
  const std::optional<std::int32_t> variables = sav_geti();
  if (!variables) return Status::failed;
  if (*variables < 0) return fail("Error: in reading value label entries.\n");
  bool strings = false;
  for (std::int32_t i = 0; i < *variables; ++i) {
    const std::optional<std::int32_t> element = sav_geti();
    if (!element) return Status::failed;
    // Elements are numbered from 1. A number outside the dictionary, or one that points at the
    // continuation of a string, is passed over without an error.
    if (*element < 1 || *element > std::ssize(variable_of_element)) continue;
    const Index variable = variable_of_element[*element - 1];
    if (layouts_[variable].first_element != *element - 1) continue;
    set.variables.push_back(variable);
    strings = dictionary.variables[variable].is_string();
  }
  if (strings) {
    for (Index i = 0; i < std::ssize(values); ++i) set.labels[i].text = without_trailing_blanks(values[i]);
  }
  for (const Index variable : set.variables) {
    // Labels are appended, so a variable that several sets name collects the labels of all of
    // them.
    std::vector<ValueLabel>& labels = dictionary.variables[variable].value_labels;
    labels.insert(labels.end(), set.labels.begin(), set.labels.end());
  }
  dictionary.label_sets.push_back(std::move(set));
  return Status::ok;
}

Status SystemReader::skip_documents() {
  printf1("Reading document records (will be ignored).\n");
  const std::optional<std::int32_t> lines = sav_geti();
  if (!lines) return Status::failed;
  // Widening to Index before the product keeps it from overflowing, and skip() refuses a negative
  // result.
  return skip(Index{*lines} * 80);
}

Status SystemReader::read_extension() {
  std::int32_t fields[3];  // subtype, size of an element, number of elements
  for (std::int32_t& field : fields) {
    const std::optional<std::int32_t> value = sav_geti();
    if (!value) return Status::failed;
    field = *value;
  }
  if (fields[1] < 0 || fields[2] < 0) return fail("Error in reading the input file.\n");
  const Index size = Index{fields[1]} * fields[2];
  // Only the two records with elements of 1 byte that are used later are kept; others are passed
  // over by their size. A second record of the same kind replaces the first.
  std::string* kept = fields[1] != 1                     ? nullptr
                      : fields[0] == long_names          ? &long_names_
                      : fields[0] == long_string_missing ? &long_string_missing_
                                                         : nullptr;
  if (!kept) return skip(size);
  const std::optional<std::string_view> bytes = rd_dat(size);
  if (!bytes) return Status::failed;
  *kept = *bytes;
  return Status::ok;
}

// Matches the entries of the record, which go by long names, with the variables of the dictionary.
// Entries for unknown names or for numeric variables are dropped.
void SystemReader::add_long_string_missing(SystemDictionary& dictionary) const {
  if (long_string_missing_.empty()) return;
  // The long name of each variable, from pairs SHORT=long separated by tabs; the short name where none is.
  std::unordered_map<std::string_view, Index> by_short_name;
  // The keys are views into short_names_, which stays unchanged here; the long names go into a
  // copy. When a name occurs twice, emplace() keeps the first variable.
  for (Index i = 0; i < std::ssize(short_names_); ++i) by_short_name.emplace(short_names_[i], i);
  std::vector<std::string> names = short_names_;
  for (std::string_view pairs(long_names_); !pairs.empty();) {
    const std::string_view pair = pairs.substr(0, pairs.find('\t'));
    // Removes the pair and the tab behind it. The last pair may have no tab, so the length is held
    // to what is left.
    pairs.remove_prefix(std::min(pairs.size(), pair.size() + 1));
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    const auto found = by_short_name.find(pair.substr(0, equals));
    if (found != by_short_name.end()) names[found->second] = pair.substr(equals + 1);
  }
  std::unordered_map<std::string, Index> by_name;
  for (Index i = 0; i < std::ssize(names); ++i) by_name.emplace(capitals(names[i]), i);
  for (const LongStringMissing& entry : long_string_codes(long_string_missing_)) {
    const auto found = by_name.find(capitals(entry.name));
    if (found == by_name.end()) continue;
    ForeignVariable& variable = dictionary.variables[found->second];
    if (!variable.is_string()) continue;
    for (const std::string_view text : entry.texts) {
      variable.user_missing.push_back({.text = missing_text(text, variable.width)});
    }
  }
}

std::optional<SystemDictionary> SystemReader::read_dictionary() {
  if (failed(read_header())) return std::nullopt;
  SystemDictionary dictionary{.compressed = compressed_, .announced_cases = announced_cases_};
  std::vector<Index> variable_of_element;
  for (Index i = 0; i < elements_; ++i) {
    if (failed(read_variable(dictionary, variable_of_element))) return std::nullopt;
  }
  // A string of width w takes (w + 7) / 8 elements; a width that they cannot hold would make room for
  // characters that are not in the file.
  for (const Layout& layout : layouts_) {
    // A string of width 20 needs 27 / 8 = 3 elements, that is its own record and two
    // continuations. The test has to wait for all records, since each continuation raises the
    // count.
    if (layout.width > widest_spss_string || (layout.width > 0 && layout.elements != (layout.width + 7) / 8))
      return fail("Error: can't read next dictionary entry.\n");
  }
  while (true) {
    const std::optional<std::int32_t> record = sav_geti();
    if (!record) return std::nullopt;
    Status status = Status::ok;
    // Any number may be cast, since an enum class has int beneath it. Unknown types end in the
    // default branch, and so does a further variable record after the announced elements.
    switch (static_cast<RecordType>(*record)) {
      case RecordType::value_labels: status = read_value_labels(dictionary, variable_of_element); break;
      case RecordType::documents: status = skip_documents(); break;
      case RecordType::extension: status = read_extension(); break;
      case RecordType::end:
        // A filler integer stands between the end record and the first case; its value is not
        // used.
        if (!sav_geti()) return std::nullopt;
        // The records of long names and of missing codes may come in either order, so they are
        // joined only when both have been passed.
        add_long_string_missing(dictionary);
        data_start_ = file_.tell();
        rewind();
        return dictionary;
      default: return fail("Error: can't find data stream.\n");
    }
    if (failed(status)) return std::nullopt;
  }
}

// Returns nothing, so a failed seek is remembered in lost_data_ and reported by next(). Setting
// both code counters to 8 marks the block as used up, and the next code comes from a fresh one.
void SystemReader::rewind() {
  lost_data_ = !file_.seek(data_start_);
  codes_read_ = 8;
  next_code_ = 8;
  ended_ = false;
}

// A new block is read only after the 8 codes of the last one are used. By then read_element() has
// taken the elements that belong to them, so the file stands at the next block.
int SystemReader::next_code() {
  while (true) {
    if (ended_) return end_of_data;
    if (next_code_ == codes_read_) {
      // The codes of a block that the file cuts off still tell the values before the cut.
      if (codes_read_ < 8) return no_more_codes;
      const std::string_view block = file_.read(8);
      if (block.empty()) return no_more_codes;
      codes_read_ = static_cast<int>(block.size());
      std::memcpy(codes_.data(), block.data(), block.size());
      next_code_ = 0;
    }
    const int code = codes_[next_code_++];
    if (code == 0) continue;
    // Once the end code is read, further calls answer with it again and leave the file alone.
    ended_ = code == end_of_data;
    return code;
  }
}

SystemReader::Element SystemReader::read_element(double& number, Missing& missing, std::string_view& text) {
  static constexpr std::string_view blanks = "        ";
  missing = Missing::none;
  // The text stays valid until the next read.
  const auto whole_element = [&] {
    text = file_.read(element_size);
    if (std::ssize(text) < element_size) return false;
    number = little_endian_double(text);
    return true;
  };
  if (!compressed_) {
    // Without codes, nothing at all means that the file ends between elements, and 1 to 7 bytes
    // mean that it ends inside one.
    if (!whole_element()) return text.empty() ? Element::no_more : Element::cut;
  } else {
    const int code = next_code();
    if (code == no_more_codes) return Element::no_more;
    if (code == end_of_data) return Element::end;
    text = blanks;
    if (code == element_follows) {
      // The code has promised 8 bytes, so their absence is a cut even when not one of them is
      // there.
      if (!whole_element()) return Element::cut;
    } else if (code == blank_element) {
      missing = Missing::blank;
    } else if (code == system_missing) {
      missing = Missing::system;
    } else {
      // With a bias of 100, code 105 is the number 5 and code 99 is -1.
      number = code - bias_;
    }
  }
  // The test also runs on the pieces of strings, whose bytes are no numbers; next() replaces those
  // values as a whole afterwards.
  if (missing == Missing::none && is_system_missing(number)) missing = Missing::system;
  return Element::read;
}

// Fills one value for each variable, in the order of layouts_, so the span may hold no more values
// than there are layouts. The data may end only before the first element of a case. An end code
// further in is a failure, while a file that simply stops there gives cut_off.
NextCase SystemReader::next(std::span<ForeignValue> values) {
  if (lost_data_) {
    static_cast<void>(fail("Error: can't seek to data stream.\n"));
    return NextCase::failed;
  }
  // The texts of the case before are views into strings_ and lose their meaning here.
  strings_.clear();
  for (Index i = 0; i < std::ssize(values); ++i) {
    const Layout& layout = layouts_[i];
    values[i] = {};
    for (Index element = 0; element < layout.elements; ++element) {
      std::string_view text;
      const Element read = read_element(values[i].number, values[i].missing, text);
      if (read == Element::end) {
        if (i == 0 && element == 0) return NextCase::end;
        printf1("Error: data stream ends with incomplete record.\n");
        return NextCase::failed;
      }
      // A short read can also come from an error of the file, which must not pass for the end of
      // the data.
      if (read != Element::read && file_.failed()) {
        p_err(Message::unreadable_input_file);
        return NextCase::failed;
      }
      // A file that ends inside a case has cut it off; the cases before are whole.
      if (read == Element::no_more && i == 0 && element == 0) return NextCase::end;
      if (read == Element::no_more || read == Element::cut) return NextCase::cut_off;
      // The piece has to be copied at once, because the next read ends its validity.
      if (layout.width > 0) strings_ += text;
    }
  }
  // Views are taken only now that strings_ has stopped growing, since an append may move its
  // characters.
  std::string_view strings(strings_);
  for (Index i = 0; i < std::ssize(values); ++i) {
    const Layout& layout = layouts_[i];
    if (layout.width == 0) continue;
    const Index length = layout.elements * element_size;
    // A string of width 10 has 2 elements: the view takes 10 characters, and all 16 are removed to
    // reach the next string.
    values[i] = {.text = strings.substr(0, std::min<Index>(layout.width, length))};
    strings.remove_prefix(length);
  }
  return NextCase::read;
}

}  // namespace zub

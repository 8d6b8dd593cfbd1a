/*
 * Decodes a Stata file front to back: the header fixes the release and byte order, which decide
 * how the dictionary, the records and the label tables are read. The dictionary yields the record
 * length and the start of the data; StataCases steps through the records with them, and the label
 * reader computes from them where the tables begin. These classes share one InputFile and its
 * position, so reading labels moves the file away from the records until rewind() is called.
 */
#include "files/stata/reader.h"

#include <cmath>
#include <cstring>

#include "base/messages.h"
#include "base/scanner.h"

namespace zub::stata {
namespace {

/// A float from 2^127 on, and a double from 2^1023 on, stand for missing values; so does 2^333 in the
/// doubles of the older releases.
constexpr double least_missing_float = 0x1p127;
constexpr double least_missing_double = 0x1p1023;
constexpr double old_missing_double = 0x1p333;
constexpr int last_release_with_old_missing = 105;

/// A field of fixed size that ends at its first NUL.
std::string field_text(std::string_view bytes) { return std::string(bytes.substr(0, bytes.find('\0'))); }

// read_header must run first, because it sets the byte order that number() uses for every later
// count.
class DictionaryReader {
 public:
  explicit DictionaryReader(InputFile& file) : file_(file) {}

  std::optional<Dictionary> read(int most_variables);

 private:
  /// The next `count` bytes; nothing, after the message, when the file ends first.
  std::optional<std::string_view> take(Index count) {
    // Callers finish with the returned view, or copy from it, before they take the next piece, so
    // nothing relies on it outliving another read.
    const std::string_view bytes = file_.read(count);
    if (std::ssize(bytes) == count) return bytes;
    return fail(Message::unreadable_input_file);
  }

  std::optional<Dictionary> read_header();
  Status read_lists(Dictionary& dictionary);
  Status skip_expansion_fields(const Dictionary& dictionary);

  std::uint64_t number(std::string_view bytes) const {
    return field_bits(bytes.data(), static_cast<int>(bytes.size()), HILO_);
  }

  InputFile& file_;
  ByteOrder HILO_ = ByteOrder::low_first;
};

std::optional<Dictionary> DictionaryReader::read(int most_variables) {
  std::optional<Dictionary> dictionary = read_header();
  if (!dictionary) return std::nullopt;
  const Index variables = std::ssize(dictionary->variables);
  printf1("Number of variables: %d\n", variables);
  printf1("Number of cases: %d\n", dictionary->cases);
  // Stops before any list is read; a negative count of cases ends here too.
  if (variables < 1 || dictionary->cases < 1) return fail("Probably an error.\n");
  if (variables > most_variables) return fail("Error: exceeded max number of variables.\n");

  const auto label = take(dictionary->release.data_label_size);
  if (!label) return std::nullopt;
  dictionary->data_label = field_text(*label);
  printf1("Data label: %s\n\n", dictionary->data_label);
  if (failed(read_lists(*dictionary))) return std::nullopt;
  if (failed(skip_expansion_fields(*dictionary))) return std::nullopt;
  // Taken after the expansion fields, since their length varies and the records follow them
  // directly. Both rewinding and finding the label tables depend on this position.
  dictionary->data_start = file_.tell();
  return dictionary;
}

std::optional<Dictionary> DictionaryReader::read_header() {
  const std::string_view first = file_.read(1);
  if (first.empty()) return fail(Message::unreadable_input_file);
  const unsigned char code = first[0];
  printf1("Release: 0x%02x ", code);
  const std::optional<Release> release = find_release(code);
  if (!release) {
    return fail(
        "Can't identify version.\n"
        "Error: zub reads releases 102 to 108 (Stata 3 to 6); R writes release 108 with "
        "foreign::write.dta(version = 6).\n");
  }
  printf1("[version %d]\n", release->version);

  // header_size includes the release byte, which is already consumed. In the rest, byte 0 is the
  // byte order, byte 1 the file type, bytes 3 and 4 the number of variables, and the cases fill
  // what is left: 2 bytes in release 102, 4 in the others.
  const auto header = take(release->header_size - 1);
  if (!header) return std::nullopt;
  const unsigned char order = (*header)[0];
  // Release 102 writes 0 for the order that later releases call 2.
  if (order == 2 || (order == 0 && release->number == 102)) {
    HILO_ = ByteOrder::low_first;
  } else if (order == 1) {
    HILO_ = ByteOrder::high_first;
  } else {
    return fail("Can't identify HiLo indicator. Found: 0x%02x\n", order);
  }
  const unsigned char file_type = (*header)[1];
  if (file_type != 1) return fail("Probably not a stata data file (found: 0x%02x)\n", file_type);

  Dictionary dictionary{.release = *release, .HILO = HILO_};
  dictionary.variables.resize(number(header->substr(3, 2)));
  const std::string_view cases = header->substr(5);
  // Four bytes are taken as signed, so 0xffffffff becomes -1, which read() refuses.
  dictionary.cases = static_cast<std::int32_t>(number(cases));
  if (cases.size() == 2) dictionary.cases = number(cases);
  return dictionary;
}

// The file stores the dictionary by columns: all types, then all names, and so on. Each list is
// therefore taken whole and cut into fields of fixed size, and the order of the calls to take()
// must stay that of the file.
Status DictionaryReader::read_lists(Dictionary& dictionary) {
  std::vector<FileVariable>& variables = dictionary.variables;
  const Index count = std::ssize(variables);
  const auto types = take(count);
  if (!types) return Status::failed;
  for (Index j = 0; j < count; ++j) {
    variables[j].type = (*types)[j];
    const int size = value_size(variables[j].type);
    // An unknown type has no known size, so neither the record length nor the place of later
    // values could be worked out. With a float, a double and a string of type 137 the length is 4
    // + 8 + 10 = 22.
    if (size == 0) return fail("Error: unknown type 0x%02x of variable %d.\n", variables[j].type, j + 1);
    dictionary.record_length += size;
  }
  const auto names = take(count * name_size);
  if (!names) return Status::failed;
  for (Index j = 0; j < count; ++j) variables[j].name = field_text(names->substr(j * name_size, name_size));
  // There is one entry of two bytes more than there are variables, so three variables take 8
  // bytes.
  if (!take(2 * (count + 1))) return Status::failed;  // the sort order, which nothing here needs

  const Index format_size = dictionary.release.format_size;
  const auto formats = take(count * format_size);
  if (!formats) return Status::failed;
  for (Index j = 0; j < count; ++j) {
    variables[j].format = field_text(formats->substr(j * format_size, format_size));
  }
  const auto tables = take(count * name_size);
  if (!tables) return Status::failed;
  for (Index j = 0; j < count; ++j) {
    variables[j].value_labels = field_text(tables->substr(j * name_size, name_size));
  }
  const Index label_size = dictionary.release.variable_label_size;
  const auto labels = take(count * label_size);
  if (!labels) return Status::failed;
  for (Index j = 0; j < count; ++j)
    variables[j].label = field_text(labels->substr(j * label_size, label_size));
  return Status::ok;
}

// Each entry is a type byte, a two-byte length and that many bytes of content. Only an entry with
// both type and length 0 ends the list; one with just one of them 0 is skipped like the rest. A
// list without its end runs into the end of the file, where take() fails.
Status DictionaryReader::skip_expansion_fields(const Dictionary& dictionary) {
  if (!dictionary.release.has_expansion_fields) return Status::ok;
  for (;;) {
    const auto entry = take(3);
    if (!entry) return Status::failed;
    const Index length = number(entry->substr(1));
    if ((*entry)[0] == 0 && length == 0) return Status::ok;
    if (!take(length)) return Status::failed;
  }
}

}  // namespace

std::optional<Dictionary> read_dictionary(InputFile& file, int most_variables) {
  return DictionaryReader(file).read(most_variables);
}

// Sums the sizes of the preceding values: a float, a string of 10 and a double begin at 0, 4 and
// 14. The dictionary is kept by reference, so it must outlive the decoder and keep its variables
// unchanged.
RecordDecoder::RecordDecoder(const Dictionary& dictionary) : dictionary_(dictionary) {
  Index offset = 0;
  for (const FileVariable& entry : dictionary.variables) {
    offsets_.push_back(offset);
    offset += value_size(entry.type);
  }
}

// The value is filled in even when it is flagged as missing. A string variable would give 0, not
// missing; next() sends those to text() instead.
Number RecordDecoder::number(std::span<const char> record, Index j) const {
  const char* const at = record.data() + offsets_[j];
  const ByteOrder HILO = dictionary_.HILO;
  switch (dictionary_.variables[j].type) {
    case byte_type: {
      const auto value = static_cast<std::int8_t>(*at);
      return {static_cast<double>(value), value == missing_byte};
    }
    case int_type: {
      const std::int16_t value = st_gets(at, HILO);
      return {static_cast<double>(value), value == missing_int};
    }
    case long_type: {
      const std::int32_t value = st_geti(at, HILO);
      return {static_cast<double>(value), value == missing_long};
    }
    case float_type: {
      const double value = st_getf(at, HILO);
      // NaN needs its own test, as it compares false with any limit.
      return {value, std::isnan(value) || value >= least_missing_float};
    }
    case double_type: {
      const double value = st_getd(at, HILO);
      // Only the exact value counts as the old code, and only up to release 105; in release 108
      // the same number is ordinary data.
      const bool old_code =
          dictionary_.release.number <= last_release_with_old_missing && value == old_missing_double;
      return {value, std::isnan(value) || value >= least_missing_double || old_code};
    }
    default: return {0, false};
  }
}

// The result points into `record`, so it is valid only while those bytes are. A string that fills
// its field has no NUL and is returned at full width.
std::string_view RecordDecoder::text(std::span<const char> record, Index j) const {
  const std::string_view field(record.data() + offsets_[j], dictionary_.variables[j].string_width());
  return field.substr(0, field.find('\0'));
}

void StataCases::rewind() {
  read_ = 0;
  // When the seek fails, all cases count as read, so next() reports the end instead of decoding
  // bytes from the wrong place. ended_early_ is kept, so the warning is not repeated on another
  // pass.
  if (!file_.seek(dictionary_.data_start)) read_ = dictionary_.cases;
}

NextCase StataCases::next(std::span<ForeignValue> values) {
  if (read_ == dictionary_.cases) return NextCase::end;
  const Index length = dictionary_.record_length;
  // record_ owns the bytes that the decoded texts point into; the next call replaces them.
  record_ = file_.read(length);
  // Tested before the length, so that a read error is not taken for a short file.
  if (file_.failed()) {
    p_err(Message::unreadable_input_file);
    return NextCase::failed;
  }
  // The header promised more records. A partial record gives a warning once, while a file that
  // stops exactly between records ends silently; ended_early_ is set in both cases.
  if (std::ssize(record_) < length) {
    if (!record_.empty() && !ended_early_) {
      printf1("Warning: break with reading %d instead of %d bytes.\n", record_.size(), length);
    }
    ended_early_ = true;
    return NextCase::end;
  }
  ++read_;
  // The caller's span sets how many variables are decoded, so it must not be longer than the
  // dictionary's list.
  for (Index j = 0; j < std::ssize(values); ++j) {
    if (dictionary_.variables[j].is_string()) {
      values[j] = {.text = decoder_.text(record_, j)};
      continue;
    }
    const Number number = decoder_.number(record_, j);
    values[j] = {.number = number.value, .missing = number.missing ? Missing::system : Missing::none};
  }
  return NextCase::read;
}

namespace {

/// Reads the tables one by one; a table attaches to every variable that names it.
class LabelReader {
 public:
  LabelReader(InputFile& file, const Dictionary& dictionary) : file_(file), dictionary_(dictionary) {}

  std::vector<std::vector<ValueLabel>> read();

 private:
  std::int64_t number(std::string_view bytes, Index at) const {
    return st_geti(bytes.data() + at, dictionary_.HILO);
  }

  std::optional<std::vector<ValueLabel>> table(std::string_view bytes) const;

  InputFile& file_;
  const Dictionary& dictionary_;
};

/// n, the length of the texts, n offsets, n values and the texts.
std::optional<std::vector<ValueLabel>> LabelReader::table(std::string_view bytes) const {
  if (bytes.size() < 8) return std::nullopt;
  const std::int64_t entries = number(bytes, 0);
  const std::int64_t text_length = number(bytes, 4);
  // The sum is done in 64 bits, so large counts from the file cannot overflow it. Two entries with
  // 7 bytes of text need 8 + 16 + 7 = 31 bytes.
  if (entries <= 0 || text_length <= 0 || 8 + 8 * entries + text_length > std::ssize(bytes))
    return std::nullopt;
  const std::string_view texts = bytes.substr(8 + 8 * entries, text_length);
  std::vector<ValueLabel> labels;
  for (Index i = 0; i < entries; ++i) {
    const std::int64_t offset = number(bytes, 8 + 4 * i);
    // Offsets count from the start of the texts, and each must fall inside them, or substr below
    // could throw.
    if (offset < 0 || offset >= text_length) return std::nullopt;
    const std::string_view text = texts.substr(offset);
    // The values follow all the offsets: with two entries the offsets stand at 8 and 12, the
    // values at 16 and 20.
    labels.push_back({.number = static_cast<double>(number(bytes, 8 + 4 * (entries + i))),
                      .label = std::string(text.substr(0, text.find('\0')))});
  }
  return labels;
}

std::vector<std::vector<ValueLabel>> LabelReader::read() {
  std::vector<std::vector<ValueLabel>> labels(dictionary_.variables.size());
  // Releases 102 and 104 get an empty list for each variable.
  if (!dictionary_.release.has_expansion_fields) return labels;
  // Computed from the promised number of cases, not from where reading stopped: with data at 1000
  // and 50 records of 22 bytes the tables begin at 2100.
  const std::int64_t end_of_data = dictionary_.data_start + dictionary_.cases * dictionary_.record_length;
  if (!file_.seek(end_of_data)) return labels;
  for (;;) {
    constexpr Index head_size = 4 + name_size + 3;  // the length, the name and padding
    const std::string_view head = file_.read(head_size);
    if (head.empty()) return labels;
    // An incomplete head gets length 0, which leads to the message below; only an empty read is
    // the normal end.
    const std::int64_t length = std::ssize(head) == head_size ? number(head, 0) : 0;
    const std::string name = std::ssize(head) == head_size ? field_text(head.substr(4, name_size)) : "";
    const auto size = file_.size();
    std::optional<std::vector<ValueLabel>> read;
    // The length is held against the rest of the file before reading. Where the size is unknown,
    // the count of bytes actually read decides.
    if (length > 0 && (!size || length <= *size - file_.tell())) {
      const std::string_view bytes = file_.read(length);
      if (std::ssize(bytes) == length) read = table(bytes);
    }
    // After a damaged table the start of the next one is not certain, so reading stops and the
    // earlier tables stay attached.
    if (!read) {
      p_err(Message::bad_value_labels);
      return labels;
    }
    for (Index j = 0; j < std::ssize(labels); ++j) {
      // Each variable gets its own copy, as several may name one table. A later table of the same
      // name replaces an earlier one.
      if (dictionary_.variables[j].value_labels == name) labels[j] = *read;
    }
  }
}

}  // namespace

std::vector<std::vector<ValueLabel>> read_value_labels(InputFile& file, const Dictionary& dictionary) {
  return LabelReader(file, dictionary).read();
}

// "%-9.2f" gives width 9, decimals 2 and kind 'f'; the '-' is dropped. "%12.3e" gives width -12,
// and "%9s" has 0 decimals. Text that does not fit the pattern, or lacks the letter, returns the
// default with kind 0.
FileFormat read_format(std::string_view text) {
  Scanner scan(text);
  FileFormat format;
  if (!scan.accept('%')) return {};
  scan.accept('-');
  const auto width = scan.integer();
  if (!width || *width < 0) return {};
  const auto decimals = scan.accept('.') ? scan.integer() : 0;
  if (!decimals || *decimals < 0 || scan.at_end()) return {};
  format.width = *width;
  format.decimals = *decimals;
  format.kind = scan.rest()[0];
  if (format.kind == 'e') format.width = -format.width;
  return format;
}

}  // namespace zub::stata

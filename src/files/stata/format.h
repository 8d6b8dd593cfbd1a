#pragma once

// The binary data files of Stata, releases 102 to 108: what the releases differ in, and the field types.

#include <cstdint>
#include <optional>
#include <span>

namespace zub::stata {

/// What a release of the format fixes. Every release here stores names in 9 bytes.
struct Release {
  unsigned char code;         ///< the first byte of the file
  int number;                 ///< as the format documents count them
  int version;                ///< the program version that users know
  int header_size;            ///< bytes before the data label
  int data_label_size;        ///< the data label with its time stamp
  int format_size;            ///< a print format such as %9.0g
  int variable_label_size;    ///< a variable label
  bool has_expansion_fields;  ///< entries between the dictionary and the data
};

inline constexpr Release releases[] = {
    {0x66, 102, 3, 8, 32, 7, 32, false},
    {0x68, 104, 3, 10, 32, 7, 32, false},
    {0x69, 105, 4, 10, 50, 12, 32, true},
    {0x6c, 108, 6, 10, 99, 12, 81, true},
};

inline constexpr int name_size = 9;

/// The header counts the variables in 16 bits.
inline constexpr int most_variables = 32767;

/// The release whose first byte this is.
std::optional<Release> find_release(unsigned char code);

/// The release that wstata writes for ptyp= 4, and otherwise.
inline constexpr const Release& old_release = releases[2];
inline constexpr const Release& new_release = releases[3];

/// A type byte: one of these letters, or 127 + n for a string of n bytes.
inline constexpr unsigned char byte_type = 'b';
inline constexpr unsigned char int_type = 'i';
inline constexpr unsigned char long_type = 'l';
inline constexpr unsigned char float_type = 'f';
inline constexpr unsigned char double_type = 'd';
inline constexpr int string_type_base = 127;
inline constexpr int longest_string = 255 - string_type_base;

/// The width of a string type, 0 for a numeric type, nothing for a byte that is no type.
std::optional<int> string_length(unsigned char type);

/// The bytes that a value of this type takes; 0 for a byte that is no type.
int value_size(unsigned char type);

/// The values that stand for missing ones in the integer types.
inline constexpr int missing_byte = 127;
inline constexpr int missing_int = 32767;
inline constexpr long missing_long = 2147483647;

/// The order of the bytes in numbers.
enum class ByteOrder { high_first, low_first };

// The field readers: the number whose bytes begin at `at`, in the byte order `HILO`.
std::uint64_t field_bits(const char* at, int size, ByteOrder HILO);
inline std::int16_t st_gets(const char* at, ByteOrder HILO) {
  return static_cast<std::int16_t>(field_bits(at, 2, HILO));
}
inline std::int32_t st_geti(const char* at, ByteOrder HILO) {
  return static_cast<std::int32_t>(field_bits(at, 4, HILO));
}
float st_getf(const char* at, ByteOrder HILO);
double st_getd(const char* at, ByteOrder HILO);

}  // namespace zub::stata

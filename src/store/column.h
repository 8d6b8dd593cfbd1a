#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "base/array.h"

namespace zub {

/// The largest finite float.
inline constexpr double largest_float = std::numeric_limits<float>::max();

/// How the values of a variable are stored, numbered as in the definition X<4>. A negative code -w is a
/// string of w characters.
enum class StorageCode { bit = 0, int8 = 1, int16 = 2, float32 = 4, int32 = 5, float64 = 8 };

/// The storage code with this number, if there is one.
std::optional<StorageCode> storage_code(int number);

constexpr StorageCode string_storage(int width) { return static_cast<StorageCode>(-width); }

/// The characters of a string code; 0 for the numeric codes.
constexpr Index string_width(StorageCode code) {
  return code < StorageCode::bit ? -static_cast<Index>(code) : 0;
}

/// The bytes that `rows` values take.
Index get_slen(StorageCode code, Index rows);

/// The values of one variable, addressed by stored row. Integer codes truncate toward zero and keep the low
/// bits; the float code rounds to the nearest float; a string column reads as 0 and ignores numbers. Every
/// double, not-a-number and the infinities included, is stored in a defined way, and the column counts the
/// values that its code cannot hold.
class Column {
 public:
  Column() = default;

  /// `rows` zeros.
  Column(StorageCode code, Index rows) : code_(code), bytes_(get_slen(code, rows)) {}

  /// One double that stands for every row.
  static Column constant(double value);

  /// Changes the number of rows to exactly `rows`; new ones are zero.
  void resize(Index rows);

  double get(Index row) const {
    switch (code_) {
      case StorageCode::float32: return load<float>(row);
      case StorageCode::float64: return load<double>(is_constant_ ? 0 : row);
      case StorageCode::int32: return load<std::int32_t>(row);
      case StorageCode::int16: return load<std::int16_t>(row);
      case StorageCode::int8: return load<std::int8_t>(row);
      case StorageCode::bit: return (load<std::uint8_t>(row / 8) & BMsk(row)) != 0;
    }
    return 0;
  }

  void put(Index row, double value) {
    if (holds_floats()) [[likely]] {
      put_float(row, value);
    } else {
      put_other(row, value);
    }
  }

  /// `put` for a column that `holds_floats`, which its caller knows.
  void put_float(Index row, double value) {
    if (std::abs(value) <= largest_float) [[likely]] {
      store(row, static_cast<float>(value));
    } else {
      put_other(row, value);
    }
  }

  /// Copies the rows from `first` on into `values`.
  void read(Index first, std::span<double> values) const;

  /// Copies the listed rows into `values`.
  void read(std::span<const int> rows, std::span<double> values) const;

  /// Whether the values are floats as they are stored: the code is that of floats.
  bool holds_floats() const { return code_ == StorageCode::float32; }

  /// Copies the listed rows of a column that `holds_floats` into `values`.
  void read(std::span<const int> rows, std::span<float> values) const;

  /// Stores `values` in the rows from `first` on.
  void write(Index first, std::span<const double> values);

  /// The field of a string column with its trailing blanks; empty for a numeric one.
  std::string_view get_text(Index row) const;

  /// Stores `text`, cut or padded with blanks to the width.
  void put_text(Index row, std::string_view text);

  /// The number of values stored since the last call that the code cannot hold: for an integer code
  /// not-a-number, an infinity or a number whose truncation lies outside the code's range (0 and 1 for the
  /// bit), for the float code a finite number that becomes an infinity. The count starts again at 0.
  Index take_unfit() { return std::exchange(unfit_, 0); }

  /// The storage as the system file holds it.
  std::span<std::byte> bytes() { return bytes_; }
  std::span<const std::byte> bytes() const { return bytes_; }

 private:
  /// `put` for the codes other than floats, and for the values that a float cannot hold as they are.
  void put_other(Index row, double value);

  /// The bit of a row within its byte; the first row has the highest.
  static constexpr unsigned BMsk(Index row) { return 0x80U >> (row % 8); }

  template <class T>
  T load(Index position) const {
    T value;
    std::memcpy(&value, &bytes_[position * sizeof(T)], sizeof(T));
    return value;
  }

  template <class T>
  void store(Index position, T value) {
    std::memcpy(&bytes_[position * sizeof(T)], &value, sizeof(T));
  }

  /// What an integer code keeps of `value`, counted when the code cannot hold it.
  template <class Integer>
  Integer to_integer(double value);

  /// `value` rounded to the nearest float, counted when that is an infinity.
  float to_float(double value);

  /// Whether the bit is set for `value`, counted when the value truncates to neither 0 nor 1.
  bool to_bit(double value);

  StorageCode code_ = StorageCode::float32;
  bool is_constant_ = false;
  Index unfit_ = 0;  ///< see `take_unfit`
  Array<std::byte> bytes_;
};

/// `value` as it reads back from a column of this code.
double as_stored(StorageCode code, double value);

}  // namespace zub

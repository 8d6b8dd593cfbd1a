// The fields of the portable format, written and read again.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/output.h"
#include "files/spss/portable_reader.h"
#include "files/spss/portable_writer.h"

namespace zub {
namespace {

/// The data part that PortableWriter writes for one numeric variable with these values.
std::string written(std::span<const double> values) {
  TextWriter text;
  PortableWriter out(text);
  for (const char c : std::string_view("4"
                                       "1/"
                                       "7"
                                       "0/"
                                       "1/X"
                                       "5/8/2/"
                                       "5/8/2/"
                                       "F"))
    out.put(c);
  for (const double value : values) out.pfnum(value);
  out.finish();
  return text.text();
}

TEST(PortableFields, WriteWhatCannotBeANumberAsMissing) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double values[] = {infinity, -infinity, std::nan(""), 1e20, -2.5};
  const std::string file = written(values);
  std::string data = file.substr(file.find("F*.") + 1);
  std::erase(data, '\n');
  EXPECT_TRUE(data.starts_with("*.*.*.")) << data;
}

TEST(PortableFields, ReadBackWhatWasWritten) {
  const double values[] = {1000,
                           -1000,
                           0,
                           1.5,
                           0.5,
                           0.25,
                           1e20,
                           1.0 / 3,
                           2.9999999999999996,
                           std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::max(),
                           -0.1,
                           9007199254740993.0};
  set_output_level(OutputLevel::nothing);
  PortableReader reader(portable_stream(written(values), -1), 10);
  const bool read = reader.read_dictionary().has_value();
  set_output_level(OutputLevel::normal);
  ASSERT_TRUE(read);
  for (const double value : values) {
    ForeignValue found[1];
    ASSERT_EQ(reader.next(found), NextCase::read);
    EXPECT_EQ(found[0].number, value);
  }
  ForeignValue found[1];
  EXPECT_EQ(reader.next(found), NextCase::end);
  EXPECT_TRUE(reader.ends_properly());
}

}  // namespace
}  // namespace zub

// The fields of the portable format, written and read again.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "base/output.h"
#include "files/spss/portable_reader.h"
#include "files/spss/portable_writer.h"
#include "scratch_file.h"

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
  test::ScratchFile file(written(values));
  PortableReader reader(file.file(), -1, 10);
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

/// Edge values and the fields that the writer makes of them: many digits, the largest and smallest doubles
/// and subnormals, huge and tiny exponents, negatives, fractions, values next to a power of 30. The texts
/// are those written before the powers of 30 came from a table, and must stay so; read exactly (with
/// Python's fractions), each rounds to its value again.
TEST(PortableFields, WritesEdgeValuesAsBefore) {
  const std::pair<double, std::string_view> cases[] = {
      {0x1.5555555555555p-2, "9.TTTTTTTTTTK-1/"},
      {-0x1.5555555555555p-1, "-J.TTTTTTTTTTA-1/"},
      {0x1.921fb54442d18p+1, "3.47D01EE07QS/"},
      {0x1.999999999999ap-4, "3.00000000003-1/"},
      {-0x1.999999999999ap-4, "-3.00000000003-1/"},
      {0x1.bf647612f3697p-19, "2.L0000000006-4/"},
      {0x1.e240c9fbe76c9p+16, "4.H56NK300003+3/"},
      {0x1.7ffffffffffffp+1, "2.TTTTTTTTTTM/"},
      {0x1.5af1d78b58c4p+66, "6.850QA888GNL+D/"},
      {0x1.0000000000001p+53, "F.7IBOFTROD4+A/"},
      {0x1.7e43c8800759cp+996, "1.BOSIHGBMGR4+6N/"},
      {-0x1.7e43c8800759cp+996, "-1.BOSIHGBMGR4+6N/"},
      {0x1.56e1fc2f8f359p-997, "L.FD7NO93SB9-6O/"},
      {0x1.fffffffffffffp+1023, "A.9E17IR6IFL3+6S/"},
      {0x1p-1022, "B.ITHA68MS8LN-6T/"},
      {0x0.0000000000001p-1022, "1.FMLHT11T4NK-79/"},
      {-0x0.0000000000001p-1022, "-1.FMLHT11T4NK-79/"},
      {0x1.a5dffffffffffp+14, "T.TTTTTTTTTRI+2/"},
      {0x1.36b06e70b7422p-15, "1.00000000003-3/"},
      {0x1p-1, "F-1/"},
      {-0x1p-2, "-7.F-1/"},
      {0x1.fe185ca57c517p+78, "1.BT2C0PJHS9F+G/"},
      {-0x1.7a4da290c1653p-63, "-2.GISDFF0NAT5-D/"},
      {0x0.05a33780f9b06p-1022, "7.KGMF0NKL1K9-70/"},
      {0x1.3579be02468adp-6, "H.00000000003-2/"},
  };
  for (const auto& [value, text] : cases) {
    TextWriter out;
    PortableWriter writer(out);
    writer.pfnum(value);
    const std::string file = out.text();
    EXPECT_EQ(file.substr(file.rfind("6.x") + 3), text) << std::hexfloat << value;
  }
}

/// Fields and the values read from them, as before the powers of 30 came from a table; each is the double
/// nearest to the exact value of its text (Python's fractions), or infinity beyond the largest.
TEST(PortableFields, ReadsEdgeFieldsAsBefore) {
  const double infinity = std::numeric_limits<double>::infinity();
  const std::pair<std::string_view, double> cases[] = {
      {"A9E17IR6IG+6J/", infinity},
      {"1.F/", 0x1.8p+0},
      {"F-1/", 0x1p-1},
      {".1/", 0x1.1111111111111p-5},
      {"-.F/", -0x1p-1},
      {"3L39.TL/", 0x1.869ffd70a3d71p+16},
      {"123456789ABCDEFGHIJ/", 0x1.56f2ecba8667dp+88},
      {"ABCDEFGHIJKLMN.OPQRST-5/", 0x1.8c6e8760462ap+42},
      {"1+1000/", infinity},
      {"1-1000/", 0x0p+0},
      {"T+6J/", 0x1.419e80eadc78p+981},
      {"1-6P/", 0x1.0ffe504721957p-1006},
      {"-.00000000001/", -0x1.0454be1743b5ap-54},
      {"TTTTTTTTTTTTTTTTTTTTTTTT/", 0x1.b326cf55eb5ecp+117},
      {"0.TTTTTTTTTTTTTTTTTT+3/", 0x1.a5ep+14},
      {"1.23456789ABCDEF+A/", 0x1.1f5ca7bd0b45bp+49},
      {"7.F-1/", 0x1p-2},
  };
  set_output_level(OutputLevel::nothing);
  for (const auto& [text, value] : cases) {
    TextWriter out;
    PortableWriter writer(out);
    for (const char c : std::string("41/70/1/X5/8/2/5/8/2/F") + std::string(text)) writer.put(c);
    writer.finish();
    test::ScratchFile file(out.text());
    PortableReader reader(file.file(), -1, 10);
    ASSERT_TRUE(reader.read_dictionary().has_value()) << text;
    ForeignValue found[1];
    ASSERT_EQ(reader.next(found), NextCase::read) << text;
    EXPECT_EQ(found[0].number, value) << text;
  }
  set_output_level(OutputLevel::normal);
}

}  // namespace
}  // namespace zub

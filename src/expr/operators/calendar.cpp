// Dates of the Gregorian calendar and Julian day numbers, by the formulas of Fliegel and Van Flandern (1968).

#include "expr/operators/families.h"
#include "expr/operators/rules.h"

namespace zub {
namespace {

using namespace rules;
using Whole = std::int64_t;

Whole julian_day(double year, double month, double day) {
  const Whole y = truncated(year);
  const Whole m = truncated(month);
  const Whole early = (m - 14) / 12;  // -1 in January and February, which count with the year before
  return 1461 * (y + 4800 + early) / 4 + 367 * (m - 2 - 12 * early) / 12 -
         3 * ((y + 4900 + early) / 100) / 4 + truncated(day) - 32075;
}

struct Date {
  Whole year, month, day;
};

Date date_of(double day_number) {
  Whole days = Whole{truncated(day_number)} + 68569;
  const Whole centuries = 4 * days / 146097;
  days -= (146097 * centuries + 3) / 4;
  const Whole years = 4000 * (days + 1) / 1461001;
  days += 31 - 1461 * years / 4;
  const Whole months = 80 * days / 2447;  // March is 1
  const Whole carry = months / 11;
  return {100 * (centuries - 49) + years + carry, months + 2 - 12 * carry, days - 2447 * months / 80};
}

Whole year_of(double day_number) { return date_of(day_number).year; }
Whole month_of(double day_number) { return date_of(day_number).month; }
Whole day_of(double day_number) { return date_of(day_number).day; }

constexpr Operator rows[] = {
    {"jul", 402, 3, each_case<julian_day>},
    {"july", 409, 1, each_case<year_of>},
    {"julm", 410, 1, each_case<month_of>},
    {"juld", 411, 1, each_case<day_of>},
};

}  // namespace

OperatorRows calendar_operators() { return rows; }

}  // namespace zub

#include "numeric/replication_design.h"

#include <algorithm>
#include <array>

#include "base/messages.h"

namespace zub {
namespace {

constexpr int max_secu = 13;
constexpr int max_power = 11;

/// Coefficients, the constant term first. There is room for the product of two elements of a field.
using Polynomial = std::array<int, 2 * max_power>;

/// GF(secu^power): the polynomials with coefficients modulo `secu`, taken modulo a polynomial of degree
/// `power`.
struct GaloisField {
  int secu;
  int power;
  Polynomial modulus;    ///< irreducible, with leading coefficient 1
  Polynomial generator;  ///< its powers are all elements but 0

  int size() const {
    int elements = 1;
    for (int i = 0; i < power; ++i) elements *= secu;
    return elements;
  }

  int max_strata() const { return (size() - 1) / (secu - 1); }
};

// For each prime, by increasing size.
// clang-format off
constexpr GaloisField fields[] = {
    {2, 2, {1, 1, 1}, {0, 0, 1}},
    {2, 3, {1, 1, 0, 1}, {0, 1}},
    {2, 4, {1, 1, 0, 0, 1}, {0, 1}},
    {2, 5, {1, 0, 1, 0, 0, 1}, {0, 1}},
    {2, 6, {1, 1, 0, 0, 0, 0, 1}, {0, 1}},
    {2, 7, {1, 1, 0, 0, 0, 0, 0, 1}, {0, 1}},
    {2, 8, {1, 1, 0, 1, 1, 0, 0, 0, 1}, {1, 1}},
    {2, 9, {1, 1, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 1, 1}},
    {2, 10, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, {0, 1}},
    {2, 11, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1}},
    {3, 2, {1, 0, 1}, {1, 1}},
    {3, 3, {1, 2, 0, 1}, {0, 1}},
    {3, 4, {2, 1, 0, 0, 1}, {0, 1}},
    {3, 5, {2, 1, 0, 1, 0, 1}, {0, 2}},
    {3, 6, {2, 1, 0, 0, 0, 0, 1}, {0, 1}},
    {3, 7, {1, 0, 2, 0, 0, 0, 0, 1}, {0, 1}},
    {5, 2, {2, 0, 1}, {1, 1}},
    {5, 3, {4, 1, 1, 1}, {1, 1}},
    {5, 4, {2, 0, 0, 0, 1}, {1, 1}},
    {5, 5, {1, 4, 0, 0, 0, 1}, {0, 2}},
    {7, 2, {1, 0, 1}, {2, 1}},
    {7, 3, {2, 0, 0, 1}, {1, 3}},
    {7, 4, {1, 6, 0, 0, 1}, {2, 1}},
    {11, 2, {1, 0, 1}, {4, 1}},
    {11, 3, {5, 8, 0, 1}, {0, 1}},
    {13, 2, {2, 0, 1}, {2, 1}},
    {13, 3, {2, 0, 0, 1}, {2, 1}},
};
// clang-format on

/// The residue in 0 to m - 1, for negative `a` too.
int brr_mod(int a, int m) { return (a % m + m) % m; }

Polynomial times_generator(const Polynomial& element, const GaloisField& field) {
  const int k = field.power;
  Polynomial product{};
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j <= k; ++j) product[i + j] += element[i] * field.generator[j];
  }
  for (int degree = 2 * k - 1; degree >= k; --degree) {
    const int leading = brr_mod(product[degree], field.secu);
    for (int j = 0; j <= k; ++j) product[degree - k + j] -= leading * field.modulus[j];
  }
  for (int& coefficient : product) coefficient = brr_mod(coefficient, field.secu);
  return product;
}

void trace_polynomial(std::string_view label, const Polynomial& polynomial) {
  const auto end = std::find_if(polynomial.rbegin(), polynomial.rend(), [](int c) { return c != 0; }).base();
  printf2("%s", label);
  for (auto coefficient = polynomial.begin(); coefficient != end; ++coefficient) printf2("%d ", *coefficient);
  printf2("\n");
}

std::optional<GaloisField> field_for(int strata, int secu) {
  if (strata < 2) return fail("Error: number of strata less than 2.\n");
  if (secu < 2 || secu > max_secu) return fail("Error: secu=%d not possible.\n", secu);
  for (int divisor = 2; divisor < secu; ++divisor) {
    if (secu % divisor == 0) return fail("Error: number of secu must be prime.\n");
  }
  for (const GaloisField& field : fields) {
    if (field.secu == secu && strata <= field.max_strata()) return field;
  }
  return fail("Error: can't generate orthogonal weights for strata=%d, secu=%d\n", strata, secu);
}

}  // namespace

std::optional<ReplicationDesign> brr_gen(int strata, int secu) {
  const auto field = field_for(strata, secu);
  if (!field) return std::nullopt;
  printf2("Creating orthogonal weights.\n");
  printf2("Power of Galois field: %d\n", field->power);
  printf2("Number of replications: %d\n", field->size());
  trace_polynomial("Generating polynomial:     ", field->generator);
  trace_polynomial("Polynomial for arithmetic: ", field->modulus);

  // The first stratum takes the constant terms of the generator's powers, and each other one those of the
  // stratum before, shifted round by one place. The last replicate stays 0.
  ReplicationDesign design(strata, field->size());
  const int period = field->size() - 1;
  constexpr Polynomial one{1};
  Polynomial element = one;
  for (int replicate = 0; replicate < period; ++replicate) {
    element = times_generator(element, *field);
    design(0, replicate) = static_cast<std::int8_t>(element[0]);
  }
  if (element != one) return fail("Error: no success in calculating orthogonal weights.\n");
  const auto first = design.row(0).begin();
  for (int stratum = 1; stratum < strata; ++stratum) {
    std::rotate_copy(first, first + stratum, first + period, design.row(stratum).begin());
  }
  return design;
}

}  // namespace zub

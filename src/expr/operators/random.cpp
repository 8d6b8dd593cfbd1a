// Random numbers, and running values.

#include "expr/operators/random.h"

#include <map>

#include "expr/operators/families.h"
#include "expr/operators/operands.h"
#include "expr/operators/rules.h"
#include "numeric/multivariate_normal.h"
#include "numeric/random.h"

namespace zub {
namespace {

using namespace rules;

/// The vectors of rdmn. All expressions of a command share them, so that several variables can take their
/// components from one draw.
struct NormalVectors {
  std::map<int, NormalVectorGenerator> by_matrix;
  NormalVectorGenerator* last_drawn = nullptr;
} normal_vectors;

/// The generator that rdmn(k,M) addresses; null if M is no covariance matrix. The first component sets one up
/// for M, the others make do with the last draw if M has none.
NormalVectorGenerator* generator_for(int slot, const Matrix& covariances, int component) {
  auto& [by_matrix, last_drawn] = normal_vectors;
  if (const auto known = by_matrix.find(slot); known != by_matrix.end()) return &known->second;
  if (component != 1 && last_drawn) return last_drawn;
  if (covariances.rows() != covariances.cols()) return nullptr;
  auto generator = NormalVectorGenerator::rdmn_init(covariances);
  return generator ? &by_matrix.emplace(slot, std::move(*generator)).first->second : nullptr;
}

EvalError normal_vector(const OperatorCall& call) {
  const int slot = object_of(call.item).index;
  const Matrix* covariances = find_matrix(slot);
  if (!covariances) return EvalError::undefined_reference;
  return fill_result(call, [&](Index lane) -> EvalResult {
    const int component = truncated(call.operand(0)[lane]);
    NormalVectorGenerator* generator = generator_for(slot, *covariances, component);
    if (!generator) return EvalError::rdmn_matrix;
    if (component < 1 || component > std::ssize(generator->current())) return EvalError::rdmn_index;
    if (component == 1) {
      generator->rdmn();
      normal_vectors.last_drawn = generator;
    }
    return generator->current()[component - 1];
  });
}

double uniform_between(double a, double b) { return a + (b - a) * random1(); }

EvalResult poisson_deviate(double mean) {
  const std::optional<int> count = rdp1(mean);
  return count ? EvalResult(*count) : EvalError::rdp1_range;
}

/// Whether an operator with a memory begins anew in this lane.
bool restarts(const OperatorCall& call, OperatorMemory& memory, Index lane) {
  return !std::exchange(memory.started, true) || call.context().case_number(call.units[lane]) == 1;
}

/// grd(x): a uniform number that is kept while x stays the same.
EvalError group_deviate(const OperatorCall& call) {
  OperatorMemory& memory = call.memory();
  return fill_result(call, [&](Index lane) {
    const double key = call.operand(0)[lane];
    if (restarts(call, memory, lane) || is_true(key - memory.last_argument)) memory.last_result = random1();
    memory.last_argument = key;
    return memory.last_result;
  });
}

/// num(start,step).
EvalError running_value(const OperatorCall& call) {
  OperatorMemory& memory = call.memory();
  return fill_result(call, [&](Index lane) {
    memory.last_result =
        restarts(call, memory, lane) ? call.operand(0)[lane] : memory.last_result + call.operand(1)[lane];
    return memory.last_result;
  });
}

EvalError running_column(const OperatorCall& call) {
  return fill_result(call, [&](Index j) { return call.operand(0)[j] + call.operand(1)[j] * j; });
}

EvalError block_deviate(const OperatorCall& call) { return broadcast(call, random1()); }

// clang-format off
constexpr Operator rows[] = {
    {.name = "rd", .code = 404, .arity = 2, .value = each_case<uniform_between>, .has_state = true},
    {.name = "rdmn", .code = 405, .arity = 2, .value = normal_vector, .column = no_column_form,
     .syntax = Syntax::matrix_second, .has_state = true},
    {.name = "grd", .code = 406, .arity = 1, .value = group_deviate, .column = no_column_form,
     .has_state = true},
    {.name = "num", .code = 412, .arity = 2, .value = running_value, .column = running_column,
     .has_state = true},
    {.name = "rdp1", .code = 419, .arity = 1, .value = each_case<poisson_deviate>, .has_state = true},
    {.name = "brd", .code = 1899, .column = block_deviate, .has_state = true},
    {.name = "rd", .code = 1903, .value = each_case<random1>, .has_state = true},
    {.name = "rdn", .code = 1904, .value = each_case<normal>, .has_state = true},
    {.name = "rdn1", .code = 1905, .value = each_case<normal1>, .has_state = true},
};
// clang-format on

}  // namespace

OperatorRows random_operators() { return rows; }

void rdmn_free() { normal_vectors = {}; }

}  // namespace zub

/*
 * Holds one process-wide limit, 20 until set_maxstd replaces it.
 */
#include "expr/derivatives.h"

namespace zub {
namespace {

int derivative_slots = 20;

}  // namespace

int MaxSTD() { return derivative_slots; }

void set_maxstd(int slots) { derivative_slots = slots; }

}  // namespace zub

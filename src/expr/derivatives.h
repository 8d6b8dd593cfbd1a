#pragma once

namespace zub {

/// Which derivatives are wanted along with a value.
enum class DerivativeOrder { none, first, second };

/// The most values with derivatives that may be pending at once; an interval counts twice.
int MaxSTD();

/// Sets that limit, once at start.
void set_maxstd(int slots);

}  // namespace zub

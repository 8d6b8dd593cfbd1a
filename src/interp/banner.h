#pragma once

namespace zub {

/// Prints the program's name and version with the date and time.
void prn_head();

/// Prints the memory figures and the closing line.
void prn_end();

}  // namespace zub

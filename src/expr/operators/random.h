#pragma once

namespace zub {

/// Forgets the generators that the operator rdmn has set up. To be called at the end of every command.
void rdmn_free();

}  // namespace zub

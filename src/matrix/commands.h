#pragma once

// The handlers of the matrix language and of the commands around it.

#include "command/command.h"

namespace zub {

/// Every word that begins with m and belongs to no other handler. Declines those that it does not know.
Status z_mat(Command& command);

/// mproc: the Procrustes fit of one configuration of points to another.
Status mproc(Command& command);

/// spmod: the stationary solution of a Leslie population model.
Status spmod(Command& command);

/// etest: eigenvalues and eigenvectors by one of three methods, each pair with a check.
Status etest(Command& command);

}  // namespace zub

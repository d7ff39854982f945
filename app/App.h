#pragma once

#include "Options.h"

namespace deepcast {

// Sets up the log, the random generator, the saved-progress store and a backend, opens the first
// scene, then runs the script (or plays until the user quits). Returns the exit code.
int Run(const Options& options);

}  // namespace deepcast

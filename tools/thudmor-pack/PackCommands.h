#pragma once

#include "thudmor-pack/PackOptions.h"

#include <iosfwd>

// The two commands; each prints its result, or one line naming the failure, and returns the
// exit status.
int runBuild (const PackOptions& options, std::ostream& out, std::ostream& err);
int runInstall (const PackOptions& options, std::ostream& out, std::ostream& err);

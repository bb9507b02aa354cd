#pragma once
#include "Options.h"

// The desktop game in a window; returns the exit code.
int RunDesktop(const Options& options);

#pragma once
#include "Options.h"

// Runs the game without a window for a number of fixed frames; returns the exit code.
int RunHeadless(const Options& options);

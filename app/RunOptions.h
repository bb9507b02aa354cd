#pragma once
#include <string>

#include "Options.h"

class Playback;
namespace tl {
class Prefs;
}

// What the command line asks of every run, window or not, applied in one place so the two
// runners cannot drift apart.

// Before anything is built: a recording fills in the options it holds, and the files the run
// writes at its end are checked now, so a run is not played through only to lose its output.
bool PrepareRun(Options& options, Playback& playback, std::string& error);

// At the end: the store as --prefs-export asks. False with a message when it cannot be written.
bool ExportPrefs(const Options& options, const tl::Prefs& store, std::string& error);

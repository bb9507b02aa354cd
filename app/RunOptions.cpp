/*
 * Runs the shared checks before a run and writes the store export after it; both report failure as
 * false with a message.
 */
#include "RunOptions.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "Playback.h"
#include "StateDump.h"
#include "platform/prefs/Prefs.h"

bool PrepareRun(Options& options, Playback& playback, std::string& error) {
  // A failed load skips the path check, so error keeps the load's message.
  return playback.Load(options, error) && CheckOutputPaths(options, error);
}

bool ExportPrefs(const Options& options, const tl::Prefs& store, std::string& error) {
  if (options.prefsExport.empty()) return true;
  std::ofstream out(options.prefsExport);
  if (!out) {
    error = "--prefs-export " + options.prefsExport + ": cannot be written";
    return false;
  }
  out << JsonText(store.ToJson(), 2) << "\n";
  return true;
}

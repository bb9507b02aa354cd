#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// Command-line options of the game and the headless runner.
struct Options {
  bool headless = false;
  bool help = false;
  long frames = -1;  // -1: until the window closes (desktop); headless default 600
  float dt = 1.0f / 60.0f;
  uint64_t seed = 1;
  std::string saveDir;  // empty: the default location
  std::string script;
  std::string prefsImport;
  std::string prefsExport;
  std::string dumpState;
  std::string screenshot;
  std::string contentDir;
  int width = 540;
  int height = 960;
  bool showFrameTime = false;
  bool verbose = false;       // debug lines on the console too (the state dump has them always)
  bool autoplay = false;      // the built-in player plays (the window's demo)
  uint64_t autoplaySeed = 1;  // its own seed; defaults to --seed
  bool autoplaySeedGiven = false;
  bool checkInvariants = false;  // check the game's invariants every frame
  std::string record;            // write every input of the session there, as a script
  std::string replayReport;      // a bug report to run to its failing frame
  float speed = 1;               // window: simulated frames per displayed frame (0.25 to 8)
  bool speedGiven = false;
  // Which of the above came from the command line (a recording fills in the rest).
  bool seedGiven = false, dtGiven = false, sizeGiven = false;
  // The store a replay starts from (null: the store on disk); set from a recording.
  nlohmann::json initialStore;
};

// Parses argv. On an unknown option or a bad value returns false with a message.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();

// Whether the files the run writes at its end (--screenshot, --prefs-export) can be written:
// their folder exists and they are not folders. False with a message naming the option.
bool CheckOutputPaths(const Options& options, std::string& error);

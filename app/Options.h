#pragma once
#include <cstdint>
#include <string>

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
  bool autoplay = false;     // the built-in player plays (the window's demo)
  uint64_t autoplaySeed = 1; // its own seed; defaults to --seed
  bool autoplaySeedGiven = false;
  bool checkInvariants = false;  // check the game's invariants every frame
};

// Parses argv. On an unknown option or a bad value returns false with a message.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* UsageText();

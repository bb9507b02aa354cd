/*
 * Reads the command line into Options and tests output files before a run. ParseOptions walks the
 * arguments once, checks each number against its range and stops at the first error with a
 * message; rules that involve two options wait until the walk is over. CheckOutputPaths is a
 * separate step that touches the disk, by way of Writable.
 */
#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Accepts a decimal number only if the whole string is used and it lies within lo to hi, both
// included; otherwise out keeps its value. errno is cleared first because strtol sets it on
// overflow but does not reset it on success. "12x" fails because end stops at the x.
bool ParseLong(const std::string& s, long lo, long hi, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Opens the path for appending, which neither truncates a file that is there nor keeps one
// that was not.
bool Writable(const std::string& path, std::string& why) {
  namespace fs = std::filesystem;
  // The error code overloads keep the filesystem calls from throwing; a failed query counts as
  // false.
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    why = "is a folder";
    return false;
  }
  // Must be asked before the probe, which creates a missing file. Asked later, the answer would be
  // yes each time and the empty probe file would stay behind.
  const bool existed = fs::exists(path, ec);
  {
    std::ofstream probe(path, std::ios::app | std::ios::binary);
    if (!probe) {
      const fs::path folder = fs::path(path).parent_path();
      // A bare file name has an empty parent path, so the missing-folder message is kept for paths
      // that name a folder.
      why = !folder.empty() && !fs::is_directory(folder, ec) ? "its folder does not exist"
                                                             : "cannot be written";
      return false;
    }
  }
  // The block above has closed the probe by now. Only a file the probe itself created is removed.
  if (!existed) fs::remove(path, ec);
  return true;
}

}  // namespace

bool CheckOutputPaths(const Options& o, std::string& error) {
  // The entries refer to the strings in o without copying them. An option that was not given has
  // an empty path and is skipped.
  const struct {
    const char* option;
    const std::string& path;
  } outputs[] = {{"--screenshot", o.screenshot}, {"--prefs-export", o.prefsExport}};
  for (const auto& out : outputs) {
    std::string why;
    if (!out.path.empty() && !Writable(out.path, why)) {
      error = std::string(out.option) + " " + out.path + ": " + why;
      return false;
    }
  }
  return true;
}

// The defaults and ranges in this text are written by hand; they have to change together with
// Options and the checks in ParseOptions.
const char* UsageText() {
  return "Usage: timberlane [options]\n"
         "  --headless            run without window, GL or sound\n"
         "  --frames N            run N frames, then exit (headless default 600)\n"
         "  --dt S                fixed frame time in seconds (default 1/60; 0 < S <= 0.25)\n"
         "  --seed N              seed of the game's random source (default 1)\n"
         "  --save-dir DIR        where progress is stored (default $XDG_DATA_HOME/timberlane\n"
         "                        or ~/.local/share/timberlane)\n"
         "  --script FILE         scripted input, JSON Lines, one event a line\n"
         "  --prefs-import FILE   load the store from {\"ints\": {...}, \"floats\": {...}} first\n"
         "  --prefs-export FILE   write the store there after the last frame\n"
         "  --dump-state FILE     write state snapshots (JSON Lines) at \"dump\" events and at the "
         "end\n"
         "  --screenshot FILE     write the last frame as a PNG\n"
         "  --size WxH            screen size in pixels (default 540x960)\n"
         "  --content DIR         folder of scene.json (default: the game's content folder)\n"
         "  --verbose             print the debug log on the console too\n"
         "  --fps                 show the frame-time readout from the start (F3 switches it)\n"
         "  --autoplay[=SEED]     the built-in player plays (SEED defaults to --seed); in the\n"
         "                        window any key or touch takes over\n"
         "  --check-invariants    check the game's invariants every frame; a broken one is\n"
         "                        logged and the run exits with status 3\n"
         "  --record FILE         write every input of the session there, as a script that\n"
         "                        --script plays again to the same state\n"
         "  --replay-report FILE  run a bug report (written on a crash or a broken invariant)\n"
         "                        to the frame that failed\n"
         "  --speed X             window: play X times as fast, 0.25 to 8 (fixed frames of --dt,\n"
         "                        the same results as headless)\n"
         "  --help                this text\n";
}

// On failure, o keeps what was read before the bad argument. When an option is repeated, the last
// one wins, and --help does not stop the checking of what follows it.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument and moves i past it, so that the loop does not read the value as an
    // option. An empty value is refused, which lets the number checks below rely on at least one
    // character.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      if (out.empty()) {
        error = a + " needs a non-empty value";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--fps") {
      o.showFrameTime = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseLong(v, 0, 100000000, o.frames)) {
        error = "--frames: expected a whole number from 0, got '" + v + "'";
        return false;
      }
    } else if (a == "--dt") {
      if (!value(v)) return false;
      char* end = nullptr;
      const float dt = std::strtof(v.c_str(), &end);
      // The finite check is needed for "nan", which strtof accepts and which would pass both range
      // comparisons, since each is false for it.
      if (*end || !std::isfinite(dt) || dt <= 0 || dt > 0.25f) {
        error = "--dt: expected seconds above 0 and at most 0.25, got '" + v + "'";
        return false;
      }
      o.dt = dt;
      o.dtGiven = true;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      const unsigned long long s = std::strtoull(v.c_str(), &end, 10);
      // strtoull accepts "-1" and wraps it to the largest value without setting errno, so the
      // minus is checked separately.
      if (errno || *end || v[0] == '-') {
        error = "--seed: expected a whole number from 0, got '" + v + "'";
        return false;
      }
      o.seed = s;
      o.seedGiven = true;
    } else if (a == "--size") {
      if (!value(v)) return false;
      const size_t x = v.find('x');
      long w = 0, h = 0;
      // "540x960" splits at index 3 into "540" and "960". In "540x960x2" the second part is
      // "960x2", which ParseLong refuses.
      if (x == std::string::npos || !ParseLong(v.substr(0, x), 64, 8192, w) ||
          !ParseLong(v.substr(x + 1), 64, 8192, h)) {
        error = "--size: expected WIDTHxHEIGHT from 64 to 8192, got '" + v + "'";
        return false;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return false;
    } else if (a == "--script") {
      if (!value(o.script)) return false;
    } else if (a == "--prefs-import") {
      if (!value(o.prefsImport)) return false;
    } else if (a == "--prefs-export") {
      if (!value(o.prefsExport)) return false;
    } else if (a == "--dump-state") {
      if (!value(o.dumpState)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--autoplay" || a.rfind("--autoplay=", 0) == 0) {
      o.autoplay = true;
      // "--autoplay" is 10 characters long, so anything longer has the "=" and its seed starts at
      // index 11. "--autoplay=" leaves an empty seed, which has to be tested here because value()
      // is not involved.
      if (a.size() > 10) {
        v = a.substr(11);
        char* end = nullptr;
        errno = 0;
        const unsigned long long s = std::strtoull(v.c_str(), &end, 10);
        if (v.empty() || errno || *end || v[0] == '-') {
          error = "--autoplay: expected a whole number from 0 as its seed, got '" + v + "'";
          return false;
        }
        o.autoplaySeed = s;
        o.autoplaySeedGiven = true;
      }
    } else if (a == "--check-invariants") {
      o.checkInvariants = true;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--replay-report") {
      if (!value(o.replayReport)) return false;
    } else if (a == "--speed") {
      if (!value(v)) return false;
      char* end = nullptr;
      const float x = std::strtof(v.c_str(), &end);
      if (*end || !std::isfinite(x) || x < 0.25f || x > 8) {
        error = "--speed: expected a factor from 0.25 to 8, got '" + v + "'";
        return false;
      }
      o.speed = x;
      o.speedGiven = true;
    } else if (a == "--content") {
      if (!value(o.contentDir)) return false;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
  }
  // Done after the loop so that the order does not matter: "--autoplay --seed 7" and "--seed 7
  // --autoplay" both give the bot seed 7.
  if (o.autoplay && !o.autoplaySeedGiven) o.autoplaySeed = o.seed;
  if (!o.replayReport.empty() && !o.script.empty()) {
    error = "--replay-report plays its own recording; leave out --script";
    return false;
  }
  return true;
}

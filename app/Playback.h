#pragma once
#include <functional>
#include <string>
#include <vector>

#include "BugReport.h"
#include "Options.h"
#include "Recorder.h"
#include "Script.h"

class GameSession;
class StateDump;

// Drives a session frame by frame from its input script, hand-written or recorded: applies
// each frame's events, writes the session down (to --record, and always in memory), keeps the
// state a bug report carries and writes the report when the run fails. Shared by the headless
// runner and the window.
class Playback {
 public:
  // How often a crash report's state is kept, in frames: every ten seconds of play. Keeping it
  // means building the whole state dump, a quarter of a headless run's time when done once a
  // second; the report's replay reaches the failing frame exactly whatever the snapshot's age.
  static constexpr long kSnapshotEveryFrames = 600;

  Playback() = default;
  ~Playback();
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  // Reads --script or --replay-report and takes a recording's first line into `options`:
  // the seed, frame time and size it was made with (unless given), and its starting store,
  // played on a scratch folder so the player's save is never touched. False: exit 2.
  bool Load(Options& options, std::string& error);
  // Once the session has started: the recording opens and the bug report is armed.
  bool Begin(GameSession& session, const Options& options, std::string& error);
  // How many frames to run: --frames, else where a recording ended or failed, else `def`.
  long Frames(const Options& options, long def) const;
  // Before frame `f` is stepped: its events go into the game; dump events call `onDump`.
  // Returns the frame's time step: `paced` when above 0 (a window frame that follows the
  // display), else the script's.
  float BeforeStep(long f, GameSession& session,
                   const std::function<void(const std::string&)>& onDump, float paced = 0);
  // After frame `f`: the kept state is refreshed; a broken invariant writes the report.
  void AfterStep(long f, GameSession& session, StateDump& dumper);
  // The session is over after `frames` frames: the recording gets its end line.
  void Finish(long frames, GameSession& session);
  Recorder& GetRecorder() { return recorder_; }
  const ScriptHeader& Header() const { return header_; }  // a recording's first line

 private:
  std::vector<ScriptEvent> events_;
  ScriptHeader header_;
  size_t next_ = 0;
  float dt_ = 1.0f / 60.0f;
  long recordedEnd_ = -1;                 // frames a recording ran, or its failing frame + 1
  const ScriptEvent* failure_ = nullptr;  // --replay-report: what the report's run met
  std::string scratchDir_;
  std::string reportDir_;
  Recorder recorder_;
  BugReport report_;
  bool reported_ = false;
};

/*
 * Feeds a session the events of a script or recording frame by frame, while recording the run and
 * keeping a recent state for a bug report. Load settles the options before the session starts and
 * Begin opens the new recording once it has; each frame then passes through BeforeStep, the
 * caller's session step and AfterStep, and Finish ends the recording. The read position and the
 * current time step carry over between frames.
 */
#include "Playback.h"

#include <cstdlib>
#include <filesystem>

#include "GameSession.h"
#include "StateDump.h"
#include "Version.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiCanvas.h"

namespace {

// The keys of two states whose values differ, for the replay's verdict.
std::string Differences(const nlohmann::json& a, const nlohmann::json& b) {
  std::string out;
  // With a = {x:1, y:2} and b = {x:1, y:3, z:4} the result is "y, z". The second loop adds only
  // keys that a lacks, so no key is named twice.
  for (auto it = a.begin(); it != a.end(); ++it)
    if (!b.contains(it.key()) || b[it.key()] != it.value())
      out += (out.empty() ? "" : ", ") + it.key();
  for (auto it = b.begin(); it != b.end(); ++it)
    if (!a.contains(it.key())) out += (out.empty() ? "" : ", ") + it.key();
  return out;
}

void Apply(const ScriptEvent& e, GameSession& session) {
  tl::Input& input = *session.Built().input;
  switch (e.kind) {
    case ScriptEvent::Kind::Axes:
      for (const auto& [name, value] : e.axes) input.ScriptSetAxis(name, value);
      break;
    case ScriptEvent::Kind::Press: input.ScriptPress(e.name); break;
    case ScriptEvent::Kind::Touch: input.ScriptTouch(e.phase, e.position); break;
    case ScriptEvent::Kind::Key: input.KeyEvent(e.key, e.down); break;
    case ScriptEvent::Kind::Mouse: input.MouseButton(e.down); break;
    case ScriptEvent::Kind::Pointer: input.MouseMove(e.position); break;
    case ScriptEvent::Kind::Stick: input.GamepadAxes(e.position.x, e.position.y); break;
    // `down` means focused for Focus but minimised for Iconify, so the comparison flips its sense:
    // Iconify with `down` true gives true == false, a suspend.
    case ScriptEvent::Kind::Focus:
    case ScriptEvent::Kind::Iconify:
      // Focus lost and minimised both suspend; focus back and restored both resume.
      if (e.down == (e.kind == ScriptEvent::Kind::Focus))
        session.Resume();
      else
        session.Suspend();
      break;
    case ScriptEvent::Kind::Resize:
      session.GetScene().SetScreenSize(
          {static_cast<int>(e.position.x), static_cast<int>(e.position.y)});
      tl::UiCanvas::LayoutAll(session.GetScene());
      break;
    case ScriptEvent::Kind::Dump:
    case ScriptEvent::Kind::FrameTime:
    case ScriptEvent::Kind::End:
    case ScriptEvent::Kind::Failure: break;  // the loop's own
  }
}

}  // namespace

Playback::~Playback() {
  report_.Disarm();
  if (!scratchDir_.empty()) {
    // The error code overload reports a failed removal instead of throwing, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(scratchDir_, ec);
  }
}

bool Playback::Load(Options& o, std::string& error) {
  // Taken before saveDir is pointed at the scratch folder further down.
  reportDir_ = o.saveDir.empty() ? tl::Prefs::DefaultDir() : o.saveDir;
  const std::string& path = o.replayReport.empty() ? o.script : o.replayReport;
  if (path.empty()) return true;
  if (!LoadScript(path, events_, error, &header_)) return false;
  for (const ScriptEvent& e : events_) {
    if (e.kind == ScriptEvent::Kind::End) recordedEnd_ = e.frame;
    if (e.kind == ScriptEvent::Kind::Failure) {
      // Points into events_, which must therefore not change after this loop.
      failure_ = &e;
      // A failure in frame 41 needs 42 frames, since frame 41 itself has to be stepped again.
      recordedEnd_ = e.frame + 1;
    }
  }
  if (!o.replayReport.empty()) {
    if (!header_.present || !failure_) {
      error = "--replay-report " + path + ": not a bug report (no recording line or no failure)";
      return false;
    }
    o.checkInvariants = true;
  } else {
    // In a plain --script run a failure line only sets the length; nothing is compared with a
    // report.
    failure_ = nullptr;
  }
  if (!header_.present) return true;

  if (header_.version != kGameVersion)
    tl::Log::Write("warning: replay of " + path + ": recorded by version " + header_.version +
                   ", this is version " + kGameVersion + "; it may play differently");
  if (!o.seedGiven)
    o.seed = header_.seed;
  else if (o.seed != header_.seed)
    tl::Log::Write("replay: --seed given, the recorded seed is not used");
  if (!o.dtGiven) o.dt = header_.dt;
  if (!o.sizeGiven && header_.width > 0) {
    o.width = header_.width;
    o.height = header_.height;
  }
  // Follows the seed settled above, so --seed 7 over a recorded 42 gives 7 here too.
  if (!o.autoplaySeedGiven) o.autoplaySeed = o.seed;
  if (!header_.store.is_null()) {
    std::string dir =
        (std::filesystem::temp_directory_path() / "timberlane-replay-XXXXXX").string();
    // mkdtemp fills in the X's in place. scratchDir_ is set only after it succeeds, so the
    // destructor removes no other folder.
    if (!mkdtemp(dir.data())) {
      error = "replay: no scratch folder for the recorded store";
      return false;
    }
    scratchDir_ = dir;
    if (!o.saveDir.empty())
      tl::Log::Write("replay: plays on a copy of the recorded store; --save-dir is not used");
    o.saveDir = dir;
    o.initialStore = header_.store;
    o.prefsImport.clear();  // the recorded store already holds what was imported
  }
  return true;
}

bool Playback::Begin(GameSession& session, const Options& o, std::string& error) {
  dt_ = o.dt;
  ScriptHeader h;
  h.version = kGameVersion;
  h.seed = o.seed;
  h.dt = o.dt;
  h.width = session.GetScene().ScreenSize().x;
  h.height = session.GetScene().ScreenSize().y;
  h.store = session.StoreAtStart();
  // Opened before Listen, so the header is the first line of the recording.
  if (!recorder_.Open(o.record, h, error)) return false;
  recorder_.Listen(*session.Built().input);
  // A replay of a report is not reported again; a report's file would only repeat it.
  // Beside the player's store, never in a replay's scratch folder (it goes when the run ends).
  if (o.replayReport.empty()) report_.Arm(reportDir_, recorder_, o.seed);
  if (failure_)
    tl::Log::Write("replay-report: the report's run failed at frame " +
                   std::to_string(failure_->frame) + ": " + failure_->name);
  return true;
}

long Playback::Frames(const Options& o, long def) const {
  // 0 counts as given; only a negative value falls through to the recorded length.
  if (o.frames >= 0) return o.frames;
  return recordedEnd_ >= 0 ? recordedEnd_ : def;
}

float Playback::BeforeStep(long f, GameSession& session,
                           const std::function<void(const std::string&)>& onDump, float paced) {
  recorder_.BeginFrame(f);
  // Stops at the first event of a later frame and never goes back, so it relies on events_ being
  // in frame order.
  for (; next_ < events_.size() && events_[next_].frame <= f; ++next_) {
    const ScriptEvent& e = events_[next_];
    if (e.kind == ScriptEvent::Kind::FrameTime)
      dt_ = e.seconds;
    else if (e.kind == ScriptEvent::Kind::Dump) {
      recorder_.Add(e);
      if (onDump) onDump(e.name);
    } else {
      Apply(e, session);
    }
  }
  // Comes after the events, so a display-paced frame overrides a scripted time step; otherwise dt_
  // holds until the next FrameTime event.
  if (paced > 0) dt_ = paced;
  recorder_.FrameTime(dt_);
  return dt_;
}

void Playback::AfterStep(long f, GameSession& session, StateDump& dumper) {
  recorder_.EndFrame();
  // Frames count from 0, so after frame 599 the state is that of 600 frames, the unit
  // snapshotFrames uses.
  const long stepped = f + 1;
  if (failure_ && stepped == failure_->snapshotFrames) {
    const std::string diff = Differences(dumper.State(), failure_->snapshot);
    tl::Log::Write(diff.empty() ? "replay-report: the state after " + std::to_string(stepped) +
                                      " frames matches the report's"
                                : "replay-report: the state after " + std::to_string(stepped) +
                                      " frames differs from the report's in: " + diff);
  }
  if (session.InvariantBroken() && !reported_) {
    reported_ = true;
    // Kept before Write, so the report carries the state at the failure and not one up to 600
    // frames old.
    report_.KeepState(stepped, dumper.State());
    std::string reason = "invariant broken";
    // The last matching log line wins; the general wording stays if there is none.
    for (const std::string& l : tl::Log::All())
      if (l.find("invariant broken") != std::string::npos) reason = l;
    const std::string path = report_.Write(reason);
    if (!path.empty())
      std::fprintf(stderr, "timberlane: %s; bug report written to %s\n", reason.c_str(),
                   path.c_str());
    return;
  }
  // The state a crash report carries, kept now and then.
  if (stepped % kSnapshotEveryFrames == 0 || stepped == 1)
    report_.KeepState(stepped, dumper.State());
}

void Playback::Finish(long frames, GameSession& session) {
  recorder_.Unlisten(*session.Built().input);
  // After frames 0 to 99 the end line is stamped 100, which Load reads back as the number of
  // frames to run.
  recorder_.BeginFrame(frames);
  recorder_.Finish();
  report_.Disarm();
}

/*
 * Plays a fixed number of frames without a window and reports through files and the exit code.
 * Options and playback are prepared first, then the session starts and playback begins on it. In
 * each frame playback acts before and after the step, and the economy tally watches the store when
 * a bot plays. After the loop come the picture, the final snapshot, the store export and the
 * flush, in that order.
 */
#include "Headless.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "EconomyTally.h"
#include "GameSession.h"
#include "Playback.h"
#include "RunOptions.h"
#include "Screenshots.h"
#include "Script.h"
#include "StateDump.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace {

// The bot's own account of the run, beside the game's state in each snapshot.
nlohmann::json WithBot(nlohmann::json snapshot, GameSession& session, const EconomyTally& economy) {
  // Without a bot the snapshot goes back unchanged, economy figures included.
  if (const game::Autoplayer* bot = session.Bot()) {
    const game::Autoplayer::Tally& t = bot->Done();
    snapshot["autoplay"] = {{"doing", bot->Doing()},
                            {"sales", t.sales},
                            {"upgrades", t.upgrades},
                            {"pauses", t.pauses},
                            {"videos", t.videos},
                            {"adsClosed", t.adsClosed},
                            {"taps", t.taps},
                            {"swipes", t.swipes},
                            {"cavesRainbow", t.cavesRainbow},
                            {"cavesGrass", t.cavesGrass},
                            {"coinsEarned", economy.CoinsEarned()},
                            {"bonusesTaken", economy.BonusesTaken()}};
  }
  return snapshot;
}

}  // namespace

int RunHeadless(const Options& given) {
  Options options = given;
  Playback playback;
  std::string error;
  if (!PrepareRun(options, playback, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 2;
  }
  // The dump file and the drawing target are set up before the session, so a failure in either
  // ends the run before Start opens the store.
  std::ofstream dump;
  if (!options.dumpState.empty()) {
    dump.open(options.dumpState);
    if (!dump) {
      std::fprintf(stderr, "timberlane: --dump-state %s: cannot be written\n",
                   options.dumpState.c_str());
      return 2;
    }
  }
  // Offscreen drawing only when a picture is asked for.
  std::unique_ptr<OffscreenShot> shot;
  if (!options.screenshot.empty()) {
    shot = std::make_unique<OffscreenShot>();
    if (!shot->Create(options.width, options.height, error)) {
      std::fprintf(stderr, "timberlane: %s\n", error.c_str());
      return 1;
    }
  }
  GameSession session;
  if (!session.Start(options, tl::AudioBackend::Silent, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 2;
  }
  if (!playback.Begin(session, options, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 2;
  }
  StateDump dumper(session.GetScene(), session.Built());
  const long frames = playback.Frames(options, 600);
  EconomyTally economy;
  // Takes the starting balance as the baseline, so coins already in the store do not count as
  // earned.
  economy.Watch(session.Store());
  auto onDump = [&](const std::string& label) {
    if (dump) dump << JsonText(WithBot(dumper.Snapshot(label), session, economy)) << "\n";
  };
  long f = 0;
  for (; f < frames; ++f) {
    const float dt = playback.BeforeStep(f, session, onDump);
    // No GUI pass without a picture: its labels only ever reach the screen (the renderer
    // runs it when a screenshot is drawn), and the dump reads the HUD's own texts.
    session.Step(dt);
    playback.AfterStep(f, session, dumper);
    if (session.Bot()) economy.Watch(session.Store());
    if (session.InvariantBroken()) {  // the checker has logged the line
      // The break skips the loop's own increment. Counting here makes f the number of frames
      // stepped: a break in the frame with index 9 hands 10 to Finish.
      ++f;
      break;
    }
  }
  playback.Finish(f, session);
  // A broken invariant still gets its picture, final snapshot and export. A later failure replaces
  // the status: 3 becomes 1 if the picture fails, and 2 if the export does.
  int code = session.InvariantBroken() ? 3 : 0;
  if (shot && !shot->Capture(session.GetScene(), options.screenshot, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    code = 1;
  }
  if (dump) dump << JsonText(WithBot(dumper.Snapshot("final"), session, economy)) << "\n";
  if (!ExportPrefs(options, session.Store(), error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    code = 2;
  }
  session.Finish();
  return code;
}

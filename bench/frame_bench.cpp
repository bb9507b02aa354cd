// Cost of one whole frame of the real game: every behaviour, routine, tween and the physics,
// with the forest standing around the player. Two figures matter: a steady walk that chops its
// way forward while new rows keep appearing ahead, and the start, when the first rows are made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameSession.h"
#include "content/SceneBuilder.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kStartFrames = 120;   // the first rows of the first stage are made in these
constexpr int kWalkFrames = 3600;   // 60 s of game time
constexpr int kBeat = 90;           // frames of one walk beat: forward, then chop
constexpr int kForward = 30;
constexpr int kSideways = 10;

// A save directory of its own, with the first-run cut scene already behind it.
struct TempSave {
  TempSave() {
    dir = fs::temp_directory_path() / ("tl-frame-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    prefs = (dir / "import.json").string();
    std::ofstream(prefs) << R"({"ints": {"PlayingFirstTime": 1, "IsDorthyFollowing": 1}})";
  }
  ~TempSave() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::string prefs;
};

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The value below which `q` of the frames fall (0.5: the median).
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return v[k];
}

// One frame as the headless runner makes it (input, scene, GUI pass), timed.
double TimedFrame(GameSession& session) {
  const auto t0 = Clock::now();
  session.Step(kDt);
  tl::Gui::RunPass(session.GetScene());
  return Micros(Clock::now() - t0);
}

// Chopping happens only while the player stands still against a tree, so the walk goes in
// beats: forward until the next trunk stops it, stand while the axe swings, then on through the
// gap. Every few beats a short sideways step keeps it from boring one lane only.
struct Walk {
  float vertical = 0, horizontal = 0;
};
Walk WalkAt(int frame) {
  const int beat = frame / kBeat, phase = frame % kBeat;
  Walk w;
  if (phase < kForward) w.vertical = 1;
  if (beat % 4 == 3 && phase < kSideways) w.horizontal = (beat / 4) % 2 == 0 ? 1.0f : -1.0f;
  return w;
}

void FrameInForest(benchmark::State& state) {
  tl::Log::SetEcho(false);
  for (auto _ : state) {
    TempSave save;
    Options options;
    options.headless = true;
    options.saveDir = save.dir.string();
    options.prefsImport = save.prefs;
    GameSession session;
    std::string error;
    if (!session.Start(options, tl::AudioBackend::Silent, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    tl::Input& input = *session.Built().input;

    double startWorst = 0;
    for (int f = 0; f < kStartFrames; ++f) startWorst = std::max(startWorst, TimedFrame(session));

    std::vector<double> walk;
    walk.reserve(kWalkFrames);
    size_t trees = 0;
    for (int f = 0; f < kWalkFrames; ++f) {
      const Walk w = WalkAt(f);
      input.ScriptSetAxis("Vertical", w.vertical);
      input.ScriptSetAxis("Horizontal", w.horizontal);
      walk.push_back(TimedFrame(session));
      // Outside the timing: the most trees that stood at once during the walk.
      trees = std::max(trees, session.GetScene().FindAll<game::Tree>().size());
    }
    const float z = session.Built().player->Position().z;
    int felled = 0;
    for (const game::TreeType& t : session.Built().gameManager->TreeTypes)
      felled += session.Store().GetInt(t._Color, 0);
    session.Finish();

    double total = 0;
    for (double us : walk) total += us;
    state.SetIterationTime(total / static_cast<double>(walk.size()) * 1e-6);  // the mean frame
    state.counters["median_us"] = Quantile(walk, 0.5);
    // A shared machine preempts now and then: the 99th percentile tells a spike of the game
    // from one of the machine.
    state.counters["p99_us"] = Quantile(walk, 0.99);
    state.counters["worst_us"] = *std::max_element(walk.begin(), walk.end());
    state.counters["start_worst_us"] = startWorst;
    state.counters["trees"] = static_cast<double>(trees);
    state.counters["z"] = z;
    state.counters["felled"] = felled;
  }
}

}  // namespace

BENCHMARK(FrameInForest)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

BENCHMARK_MAIN();

// Cost of one whole frame of the real game: every behaviour, routine, tween and the physics.
// Two worlds: the full forest, a steady walk that chops its way forward while new rows keep
// appearing ahead, and the grass land at full crop, the densest field. Each prints the walk's
// median, 99th percentile and worst frame, the worst frame that made objects, the worst that
// made trees once the loading screen was down, what making trees added to a frame against the
// frames around it, and the simulated frames per second.
//
// Those come from one walk. The walk replays exactly, frame for frame, so it is made kRepeats
// times: the others each in a process of its own, forked from this one just before its own
// walk, so every walk starts from the same state and a first walk's costs (its heap growing,
// code paths taken for the first time) are in every one. The same figures are printed again
// with the prefix "quiet_", taken from each frame at its quickest over the walks: what the
// game itself costs, with the machine's own hiccups (a preemption, another program's load)
// left out. A worst-of figure is the one a single hiccup spoils. With TL_FRAME_POOL naming a
// folder, runs of the program also pool their quiet walks there, and print the pool's figures
// with the prefix "pooled_" (see ReportPooled).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GameSession.h"
#include "content/SceneBuilder.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"

using tl::SceneObject;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kStartFrames = 120;  // the first rows of the first stage are made in these
constexpr int kWalkFrames = 3600;  // 60 s of game time
constexpr int kBeat = 90;          // frames of one walk beat: forward, then chop
constexpr int kForward = 30;
constexpr int kSideways = 10;
constexpr int kRepeats = 5;  // walks per world; every one replays the first

// The cut scene is behind both saves; the grass save stands the player before the cave with
// the grass land chosen, so the restore builds the land ahead.
constexpr const char* kForestPrefs = R"({"ints": {"PlayingFirstTime": 1, "IsDorthyFollowing": 1}})";
constexpr const char* kGrassPrefs =
    R"({"ints": {"PlayingFirstTime": 1, "IsDorthyFollowing": 1, "IsinGrassLand": 1},)"
    R"( "floats": {"PlayerZ": 0, "CurrentZ": 0}})";

// A save directory of its own, with the first-run cut scene already behind it.
struct TempSave {
  explicit TempSave(const char* importJson) {
    dir = fs::temp_directory_path() / ("tl-frame-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    prefs = (dir / "import.json").string();
    std::ofstream(prefs) << importJson;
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

// Figures of one run: the walk's frames, and every frame in which new objects were made.
struct Run {
  std::vector<double> walk;
  double spawnWorst = 0;           // the worst frame that made objects (rows, a new land)
  double startWorst = 0;           // the worst of the first kStartFrames frames
  bool madeTrees = false;          // the frame last stepped made trees after the start
  std::vector<size_t> walkSpawns;  // indices into `walk` of the frames that made trees
  // Every timed frame (start, approach and walk), and which of them made trees with the
  // loading screen already down: the rows that appear ahead while playing, which must not
  // show as a hitch.
  std::vector<double> frames;
  std::vector<size_t> framesThatMadeTrees;
  uint64_t newestTree = 0;  // the id of the newest tree seen so far
  size_t trees = 0;
  float z = 0;
  int felled = 0;
};

// One frame of the walk, noting whether it made trees.
void WalkFrame(Run& run, double us) {
  if (run.madeTrees) run.walkSpawns.push_back(run.walk.size());
  run.walk.push_back(us);
}

// What making trees adds to a frame: the frame against the median of the frames around it that
// made none. A shared machine, and the chopping's own bursts, move every frame's cost; set
// against its neighbours, a spawn frame shows what the spawning itself costs. `after` looks at
// the frames that follow instead (the new colliders join the physics over a few steps).
double WorstSpawnExcess(const Run& run, int after) {
  constexpr size_t kAround = 12;
  double worst = 0;
  for (size_t i : run.walkSpawns) {
    std::vector<double> around;
    const size_t from = i >= kAround ? i - kAround : 0;
    const size_t to = std::min(run.walk.size(), i + kAround + 1);
    for (size_t k = from; k < to; ++k)
      if (!std::binary_search(run.walkSpawns.begin(), run.walkSpawns.end(), k))
        around.push_back(run.walk[k]);
    if (around.empty()) continue;
    const double usual = Quantile(around, 0.5);
    for (int k = after > 0 ? 1 : 0; k <= after; ++k)
      if (i + static_cast<size_t>(k) < run.walk.size())
        worst = std::max(worst, run.walk[i + static_cast<size_t>(k)] - usual);
  }
  return worst;
}

// The same walk frame for frame: the same frames made trees, and it ended the same way.
bool SameWalk(const Run& a, const Run& b) {
  return a.frames.size() == b.frames.size() && a.walk.size() == b.walk.size() &&
         a.framesThatMadeTrees == b.framesThatMadeTrees && a.walkSpawns == b.walkSpawns &&
         a.felled == b.felled && a.z == b.z;
}

// Each frame of `into` at its quickest of the two walks, which must be the same walk.
void KeepQuickest(Run& into, const Run& other) {
  for (size_t i = 0; i < into.frames.size(); ++i)
    into.frames[i] = std::min(into.frames[i], other.frames[i]);
  for (size_t i = 0; i < into.walk.size(); ++i)
    into.walk[i] = std::min(into.walk[i], other.walk[i]);
}

// Each frame at its quickest over the walks that replayed the first exactly (the same frames
// made trees, the same end); `differed` counts those that did not.
Run Quietest(const std::vector<Run>& runs, int& differed) {
  Run quiet = runs.front();
  differed = 0;
  for (size_t r = 1; r < runs.size(); ++r) {
    if (SameWalk(quiet, runs[r]))
      KeepQuickest(quiet, runs[r]);
    else
      ++differed;
  }
  return quiet;
}

// The figures a walk's frames give, each name with `prefix` in front: its median, 99th
// percentile and worst frame, and the worst frame that made trees after the start, alone and
// against the frames around it. Returns the median.
double WalkFigures(benchmark::State& state, const Run& run, const std::string& prefix) {
  const double median = Quantile(run.walk, 0.5);
  auto over = [median](double us) { return median > 0 ? us / median : 0; };
  double spawnWorst = 0;
  for (size_t i : run.framesThatMadeTrees) spawnWorst = std::max(spawnWorst, run.frames[i]);
  const double excess = WorstSpawnExcess(run, 0);
  state.counters[prefix + "median_us"] = median;
  // A shared machine preempts now and then: the 99th percentile tells a spike of the game
  // from one of the machine.
  state.counters[prefix + "p99_us"] = Quantile(run.walk, 0.99);
  state.counters[prefix + "worst_us"] =
      run.walk.empty() ? 0 : *std::max_element(run.walk.begin(), run.walk.end());
  state.counters[prefix + "spawn_after_start_worst_us"] = spawnWorst;
  state.counters[prefix + "spawn_after_start_over_median"] = over(spawnWorst);
  // The same against the frames around each one (see WorstSpawnExcess).
  state.counters[prefix + "spawn_excess_worst_us"] = excess;
  state.counters[prefix + "spawn_excess_over_median"] = over(excess);
  return median;
}

// The quiet figures, from each frame at its quickest over the walks. Returns that walk, and in
// `walks` how many walks it stands for.
Run ReportQuiet(benchmark::State& state, const std::vector<Run>& runs, uint64_t& walks) {
  int differed = 0;
  Run quiet = Quietest(runs, differed);
  WalkFigures(state, quiet, "quiet_");
  walks = runs.size() - static_cast<size_t>(differed);
  state.counters["quiet_walks"] = static_cast<double>(walks);
  // Any walk that did not replay the first is a fault of its own: the game must replay.
  state.counters["walks_that_differed"] = differed;
  return quiet;
}

void Report(benchmark::State& state, const Run& run) {
  double total = 0;
  for (double us : run.walk) total += us;
  const double mean = run.walk.empty() ? 0 : total / static_cast<double>(run.walk.size());
  state.SetIterationTime(mean * 1e-6);  // the mean frame
  const double median = WalkFigures(state, run, "");
  state.counters["start_worst_us"] = run.startWorst;
  state.counters["spawn_worst_us"] = run.spawnWorst;
  // Simulated frames per second of the whole walk: how far ahead of real time a headless
  // run could go.
  state.counters["sim_fps"] = mean > 0 ? 1e6 / mean : 0;
  // The same against the game's own pace of 60 frames a second: the headless speed-up.
  state.counters["realtime_x"] = mean > 0 ? 1e6 / mean * kDt : 0;
  // How far the worst frame that made objects stands above a plain one; spreading the
  // creation over frames is what brings it down.
  state.counters["spawn_over_median"] = median > 0 ? run.spawnWorst / median : 0;
  state.counters["start_over_median"] = median > 0 ? run.startWorst / median : 0;
  // What making trees adds to the six frames after it (see WorstSpawnExcess).
  const double afterExcess = WorstSpawnExcess(run, 6);
  state.counters["after_spawn_excess_worst_us"] = afterExcess;
  state.counters["after_spawn_excess_over_median"] = median > 0 ? afterExcess / median : 0;
  state.counters["walk_spawns"] = static_cast<double>(run.walkSpawns.size());
  state.counters["trees"] = static_cast<double>(run.trees);
  state.counters["z"] = run.z;
  state.counters["felled"] = run.felled;
}

bool LoadingScreenShown(GameSession& session) {
  const tl::ObjectRef& screen = session.Built().gameManager->LoadingScreen;
  return screen.Live() && screen->ActiveSelf();
}

// Ids grow with creation, so a tree newer than any seen before was made since.
bool MadeTrees(GameSession& session, Run& run) {
  const std::vector<game::Tree*> trees = session.GetScene().FindAll<game::Tree>();
  if (trees.empty() || trees.back()->Id() <= run.newestTree) return false;
  run.newestTree = trees.back()->Id();
  return true;
}

// Steps one timed frame; a frame that grew the scene counts towards the worst spawn frame, and
// one that made trees after the loading screen was down towards the worst of those.
double SpawnAwareFrame(GameSession& session, Run& run) {
  const size_t before = session.GetScene().ObjectCount();
  const bool loading = LoadingScreenShown(session);
  const double us = TimedFrame(session);
  if (session.GetScene().ObjectCount() > before) run.spawnWorst = std::max(run.spawnWorst, us);
  run.madeTrees = MadeTrees(session, run) && !loading;
  if (run.madeTrees) run.framesThatMadeTrees.push_back(run.frames.size());
  run.frames.push_back(us);
  return us;
}

// Outside the timing, every few frames: the most trees that stood at once during the walk.
void CountTrees(GameSession& session, int frame, Run& run) {
  if (frame % 10 == 0)
    run.trees = std::max(run.trees, session.GetScene().FindAll<game::Tree>().size());
}

bool StartSession(benchmark::State& state, GameSession& session, const TempSave& save) {
  Options options;
  options.headless = true;
  options.saveDir = save.dir.string();
  options.prefsImport = save.prefs;
  std::string error;
  if (!session.Start(options, tl::AudioBackend::Silent, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  return true;
}

void Finish(GameSession& session, Run& run) {
  run.z = session.Built().player->Position().z;
  for (const game::TreeType& t : session.Built().gameManager->TreeTypes)
    run.felled += session.Store().GetInt(t._Color, 0);
  session.Finish();
}

// One whole walk of the forest, from the start of a session to its end.
bool WalkTheForest(benchmark::State& state, Run& run) {
  TempSave save(kForestPrefs);
  GameSession session;
  if (!StartSession(state, session, save)) return false;
  tl::Input& input = *session.Built().input;
  for (int f = 0; f < kStartFrames; ++f)
    run.startWorst = std::max(run.startWorst, SpawnAwareFrame(session, run));

  run.walk.reserve(kWalkFrames);
  for (int f = 0; f < kWalkFrames; ++f) {
    const Walk w = WalkAt(f);
    input.ScriptSetAxis("Vertical", w.vertical);
    input.ScriptSetAxis("Horizontal", w.horizontal);
    WalkFrame(run, SpawnAwareFrame(session, run));
    CountTrees(session, f, run);
  }
  Finish(session, run);
  return true;
}

// Into the grass land through its cave door (right of the middle), then on through the crops
// in walk-and-mow beats. The walk's figures count from the point where the crops stand from
// 30 behind the player to 25 ahead, as dense as the field gets.
bool WalkTheGrassLand(benchmark::State& state, Run& run) {
  constexpr float kDoorX = 3.5f;
  constexpr float kFullCropZ = 60;
  constexpr int kMaxApproach = 3600;
  TempSave save(kGrassPrefs);
  GameSession session;
  if (!StartSession(state, session, save)) return false;
  tl::Input& input = *session.Built().input;
  SceneObject* player = session.Built().player;
  int frame = 0;
  auto step = [&]() {
    const glm::vec3 p = player->Position();
    const bool beforeCave = p.z < 10;
    const bool toDoor = beforeCave && p.x < kDoorX - 0.1f;
    input.ScriptSetAxis("Horizontal", toDoor ? 1.0f : 0.0f);
    input.ScriptSetAxis("Vertical", !toDoor && (beforeCave || frame % 60 < 30) ? 1.0f : 0.0f);
    ++frame;
    return SpawnAwareFrame(session, run);
  };
  for (int f = 0; f < kStartFrames; ++f) run.startWorst = std::max(run.startWorst, step());
  for (int f = 0; f < kMaxApproach && player->Position().z < kFullCropZ; ++f) step();
  run.walk.reserve(kWalkFrames);
  for (int f = 0; f < kWalkFrames; ++f) {
    WalkFrame(run, step());
    CountTrees(session, f, run);
  }
  Finish(session, run);
  return true;
}

using WalkFn = bool (*)(benchmark::State&, Run&);

// What the quiet figures need of a walk, through a pipe: `size` bytes moved with `io` (read
// or write), however many calls that takes.
template <class Byte, class Io>
bool Transfer(Io io, int fd, Byte* p, size_t size) {
  while (size > 0) {
    const ssize_t n = io(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
bool WriteAll(int fd, const void* data, size_t size) {
  return Transfer(::write, fd, static_cast<const char*>(data), size);
}
bool ReadAll(int fd, void* data, size_t size) {
  return Transfer(::read, fd, static_cast<char*>(data), size);
}
template <class T>
bool WriteList(int fd, const std::vector<T>& v) {
  const uint64_t n = v.size();
  return WriteAll(fd, &n, sizeof n) && WriteAll(fd, v.data(), n * sizeof(T));
}
template <class T>
bool ReadList(int fd, std::vector<T>& v) {
  uint64_t n = 0;
  if (!ReadAll(fd, &n, sizeof n) || n > (uint64_t{1} << 24)) return false;
  v.resize(n);
  return ReadAll(fd, v.data(), n * sizeof(T));
}

// The parts of a walk that the quiet figures need, in the order they cross the pipe: `list`
// moves each list, `value` each single value, the same way for the writing and the reading.
template <class List, class Value>
bool EachPart(Run& run, List list, Value value) {
  return list(run.frames) && list(run.framesThatMadeTrees) && list(run.walk) &&
         list(run.walkSpawns) && value(run.felled) && value(run.z);
}

// A walk's parts written to, or read from, a pipe or a file.
bool WriteWalk(int out, Run& run) {
  auto writeList = [out](const auto& v) { return WriteList(out, v); };
  auto writeValue = [out](const auto& x) { return WriteAll(out, &x, sizeof x); };
  return EachPart(run, writeList, writeValue);
}
bool ReadWalk(int in, Run& run) {
  auto readList = [in](auto& v) { return ReadList(in, v); };
  auto readValue = [in](auto& x) { return ReadAll(in, &x, sizeof x); };
  return EachPart(run, readList, readValue);
}

// The pool of quiet walks that runs of this program share (see ReportPooled): how many walks
// it stands for, then the walk's parts as they cross the pipe.
bool ReadPool(const fs::path& file, Run& run, uint64_t& walks) {
  const int in = ::open(file.c_str(), O_RDONLY);
  if (in < 0) return false;
  const bool ok = ReadAll(in, &walks, sizeof walks) && ReadWalk(in, run);
  ::close(in);
  return ok;
}
bool WritePool(const fs::path& file, Run& run, uint64_t walks) {
  // Written aside and moved over the old one, so a run cut short leaves the pool as it was.
  const fs::path part = file.string() + ".part";
  const int out = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return false;
  const bool ok = WriteAll(out, &walks, sizeof walks) && WriteWalk(out, run);
  if (::close(out) != 0 || !ok) return false;
  std::error_code ec;
  fs::rename(part, file, ec);
  return !ec;
}

// With TL_FRAME_POOL naming a folder, this run's quiet walk is folded into the one kept there
// for `world` by the runs before it, each frame at its quickest of them all, and the figures
// of that pool are printed with the prefix "pooled_". A machine that is busy through a whole
// run spoils that run's quiet figures, since each walk of it is slowed alike, but hardly the
// pool's, when the runs are spread out in time. A pool that cannot be read, or that holds a
// different walk (another build of the game), is started afresh.
void ReportPooled(benchmark::State& state, const char* world, const Run& quiet, uint64_t walks) {
  const char* dir = std::getenv("TL_FRAME_POOL");
  if (!dir || !*dir) return;
  const fs::path file = fs::path(dir) / (std::string(world) + ".walks");
  Run pool;
  uint64_t pooled = 0;
  if (ReadPool(file, pool, pooled) && SameWalk(pool, quiet)) {
    KeepQuickest(pool, quiet);
    pooled += walks;
  } else {
    pool = quiet;
    pooled = walks;
  }
  if (!WritePool(file, pool, pooled)) {
    std::fprintf(stderr, "frame_bench: cannot keep the pool of walks in %s\n", file.c_str());
    return;
  }
  WalkFigures(state, pool, "pooled_");
  state.counters["pooled_walks"] = static_cast<double>(pooled);
}

// One walk in a child forked from this process as it stands, its frames read back.
bool WalkInChild(benchmark::State& state, WalkFn walk, Run& run) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    Run mine;
    const bool ok = walk(state, mine) && WriteWalk(fds[1], mine);
    ::_exit(ok ? 0 : 1);  // not back into the benchmark's own loop
  }
  ::close(fds[1]);
  const bool ok = ReadWalk(fds[0], run);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The figures of one walk, and the quiet ones of kRepeats. The other walks are made first, in
// children that start from this process as it stands; then this one walks.
void Walks(benchmark::State& state, WalkFn walk, const char* world) {
  tl::Log::SetEcho(false);
  for (auto _ : state) {
    std::vector<Run> runs(kRepeats);
    for (size_t i = 1; i < runs.size(); ++i)
      if (!WalkInChild(state, walk, runs[i])) {
        state.SkipWithError("a walk in a child process failed");
        return;
      }
    if (!walk(state, runs.front())) return;
    Report(state, runs.front());
    uint64_t walks = 0;
    const Run quiet = ReportQuiet(state, runs, walks);
    ReportPooled(state, world, quiet, walks);
  }
}

void FrameInForest(benchmark::State& state) { Walks(state, WalkTheForest, "forest"); }
void FrameInGrassLand(benchmark::State& state) { Walks(state, WalkTheGrassLand, "grass"); }

}  // namespace

BENCHMARK(FrameInForest)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();
BENCHMARK(FrameInGrassLand)->Unit(benchmark::kMicrosecond)->Iterations(1)->UseManualTime();

BENCHMARK_MAIN();

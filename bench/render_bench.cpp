// Frames per second of the game drawn at phone size (540×960) by Mesa's software renderer,
// offscreen: once with a full forest around the player, once in the densest grass-land field.
// One benchmark iteration is one whole frame: the game's step, the drawing, and waiting for the
// rasteriser to finish it (there is no buffer swap offscreen, so glFinish stands in for it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <unistd.h>

#include "GameSession.h"
#include "content/SceneBuilder.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kWidth = 540, kHeight = 960;
constexpr float kDt = 1.0f / 60.0f;

// The cut scene is behind both saves; the grass save stands the player before the cave with
// the grass land chosen, so the restore builds the land ahead.
constexpr const char* kForestPrefs = R"({"ints": {"PlayingFirstTime": 1, "IsDorthyFollowing": 1}})";
constexpr const char* kGrassPrefs =
    R"({"ints": {"PlayingFirstTime": 1, "IsDorthyFollowing": 1, "IsinGrassLand": 1},)"
    R"( "floats": {"PlayerZ": 0, "CurrentZ": 0}})";

enum class Field { Forest, Grass };

// One prepared game with its own save directory. The game's behaviours keep process-wide
// instances, so only one world lives at a time.
struct World {
  ~World() {
    session.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  std::unique_ptr<GameSession> session;
  Field field = Field::Forest;
  int frame = 0;  // frames stepped since the start, for the walk's beat
};

// The drawing side outlives the worlds: one context and one renderer for the whole run.
struct Gpu {
  tl::OffscreenContext context;
  tl::Renderer renderer;
  bool ready = false;
  std::string error;
};

std::unique_ptr<Gpu>& GpuSlot() {
  static std::unique_ptr<Gpu> gpu;
  return gpu;
}

Gpu& TheGpu() {
  std::unique_ptr<Gpu>& gpu = GpuSlot();
  if (!gpu) {
    gpu = std::make_unique<Gpu>();
    gpu->ready =
        gpu->context.Create(kWidth, kHeight, &gpu->error) && gpu->renderer.Init(&gpu->error);
  }
  return *gpu;
}

std::unique_ptr<World>& TheWorld() {
  static std::unique_ptr<World> world;
  return world;
}

// Chopping needs the player to stand still against a tree, so the forest walk goes in beats:
// forward until a trunk stops it, stand while the axe swings, on through the gap; every fourth
// beat a short sideways step.
void ForestWalk(tl::Input& input, int frame) {
  const int beat = frame / 90, phase = frame % 90;
  input.ScriptSetAxis("Vertical", phase < 30 ? 1.0f : 0.0f);
  const float side = (beat / 4) % 2 == 0 ? 1.0f : -1.0f;
  input.ScriptSetAxis("Horizontal", beat % 4 == 3 && phase < 10 ? side : 0.0f);
}

// Into the grass land through its cave door (right of the middle), then on through the crops
// in walk-and-mow beats.
void GrassWalk(tl::Input& input, const glm::vec3& player, int frame) {
  constexpr float kDoorX = 3.5f;
  const bool beforeCave = player.z < 10;
  if (beforeCave && player.x < kDoorX - 0.1f) {
    input.ScriptSetAxis("Horizontal", 1);
    input.ScriptSetAxis("Vertical", 0);
    return;
  }
  input.ScriptSetAxis("Horizontal", 0);
  input.ScriptSetAxis("Vertical", beforeCave || frame % 60 < 30 ? 1.0f : 0.0f);
}

void StepWorld(World& w) {
  tl::Input& input = *w.session->Built().input;
  if (w.field == Field::Forest)
    ForestWalk(input, w.frame);
  else
    GrassWalk(input, w.session->Built().player->Position(), w.frame);
  w.session->Step(kDt);
  ++w.frame;
}

int StandingTrees(World& w) { return w.session->GetScene().CountWithTag("Tree"); }

// Builds the world for `field` and walks it (undrawn, so quickly) until the field is full.
World* Prepare(Field field, std::string& error) {
  std::unique_ptr<World>& slot = TheWorld();
  if (slot && slot->field == field) return slot.get();
  slot.reset();
  auto w = std::make_unique<World>();
  w->field = field;
  w->dir = fs::temp_directory_path() / ("tl-render-bench-" + std::to_string(::getpid()) +
                                        (field == Field::Forest ? "-f" : "-g"));
  fs::create_directories(w->dir);
  const std::string prefs = (w->dir / "import.json").string();
  std::ofstream(prefs) << (field == Field::Forest ? kForestPrefs : kGrassPrefs);
  Options options;
  options.headless = true;
  options.width = kWidth;
  options.height = kHeight;
  options.saveDir = w->dir.string();
  options.prefsImport = prefs;
  w->session = std::make_unique<GameSession>();
  if (!w->session->Start(options, tl::AudioBackend::Silent, error)) return nullptr;
  if (field == Field::Forest) {
    // 20 s into the walk the rows stand from 30 behind the player to 25 ahead of it.
    for (int f = 0; f < 1200; ++f) StepWorld(*w);
  } else {
    // The land's first row is 25 past the cave; with the player at 60 the crops stand from 30
    // behind it to 25 ahead, as dense as the field gets.
    for (int f = 0; f < 3600 && StandingTrees(*w) < 700; ++f) {
      if (w->session->Built().player->Position().z >= 60) break;
      StepWorld(*w);
    }
  }
  slot = std::move(w);
  return slot.get();
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void DrawField(benchmark::State& state, Field field) {
  tl::Log::SetEcho(false);
  Gpu& gpu = TheGpu();
  if (!gpu.ready) {
    state.SkipWithError(("no offscreen GL: " + gpu.error).c_str());
    return;
  }
  std::string error;
  World* w = Prepare(field, error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  gpu.context.MakeCurrent();
  tl::Scene& scene = w->session->GetScene();
  double total = 0, drawing = 0;
  double drawCalls = 0, instances = 0, triangles = 0, trees = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    StepWorld(*w);
    const auto t1 = Clock::now();
    gpu.renderer.Render(scene);
    glFinish();
    const auto t2 = Clock::now();
    state.SetIterationTime(Seconds(t2 - t0));
    total += Seconds(t2 - t0);
    drawing += Seconds(t2 - t1);
    drawCalls += static_cast<double>(gpu.renderer.Stats().drawCalls);
    instances += static_cast<double>(gpu.renderer.Stats().instances);
    triangles += static_cast<double>(gpu.renderer.Stats().triangles);
    trees += StandingTrees(*w);
  }
  const double n = static_cast<double>(state.iterations());
  if (n == 0 || total <= 0) return;
  state.counters["fps"] = n / total;
  state.counters["draw_fps"] = n / drawing;  // the drawing alone, without the game's step
  state.counters["draw_calls"] = drawCalls / n;
  state.counters["instances"] = instances / n;
  state.counters["triangles"] = triangles / n;
  state.counters["trees"] = trees / n;
}

void FullForest(benchmark::State& state) { DrawField(state, Field::Forest); }
void GrassField(benchmark::State& state) { DrawField(state, Field::Grass); }

}  // namespace

BENCHMARK(FullForest)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(GrassField)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // The world's meshes and the renderer's GL objects go while the context is still current.
  TheWorld().reset();
  if (std::unique_ptr<Gpu>& gpu = GpuSlot(); gpu && gpu->ready) {
    gpu->context.MakeCurrent();
    gpu->renderer.Shutdown();
  }
  GpuSlot().reset();
  benchmark::Shutdown();
  return 0;
}

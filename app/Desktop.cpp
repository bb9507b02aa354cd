#include "Desktop.h"

#include <chrono>
#include <fstream>
#include <cstdio>
#include <vector>

#include "GameSession.h"
#include "Playback.h"
#include "StateDump.h"
#include "StatusLine.h"
#include "Script.h"
#include "game/core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/ui/UiCanvas.h"


int RunDesktop(const Options& given) {
  Options options = given;
  if (!tl::Window::DisplayAvailable()) {
    std::fprintf(stderr,
                 "timberlane: no display found. Play headless with 'scripts/play --headless --frames 600', "
                 "or in a virtual display with 'xvfb-run -a scripts/play'.\n");
    return 1;
  }
  std::string error;
  Playback playback;
  if (!playback.Load(options, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 2;
  }
  tl::Window window;
  if (!window.Open("Timberlane", options.width, options.height, &error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 1;
  }
  tl::Renderer renderer;
  if (!renderer.Init(&error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 1;
  }
  Options run = options;
  const glm::ivec2 fb = window.FramebufferSize();
  run.width = fb.x;
  run.height = fb.y;
  if (const ScriptHeader& h = playback.Header(); h.present && h.width > 0 && (h.width != fb.x || h.height != fb.y))
    tl::Log::Write("warning: the window is " + std::to_string(fb.x) + "x" + std::to_string(fb.y) +
                   ", the recording was made at " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                   "; touches may land elsewhere and the replay part from it");
  GameSession session;
  if (!session.Start(run, tl::AudioBackend::Device, error) || !playback.Begin(session, run, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 2;
  }
  tl::Scene& scene = session.GetScene();
  StateDump dumper(scene, session.Built());
  Recorder& recorder = playback.GetRecorder();
  if (options.autoplay) AddStatusLine(session);
  tl::Input& input = *session.Built().input;
  // In the demo (--autoplay) any real key, click or stick push hands the game to the player.
  window.onKey = [&](int key, bool down) {
    if (down) session.TakeOverFromBot();
    input.KeyEvent(key, down);
  };
  window.onMouseButton = [&](int button, bool down) {
    if (down) session.TakeOverFromBot();
    if (button == 0) input.MouseButton(down);
  };
  window.onCursor = [&](glm::vec2 p) { input.MouseMove(p); };
  window.onGamepadStick = [&](glm::vec2 s) {
    if (glm::length(s) > tl::Input::kGamepadDeadZone) session.TakeOverFromBot();
    input.GamepadAxes(s.x, s.y);
  };
  window.onFramebufferResize = [&](glm::ivec2 size) {
    ScriptEvent e{ScriptEvent::Kind::Resize};
    e.position = size;
    recorder.Add(e);
    scene.SetScreenSize(size);
    tl::UiCanvas::LayoutAll(scene);
  };
  window.onFocus = [&](bool focused) {
    ScriptEvent e{ScriptEvent::Kind::Focus};
    e.down = focused;
    recorder.Add(e);
    focused ? session.Resume() : session.Suspend();
  };
  window.onIconify = [&](bool iconified) {
    ScriptEvent e{ScriptEvent::Kind::Iconify};
    e.down = iconified;
    recorder.Add(e);
    iconified ? session.Suspend() : session.Resume();
  };

  // A scripted, counted or --speed run steps fixed frames so it is reproducible; free play
  // follows the display's pace (the monotonic clock only paces frames, the game never reads
  // it). At --speed X each displayed frame owes X frames: the same frames, shown faster or
  // slower.
  const bool fixed = options.frames >= 0 || !options.script.empty() || !options.replayReport.empty() ||
                     options.speedGiven;
  const long frames = fixed ? playback.Frames(options, -1) : -1;
  auto last = std::chrono::steady_clock::now();
  double owed = 0;
  long f = 0;
  int code = 0;
  while (!window.ShouldClose() && (frames < 0 || f < frames) && code != 3) {
    recorder.BeginFrame(f);
    window.PollEvents();
    float paced = 0;
    if (!fixed) {
      const auto now = std::chrono::steady_clock::now();
      paced = std::chrono::duration<float>(now - last).count();
      last = now;
      if (paced > 0.1f) paced = 0.1f;  // after a stall, do not leap
      if (paced <= 0) paced = 1e-4f;
    }
    owed += fixed ? options.speed : 1.0;
    for (; owed >= 1 && (frames < 0 || f < frames); owed -= 1, ++f) {
      const float dt = playback.BeforeStep(f, session, nullptr, paced);
      session.Step(dt);
      playback.AfterStep(f, session, dumper);
      if (session.InvariantBroken()) {
        code = 3;
        ++f;
        break;
      }
    }
    if (code == 3) break;
    renderer.Render(scene);
    const bool lastFrame = frames >= 0 && f == frames;
    if (lastFrame && !options.screenshot.empty() &&
        !tl::WritePng(options.screenshot, scene.ScreenSize().x, scene.ScreenSize().y, &error)) {
      std::fprintf(stderr, "timberlane: %s\n", error.c_str());
      code = 1;
    }
    window.SwapBuffers();
  }
  playback.Finish(f, session);
  if (!options.prefsExport.empty()) {
    std::ofstream out(options.prefsExport);
    if (out) out << session.Store().ToJson().dump(2) << "\n";
  }
  session.Finish();
  return code;
}

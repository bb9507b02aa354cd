#include "Desktop.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "GameSession.h"
#include "Script.h"
#include "game/core/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/ui/UiCanvas.h"

namespace {

// Focus lost or window minimised: pause as "Setting" does, silence the sound, and make sure
// the progress is on disk. The player resumes with "CloseSetting".
void Suspend(GameSession& session) {
  if (game::GameManager* gm = game::GameManager::Instance) gm->DoPause();
  if (session.Built().audio) session.Built().audio->SetPaused(true);
  session.Store().Flush();
}

}  // namespace

int RunDesktop(const Options& options) {
  if (!tl::Window::DisplayAvailable()) {
    std::fprintf(stderr,
                 "timberlane: no display found. Play headless with 'scripts/play --headless --frames 600', "
                 "or in a virtual display with 'xvfb-run -a scripts/play'.\n");
    return 1;
  }
  std::string error;
  std::vector<ScriptEvent> script;
  if (!options.script.empty() && !LoadScript(options.script, script, error)) {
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
  GameSession session;
  if (!session.Start(run, tl::AudioBackend::Device, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 2;
  }
  tl::Scene& scene = session.GetScene();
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
    scene.SetScreenSize(size);
    tl::UiCanvas::LayoutAll(scene);
  };
  window.onFocus = [&](bool focused) {
    if (!focused) Suspend(session);
    else if (session.Built().audio) session.Built().audio->SetPaused(false);
  };
  window.onIconify = [&](bool iconified) {
    if (iconified) Suspend(session);
    else if (session.Built().audio) session.Built().audio->SetPaused(false);
  };

  // A scripted or counted run steps fixed frames so it is reproducible; free play follows the
  // display's pace (the monotonic clock only paces frames, the game never reads it).
  const bool fixed = options.frames >= 0 || !script.empty();
  auto last = std::chrono::steady_clock::now();
  size_t next = 0;
  int code = 0;
  for (long f = 0; !window.ShouldClose() && (options.frames < 0 || f < options.frames); ++f) {
    window.PollEvents();
    for (; next < script.size() && script[next].frame <= f; ++next) {
      const ScriptEvent& e = script[next];
      if (e.kind == ScriptEvent::Kind::Axes)
        for (const auto& [name, value] : e.axes) input.ScriptSetAxis(name, value);
      else if (e.kind == ScriptEvent::Kind::Press)
        input.ScriptPress(e.name);
      else if (e.kind == ScriptEvent::Kind::Touch)
        input.ScriptTouch(e.phase, e.position);
    }
    float dt = options.dt;
    if (!fixed) {
      const auto now = std::chrono::steady_clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (dt > 0.1f) dt = 0.1f;  // after a stall, do not leap
    }
    session.Step(dt);
    if (session.InvariantBroken()) {
      code = 3;
      break;
    }
    renderer.Render(scene);
    const bool lastFrame = options.frames >= 0 && f + 1 == options.frames;
    if (lastFrame && !options.screenshot.empty() &&
        !tl::WritePng(options.screenshot, scene.ScreenSize().x, scene.ScreenSize().y, &error)) {
      std::fprintf(stderr, "timberlane: %s\n", error.c_str());
      code = 1;
    }
    window.SwapBuffers();
  }
  session.Finish();
  return code;
}

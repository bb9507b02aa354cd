#include "PlayLoop.h"

#include <cstdio>

#include "game/core/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/BackgroundWork.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/ui/UiCanvas.h"

PlayLoop::PlayLoop() = default;

PlayLoop::~PlayLoop() = default;

bool PlayLoop::Open(const Options& options, std::string& error, int& code) {
  options_ = options;
  if (!options.script.empty() && !LoadScript(options.script, script_, error)) {
    code = 2;
    return false;
  }
  window_ = std::make_unique<tl::Window>();
  if (!window_->Open("Timberlane", options.width, options.height, &error)) {
    code = 1;
    return false;
  }
  renderer_ = std::make_unique<tl::Renderer>();
  if (!renderer_->Init(&error)) {
    code = 1;
    return false;
  }
  Options run = options;
  const glm::ivec2 fb = window_->FramebufferSize();
  run.width = fb.x;
  run.height = fb.y;
  if (!session_.Start(run, tl::AudioBackend::Device, error)) {
    code = 2;
    return false;
  }
  tl::Scene& scene = session_.GetScene();
  tl::Input& input = *session_.Built().input;
  window_->onKey = [&input](int key, bool down) { input.KeyEvent(key, down); };
  window_->onMouseButton = [&input](int button, bool down) {
    if (button == 0) input.MouseButton(down);
  };
  window_->onCursor = [&input](glm::vec2 p) { input.MouseMove(p); };
  window_->onFinger = [&input](int finger, tl::FingerPhase phase, glm::vec2 p) {
    tl::TouchPhase to = tl::TouchPhase::Moved;
    if (phase == tl::FingerPhase::Down) to = tl::TouchPhase::Began;
    if (phase == tl::FingerPhase::Up) to = tl::TouchPhase::Ended;
    if (phase == tl::FingerPhase::Cancel) to = tl::TouchPhase::Canceled;
    input.FingerEvent(finger, to, p);
  };
  window_->onGamepadStick = [&input](glm::vec2 s) { input.GamepadAxes(s.x, s.y); };
  window_->onFramebufferResize = [&scene](glm::ivec2 size) {
    scene.SetScreenSize(size);
    tl::UiCanvas::LayoutAll(scene);
  };
  window_->onFocus = [this](bool focused) { focused ? Resume() : Suspend(); };
  window_->onIconify = [this](bool iconified) { iconified ? Suspend() : Resume(); };

  // A scripted or counted run steps fixed frames so it is reproducible; free play follows the
  // display's pace (the monotonic clock only paces frames, the game never reads it).
  fixed_ = options.frames >= 0 || !script_.empty();
  last_ = std::chrono::steady_clock::now();
  return true;
}

// Focus lost, minimised or the page hidden: pause as "Setting" does, silence the sound, and
// make sure the progress is saved. The player resumes with "CloseSetting".
void PlayLoop::Suspend() {
  if (game::GameManager* gm = game::GameManager::Instance) gm->DoPause();
  if (session_.Built().audio) session_.Built().audio->SetPaused(true);
  session_.Store().Flush();
}

void PlayLoop::Resume() {
  if (session_.Built().audio) session_.Built().audio->SetPaused(false);
  // After a stall the next frame must not leap.
  last_ = std::chrono::steady_clock::now();
}

bool PlayLoop::Frame() {
  if (finished_ || window_->ShouldClose() || (options_.frames >= 0 && frame_ >= options_.frames))
    return false;
  tl::Input& input = *session_.Built().input;
  tl::Scene& scene = session_.GetScene();
  window_->PollEvents();
  for (; next_ < script_.size() && script_[next_].frame <= frame_; ++next_) {
    const ScriptEvent& e = script_[next_];
    if (e.kind == ScriptEvent::Kind::Axes)
      for (const auto& [name, value] : e.axes) input.ScriptSetAxis(name, value);
    else if (e.kind == ScriptEvent::Kind::Press)
      input.ScriptPress(e.name);
    else if (e.kind == ScriptEvent::Kind::Touch)
      input.ScriptTouch(e.phase, e.position);
  }
  float dt = options_.dt;
  if (!fixed_) {
    const auto now = std::chrono::steady_clock::now();
    dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    if (dt > 0.1f) dt = 0.1f;  // after a stall, do not leap
  }
  session_.Step(dt);
  renderer_->Render(scene);
  const bool lastFrame = options_.frames >= 0 && frame_ + 1 == options_.frames;
  std::string error;
  if (lastFrame && !options_.screenshot.empty() &&
      !tl::WritePng(options_.screenshot, scene.ScreenSize().x, scene.ScreenSize().y, &error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    code_ = 1;
  }
  window_->SwapBuffers();
  tl::MainLoopWork::Run();  // the work that has no thread of its own here, between frames
  ++frame_;
  return true;
}

int PlayLoop::Finish() {
  if (!finished_) session_.Finish();
  finished_ = true;
  return code_;
}

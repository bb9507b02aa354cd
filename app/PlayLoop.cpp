#include "PlayLoop.h"

#include <cstdio>

#include "RunOptions.h"
#include "StatusLine.h"
#include "game/core/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/ui/UiCanvas.h"

PlayLoop::PlayLoop() = default;

PlayLoop::~PlayLoop() = default;

bool PlayLoop::Open(const Options& options, std::string& error, int& code) {
  options_ = options;
  // A recording fills in the seed, frame time and size the command line left out.
  if (!PrepareRun(options_, playback_, error)) {
    code = 2;
    return false;
  }
  const Options& opts = options_;
  window_ = std::make_unique<tl::Window>();
  if (!window_->Open("Timberlane", opts.width, opts.height, &error)) {
    code = 1;
    return false;
  }
  renderer_ = std::make_unique<tl::Renderer>();
  if (!renderer_->Init(&error)) {
    code = 1;
    return false;
  }
  Options run = opts;
  const glm::ivec2 fb = window_->FramebufferSize();
  run.width = fb.x;
  run.height = fb.y;
  if (const ScriptHeader& h = playback_.Header();
      h.present && h.width > 0 && (h.width != fb.x || h.height != fb.y))
    tl::Log::Write("warning: the window is " + std::to_string(fb.x) + "x" + std::to_string(fb.y) +
                   ", the recording was made at " + std::to_string(h.width) + "x" +
                   std::to_string(h.height) +
                   "; touches may land elsewhere and the replay part from it");
  if (!session_.Start(run, tl::AudioBackend::Device, error) ||
      !playback_.Begin(session_, run, error)) {
    code = 2;
    return false;
  }
  tl::Scene& scene = session_.GetScene();
  tl::Input& input = *session_.Built().input;
  dumper_ = std::make_unique<StateDump>(scene, session_.Built());
  if (opts.autoplay) AddStatusLine(session_);
  // In the demo (--autoplay) any real key, click, touch or stick push hands the game over.
  GameSession& session = session_;
  window_->onKey = [&input, &session](int key, bool down) {
    if (down) session.TakeOverFromBot();
    input.KeyEvent(key, down);
  };
  window_->onMouseButton = [&input, &session](int button, bool down) {
    if (down) session.TakeOverFromBot();
    if (button == 0) input.MouseButton(down);
  };
  window_->onCursor = [&input](glm::vec2 p) { input.MouseMove(p); };
  window_->onFinger = [&input, &session](int finger, tl::FingerPhase phase, glm::vec2 p) {
    if (phase == tl::FingerPhase::Down) session.TakeOverFromBot();
    tl::TouchPhase to = tl::TouchPhase::Moved;
    if (phase == tl::FingerPhase::Down) to = tl::TouchPhase::Began;
    if (phase == tl::FingerPhase::Up) to = tl::TouchPhase::Ended;
    if (phase == tl::FingerPhase::Cancel) to = tl::TouchPhase::Canceled;
    input.FingerEvent(finger, to, p);
  };
  window_->onGamepadStick = [&input, &session](glm::vec2 s) {
    if (glm::length(s) > tl::Input::kGamepadDeadZone) session.TakeOverFromBot();
    input.GamepadAxes(s.x, s.y);
  };
  Recorder& recorder = playback_.GetRecorder();
  window_->onFramebufferResize = [&scene, &recorder](glm::ivec2 size) {
    ScriptEvent e{ScriptEvent::Kind::Resize};
    e.position = size;
    recorder.Add(e);
    scene.SetScreenSize(size);
    tl::UiCanvas::LayoutAll(scene);
  };
  window_->onFocus = [this, &recorder](bool focused) {
    ScriptEvent e{ScriptEvent::Kind::Focus};
    e.down = focused;
    recorder.Add(e);
    focused ? Resume() : Suspend();
  };
  window_->onIconify = [this, &recorder](bool iconified) {
    ScriptEvent e{ScriptEvent::Kind::Iconify};
    e.down = iconified;
    recorder.Add(e);
    iconified ? Suspend() : Resume();
  };

  // A scripted, counted or --speed run steps fixed frames so it is reproducible; free play
  // follows the display's pace (the monotonic clock only paces frames, the game never reads
  // it). At --speed X each displayed frame owes X frames: the same frames, shown faster or
  // slower.
  fixed_ =
      opts.frames >= 0 || !opts.script.empty() || !opts.replayReport.empty() || opts.speedGiven;
  frames_ = fixed_ ? playback_.Frames(opts, -1) : -1;
  last_ = std::chrono::steady_clock::now();
  return true;
}

// Focus lost, minimised or the page hidden: pause as "Setting" does, silence the sound, and
// make sure the progress is saved. The player resumes with "CloseSetting".
void PlayLoop::Suspend() { session_.Suspend(); }

void PlayLoop::Resume() {
  session_.Resume();
  // After a stall the next frame must not leap.
  last_ = std::chrono::steady_clock::now();
}

bool PlayLoop::Frame() {
  if (finished_ || window_->ShouldClose() || (frames_ >= 0 && frame_ >= frames_) || code_ == 3)
    return false;
  tl::Scene& scene = session_.GetScene();
  playback_.GetRecorder().BeginFrame(frame_);
  window_->PollEvents();
  float paced = 0;
  if (!fixed_) {
    const auto now = std::chrono::steady_clock::now();
    paced = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    if (paced > 0.1f) paced = 0.1f;  // after a stall, do not leap
    if (paced <= 0) paced = 1e-4f;
  }
  owed_ += fixed_ ? options_.speed : 1.0;
  for (; owed_ >= 1 && (frames_ < 0 || frame_ < frames_); owed_ -= 1, ++frame_) {
    const float dt = playback_.BeforeStep(frame_, session_, nullptr, paced);
    session_.Step(dt);
    playback_.AfterStep(frame_, session_, *dumper_);
    if (session_.InvariantBroken()) {
      code_ = 3;
      ++frame_;
      return false;
    }
  }
  renderer_->Render(scene);
  const bool lastFrame = frames_ >= 0 && frame_ == frames_;
  std::string error;
  if (lastFrame && !options_.screenshot.empty() &&
      !tl::WritePng(options_.screenshot, scene.ScreenSize().x, scene.ScreenSize().y, &error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    code_ = 1;
  }
  window_->SwapBuffers();
  tl::MainLoopWork::Run();  // the work that has no thread of its own here, between frames
  return true;
}

int PlayLoop::Finish() {
  if (finished_) return code_;
  finished_ = true;
  playback_.Finish(frame_, session_);
  std::string error;
  if (!ExportPrefs(options_, session_.Store(), error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    if (code_ == 0) code_ = 2;
  }
  session_.Finish();
  return code_;
}

// The browser's window is the page's canvas (#canvas) with a WebGL 2 context. Events come
// from the page through emscripten's HTML5 callbacks, between frames: touches per finger
// (so one tap is one press and a second finger works), mouse, keys, and the page being
// hidden. The canvas's drawing size follows its size on the page times the screen's pixel
// ratio, capped, so a dense phone screen stays sharp without drawing four times the pixels.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/input/Keys.h"
#include "platform/render/Window.h"

namespace tl {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxPixelRatio = 2.0;

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE g_context = 0;
bool g_shouldClose = false;

// KeyboardEvent.code, which names the key's place whatever the layout, to the key codes the
// rest of the engine uses.
int KeyCode(const char* code) {
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
    return code[3];
  if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0)
    return code[5];
  struct Named {
    const char* code;
    int key;
  };
  static const Named named[] = {
      {"Space", key::Space},       {"Escape", key::Escape},    {"Enter", key::Enter},
      {"NumpadEnter", key::Enter}, {"ArrowRight", key::Right}, {"ArrowLeft", key::Left},
      {"ArrowDown", key::Down},    {"ArrowUp", key::Up},
  };  // F11 stays with the browser, whose own full screen it is
  for (const Named& n : named)
    if (std::strcmp(code, n.code) == 0) return n.key;
  return -1;
}

}  // namespace

Window::~Window() { Close(); }

bool Window::DisplayAvailable() { return true; }

bool Window::Open(const std::string&, int, int, std::string* error) {
  Close();
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_TRUE;
  attrs.antialias = EM_TRUE;
  attrs.preserveDrawingBuffer =
      EM_FALSE;  // no copy per frame; page screenshots see the composited frame
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  g_context = emscripten_webgl_create_context(kCanvas, &attrs);
  if (g_context <= 0) {
    if (error) *error = "cannot open a window: this browser offers no WebGL 2";
    return false;
  }
  emscripten_webgl_make_context_current(g_context);
  window_ = reinterpret_cast<GLFWwindow*>(this);  // only ever compared with null here
  g_shouldClose = false;
  InstallCallbacks(window_);
  framebuffer_ = glm::ivec2(0);
  PollEvents();  // sizes the canvas
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ = std::string(v ? v : "?") + " on " + (r ? r : "?");
  return true;
}

void Window::Close() {
  if (!window_) return;
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(g_context);
  g_context = 0;
  window_ = nullptr;
}

void Window::InstallCallbacks(GLFWwindow* w) {
  Window* self = reinterpret_cast<Window*>(w);
  const auto key = [](int type, const EmscriptenKeyboardEvent* e, void* user) -> EM_BOOL {
    Window* win = static_cast<Window*>(user);
    const int code = KeyCode(e->code);
    if (code < 0) return EM_FALSE;  // the page keeps the keys we do not use
    if (e->repeat) return EM_TRUE;
    if (win->onKey) win->onKey(code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
  };
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, key);

  const auto mouse = [](int type, const EmscriptenMouseEvent* e, void* user) -> EM_BOOL {
    Window* win = static_cast<Window*>(user);
    if (win->onCursor) win->onCursor(win->ToPixels(e->targetX, e->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && win->onMouseButton)
      win->onMouseButton(e->button, true);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && win->onMouseButton)
      win->onMouseButton(e->button, false);
    return EM_TRUE;
  };
  emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, mouse);
  emscripten_set_mousemove_callback(kCanvas, self, EM_TRUE, mouse);

  // Taking the touch events (returning true) keeps the browser from also sending the mouse
  // events it emulates, which would press every button twice.
  const auto touch = [](int type, const EmscriptenTouchEvent* e, void* user) -> EM_BOOL {
    Window* win = static_cast<Window*>(user);
    FingerPhase phase = FingerPhase::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = FingerPhase::Down;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = FingerPhase::Up;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = FingerPhase::Cancel;
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      if (win->onFinger)
        win->onFinger(static_cast<int>(t.identifier), phase, win->ToPixels(t.targetX, t.targetY));
    }
    return EM_TRUE;
  };
  emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, touch);
  emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, touch);
  emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, touch);
  emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, touch);

  // A hidden page (another tab, the phone locked, the page closing) is the phone's minimise.
  emscripten_set_visibilitychange_callback(
      self, EM_TRUE, [](int, const EmscriptenVisibilityChangeEvent* e, void* user) -> EM_BOOL {
        Window* win = static_cast<Window*>(user);
        if (win->onIconify) win->onIconify(e->hidden != 0);
        return EM_FALSE;
      });
}

glm::vec2 Window::ToPixels(double x, double y) const {
  // Positions come in CSS pixels from the canvas's top-left.
  const glm::ivec2 css = WindowSize();
  const double sx = css.x > 0 ? static_cast<double>(framebuffer_.x) / css.x : 1.0;
  const double sy = css.y > 0 ? static_cast<double>(framebuffer_.y) / css.y : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>((css.y - y) * sy)};
}

void Window::PollEvents() {
  if (!window_) return;
  // The page lays the canvas out; the drawing size follows it here, once per frame.
  const glm::ivec2 css = WindowSize();
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  const glm::ivec2 want(std::max(1, static_cast<int>(std::lround(css.x * ratio))),
                        std::max(1, static_cast<int>(std::lround(css.y * ratio))));
  if (want == framebuffer_) return;
  const bool first = framebuffer_ == glm::ivec2(0);
  framebuffer_ = want;
  emscripten_set_canvas_element_size(kCanvas, want.x, want.y);
  if (!first && onFramebufferResize) onFramebufferResize(want);
}

void Window::SwapBuffers() {}  // the browser shows the frame when the frame callback returns

bool Window::ShouldClose() const { return !window_ || g_shouldClose; }

void Window::SetShouldClose(bool close) { g_shouldClose = close; }

void Window::MakeCurrent() {
  if (window_) emscripten_webgl_make_context_current(g_context);
}

glm::ivec2 Window::FramebufferSize() const { return framebuffer_; }

glm::ivec2 Window::WindowSize() const {
  double w = 0, h = 0;
  if (!window_ || emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS)
    return glm::ivec2(0);
  return {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
}

bool Window::Focused() const { return window_ != nullptr; }

bool Window::Iconified() const {
  EmscriptenVisibilityChangeEvent v;
  return window_ && emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS && v.hidden;
}

// Full screen needs the player's gesture: the page's own button asks for it.
void Window::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (on)
    emscripten_request_fullscreen(kCanvas, EM_TRUE);
  else
    emscripten_exit_fullscreen();
  fullscreen_ = on;
}

}  // namespace tl

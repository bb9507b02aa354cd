/*
 * Opens a GLFW window with a GL context and passes the library's C callbacks on to the
 * std::function members of Window. GLFW is shared through a process-wide user count: the first
 * user starts it and the last one terminates it, so each successful InitGlfw needs one
 * ReleaseGlfw. PollEvents drives input: window events arrive through the callbacks inside it, then
 * the first gamepad is compared with the state kept from the previous poll. Without an open
 * window, polling, swapping and full-screen calls do nothing and ShouldClose is true.
 */
#include "platform/render/Window.h"

#include <algorithm>
#include <cmath>

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include "platform/core/Log.h"
#include "platform/input/Keys.h"

namespace tl {

namespace {

// The engine's key codes are the library's own: a key is passed on as it comes.
static_assert(key::Space == GLFW_KEY_SPACE && key::Num1 == GLFW_KEY_1 && key::Num4 == GLFW_KEY_4);
static_assert(key::A == GLFW_KEY_A && key::M == GLFW_KEY_M && key::X == GLFW_KEY_X);
static_assert(key::Escape == GLFW_KEY_ESCAPE && key::Enter == GLFW_KEY_ENTER);
static_assert(key::Right == GLFW_KEY_RIGHT && key::Left == GLFW_KEY_LEFT);
static_assert(key::Down == GLFW_KEY_DOWN && key::Up == GLFW_KEY_UP);
static_assert(key::F3 == GLFW_KEY_F3 && key::F11 == GLFW_KEY_F11);
int KeyCode(int glfwKey) { return glfwKey; }

std::string& LastGlfwError() {
  static std::string error;
  return error;
}

// GLFW reports failures only through this callback, so the latest text is kept for Open to quote.
void OnGlfwError(int, const char* description) {
  LastGlfwError() = description ? description : "?";
}

int& GlfwUsers() {
  static int users = 0;
  return users;
}

bool InitGlfw(std::string* error) {
  // Set before glfwInit, which GLFW allows, so that a failed start also leaves its reason.
  glfwSetErrorCallback(OnGlfwError);
  if (GlfwUsers() > 0 || glfwInit()) {
    GlfwUsers() += 1;
    return true;
  }
  if (error) *error = "cannot open a window: " + LastGlfwError();
  return false;
}

void ReleaseGlfw() {
  if (GlfwUsers() > 0 && --GlfwUsers() == 0) glfwTerminate();
}

Window* Self(GLFWwindow* w) { return static_cast<Window*>(glfwGetWindowUserPointer(w)); }

}  // namespace

Window::~Window() { Close(); }

bool Window::DisplayAvailable() {
  if (GlfwUsers() > 0) return true;
  std::string error;
  // With no user yet, the only way to find out is to start GLFW; the share is given back at once,
  // which shuts it down again.
  if (!InitGlfw(&error)) return false;
  ReleaseGlfw();
  return true;
}

bool Window::Open(const std::string& title, int width, int height, std::string* error) {
  Close();
  if (!InitGlfw(error)) return false;
  if (width <= 0 || height <= 0) {
    width = 540;
    height = 960;
  }
  // A portrait window taller than the screen would hide the HUD's bottom row: fit the work area.
  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    glfwGetMonitorWorkarea(monitor, &wx, &wy, &ww, &wh);
    if (ww > 0 && wh > 0) {
      // The factor is at most 1, so windows only shrink, and both sides use it to keep the
      // proportions. For 540 x 960 on a 1366 x 728 work area it is 0.92 * 728 / 960 = 0.698,
      // giving 376 x 669. The remaining 8 percent leaves room for the title bar and borders.
      const float fit = std::min({1.0f, 0.92f * static_cast<float>(ww) / static_cast<float>(width),
                                  0.92f * static_cast<float>(wh) / static_cast<float>(height)});
      width = std::max(1, static_cast<int>(std::floor(static_cast<float>(width) * fit)));
      height = std::max(1, static_cast<int>(std::floor(static_cast<float>(height) * fit)));
    }
  }
  // Hints persist between windows, so those of an earlier Open, such as the desktop GL fallback,
  // are reset first.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_SAMPLES, 4);
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (!window_) {
    // Desktops without GL ES: the same calls work on a 3.3 core context.
    const std::string esError = LastGlfwError();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    // The major version hint is still 3, so this asks for 3.3.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    window_ = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!window_) {
      if (error) *error = "cannot open a window: " + esError;
      // Close returns early when window_ is null, so the share taken by InitGlfw must be given
      // back here.
      ReleaseGlfw();
      return false;
    }
  }
  // The callbacks find their Window through this pointer, so it is set before they are installed.
  // It also means the object must stay at one address while open, which the deleted copy
  // operations help to keep.
  glfwSetWindowUserPointer(window_, this);
  glfwMakeContextCurrent(window_);
  // Acts on the current context, so it has to follow glfwMakeContextCurrent.
  glfwSwapInterval(1);
  InstallCallbacks(window_);
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ = std::string(v ? v : "?") + " on " + (r ? r : "?");
  fullscreen_ = false;
  gamepadSeen_ = false;
  return true;
}

void Window::Close() {
  if (!window_) return;
  glfwDestroyWindow(window_);
  window_ = nullptr;
  // Comes after the window is destroyed, as it may terminate the library.
  ReleaseGlfw();
}

void Window::InstallCallbacks(GLFWwindow* w) {
  glfwSetKeyCallback(w, [](GLFWwindow* gw, int key, int, int action, int) {
    Window* self = Self(gw);
    if (action == GLFW_REPEAT) return;
    // F11 is handled here and still passed to onKey below.
    if (key == GLFW_KEY_F11 && action == GLFW_PRESS) self->ToggleFullscreen();
    if (self->onKey) self->onKey(KeyCode(key), action == GLFW_PRESS);
  });
  glfwSetMouseButtonCallback(w, [](GLFWwindow* gw, int button, int action, int) {
    Window* self = Self(gw);
    if (self->onMouseButton) self->onMouseButton(button, action == GLFW_PRESS);
  });
  glfwSetCursorPosCallback(w, [](GLFWwindow* gw, double x, double y) {
    Window* self = Self(gw);
    if (self->onCursor) self->onCursor(self->ToPixels(x, y));
  });
  glfwSetScrollCallback(w, [](GLFWwindow* gw, double x, double y) {
    Window* self = Self(gw);
    if (self->onScroll) self->onScroll({static_cast<float>(x), static_cast<float>(y)});
  });
  glfwSetWindowFocusCallback(w, [](GLFWwindow* gw, int focused) {
    Window* self = Self(gw);
    if (self->onFocus) self->onFocus(focused == GLFW_TRUE);
  });
  glfwSetWindowIconifyCallback(w, [](GLFWwindow* gw, int iconified) {
    Window* self = Self(gw);
    if (self->onIconify) self->onIconify(iconified == GLFW_TRUE);
  });
  glfwSetWindowCloseCallback(w, [](GLFWwindow* gw) {
    Window* self = Self(gw);
    if (self->onCloseRequest) self->onCloseRequest();
  });
  glfwSetFramebufferSizeCallback(w, [](GLFWwindow* gw, int width, int height) {
    Window* self = Self(gw);
    if (self->onFramebufferResize) self->onFramebufferResize({width, height});
  });
}

// Scales window units to framebuffer pixels and flips y, since GLFW measures from the top-left. In
// a 540 x 960 window with a 1080 x 1920 framebuffer, the cursor at (100, 60) becomes (100 * 2,
// (960 - 60) * 2) = (200, 1800). A zero window size, as when minimised, uses a scale of 1 instead
// of dividing by zero.
glm::vec2 Window::ToPixels(double x, double y) const {
  const glm::ivec2 win = WindowSize();
  const glm::ivec2 fb = FramebufferSize();
  const double sx = win.x > 0 ? static_cast<double>(fb.x) / win.x : 1.0;
  const double sy = win.y > 0 ? static_cast<double>(fb.y) / win.y : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>((win.y - y) * sy)};
}

void Window::PollEvents() {
  if (!window_) return;
  glfwPollEvents();
  // A callback may have called Close during the poll, so the window is checked again.
  if (!window_) return;
  GLFWgamepadstate state;
  if (glfwJoystickIsGamepad(GLFW_JOYSTICK_1) && glfwGetGamepadState(GLFW_JOYSTICK_1, &state)) {
    gamepadSeen_ = true;
    // GLFW's stick axis is positive downwards; negating it makes up positive.
    glm::vec2 stick(state.axes[GLFW_GAMEPAD_AXIS_LEFT_X], -state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]);
    if (glm::length(stick) < 0.15f) stick = glm::vec2(0);  // worn sticks rest a little off centre
    if (onGamepadStick) onGamepadStick(glm::clamp(stick, glm::vec2(-1), glm::vec2(1)));
    for (int b = 0; b <= GLFW_GAMEPAD_BUTTON_LAST; ++b) {
      // Only changes are reported, so a held button gives one call when pressed and one when let
      // go.
      if (state.buttons[b] == gamepadButtons_[b]) continue;
      gamepadButtons_[b] = state.buttons[b];
      if (onGamepadButton) onGamepadButton(b, state.buttons[b] == GLFW_PRESS);
    }
  } else if (gamepadSeen_) {
    // Unplugged: let go of everything once.
    gamepadSeen_ = false;
    // Without this, a stick held while the pad was pulled out would go on steering, as no further
    // state arrives.
    if (onGamepadStick) onGamepadStick(glm::vec2(0));
    for (int b = 0; b <= GLFW_GAMEPAD_BUTTON_LAST; ++b) {
      if (gamepadButtons_[b] && onGamepadButton) onGamepadButton(b, false);
      gamepadButtons_[b] = 0;
    }
  }
}

void Window::SwapBuffers() {
  if (window_) glfwSwapBuffers(window_);
}

// True without a window, so a loop that waits for this also ends after Close.
bool Window::ShouldClose() const { return !window_ || glfwWindowShouldClose(window_); }

void Window::SetShouldClose(bool close) {
  if (window_) glfwSetWindowShouldClose(window_, close ? GLFW_TRUE : GLFW_FALSE);
}

void Window::MakeCurrent() {
  if (window_) glfwMakeContextCurrent(window_);
}

glm::ivec2 Window::FramebufferSize() const {
  glm::ivec2 s(0);
  if (window_) glfwGetFramebufferSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::WindowSize() const {
  glm::ivec2 s(0);
  if (window_) glfwGetWindowSize(window_, &s.x, &s.y);
  return s;
}

bool Window::Focused() const { return window_ && glfwGetWindowAttrib(window_, GLFW_FOCUSED); }

bool Window::Iconified() const { return window_ && glfwGetWindowAttrib(window_, GLFW_ICONIFIED); }

void Window::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (on) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    if (!mode) {
      Log::Error("full screen: no monitor to use");
      return;
    }
    // Saved before the switch, since afterwards these calls would return the full-screen
    // placement; leaving full screen restores from them.
    glfwGetWindowPos(window_, &windowedPos_.x, &windowedPos_.y);
    glfwGetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
    glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
  } else {
    glfwSetWindowMonitor(window_, nullptr, windowedPos_.x, windowedPos_.y, windowedSize_.x,
                         windowedSize_.y, GLFW_DONT_CARE);
  }
  // Reached only after a switch was requested; the early return for a missing monitor leaves the
  // flag as it was, so a later toggle tries again.
  fullscreen_ = on;
  glfwSwapInterval(1);
}

}  // namespace tl

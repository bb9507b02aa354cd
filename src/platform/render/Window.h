#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

struct GLFWwindow;

namespace tl {

// What a finger did, as the screen reports it.
enum class FingerPhase { Down, Move, Up, Cancel };

// The window with its GL ES 3 context: on a desktop a GLFW window (desktop GL 3.3 core where
// ES is missing), vsync on, resizable, F11 for full screen; in a browser the page's canvas
// with WebGL 2 (render/desktop/Window.cpp, render/web/Window.cpp). Sizes the scene should
// draw at are framebuffer pixels, which differ from window units on high-DPI screens. Input
// arrives through the callbacks (during PollEvents on a desktop, between frames in a
// browser); positions are framebuffer pixels from the bottom-left.
class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Whether a window could be opened at all (a display server is reachable).
  static bool DisplayAvailable();
  // Opens the window, scaled down to fit the monitor's work area, with its context current.
  // False with a one-line reason (e.g. "X11: The DISPLAY environment variable is missing").
  bool Open(const std::string& title, int width = 540, int height = 960,
            std::string* error = nullptr);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  void PollEvents();  // delivers callbacks; polls the gamepad
  void SwapBuffers();
  bool ShouldClose() const;
  void SetShouldClose(bool close);
  void MakeCurrent();

  glm::ivec2 FramebufferSize() const;  // pixels
  glm::ivec2 WindowSize() const;       // window units
  bool Fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool Focused() const;
  bool Iconified() const;
  const std::string& ContextDescription() const { return description_; }  // "OpenGL ES 3.2 ..."
  GLFWwindow* Handle() const { return window_; }

  // Input and window events. Key codes are GLFW's; repeats are not reported.
  std::function<void(int key, bool down)> onKey;
  std::function<void(int button, bool down)> onMouseButton;
  std::function<void(glm::vec2 pixels)> onCursor;
  std::function<void(glm::vec2 offset)> onScroll;
  std::function<void(glm::vec2 stick)> onGamepadStick;  // left stick each frame, y up, [-1, 1]
  std::function<void(int button, bool down)> onGamepadButton;  // GLFW_GAMEPAD_BUTTON_* changes
  std::function<void(bool focused)> onFocus;
  std::function<void(bool iconified)> onIconify;
  std::function<void()> onCloseRequest;
  std::function<void(glm::ivec2 pixels)> onFramebufferResize;
  // Real touch screens: one call per finger that changed, with the screen's id for it.
  std::function<void(int finger, FingerPhase phase, glm::vec2 pixels)> onFinger;

 private:
  static void InstallCallbacks(GLFWwindow* w);
  glm::vec2 ToPixels(double x, double y) const;

  GLFWwindow* window_ = nullptr;
  bool fullscreen_ = false;
  glm::ivec2 windowedPos_{0}, windowedSize_{540, 960};
  glm::ivec2 framebuffer_{0};  // where the platform sizes the drawing surface itself
  unsigned char gamepadButtons_[15] = {};
  bool gamepadSeen_ = false;
  std::string description_;
};

}  // namespace tl

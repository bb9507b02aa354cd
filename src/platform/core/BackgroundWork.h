#pragma once
#include <functional>

namespace tl {

// How work that runs behind the frame (the store's writer, the ad provider) is carried out:
// on a thread of its own, or in small steps on the main loop where threads are not to be had.
enum class WorkMode { Thread, MainLoop };

// Threads where the platform has them. Each platform's file says which.
WorkMode DefaultWorkMode();

// The steps that main-loop work runs between frames. Whoever owns the frame loop calls Run
// once after each frame; work in the other mode never registers.
class MainLoopWork {
 public:
  using Task = std::function<void()>;
  static int Add(Task task);  // an id for Remove
  static void Remove(int id);
  static void Run();
};

}  // namespace tl

#include "platform/core/BackgroundWork.h"

namespace tl {

// Threads in a page need cross-origin isolation from every host that serves it; the work
// behind the frame is small enough to run between frames instead.
WorkMode DefaultWorkMode() { return WorkMode::MainLoop; }

}  // namespace tl

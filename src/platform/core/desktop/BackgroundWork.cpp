/*
 * Makes a thread the default for background work on desktop.
 */
#include "platform/core/BackgroundWork.h"

namespace tl {

WorkMode DefaultWorkMode() { return WorkMode::Thread; }

}  // namespace tl

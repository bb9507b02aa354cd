#include "platform/audio/QuietLibraries.h"

namespace tl {

// The browser's sound library prints nothing of its own on a page: nothing to silence.
QuietLibraries::QuietLibraries() = default;
QuietLibraries::~QuietLibraries() = default;

}  // namespace tl

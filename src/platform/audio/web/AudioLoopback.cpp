// The browser's OpenAL has no loopback extension: asking for one gives the silent backend.
#include "platform/audio/AudioDevice.h"

namespace tl {

bool AudioDevice::OpenLoopback(int) { return false; }

std::vector<int16_t> AudioDevice::Render(int) { return {}; }

}  // namespace tl

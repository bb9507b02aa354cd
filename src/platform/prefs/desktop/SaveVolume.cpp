#include "platform/prefs/SaveVolume.h"

namespace tl {

void SaveVolume::Persist() {}

}  // namespace tl

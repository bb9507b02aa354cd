#pragma once
#include <string>

#include "content/SceneBuilder.h"

namespace content {

// A line on the HUD, shown for the whole run, that tells the player their progress is not
// being saved and why.
void ShowSaveNotice(tl::Scene& scene, BuiltScene& built, const std::string& why);

}  // namespace content

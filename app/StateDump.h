#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "content/SceneBuilder.h"

namespace tl {
class Scene;
}

// The text of a snapshot or an export. Store keys and labels come from outside and need not be
// UTF-8: bytes that are not become U+FFFD instead of aborting the run at its end.
std::string JsonText(const nlohmann::json& j, int indent = -1);

// Snapshots of the running game for the runner's --dump-state file: one JSON object per
// snapshot with the keys the tools that read these files rely on.
class StateDump {
 public:
  StateDump(tl::Scene& scene, const content::BuiltScene& built) : scene_(scene), built_(built) {}
  nlohmann::json Snapshot(const std::string& label);
  // The game's state alone: the snapshot without its label and without the sounds, ads and
  // log lines since the last one (so taking it leaves the next snapshot unchanged).
  nlohmann::json State() const;

 private:
  tl::Scene& scene_;
  const content::BuiltScene& built_;
  std::size_t logCursor_ = 0;
};

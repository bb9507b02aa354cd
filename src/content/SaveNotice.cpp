#include "content/SaveNotice.h"

#include "content/HudKit.h"
#include "content/Sprites.h"

namespace content {

void ShowSaveNotice(tl::Scene& scene, BuiltScene& built, const std::string& why) {
  if (!built.hud) return;
  // Just above the stick: clear of the buttons, the counters and the clocks.
  tl::SceneObject* notice =
      HudRect(scene, built.hud, "SaveNotice", {{0.5f, 0}, {0.5f, 0}, {0, 292}, {500, 54}});
  AddImage(notice, MakeSprite("round", glm::vec4(0.90f, 0.28f, 0.25f, 0.85f)));
  AddText(HudFill(scene, notice, "SaveNoticeText"), "Progress will not be saved:\n" + why, 20);
  notice->SetActive(true);
}

}  // namespace content

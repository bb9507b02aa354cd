/*
 * Writes what the built-in player is doing along the foot of the screen, worked out anew at each
 * GUI pass from the session's bot and trees.
 */
#include "StatusLine.h"

#include <cmath>

#include "GameSession.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Gui.h"

std::string StatusLine::Caption(GameSession& session) {
  const game::Autoplayer* bot = session.Bot();
  if (!bot) return "";
  std::string text = bot->Doing();
  // Walking means walking up to the next tree in its lane: name it.
  if (text == "walking" && session.Built().player) {
    const glm::vec3 p = session.Built().player->Position();
    const game::Tree* best = nullptr;
    // Shrinks to each nearer tree found, so the nearest wins: with trees 12 and 6 ahead, 6 is
    // kept. Those 15 or more ahead are never named.
    float bestAhead = 15;
    for (const game::Tree* t : session.GetScene().FindAll<game::Tree>()) {
      if (t->Object().IsDestroying() || !t->Object().ActiveInHierarchy() || t->_TypeName.empty())
        continue;
      const glm::vec3 q = t->Object().Position();
      const float ahead = q.z - p.z;
      // Trees behind the player or 2 or more to the side are passed over.
      if (ahead > 0 && ahead < bestAhead && std::fabs(q.x - p.x) < 2.0f) {
        bestAhead = ahead;
        best = t;
      }
    }
    if (best) text += " to " + best->_TypeName;
  }
  return text;
}

void StatusLine::OnGui() {
  if (!session_) return;
  const std::string text = Caption(*session_);
  if (text.empty()) return;
  const glm::ivec2 screen = GetScene().ScreenSize();
  tl::TextStyle style;
  // A height of 1080 gives 25; 480 would give 11 and is raised to 14.
  style.fontSize = std::max(14, screen.y / 42);
  style.color = {0.08f, 0.1f, 0.08f, 0.9f};  // dark: the ground is bright
  style.alignment = tl::TextStyle::LowerLeft;
  const float h = static_cast<float>(style.fontSize) * 1.6f;
  tl::Gui::Label(
      {8.0f, static_cast<float>(screen.y) - h - 4.0f, static_cast<float>(screen.x) - 16.0f, h},
      "autoplay: " + text, style);
}

void AddStatusLine(GameSession& session) {
  // Without a game manager there is no object to carry the caption, so none is added.
  if (game::GameManager* gm = session.Built().gameManager) gm->Object().Add<StatusLine>(&session);
}

#pragma once
// The real game for the bonus suites, quiet: no bonus tree of its own comes up, so only the
// bonuses a test grants run.
#include <string>

#include "game/bonuses/BonusGrant.h"
#include "game/world/LoopTestKit.h"
#include "platform/ui/UiImage.h"

namespace bonustest {

struct BonusGame : testsupport::RealGame {
  BonusGame() {
    Start();
    Step();
    Quiet();
  }
  void Quiet() {
    Gm().BonusesTimeDelay = 1e9f;
    for (game::Tree* t : Trees()) t->PowerIndex = 0;
  }
  game::CharacterAction& Action() { return *game::PlayerAnimaterScript::Instance->_ActionScript; }
  game::PlayerAnimaterScript& Rig() { return *game::PlayerAnimaterScript::Instance; }
  tl::SceneObject* Clock(int i) {
    return Gm().BonusClocks.at(static_cast<size_t>(i))->Object().Parent();
  }
  bool ClockShown(int i) { return Clock(i)->ActiveSelf(); }
  const std::string& ClockText(int i) {
    return Gm().BonusClocks.at(static_cast<size_t>(i))->Text();
  }
  bool PopUpShown() { return Gm().BonusPopUp->ActiveSelf(); }
  std::string PopUpText() { return Gm().BonusPopUp->Child(1)->Get<tl::UiText>()->Text(); }
  tl::SpriteRef PopUpIcon() { return Gm().BonusPopUp->Child(0)->Get<tl::UiImage>()->Sprite(); }
  const game::Bonus& Entry(int i) { return Gm().Bonusses.at(static_cast<size_t>(i)); }
  // A standing tree given power index p and felled the way `byTaps` says.
  game::Tree& Fell(int p, bool byTaps) {
    std::vector<game::Tree*> trees = Trees();
    EXPECT_FALSE(trees.empty());
    game::Tree& t = *trees.front();
    t.PowerIndex = p;
    game::GrantBonus(t, byTaps);
    return t;
  }
  static bool Shown(const tl::ObjectRef& o) { return o.Live() && o->ActiveSelf(); }
};

}  // namespace bonustest

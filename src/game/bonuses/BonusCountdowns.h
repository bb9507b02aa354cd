#pragma once
#include <functional>
#include <map>

#include "platform/core/ObjectRef.h"
#include "platform/core/Routine.h"
#include "platform/ui/UiText.h"

namespace game {

class GameManager;

// The countdown every timed bonus runs on its HUD clock, and which grant each clock counts for.
// Held by value in the game manager, which it is handed on each call: a copied manager copies
// the runs and reaches only itself.
class BonusCountdowns {
 public:
  // The clock pattern every timed bonus follows; the bonuses differ only in these.
  struct Spec {
    int holder = 0;           // the clock object's child that holds the flying icon
    float firstMove = 0.01f;  // seconds of the icon's first hop
    bool toolSwitch = false;  // the saw switches the tool models as the icon launches
    std::function<void()> afterLaunch;
    std::function<bool()> keepGoing;
    std::function<void()> beforeHide;
    std::function<void()> afterHide;
  };

  // Shows the clock, launches its icon and counts `seconds` down on `Text`, then hides it.
  tl::Routine Run(GameManager& gm, tl::Ref<tl::UiText> Text, float seconds, Spec spec);
  // The clock label of a bonus, none for an index out of the catalogue.
  static tl::Ref<tl::UiText> Label(const GameManager& gm, int bonusIndex);
  // The player wakes up: cutting is normal again.
  static void EndDizzy(GameManager& gm);

 private:
  // The latest run of each clock, by its label: a second grant of a running bonus takes over
  // the clock, and the run it replaced ends without switching the bonus off.
  std::map<const tl::UiText*, unsigned> runs_;
};

}  // namespace game

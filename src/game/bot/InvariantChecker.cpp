/*
 * Tests the saved values and the scene against fixed rules and against what the previous passing
 * call kept. Check goes through balance, levels, positions, counts and time scale, then CheckStock
 * matches each tree type's stock with the trees gone and the sales made. The first broken rule
 * ends the call through Fail, and Check refuses further work while Broken() holds. It counts calls
 * as frames, so it should run once a frame.
 */
#include "game/bot/InvariantChecker.h"

#include <cmath>

#include "game/chopping/PlayerAnimaterScript.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "game/core/StoreSchema.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"

namespace game {

namespace {

bool FiniteVec(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Prints whole numbers without decimals, so 3.0 reads "3" and 0.5 reads "0.500000". The 1e15 limit
// keeps the cast within long long and sends infinity to the second line; a NaN fails the first
// comparison and goes there too.
std::string Num(double v) {
  if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return std::to_string(v);
}

}  // namespace

// Returns false so that a caller can report and leave in one statement. Only the first message is
// kept and logged.
bool InvariantChecker::Fail(long frame, const std::string& what) {
  if (failure_.empty()) {
    failure_ = "invariant broken at frame " + std::to_string(frame) + ": " + what;
    tl::Log::Error(failure_);
  }
  return false;
}

bool InvariantChecker::Check(tl::Scene& scene) {
  if (Broken()) return false;
  const long frame = scene.GetTime().frame + 1;  // frames stepped so far
  const tl::Prefs& store = tl::Prefs::Active();

  const int coins = keys::TotalCoins.Get(store);
  if (coins < 0)
    return Fail(frame, "the balance " + std::string(keys::TotalCoins.name) + " is " + Num(coins));
  const int axe = keys::AxeDamageLevel.Get(store);
  const int scythe = keys::ScytheDamageLevel.Get(store);
  // The first call has no earlier level to compare with, hence started_. Levels may stay or rise.
  if (started_ && axe < axeLevel_)
    return Fail(frame, std::string(keys::AxeDamageLevel.name) + " fell from " + Num(axeLevel_) +
                           " to " + Num(axe));
  if (started_ && scythe < scytheLevel_)
    return Fail(frame, std::string(keys::ScytheDamageLevel.name) + " fell from " +
                           Num(scytheLevel_) + " to " + Num(scythe));

  // Stays 0 without a player, and CheckStock then measures from there.
  float playerZ = 0;
  if (PlayerAnimaterScript* p = PlayerAnimaterScript::Instance) {
    const glm::vec3 pos = p->Object().Position();
    if (!FiniteVec(pos)) return Fail(frame, "the player's position is not a number");
    playerZ = pos.z;
  }
  // The callback cannot return from Check, so it notes the name of the first bad object and the
  // test follows the loop.
  std::string badObject;
  scene.ForEachObject([&](tl::SceneObject& o) {
    if (badObject.empty() && !o.IsTemplate() && !FiniteVec(o.LocalPosition())) badObject = o.Name();
  });
  if (!badObject.empty())
    return Fail(frame, "object '" + badObject + "' stands at a position that is not a number");

  const auto over = [&](size_t count, size_t bound, const char* what) {
    return Fail(frame, Num(static_cast<double>(count)) + " " + what + ", above the bound of " +
                           Num(static_cast<double>(bound)));
  };
  if (scene.ObjectCount() > limits_.objects)
    return over(scene.ObjectCount(), limits_.objects, "objects in the scene");
  if (scene.RunningRoutines() > limits_.routines)
    return over(scene.RunningRoutines(), limits_.routines, "timed routines running");
  if (scene.PendingInvokes() > limits_.invokes)
    return over(scene.PendingInvokes(), limits_.invokes, "delayed calls pending");

  // The time scale: a pause and an ad hold it at 0; once both are gone it must be 1 again. One
  // frame of grace, since the ad's closing handlers run in the frame after it leaves the screen.
  const GameManager* gm = GameManager::Instance;
  const tl::SimulatedAdService* ads = scene.System<tl::SimulatedAdService>();
  const bool paused = gm && gm->PauseScreen && gm->PauseScreen->ActiveInHierarchy();
  const bool ad = ads && ads->IsShowing();
  // Counts calls since the last pause or advertisement. The counts 1 and 2 pass untested; from 3
  // on the scale must be exactly 1.
  settledFrames_ = (paused || ad) ? 0 : settledFrames_ + 1;
  if (settledFrames_ > 2 && scene.GetTime().scale != 1.0f)
    return Fail(frame, "the time scale is " + Num(scene.GetTime().scale) +
                           " with no pause and no advertisement showing");

  if (!CheckStock(scene, frame, playerZ)) return false;

  // Stored only after CheckStock, which still needs the previous call's balance and levels to
  // judge a sale.
  coins_ = coins;
  axeLevel_ = axe;
  scytheLevel_ = scythe;
  started_ = true;
  return true;
}

// Explains every change in stock since the last call: a rise needs as many vanished trees of that
// type, and a fall must be a whole sale that was paid for.
bool InvariantChecker::CheckStock(tl::Scene& scene, long frame, float playerZ) {
  const tl::Prefs& store = tl::Prefs::Active();
  const GameManager* gm = GameManager::Instance;
  // Trees gone since the last frame and not left behind: the most that can have been felled.
  std::map<std::string, int> gone;
  // A tree more than 29 units behind the player counts as left behind: with the player at z 100,
  // one last seen at 71 may have been felled, one at 70 may not. The z comes from the last call
  // because a dead tree can no longer give it.
  for (const TreeSeen& t : trees_)
    if (!t.tree.Live() && t.z >= playerZ - 29.0f) ++gone[t.type];
  // Rebuilt even when there is no GameManager, so the next call has a list to compare with.
  trees_.clear();
  for (Tree* t : scene.FindAll<Tree>())
    if (!t->Object().IsTemplate() && !t->Object().IsDestroying())
      trees_.push_back({tl::Ref<Tree>(t), t->_TypeName, t->Object().Position().z});

  if (!gm) return true;
  const int coinsNow = keys::TotalCoins.Get(store);
  long long owed = 0;
  for (const TreeType& type : gm->TreeTypes) {
    const std::string& key = type._Color;
    const int now = keys::TreeStock(key).Get(store);
    // The first call only takes the starting stock; there is no earlier value to judge it by.
    if (!started_) {
      stock_[key] = now;
      startStock_[key] = now;
      continue;
    }
    const int before = stock_[key];
    const int felledNow = gone[key];
    if (now > before) {
      // With 2 trees gone, a stock of 4 may rise to 6 but not to 7. A smaller rise passes, since a
      // tree can vanish without being felled.
      if (now - before > felledNow)
        return Fail(frame, "the stock of " + key + " rose from " + Num(before) + " to " + Num(now) +
                               " with " + Num(felledNow) + " tree(s) felled");
      felled_[key] += now - before;
    } else if (now < before) {
      // Only a sale takes stock, and it takes all of it (a tap may fell one more right after).
      if (now > felledNow)
        return Fail(frame, "the stock of " + key + " fell from " + Num(before) + " to " + Num(now) +
                               " without a whole sale");
      // Whatever is left was felled after the sale: going from 12 to 1 with one tree gone books 12
      // sold and 1 felled, and the 12 are owed at this type's cost.
      sold_[key] += before;
      felled_[key] += now;
      owed += static_cast<long long>(before) * type._Cost;
    }
    // Checks the running totals since the first call, not just this step: a start of 0 with 13
    // felled and 12 sold must leave 1.
    const long long expected = startStock_[key] + felled_[key] - sold_[key];
    if (expected != now)
      return Fail(frame, "the stock of " + key + " is " + Num(now) +
                             " but felled minus sold gives " + Num(static_cast<double>(expected)));
    stock_[key] = now;
  }
  const int axe = keys::AxeDamageLevel.Get(store), scythe = keys::ScytheDamageLevel.Get(store);
  const bool bought = axe > axeLevel_ || scythe > scytheLevel_;
  // With 60 owed, a balance of 100 must reach at least 160; a larger rise passes, as coins can
  // come from elsewhere. An upgrade bought in the same frame spends coins, so the test is skipped
  // then, and also at the largest int, where the balance can rise no further. Subtracting as long
  // long avoids overflow.
  if (started_ && owed > 0 && !bought && static_cast<long long>(coinsNow) - coins_ < owed &&
      coinsNow != 2147483647)
    return Fail(frame, "a sale took stock worth " + Num(static_cast<double>(owed)) +
                           " coins but the balance rose by " +
                           Num(static_cast<double>(static_cast<long long>(coinsNow) - coins_)));
  return true;
}

}  // namespace game

// Stock per tree type, selling with the coin flight, and the short coin text.
#include <cstdlib>

#include "game/core/CallNames.h"
#include "game/core/GameManager.h"
#include "game/core/StoreKeys.h"
#include "game/economy/CashFormat.h"
#include "game/economy/ToolShop.h"
#include "game/ui/SoundManager.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"

namespace game {

std::string& CashGroupSeparator() {
  // Handed out by reference, so an assignment by a caller changes the separator for later amounts.
  static std::string sep = ",";
  return sep;
}

namespace {

// num / divisor rounded half away from zero, in exact integer arithmetic.
long long DivideRounded(long long num, long long divisor) {
  // Adds half the divisor before dividing, with both sides doubled so an odd divisor needs no
  // fraction: 12345 / 10 gives (24690 + 10) / 20 = 1235.
  const long long q = (std::llabs(num) * 2 + divisor) / (divisor * 2);
  return num < 0 ? -q : q;
}

// `scaled` holds `digits` decimals; prints them with trailing zeros and point dropped.
std::string Decimal(long long scaled, int digits) {
  long long pow10 = 1;
  for (int i = 0; i < digits; ++i) pow10 *= 10;
  std::string out = scaled < 0 ? "-" : "";
  const long long a = std::llabs(scaled);
  out += std::to_string(a / pow10);
  std::string frac = std::to_string(a % pow10);
  // Restores the leading zeros lost in the remainder: 1205 with two digits leaves 5, padded to 05,
  // for 12.05 and not 12.5.
  frac.insert(0, static_cast<size_t>(digits) - frac.size(), '0');
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  if (!frac.empty()) out += "." + frac;
  return out;
}

std::string Grouped(long long num) {
  std::string digits = std::to_string(std::llabs(num));
  // Goes from right to left so an insertion never shifts the positions still to come: 1234567 is
  // cut at 4, then at 1.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
    digits.insert(static_cast<size_t>(i), CashGroupSeparator());
  return (num < 0 ? "-" : "") + digits;
}

}  // namespace

std::string GameManager::FormatCash(int num) {
  // Each divisor leaves as many decimals as Decimal is told to print: 12,345 becomes 1235 and
  // 12.35k, 123,456 becomes 1235 and 123.5k. Negative amounts fall through to the grouped form.
  const long long n = num;
  if (n >= 100000000) return Decimal(DivideRounded(n, 100000), 1) + "M";
  if (n >= 1000000) return Decimal(DivideRounded(n, 10000), 2) + "M";
  if (n >= 100000) return Decimal(DivideRounded(n, 100), 1) + "k";
  if (n >= 10000) return Decimal(DivideRounded(n, 10), 2) + "k";
  return Grouped(n);
}

void GameManager::UpdateTreeCounts() {
  for (TreeType& t : TreeTypes) {
    // The store is the source of the stock; _Count is only a copy, refreshed here.
    t._Count = keys::TreeStock(t._Color).Get();
    if (t.CountText) {
      t.CountText->SetText(std::to_string(t._Count));
      if (SceneObject* frame = t.CountText->Object().Parent()) frame->SetActive(t._Count >= 1);
    }
  }
}

void GameManager::SellTrees() {
  // Types 0 to 8 belong to the forest and those from 9 on to the grass land, so a sale leaves the
  // other land's stock alone. The minimum keeps the loop inside a shorter list.
  const size_t first = IsinGrassLand ? 9 : 0;
  const size_t end = IsinGrassLand ? TreeTypes.size() : std::min<size_t>(9, TreeTypes.size());
  tl::Random& rng = GetScene().Rng();
  bool sold = false;
  for (size_t i = first; i < end; ++i) {
    TreeType& t = TreeTypes[i];
    // Multiplied in 64 bits because stock times cost can exceed an int; the amount is then held
    // between 0 and the largest int.
    const long long wide = static_cast<long long>(t._Count) * t._Cost;
    const int amount = wide > 2147483647LL ? 2147483647 : static_cast<int>(wide < 0 ? 0 : wide);
    AddCoins(amount);
    // The coins are credited and the stock cleared before any flight starts, so a missing icon or
    // end point costs only the animation.
    keys::TreeStock(t._Color).Set(0);
    t._Count = 0;
    if (amount < 1) continue;
    sold = true;
    SceneObject* icon = CoinIcon.Get();
    SceneObject* target = CoinEndPoint ? &CoinEndPoint->Object() : nullptr;
    if (!icon || !target || !t.CountText) continue;
    const glm::vec3 start = t.CountText->Object().Position();
    const glm::vec3 end3 = target->Position();
    for (int j = 0; j < 10; ++j) {
      SceneObject* coin = GetScene().Instantiate(*icon, icon->Parent());
      coin->SetActive(true);
      const float dx = static_cast<float>(rng.Range(-50, 50));
      const float dy = static_cast<float>(rng.Range(-50, 50));
      coin->SetPosition({start.x + dx, start.y + dy, 0});
      // The callback keeps a reference it can check, as the coin may be gone before its flight
      // ends.
      tl::ObjectRef ref(coin);
      // The ten coins leave 0.03 s apart, so the last starts at 0.27 s and lands at 0.87 s, before
      // the counters' refresh requested below for 1 s.
      tl::Tween::Move(*coin, end3, 0.6f).SetDelay(static_cast<float>(j) * 0.03f).OnComplete([ref] {
        if (SceneObject* o = ref.Get()) o->GetScene().Destroy(o);
      });
    }
  }
  if (sold) SoundManager::PlayEffect(&SoundManager::sellClip);
  Invoke(calls::kUpdateTreeCounts, 1.0f);
  if (CoinsText) CoinsText->SetText(FormatCash(keys::TotalCoins.Get()));
}

void GameManager::UpgradeAxe() { ToolShop::Upgrade(*this); }

bool GameManager::CurrentToolAtTopLevel() const { return ToolShop::AtTopLevel(*this); }

}  // namespace game

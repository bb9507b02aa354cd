/*
 * Holds the shown balance back while coin icons fly and raises it as they land, comparing the
 * stored total with the shown one each late frame.
 */
#include "content/BalanceCounter.h"

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/core/StoreSchema.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"

namespace content {

int BalanceCounter::CoinsInFlight() const {
  const tl::SceneObject* model = coinIcon.Get();
  const tl::SceneObject* layer = model ? model->Parent() : nullptr;
  if (!layer) return 0;
  int n = 0;
  for (int i = 0; i < layer->ChildCount(); ++i) {
    const tl::SceneObject* o = layer->Child(i);
    // Flying coins are the icon's active siblings of the same name; one being destroyed counts as
    // landed.
    if (o != model && o->ActiveSelf() && !o->IsDestroying() && o->Name() == model->Name()) ++n;
  }
  return n;
}

void BalanceCounter::OnLateFrame() {
  auto* text = Object().Get<tl::UiText>();
  if (!text) return;
  const long long target = game::keys::TotalCoins.Get();
  const int flying = CoinsInFlight();
  if (!started_ || target < shown_ || flying == 0) {
    // Spending, and gains with no coins on their way, show at once.
    started_ = true;
    shown_ = from_ = target;
    most_ = 0;
  } else if (target > shown_ || most_ > 0) {
    // The start is fixed once per batch, so later frames don't compound it.
    if (most_ == 0) from_ = shown_;
    most_ = std::max(most_, flying);
    const long long landed = most_ - flying;
    // From 100 to 200 with a peak of 5 coins and 2 still flying, 3 have landed and 160 shows.
    shown_ = from_ + (target - from_) * landed / most_;
  }
  const std::string s = game::GameManager::FormatCash(static_cast<int>(shown_));
  if (text->Text() != s) text->SetText(s);
}

}  // namespace content

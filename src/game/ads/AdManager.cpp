/*
 * Keeps advertisements going as a cycle of events. Once the service reports that it is
 * initialized, a rewarded video and an interstitial are created, given handlers and loaded; after
 * that, handlers ask for the next ad. A caller starts a video with WatchRewardedAd, which leaves
 * the wanted reward in bonusIndex, and HandleUserEarnedReward later reads it there and clears it.
 * The subscription ids stand beside each ad pointer and belong to that one ad, so handlers must be
 * detached before either is replaced.
 */
#include "game/ads/AdManager.h"

#include "game/core/CallNames.h"
#include "game/core/GameManager.h"
#include "game/core/StoreKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace game {

AdManager* AdManager::Instance = nullptr;

// The subscription ids stay at zero along with the empty ad pointers. They belong to the source's
// ads, and a copy has no handlers of its own to take off.
AdManager::AdManager(const AdManager& other)
    : tl::Cloneable<AdManager>(other),
      bonusIndex(other.bonusIndex),
      interstitialAdUnitId(other.interstitialAdUnitId),
      rewardedAdUnitId(other.rewardedAdUnitId) {}

void AdManager::OnCreate() { Instance = this; }

tl::AdService* AdManager::Service() const { return GetScene().System<tl::AdService>(); }

void AdManager::OnFirstFrame() {
  tl::AdService* service = Service();
  if (!service) return;  // no service: no advertisement is ever available
  service->Initialize([this] { OnInitialized(); });
}

// Runs from the service's callback, so the service is looked up again. All handlers go on before
// Load, so an event raised while loading finds them in place.
void AdManager::OnInitialized() {
  tl::AdService* service = Service();
  if (!service) return;
  rewardedAd = service->CreateRewarded(rewardedAdUnitId);
  auto& r = *rewardedAd;
  rewardedHooks_.loaded = r.OnLoaded.Subscribe(this, &AdManager::HandleRewardedAdLoaded);
  rewardedHooks_.failedToLoad =
      r.OnFailedToLoad.Subscribe(this, &AdManager::HandleRewardedAdFailedToLoad);
  rewardedHooks_.opening = r.OnOpening.Subscribe(this, &AdManager::HandleRewardedAdOpening);
  rewardedHooks_.failedToShow =
      r.OnFailedToShow.Subscribe(this, &AdManager::HandleRewardedAdFailedToShow);
  rewardedHooks_.earned = r.OnUserEarnedReward.Subscribe(this, &AdManager::HandleUserEarnedReward);
  rewardedHooks_.closed = r.OnClosed.Subscribe(this, &AdManager::HandleRewardedAdClosed);
  r.Load(service->DefaultRequest());
  RequestInterstitial();
}

// Swaps the interstitial for a new one and starts loading it. Four of the five interstitial
// handlers call this; the loaded one does not.
void AdManager::RequestInterstitial() {
  tl::AdService* service = Service();
  if (!service) return;
  if (interstitial) {
    // Detached while the pointer and the ids still match, and before Destroy, so an event raised
    // by the old ad cannot come back here and request yet another.
    DetachInterstitial();
    interstitial->Destroy();
  }
  interstitial = service->CreateInterstitial(interstitialAdUnitId);
  auto& i = *interstitial;
  interstitialHooks_.loaded = i.OnLoaded.Subscribe(this, &AdManager::HandleOnAdLoaded);
  interstitialHooks_.failedToLoad =
      i.OnFailedToLoad.Subscribe(this, &AdManager::HandleOnAdFailedToLoad);
  interstitialHooks_.opening = i.OnOpening.Subscribe(this, &AdManager::HandleOnAdOpened);
  interstitialHooks_.closed = i.OnClosed.Subscribe(this, &AdManager::HandleOnAdClosed);
  interstitialHooks_.leaving =
      i.OnLeavingApplication.Subscribe(this, &AdManager::HandleOnAdLeavingApplication);
  i.Load(service->DefaultRequest());
}

// With no interstitial ready this does nothing: it neither waits nor requests one.
void AdManager::ShowInterstitialAd() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdManager::CreateAndLoadRewardedAd() {
  tl::AdService* service = Service();
  if (!service) return;
  // The previous video is dropped, not destroyed; only three handlers go on a replacement.
  DetachRewarded();
  rewardedAd = service->CreateRewarded(rewardedAdUnitId);
  auto& r = *rewardedAd;
  // The new video gets three of the six handlers. Clearing the ids keeps those of the old video's
  // other three from being used on the new one at the next detach.
  rewardedHooks_ = {};
  rewardedHooks_.loaded = r.OnLoaded.Subscribe(this, &AdManager::HandleRewardedAdLoaded);
  rewardedHooks_.earned = r.OnUserEarnedReward.Subscribe(this, &AdManager::HandleUserEarnedReward);
  rewardedHooks_.closed = r.OnClosed.Subscribe(this, &AdManager::HandleRewardedAdClosed);
  r.Load(service->DefaultRequest());
}

// True means only that a video was started; its reward comes later through HandleUserEarnedReward.
// With 6 and no video ready, GiveReward runs at once and the result is still false, so false does
// not prove that nothing was granted.
bool AdManager::WatchRewardedAd(int _bonusIndex) {
  if (rewardedAd && rewardedAd->IsLoaded()) {
    // Set before Show, because the reward handler ignores its event arguments and learns from this
    // field alone what to grant.
    bonusIndex = _bonusIndex;
    rewardedAd->Show();
    return true;
  }
  if (_bonusIndex == 6) GiveReward();  // the video bonus tree grants its bonus without a video
  return false;
}

// The pop-up entry is one above the clock index: entry 6 goes with clock 5, here for 15 seconds.
// GiveReward2 (11 and 10) and GiveReward3 (10 and 9) keep the same step.
void AdManager::GiveReward() {
  if (GameManager* gm = GameManager::Instance) {
    gm->PopBonus(6);
    gm->ActivateElectricBonus(5, 15);
  }
}
void AdManager::GiveReward2() {
  // A saw that is already running keeps its own time, as ActivateElectricBonus then returns early;
  // the pop-up is shown even so.
  if (GameManager* gm = GameManager::Instance) {
    gm->PopBonus(11);
    gm->ActivateElectricBonus(10, 12);
  }
}
void AdManager::GiveReward3() {
  if (GameManager* gm = GameManager::Instance) {
    gm->PopBonus(10);
    gm->StartSpin(9, 12);
  }
}

// These are the names HandleUserEarnedReward passes to Invoke, so the table and those calls must
// change together.
bool AdManager::CallMethod(std::string_view name) {
  return tl::CallFrom(this, name,
                      {{calls::kGiveReward, &AdManager::GiveReward},
                       {calls::kGiveReward2, &AdManager::GiveReward2},
                       {calls::kGiveReward3, &AdManager::GiveReward3}});
}

void AdManager::HandleOnAdLoaded(tl::InterstitialAd&, const tl::AdEventArgs&) {
  tl::Log::Write("HandleAdLoaded event received");
}
void AdManager::HandleOnAdFailedToLoad(tl::InterstitialAd&, const tl::AdError& e) {
  // The message is read before RequestInterstitial, which destroys the ad that sent the event.
  tl::Log::Write("HandleFailedToReceiveAd event received with message: " + e.message);
  RequestInterstitial();
}
void AdManager::HandleOnAdOpened(tl::InterstitialAd&, const tl::AdEventArgs&) {
  tl::Log::Write("HandleAdOpened event received");
  RequestInterstitial();
}
void AdManager::HandleOnAdClosed(tl::InterstitialAd&, const tl::AdEventArgs&) {
  tl::Log::Write("HandleAdClosed event received");
  RequestInterstitial();
}
void AdManager::HandleOnAdLeavingApplication(tl::InterstitialAd&, const tl::AdEventArgs&) {
  tl::Log::Write("HandleAdLeavingApplication event received");
  RequestInterstitial();
}

void AdManager::HandleRewardedAdLoaded(tl::RewardedAd&, const tl::AdEventArgs&) {
  tl::Log::Write("HandleRewardedAdLoaded event received");
}
// Unlike a failed interstitial, a failed video is not requested again from here.
void AdManager::HandleRewardedAdFailedToLoad(tl::RewardedAd&, const tl::AdError& e) {
  tl::Log::Write("HandleRewardedAdFailedToLoad event received with message: " + e.message);
}
void AdManager::HandleRewardedAdOpening(tl::RewardedAd&, const tl::AdEventArgs&) {
  tl::Log::Write("HandleRewardedAdOpening event received");
}
void AdManager::HandleRewardedAdFailedToShow(tl::RewardedAd&, const tl::AdError& e) {
  tl::Log::Write("HandleRewardedAdFailedToShow event received with message: " + e.message);
  // A video that could not be shown must not leave the game's time standing still, so the scale
  // returns to 1 here as it does on closing.
  GetScene().SetTimeScale(1);
}
// Loading the next video starts as soon as this one closes, so that a later WatchRewardedAd can
// find one ready.
void AdManager::HandleRewardedAdClosed(tl::RewardedAd&, const tl::AdEventArgs&) {
  tl::Log::Write("HandleRewardedAdClosed event received");
  GetScene().SetTimeScale(1);
  CreateAndLoadRewardedAd();
}

// Turns the stored index into a reward. 6, 11 and 12 restore normal time and call a GiveReward
// method by name with a 0.5 delay; 9 and 10 take effect at once.
void AdManager::HandleUserEarnedReward(tl::RewardedAd&, const tl::Reward&) {
  GameManager* gm = GameManager::Instance;
  switch (bonusIndex) {
    case 6:
      GetScene().SetTimeScale(1);
      Invoke(calls::kGiveReward, 0.5f);
      break;
    case 9:
      // Clearing the flag is enough: the dizzy countdown tests it each frame and then runs its own
      // ending, which restores cutting.
      if (gm) gm->IsPlayerDizzy = false;
      break;
    case 10: {
      // The coins are added even without a game manager or label; only the display depends on
      // those.
      const int total = AddCoins(500);
      if (gm && gm->CoinsText) gm->CoinsText->SetText(GameManager::FormatCash(total));
      break;
    }
    case 11:
      GetScene().SetTimeScale(1);
      Invoke(calls::kGiveReward2, 0.5f);
      break;
    case 12:
      GetScene().SetTimeScale(1);
      Invoke(calls::kGiveReward3, 0.5f);
      break;
    default: break;
  }
  // One video gives one reward: a second event without a new WatchRewardedAd falls to the default
  // case.
  bonusIndex = 0;
}

namespace {

// Takes the handlers off the events every kind of ad has.
template <class Self, class Hooks>
void DetachShared(tl::Ad<Self>& ad, const Hooks& hooks) {
  ad.OnLoaded.Unsubscribe(hooks.loaded);
  ad.OnFailedToLoad.Unsubscribe(hooks.failedToLoad);
  ad.OnOpening.Unsubscribe(hooks.opening);
  ad.OnClosed.Unsubscribe(hooks.closed);
}

}  // namespace

// Relies on rewardedHooks_ describing the current rewardedAd, so it has to run before the pointer
// is reassigned. Without a video there is nothing to take off.
void AdManager::DetachRewarded() {
  if (!rewardedAd) return;
  auto& r = *rewardedAd;
  DetachShared(r, rewardedHooks_);
  r.OnFailedToShow.Unsubscribe(rewardedHooks_.failedToShow);
  r.OnUserEarnedReward.Unsubscribe(rewardedHooks_.earned);
}

void AdManager::DetachInterstitial() {
  if (!interstitial) return;
  auto& i = *interstitial;
  DetachShared(i, interstitialHooks_);
  i.OnLeavingApplication.Unsubscribe(interstitialHooks_.leaving);
}

void AdManager::OnTeardown() {
  // Detach every handler; the ad objects themselves are not destroyed.
  DetachRewarded();
  DetachInterstitial();
  // A manager created later may already have taken Instance in OnCreate, and its pointer must
  // survive this teardown.
  if (Instance == this) Instance = nullptr;
}

}  // namespace game

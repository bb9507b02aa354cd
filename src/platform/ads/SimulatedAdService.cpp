/*
 * Runs simulated ads from the frame loop. Requests are checked against the state held per ad
 * number, stamped with the service's own clock and posted to the worker. Each Pump advances that
 * clock, collects the events that fell due and raises them on the ad objects, so without Pump no
 * load, show or initialisation completes. At most one ad is on screen, held in showing_ from
 * ShowAd until its Closed event is delivered.
 */
#include "platform/ads/SimulatedAdService.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace tl {

namespace {
constexpr std::size_t kMaxRecords = 4096;
}

// Seeds a separate generator with one number from the global one, so later fill draws leave the
// global sequence alone.
SimulatedAdService::SimulatedAdService(const Settings& settings)
    : SimulatedAdService(settings, Random(Random::Global().Next())) {}

SimulatedAdService::SimulatedAdService(const Settings& settings, Random rng)
    : settings_(settings.Validated()),
      link_(std::make_shared<AdBackend*>(static_cast<AdBackend*>(this))),
      worker_(std::make_unique<AdWorker>(settings_, rng)) {}

SimulatedAdService::~SimulatedAdService() {
  // Destroying the worker joins its thread, if it has one, before the link is cleared.
  worker_.reset();
  *link_ = nullptr;  // ads that outlive the service go quiet
}

// ---- creating and driving ads --------------------------------------------------------------

void SimulatedAdService::Initialize(std::function<void()> onComplete) {
  // Initialisation requests and ads share one counter, so a delivery's number cannot mean both.
  const uint64_t id = nextId_++;
  initCallbacks_[id] = std::move(onComplete);
  worker_->Post({AdCommand::Type::Initialize, id, AdKind::Interstitial, now_, {}});
}

std::shared_ptr<InterstitialAd> SimulatedAdService::CreateInterstitial(
    const std::string& adUnitId) {
  const uint64_t id = nextId_++;
  auto ad = std::make_shared<InterstitialAd>(adUnitId, id, link_);
  // The table refers to the ad weakly: it lives as long as its caller holds it, and Forget removes
  // the entry later.
  AdState state{AdKind::Interstitial, adUnitId, ad, {}, false, false};
  ads_.emplace(id, std::move(state));
  return ad;
}

std::shared_ptr<RewardedAd> SimulatedAdService::CreateRewarded(const std::string& adUnitId) {
  const uint64_t id = nextId_++;
  auto ad = std::make_shared<RewardedAd>(adUnitId, id, link_);
  AdState state{AdKind::Rewarded, adUnitId, {}, ad, false, false};
  ads_.emplace(id, std::move(state));
  return ad;
}

void SimulatedAdService::LoadAd(uint64_t ad, const AdRequest&) {
  auto it = ads_.find(ad);
  if (it == ads_.end() || it->second.destroyed) return;
  if (showing_ && showing_->ad == ad) return;  // an ad on screen is not reloaded under itself
  // Cleared at once, so reloading a ready ad makes it unshowable until the new Loaded event is
  // delivered.
  it->second.loaded = false;
  worker_->Post({AdCommand::Type::Load, ad, it->second.kind, now_, {}});
}

bool SimulatedAdService::IsAdLoaded(uint64_t ad) const {
  auto it = ads_.find(ad);
  return it != ads_.end() && !it->second.destroyed && it->second.loaded;
}

void SimulatedAdService::ShowAd(uint64_t ad) {
  auto it = ads_.find(ad);
  if (it == ads_.end() || it->second.destroyed) return;
  AdState& st = it->second;
  // Not being loaded is reported ahead of another ad showing. The refusal goes through the worker,
  // so OnFailedToShow is raised by a later Pump and not from inside Show().
  const char* refusal = !st.loaded ? kNotLoadedMessage : showing_ ? kBusyMessage : nullptr;
  if (refusal) {
    // Only the video tells its caller; an interstitial that is not ready is simply not shown.
    if (st.kind == AdKind::Rewarded)
      worker_->Post({AdCommand::Type::FailShow, ad, st.kind, now_, refusal});
    return;
  }
  st.loaded = false;  // an ad is shown once
  const double length =
      st.kind == AdKind::Rewarded ? settings_.videoSeconds : settings_.interstitialSeconds;
  // Set before Opening is delivered, so a second ad shown in the same frame is already refused.
  showing_ = Showing{ad, st.kind, st.adUnitId, now_, length};
  worker_->Post({AdCommand::Type::Show, ad, st.kind, now_, {}});
}

void SimulatedAdService::DestroyAd(uint64_t ad) {
  auto it = ads_.find(ad);
  if (it == ads_.end()) return;
  // Only marked here: the entry stays in place because this can be called from a handler, and
  // Forget erases it. Events still pending for the ad are dropped in Deliver.
  it->second.destroyed = true;
  it->second.loaded = false;
}

// ---- the ad on screen ----------------------------------------------------------------------

AdKind SimulatedAdService::ShowingKind() const {
  return showing_ ? showing_->kind : AdKind::Interstitial;
}

const std::string& SimulatedAdService::ShowingAdUnitId() const {
  // The static string gives a valid reference when nothing shows. Otherwise the reference points
  // into showing_ and must not be kept past the end of the show.
  static const std::string none;
  return showing_ ? showing_->adUnitId : none;
}

float SimulatedAdService::ShowingLength() const {
  return showing_ ? static_cast<float>(showing_->length) : 0.0f;
}

float SimulatedAdService::RemainingSeconds() const {
  if (!showing_) return 0;
  // Counts down the full length even when the show is set to close early: a 30-second video closed
  // after 10 still reads about 20 just before it ends.
  return static_cast<float>(std::max(0.0, showing_->start + showing_->length - now_));
}

void SimulatedAdService::RequestClose() {
  // Only a request: showing_ stays set until a later Pump delivers the Closed event.
  if (showing_) worker_->Post({AdCommand::Type::Close, showing_->ad, showing_->kind, now_, {}});
}

void SimulatedAdService::RequestLeave() {
  if (showing_ && showing_->kind == AdKind::Interstitial)
    worker_->Post({AdCommand::Type::Leave, showing_->ad, showing_->kind, now_, {}});
}

// ---- delivery ------------------------------------------------------------------------------

void SimulatedAdService::AnimatePhase(Scene& scene) { Pump(scene.GetTime().unscaledDelta); }

void SimulatedAdService::Pump(float unscaledDt) {
  // A zero or negative step leaves the clock where it is, but events already due are still
  // delivered.
  if (unscaledDt > 0) now_ += unscaledDt;
  std::vector<AdDelivery> due = worker_->Advance(now_);
  for (AdDelivery& d : due) Deliver(d);
  // Runs after the whole batch, so no table entry is erased while deliveries are being made.
  Forget();
}

void SimulatedAdService::Deliver(AdDelivery& d) {
  if (d.event == AdEvent::InitializationComplete) {
    auto it = initCallbacks_.find(d.ad);
    if (it == initCallbacks_.end()) return;
    // Moved out and erased before the call, so the callback runs once and may itself call
    // Initialize.
    std::function<void()> done = std::move(it->second);
    initCallbacks_.erase(it);
    initialized_ = true;
    Record(d, {});
    if (done) done();
    return;
  }
  // The show ends whether or not anyone still listens to its ad.
  if (d.event == AdEvent::Closed && showing_ && showing_->ad == d.ad) showing_.reset();

  auto it = ads_.find(d.ad);
  if (it == ads_.end() || it->second.destroyed) return;
  AdState& st = it->second;
  // Updated before the handlers run, so an OnLoaded handler can call Show() straight away.
  if (d.event == AdEvent::Loaded) st.loaded = true;
  if (d.event == AdEvent::FailedToLoad) st.loaded = false;
  // Handlers may create ads (and move the table), so nothing below touches `st`.
  const std::string adUnitId = st.adUnitId;
  if (st.kind == AdKind::Interstitial) {
    // The locked pointer keeps the ad alive through its handlers, even if one of them drops the
    // game's last reference.
    if (auto ad = st.interstitial.lock()) {
      Record(d, adUnitId);
      DeliverInterstitial(ad, d);
    }
  } else if (auto ad = st.rewarded.lock()) {
    Record(d, adUnitId);
    DeliverRewarded(ad, d);
  }
}

namespace {

// The events every kind of ad has; false for an event of one kind only.
template <class Self>
bool RaiseShared(Self& ad, const AdDelivery& d) {
  const AdEventArgs none;
  switch (d.event) {
    case AdEvent::Loaded: ad.OnLoaded.Raise(ad, none); return true;
    case AdEvent::FailedToLoad: ad.OnFailedToLoad.Raise(ad, AdError{d.message}); return true;
    case AdEvent::Opening: ad.OnOpening.Raise(ad, none); return true;
    case AdEvent::Closed: ad.OnClosed.Raise(ad, none); return true;
    // False sends the caller on to the events its own kind has.
    default: return false;
  }
}

}  // namespace

void SimulatedAdService::DeliverInterstitial(const std::shared_ptr<InterstitialAd>& ad,
                                             const AdDelivery& d) {
  if (RaiseShared(*ad, d)) return;
  if (d.event == AdEvent::LeavingApplication) ad->OnLeavingApplication.Raise(*ad, AdEventArgs{});
}

void SimulatedAdService::DeliverRewarded(const std::shared_ptr<RewardedAd>& ad,
                                         const AdDelivery& d) {
  if (RaiseShared(*ad, d)) return;
  if (d.event == AdEvent::FailedToShow) ad->OnFailedToShow.Raise(*ad, AdError{d.message});
  // The reward is built from the settings; the delivery's message holds the same two values as
  // text, for the records.
  if (d.event == AdEvent::UserEarnedReward)
    ad->OnUserEarnedReward.Raise(*ad, Reward{settings_.rewardType, settings_.rewardAmount});
}

void SimulatedAdService::Forget() {
  // Ads that are destroyed or dropped by the game get nothing more; the one on screen is kept
  // until its show ends.
  for (auto it = ads_.begin(); it != ads_.end();) {
    const AdState& st = it->second;
    const bool gone = st.destroyed || (st.kind == AdKind::Interstitial ? st.interstitial.expired()
                                                                       : st.rewarded.expired());
    // When an ad destroyed during its show closes, Deliver clears showing_ first, so its entry
    // goes in that same Pump.
    if (gone && !(showing_ && showing_->ad == it->first))
      it = ads_.erase(it);
    else
      ++it;
  }
}

// ---- records -------------------------------------------------------------------------------

void SimulatedAdService::Record(const AdDelivery& d, const std::string& adUnitId) {
  if (records_.size() >= kMaxRecords) {
    Log::Error("ads: event records are not being taken; dropping the oldest");
    // At 4096 records the oldest 2048 go, leaving 2049 once the new one is added.
    records_.erase(records_.begin(), records_.begin() + kMaxRecords / 2);
  }
  const char* kind = d.event == AdEvent::InitializationComplete ? "service" : AdKindName(d.kind);
  records_.push_back({kind, AdEventName(d.event), d.message, adUnitId});
}

std::vector<AdEventRecord> SimulatedAdService::TakeRecords() {
  std::vector<AdEventRecord> out;
  // The swap empties the list, so each record is handed out once.
  out.swap(records_);
  return out;
}

}  // namespace tl

/*
 * Passes a rewarded ad's calls to its backend by number; Backend() gives null after Destroy or
 * once the link is cleared, which silences them.
 */
#include "platform/ads/RewardedAd.h"

namespace tl {

RewardedAd::RewardedAd(std::string adUnitId, uint64_t id, AdBackendLink backend)
    : adUnitId_(std::move(adUnitId)), id_(id), backend_(std::move(backend)) {}

RewardedAd::~RewardedAd() {
  if (AdBackend* b = Backend()) b->DestroyAd(id_);
}

AdBackend* RewardedAd::Backend() const {
  return (backend_ && !destroyed_) ? *backend_ : nullptr;
}

void RewardedAd::Load(const AdRequest& request) {
  if (AdBackend* b = Backend()) b->LoadAd(id_, request);
}

bool RewardedAd::IsLoaded() const {
  AdBackend* b = Backend();
  return b && b->IsAdLoaded(id_);
}

void RewardedAd::Show() {
  if (AdBackend* b = Backend()) b->ShowAd(id_);
}

void RewardedAd::Destroy() {
  // Told first, since setting the flag cuts the backend off.
  if (AdBackend* b = Backend()) b->DestroyAd(id_);
  destroyed_ = true;
}

}  // namespace tl

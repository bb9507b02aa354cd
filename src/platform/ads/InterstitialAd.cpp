/*
 * Passes an interstitial's calls to its backend under the ad's number, and turns them into no-ops
 * once the ad is destroyed or the link is cleared.
 */
#include "platform/ads/InterstitialAd.h"

namespace tl {

InterstitialAd::InterstitialAd(std::string adUnitId, uint64_t id, AdBackendLink backend)
    : adUnitId_(std::move(adUnitId)), id_(id), backend_(std::move(backend)) {}

InterstitialAd::~InterstitialAd() {
  if (AdBackend* b = Backend()) b->DestroyAd(id_);
}

AdBackend* InterstitialAd::Backend() const {
  return (backend_ && !destroyed_) ? *backend_ : nullptr;
}

void InterstitialAd::Load(const AdRequest& request) {
  if (AdBackend* b = Backend()) b->LoadAd(id_, request);
}

bool InterstitialAd::IsLoaded() const {
  AdBackend* b = Backend();
  return b && b->IsAdLoaded(id_);
}

void InterstitialAd::Show() {
  if (AdBackend* b = Backend()) b->ShowAd(id_);
}

void InterstitialAd::Destroy() {
  // Must precede the flag, after which Backend() returns null.
  if (AdBackend* b = Backend()) b->DestroyAd(id_);
  destroyed_ = true;
}

}  // namespace tl

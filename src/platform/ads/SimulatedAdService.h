#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ads/AdBackend.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdWorker.h"
#include "platform/ads/SimulatedAdSettings.h"
#include "platform/core/Random.h"
#include "platform/core/SceneSystem.h"

namespace tl {

// The built-in ad provider: no network, outcomes drawn from a seeded source and timed on the
// frame loop's unscaled clock (ads play while the game's time scale is 0). Its worker thread
// raises the events; the frame loop delivers them on the main thread in the animate phase.
// While an ad shows, the desktop draws it from IsShowing/RemainingSeconds and wires its close
// button to RequestClose.
class SimulatedAdService : public AdService, public SceneSystem, private AdBackend {
 public:
  using Settings = SimulatedAdSettings;
  // Draws its seed from the game's random source.
  explicit SimulatedAdService(const Settings& settings = Settings());
  SimulatedAdService(const Settings& settings, Random rng);
  ~SimulatedAdService() override;

  // AdService.
  void Initialize(std::function<void()> onComplete) override;
  bool IsInitialized() const override { return initialized_; }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedAd> CreateRewarded(const std::string& adUnitId) override;

  // The ad on screen.
  bool IsShowing() const { return showing_.has_value(); }
  AdKind ShowingKind() const;  // meaningful while IsShowing
  const std::string& ShowingAdUnitId() const;
  float ShowingLength() const;     // seconds of the whole ad
  float RemainingSeconds() const;  // until its end; 0 when nothing shows
  void RequestClose();             // the close button: a video cut short earns nothing
  void RequestLeave();             // the player clicks through an interstitial

  // Every event delivered since the last take, oldest first.
  std::vector<AdEventRecord> TakeRecords();
  const Settings& GetSettings() const { return settings_; }

  // Delivers what fell due within `unscaledDt` more seconds; the frame loop calls it.
  void Pump(float unscaledDt);
  void AnimatePhase(Scene& scene) override;

  static constexpr const char* kNotLoadedMessage = "Ad not loaded";
  static constexpr const char* kBusyMessage = "Another ad is showing";

 private:
  struct AdState {
    AdKind kind;
    std::string adUnitId;
    std::weak_ptr<InterstitialAd> interstitial;
    std::weak_ptr<RewardedAd> rewarded;
    bool loaded = false;
    bool destroyed = false;
  };
  struct Showing {
    uint64_t ad;
    AdKind kind;
    std::string adUnitId;
    double start;
    double length;
  };

  // AdBackend.
  void LoadAd(uint64_t ad, const AdRequest& request) override;
  bool IsAdLoaded(uint64_t ad) const override;
  void ShowAd(uint64_t ad) override;
  void DestroyAd(uint64_t ad) override;

  void Deliver(AdDelivery& d);
  void DeliverInterstitial(const std::shared_ptr<InterstitialAd>& ad, const AdDelivery& d);
  void DeliverRewarded(const std::shared_ptr<RewardedAd>& ad, const AdDelivery& d);
  void Record(const AdDelivery& d, const std::string& adUnitId);
  void Forget();

  Settings settings_;
  AdBackendLink link_;
  double now_ = 0;
  uint64_t nextId_ = 1;
  bool initialized_ = false;
  std::map<uint64_t, std::function<void()>> initCallbacks_;
  std::unordered_map<uint64_t, AdState> ads_;
  std::optional<Showing> showing_;
  std::vector<AdEventRecord> records_;
  std::unique_ptr<AdWorker> worker_;  // joined first on destruction
};

}  // namespace tl

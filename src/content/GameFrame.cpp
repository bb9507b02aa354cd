#include "content/GameFrame.h"

#include "content/SceneBuilder.h"
#include "game/bot/Autoplayer.h"
#include "game/bot/InvariantChecker.h"
#include "game/core/GameManager.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"

namespace content {

GameFrame::GameFrame(tl::Scene& scene, const BuiltScene& built)
    : scene_(scene), input_(*built.input), ads_(built.ads), gameManager_(built.gameManager) {}

GameFrame::GameFrame(tl::Scene& scene, tl::Input& input) : scene_(scene), input_(input) {}

void GameFrame::Begin() {
  if (store_) store_->BeginFrame();
  scene_.Begin();
  if (store_) store_->EndFrame();
}

void GameFrame::Step(float dt) {
  // All the store changes of one frame are saved together: a sale never half-saved.
  if (store_) store_->BeginFrame();
  if (bot_) bot_->Feed(scene_, input_);
  input_.BeginFrame();
  scene_.Step(dt);
  if (adsStopTheGame_) FollowAdvertisement();
  if (store_) store_->EndFrame();
  if (checker_) checker_->Check(scene_);
}

void GameFrame::FollowAdvertisement() {
  const bool showing = ads_ && ads_->IsShowing();
  if (showing && !adShowing_) {
    adWasVideo_ = ads_->ShowingKind() == tl::AdKind::Rewarded;
    scaleBeforeAd_ = scene_.GetTime().scale;
    scene_.SetTimeScale(0);
  } else if (!showing && adShowing_ && !adWasVideo_) {
    // Only the stillness the advertisement brought is given back: a pause the player took
    // meanwhile holds until the pause screen is closed.
    const bool paused =
        gameManager_ && gameManager_->PauseScreen.Live() && gameManager_->PauseScreen->ActiveSelf();
    if (!paused) scene_.SetTimeScale(scaleBeforeAd_);
  }
  adShowing_ = showing;
}

}  // namespace content

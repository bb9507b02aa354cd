#include "game/bot/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "game/core/SceneTags.h"
#include "game/core/StoreSchema.h"
#include "game/ui/ButtonNames.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Camera.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"

namespace game {

namespace {

constexpr float kFrameRate = 60;  // the bot counts its patience in frames of a 60 Hz display
constexpr uint32_t kTreeLayerMask = 1u << 11;  // the layer a tap's ray looks for trees on
constexpr float kTapNearest = 3;               // closer trees are the tool's: taps go beyond them

bool Shown(const tl::ObjectRef& o) {
  const tl::SceneObject* s = o.Get();
  return s && s->ActiveInHierarchy();
}

bool LooksLikeBonus(int powerIndex) {
  return (powerIndex >= 1 && powerIndex <= 7) || powerIndex == 10 || powerIndex == 11;
}

}  // namespace

// Everything the bot looks at in one frame, read before it decides.
struct Autoplayer::View {
  tl::Scene* scene = nullptr;
  tl::Input* input = nullptr;
  GameManager* gm = nullptr;
  CharacterAction* action = nullptr;
  tl::SimulatedAdService* ads = nullptr;
  tl::Camera* camera = nullptr;
  glm::vec3 player{0};
  bool hasPlayer = false;
  bool paused = false;
  bool cutScene = false;
  bool flying = false;
  bool inSpecialLand = false;
  struct TreeSeen {
    glm::vec3 position;
    int powerIndex;
  };
  std::vector<TreeSeen> trees;
  std::vector<glm::vec3> coins;
  bool hasRainbowCave = false, hasGrassCave = false, hasDorthy = false;
  glm::vec3 rainbowCave{0}, grassCave{0}, dorthy{0};
};

Autoplayer::Autoplayer(uint64_t seed) : rng_(seed ^ 0x5eed0fb07c0ffeeULL) {
  nextPauseAt_ = Frames(60, 180);
  nextVideoAt_ = Frames(40, 120);
}

int Autoplayer::Frames(float lo, float hi) {
  return static_cast<int>(std::lround(rng_.Range(lo, hi) * kFrameRate));
}

void Autoplayer::Feed(tl::Scene& scene, tl::Input& input) {
  ++frame_;
  View v;
  v.scene = &scene;
  v.input = &input;
  v.gm = GameManager::Instance;
  if (PlayerAnimaterScript* p = PlayerAnimaterScript::Instance) v.action = p->_ActionScript.Get();
  v.ads = scene.System<tl::SimulatedAdService>();
  v.camera = scene.MainCamera();
  if (v.gm) {
    if (const tl::SceneObject* p = v.gm->_Player.Get()) {
      v.player = p->Position();
      v.hasPlayer = true;
    }
    v.paused = Shown(v.gm->PauseScreen);
    v.cutScene = Shown(v.gm->CutSceneObject);
    v.inSpecialLand = v.gm->IsInRainbowLand || v.gm->IsinGrassLand;
  }
  v.flying = v.action && v.action->IsFlyMoodOn;
  scene.ForEachObject([&](tl::SceneObject& o) {
    if (o.IsTemplate() || o.IsDestroying() || !o.ActiveInHierarchy()) return;
    const std::string& tag = o.Tag();
    if (tag == tags::kCoin) {
      v.coins.push_back(o.Position());
    } else if (tag == tags::kRainbowCave) {
      v.hasRainbowCave = true;
      v.rainbowCave = o.Position();
    } else if (tag == tags::kGrassCave) {
      v.hasGrassCave = true;
      v.grassCave = o.Position();
    } else if (tag == tags::kDorthy) {
      v.hasDorthy = true;
      v.dorthy = o.Position();
    }
  });
  for (Tree* t : scene.FindAll<Tree>()) {
    const tl::SceneObject& o = t->Object();
    if (o.IsTemplate() || o.IsDestroying() || !o.ActiveInHierarchy()) continue;
    v.trees.push_back({o.Position(), t->PowerIndex});
  }

  if (!v.gm || !v.hasPlayer) {
    hands_.Stick(0, 0);
    Say("waiting");
  } else if (!HandleAdvertisement(v) && !HandlePause(v)) {
    if (v.cutScene) {
      hands_.Stick(0, 1);
      Say("walking into the forest");
    } else if (v.flying) {
      Fly(v);
    } else {
      Move(v);
      TapTrees(v);
      Trade(v);
      WatchVideos(v);
      MaybePause(v);
    }
  }
  lastPos_ = v.player;
  hands_.Apply(input);
}

bool Autoplayer::HandleAdvertisement(const View& v) {
  if (!v.ads || !v.ads->IsShowing()) {
    adSeenSince_ = -1;
    return false;
  }
  hands_.Stick(0, 0);
  const bool video = v.ads->ShowingKind() == tl::AdKind::Rewarded;
  if (adSeenSince_ < 0) {
    adSeenSince_ = frame_;
    // Interstitials are closed as soon as the cross shows up; a video is mostly watched to
    // its end, and now and then given up on.
    const bool giveUp = video && rng_.Range(0, 6) == 0;
    adCloseAt_ = video ? (giveUp ? frame_ + Frames(1, 3) : -1) : frame_ + Frames(0.5f, 2.5f);
  }
  Say(video ? "watching a video" : "closing an advertisement");
  if (adCloseAt_ >= 0 && frame_ >= adCloseAt_ && !hands_.Busy()) {
    hands_.Press(buttons::kAdClose);
    ++tally_.adsClosed;
    adCloseAt_ = frame_ + Frames(1, 2);  // pressed again should the first press be missed
  }
  return true;
}

bool Autoplayer::HandlePause(const View& v) {
  if (!v.paused) {
    pauseEndsAt_ = -1;
    return false;
  }
  hands_.Stick(0, 0);
  Say("paused");
  if (pauseEndsAt_ < 0) pauseEndsAt_ = frame_ + Frames(1, 6);  // a pause it did not ask for
  if (frame_ >= pauseEndsAt_ && !hands_.Busy()) {
    hands_.Press(buttons::kCloseSetting);
    pauseEndsAt_ = frame_ + Frames(1, 2);
  }
  return true;
}

void Autoplayer::MaybePause(const View&) {
  if (frame_ < nextPauseAt_ || hands_.Busy()) return;
  hands_.Press(buttons::kSetting);
  ++tally_.pauses;
  pauseEndsAt_ = frame_ + Frames(1, 6);
  nextPauseAt_ = frame_ + Frames(90, 300);
}

void Autoplayer::Trade(const View& v) {
  if (frame_ < nextTradeAt_ || hands_.Busy()) return;
  nextTradeAt_ = frame_ + Frames(0.5f, 1.5f);
  GameManager& gm = *v.gm;
  const bool grass = gm.IsinGrassLand;
  if (gm.AxeUpgradeBtn && v.input->IsButtonBindingEnabled(gm.AxeUpgradeBtn->buttonName)) {
    Say("buying an upgrade");
    hands_.Press(buttons::kOnUpgradePop);
    hands_.Press(buttons::kUpgrade);
    hands_.Press(buttons::kPopClose);
    ++tally_.upgrades;
    return;
  }
  // The stock of this land, at its prices, against what the next upgrade costs.
  const size_t first = grass ? 9 : 0;
  const size_t end = grass ? gm.TreeTypes.size() : std::min<size_t>(9, gm.TreeTypes.size());
  double worth = 0;
  for (size_t i = first; i < end; ++i)
    worth += static_cast<double>(gm.TreeTypes[i]._Count) * gm.TreeTypes[i]._Cost;
  if (sellWorth_ <= 0) {
    const int price = grass ? gm.UpgradeScytheRequiredCoins : gm.UpgradeAxeRequiredCoins;
    sellWorth_ = std::max(30.0f, static_cast<float>(price) * rng_.Range(0.1f, 0.6f));
  }
  if (worth >= sellWorth_) {
    Say("selling");
    hands_.Press(buttons::kSell);
    ++tally_.sales;
    sellWorth_ = 0;
  }
}

void Autoplayer::WatchVideos(const View& v) {
  GameManager& gm = *v.gm;
  if (!gm.IsPlayerDizzy) {
    awakeAsked_ = false;
  } else if (!awakeAsked_ && !hands_.Busy()) {
    awakeAsked_ = true;
    if (rng_.Range(0, 2) == 0) {
      hands_.Press(buttons::kAwakeRewarded);
      ++tally_.videos;
    }
  }
  if (frame_ < nextVideoAt_ || hands_.Busy()) return;
  nextVideoAt_ = frame_ + Frames(90, 240);
  const char* offers[3];
  int n = 0;
  if (Shown(gm.CoinRewardBtn)) offers[n++] = buttons::kCoinsRewarded;
  if (Shown(gm.SpinRewardBtn)) offers[n++] = buttons::kSpinRewarded;
  if (Shown(gm.ElectricSawRewardBtn)) offers[n++] = buttons::kElectricRewarded;
  if (n == 0) return;
  hands_.Press(offers[rng_.Range(0, n)]);
  ++tally_.videos;
}

void Autoplayer::Fly(const View& v) {
  hands_.Stick(0, 0);
  Say("flying");
  if (hands_.Touching() || !v.camera) return;
  // Steer through the next run of coins: the nearest coin a little way ahead.
  float target = 0;
  float best = 1e9f;
  for (const glm::vec3& c : v.coins) {
    const float ahead = c.z - v.player.z;
    if (ahead > 4 && ahead < 80 && ahead < best) {
      best = ahead;
      target = c.x;
    }
  }
  const float dx = target - v.player.x;
  if (std::fabs(dx) < 0.4f || std::fabs(target) >= 4.9f) return;
  const glm::vec2 screen(v.scene->ScreenSize());
  // A swipe across the whole width moves the flight 12 units sideways.
  hands_.Swipe(screen * 0.5f, {dx / 12.0f * screen.x, 0});
  ++tally_.swipes;
}

void Autoplayer::TapTrees(const View& v) {
  if (!v.gm->IsManHelpEnabled || !v.camera || hands_.Touching() || frame_ < nextTapAt_) return;
  nextTapAt_ = frame_ + Frames(0.12f, 0.4f);
  const glm::vec2 screen(v.scene->ScreenSize());
  const tl::PhysicsWorld* physics = v.scene->System<tl::PhysicsWorld>();
  std::vector<std::pair<float, const View::TreeSeen*>> picks;
  for (const View::TreeSeen& t : v.trees) {
    const float ahead = t.position.z - v.player.z;
    if (ahead < kTapNearest || ahead > 14) continue;  // the tool already reaches the nearest ones
    picks.push_back({ahead + std::fabs(t.position.x - v.player.x), &t});
  }
  std::stable_sort(picks.begin(), picks.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& pick : picks) {
    const glm::vec3 s = v.camera->WorldToScreenPoint(pick.second->position + glm::vec3(0, 1, 0));
    // Fingers keep off the stick at the bottom and the buttons along the edges.
    if (s.z <= 0 || s.x < screen.x * 0.15f || s.x > screen.x * 0.85f || s.y < screen.y * 0.3f ||
        s.y > screen.y * 0.85f)
      continue;
    // A tap lands on the first tree along the line of sight: one the tool already reaches may
    // stand in front of the one aimed at, and a person would aim past it.
    if (physics) {
      tl::RaycastHit hit;
      if (!physics->RaycastFromCamera(*v.camera, {s.x, s.y}, kTreeLayerMask, hit) || !hit.object)
        continue;
      if (hit.object->Position().z - v.player.z < kTapNearest) continue;
    }
    hands_.Tap({s.x, s.y});
    ++tally_.taps;
    return;
  }
}

void Autoplayer::Move(const View& v) {
  GameManager& gm = *v.gm;
  const glm::vec3 p = v.player;
  const bool cuttingOnTheRun = v.action && (v.action->IsElectricSawOn || v.action->IsSpinOn);
  const float moved = glm::length(glm::vec2(p.x - lastPos_.x, p.z - lastPos_.z));

  // The cave: walk into the entrance of the land it is the other one's turn for.
  if (gm.IsLandChosen || v.inSpecialLand) caveChoiceMade_ = false;
  if (gm.TypesSpawned >= 4 && !gm.IsLandChosen && !v.inSpecialLand && v.hasRainbowCave &&
      v.hasGrassCave) {
    if (!caveChoiceMade_) {
      caveChoiceMade_ = true;
      goRainbow_ = (tally_.cavesRainbow + tally_.cavesGrass == 0) ? rng_.Range(0, 2) == 0
                                                                  : !wentRainbowLast_;
    }
    caveWaiting_ = true;
    const glm::vec3 entrance = goRainbow_ ? v.rainbowCave : v.grassCave;
    if (entrance.z - p.z < 40 && entrance.z - p.z > -3) {
      laneX_ = entrance.x;
      laneUntil_ = frame_ + 1;
    }
  }
  // Coming out of the cave into a land counts once; the choice there sets the next turn.
  if (v.inSpecialLand && !wasInSpecialLand_ && caveWaiting_) {
    wentRainbowLast_ = gm.IsInRainbowLand;
    ++(gm.IsInRainbowLand ? tally_.cavesRainbow : tally_.cavesGrass);
    caveWaiting_ = false;
  }
  wasInSpecialLand_ = v.inSpecialLand;

  // The companion waits near the end of the rainbow forest until met; she may appear a little
  // behind, since she is placed only when the land's last row is laid.
  const bool seekDorthy = v.hasDorthy && keys::IsDorthyFollowing.Get() == 0 &&
                          v.dorthy.z - p.z < 30 && v.dorthy.z - p.z > -15 &&
                          std::fabs(v.dorthy.x) < 8;

  if (frame_ >= laneUntil_) {
    // A new line to walk: toward a bonus tree in sight, a coin on the ground, or anywhere.
    laneX_ = rng_.Range(-4.0f, 4.0f);
    for (const View::TreeSeen& t : v.trees)
      if (LooksLikeBonus(t.powerIndex) && t.position.z - p.z > 0 && t.position.z - p.z < 12 &&
          std::fabs(t.position.x) < 5.5f) {
        laneX_ = t.position.x;
        break;
      }
    for (const glm::vec3& c : v.coins)
      if (c.y < 2 && c.z - p.z > 0 && c.z - p.z < 8) {
        laneX_ = c.x;
        break;
      }
    laneUntil_ = frame_ + Frames(2, 7);
  }

  switch (mode_) {
    case Mode::Walk: {
      if (seekDorthy) {
        glm::vec2 d(v.dorthy.x - p.x, v.dorthy.z - p.z);
        d /= std::max(glm::length(d), 1e-3f);
        hands_.Stick(d.x, d.y);
        Say("going to meet Dorthy");
      } else {
        const float steer = std::clamp((laneX_ - p.x) * 0.8f, -0.7f, 0.7f);
        hands_.Stick(steer, 1);
        Say("walking");
      }
      stillSince_ = moved < 0.01f ? stillSince_ : frame_;
      if (frame_ - stillSince_ > 8) {
        // Blocked by a tree: stand and let the tool do its work (the saw and the spin cut on
        // the run, so with them it only stops when truly stuck).
        mode_ = cuttingOnTheRun ? Mode::Sidestep : Mode::Chop;
        modeUntil_ = frame_ + (cuttingOnTheRun ? Frames(0.3f, 0.8f) : Frames(5, 9));
        sideDir_ = rng_.Range(0, 2) == 0 ? -1.0f : 1.0f;
        stillSince_ = frame_;
      }
      break;
    }
    case Mode::Chop: {
      hands_.Stick(0, 0);
      Say("chopping");
      bool treeInFront = false;
      for (const View::TreeSeen& t : v.trees) {
        const glm::vec2 d(t.position.x - p.x, t.position.z - p.z);
        if (d.y > -0.3f && glm::length(d) < 1.6f) treeInFront = true;
      }
      if (!treeInFront && frame_ - stillSince_ > Frames(0.2f, 0.5f)) {
        mode_ = Mode::Walk;
        stillSince_ = frame_;
      } else if (treeInFront) {
        stillSince_ = frame_;
      }
      if (frame_ >= modeUntil_) {
        mode_ = Mode::Sidestep;  // nothing falls: try another way round
        modeUntil_ = frame_ + Frames(0.5f, 1.2f);
        sideDir_ = p.x > 3 ? -1.0f : p.x < -3 ? 1.0f : sideDir_;
      }
      break;
    }
    case Mode::Sidestep:
      hands_.Stick(sideDir_, 0.3f);
      Say("stepping aside");
      if (frame_ >= modeUntil_) {
        mode_ = Mode::Walk;
        stillSince_ = frame_;
      }
      break;
  }
}

}  // namespace game

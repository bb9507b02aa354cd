/*
 * Assembles the whole game scene from a configuration. It checks the content first, then adds the
 * engine systems, and then runs the build steps, which share one context: the managers fill in the
 * camera, game manager and sounds, and the world, player and HUD steps follow. The camera's follow
 * behaviour comes last because it needs the finished player. Callers get their pointers through
 * the output struct.
 */
#include "content/SceneBuilder.h"

#include "content/BuildContext.h"
#include "content/Sprites.h"
#include "game/ads/AdManager.h"
#include "game/characters/CameraController.h"
#include "game/core/GameManager.h"
#include "game/economy/CashFormat.h"
#include "game/ui/SoundManager.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Font.h"

namespace content {

namespace {

tl::AudioSource* Source(tl::Scene& scene, tl::SceneObject* parent, const char* name) {
  return scene.CreateObject(name, parent)->Add<tl::AudioSource>();
}

// Runs before the other build steps because it sets the context's camera object and game manager,
// which BuildPlayer uses.
void BuildManagers(BuildContext& ctx) {
  tl::Scene& scene = ctx.scene;
  const SceneConfig& cfg = ctx.config;

  tl::SceneObject* cam = scene.CreateObject("Main Camera");
  auto* camera = cam->Add<tl::Camera>();
  camera->fieldOfView = cfg.cameraFieldOfView;
  camera->farPlane = 400;
  scene.SetMainCamera(camera);
  ctx.cameraObject = cam;
  ctx.out.camera = camera;

  game::GameManager* gm = scene.CreateObject("GameManager")->Add<game::GameManager>();
  ctx.gm = gm;
  gm->ReverseLimit = cfg.reverseLimit;
  for (size_t i = 0; i < cfg.bonusses.size(); ++i) {
    // Entries are appended in configuration order, so that order decides each bonus's index in the
    // manager's list.
    const BonusConfig& b = cfg.bonusses[i];
    game::Bonus bonus;
    bonus._Title = b.title;
    bonus._Description = b.description;
    bonus._Color = b.color;
    bonus._Icon = MakeSprite(b.icon, b.color, palette::kInk);
    gm->Bonusses.push_back(bonus);
  }
  gm->BonusTimers = cfg.bonusTimers;
  // Assigns through the reference the function returns, so the separator is not tied to this
  // scene's objects.
  game::CashGroupSeparator() = cfg.cashGroupSeparator;

  tl::SceneObject* soundObj = scene.CreateObject("SoundManager");
  auto* sound = soundObj->Add<game::SoundManager>();
  ctx.sound = sound;
  ctx.sounds = MakeSounds();
  sound->stepclip = ctx.sounds.step;
  sound->cutClip = ctx.sounds.chop;
  sound->MeetingDorthyClip = ctx.sounds.meeting;
  sound->Coin = ctx.sounds.coin;
  sound->sellClip = ctx.sounds.sell;
  sound->upgradeClip = ctx.sounds.upgrade;
  sound->bonusClip = ctx.sounds.bonus;
  sound->BGMRainbow = ctx.sounds.rainbowMusic;
  tl::AudioSource* music = Source(scene, soundObj, "MusicSource");
  music->SetClip(ctx.sounds.forestMusic);
  music->loop = true;
  // The music needs no explicit start call; the step and cutting sources below are left without
  // this flag.
  music->playOnEnable = true;
  music->volume = 0.6f;
  sound->MusicSource = music;
  sound->StepSource = Source(scene, soundObj, "StepSource");
  sound->StepSource->volume = 0.5f;
  sound->CuttingSource = Source(scene, soundObj, "CuttingSource");

  auto* ads = scene.CreateObject("AdManager")->Add<game::AdManager>();
  ads->interstitialAdUnitId = cfg.ads.interstitialUnitId;
  ads->rewardedAdUnitId = cfg.ads.rewardedUnitId;
}

}  // namespace

bool BuildScene(tl::Scene& scene, const SceneConfig& config, const BuildOptions& options,
                BuiltScene& out, std::string& error) {
  // Checked before anything is created, so a refused configuration leaves the scene and the output
  // untouched. With 14 tree types, for example, only the error text is set.
  if (config.treeTypes.size() < 15 || config.bonusses.size() < 13 ||
      config.bonusTimers.size() < 3) {
    error =
        "scene content is incomplete: 15 tree types, 13 bonus entries and 3 bonus timers are "
        "needed";
    return false;
  }
  // The systems go in before any object is built, so components find them in place.
  out.input = scene.AddSystem<tl::Input>();
  scene.AddSystem<tl::PhysicsWorld>();
  scene.AddSystem<tl::AnimationSystem>();
  scene.AddSystem<tl::TweenSystem>();
  out.audio = scene.AddSystem<tl::AudioSystem>(options.audio);
  tl::SimulatedAdSettings ads;
  ads.fillRate = config.ads.fillRate;
  ads.loadLatency = config.ads.loadLatency;
  ads.failureMessage = config.ads.failureMessage;
  ads.videoSeconds = config.ads.videoLength;
  ads.interstitialSeconds = config.ads.interstitialLength;
  ads.watchToEnd = options.watchAdsToEnd;
  // The settings pass through validation first, so the service starts from the checked copy and
  // not the raw configuration values.
  out.ads = scene.AddSystem<tl::SimulatedAdService>(ads.Validated());

  BuildContext ctx{scene, config, options, out};
  BuildManagers(ctx);
  BuildWorld(ctx);
  BuildPlayer(ctx);
  BuildHud(ctx);
  // The HUD's faces are read from disk now, while the scene is built, rather than by the first
  // frame that lays a text out: that read was most of the game's first frame.
  tl::Font::Default();
  tl::Font::DefaultBold();

  auto* follow = ctx.cameraObject->Add<game::CameraController>();
  follow->target = out.player;
  follow->offset = config.cameraOffset;
  follow->minX = config.cameraMinX;
  follow->maxX = config.cameraMaxX;
  follow->minZ = config.cameraMinZ;
  // Puts the camera at its offset from the player at once, so the view does not start at the
  // origin. The player stands at (0, 0, -5), so an offset of (0, 10, -6) would give (0, 10, -11).
  ctx.cameraObject->SetPosition(out.player->Position() + config.cameraOffset);
  ctx.cameraObject->SetLocalEulerAngles({65, 0, 0});
  out.gameManager = ctx.gm;
  return true;
}

}  // namespace content

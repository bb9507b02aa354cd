#include "GameSession.h"

#include <nlohmann/json.hpp>

#include "content/KeyMap.h"
#include "content/SaveNotice.h"
#include "content/SceneConfig.h"
#include "game/core/GameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/HeapReserve.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TextFile.h"
#include "platform/input/Input.h"
#include "platform/ui/Gui.h"

namespace {
// A store export of every key the game writes is a few KiB; felled-tree markers add a line
// each. Far past any real one, and far below what could exhaust memory.
constexpr std::size_t kImportLimit = 16u << 20;
// What a long session's play allocates beyond the built scene, with room to spare: a run of
// thousands of frames grows the heap by a few MiB (new rows, the store's felled-tree markers).
constexpr std::size_t kHeapReserve = 32u << 20;
}  // namespace

bool GameSession::Start(const Options& options, tl::AudioBackend audio, std::string& error) {
  // Before anything is opened or run: an output that cannot be written is known now.
  if (!CheckOutputPaths(options, error)) return false;
  tl::Random::Global().Seed(options.seed);
  const std::string contentDir =
      options.contentDir.empty() ? content::DefaultContentDir() : options.contentDir;
  content::SceneConfig config;
  if (!content::LoadSceneConfig(contentDir + "/scene.json", config, error)) return false;

  const std::string dir = options.saveDir.empty() ? tl::Prefs::DefaultDir() : options.saveDir;
  prefs_ = tl::Prefs::Open(dir);
  tl::Prefs::SetActive(prefs_.get());
  if (!options.prefsImport.empty()) {
    std::string text;
    std::string why;
    if (!tl::ReadTextFile(options.prefsImport, kImportLimit, text, why)) {
      error = "--prefs-import " + options.prefsImport + ": " + why;
      return false;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    why.clear();
    if (doc.is_discarded() || !prefs_->FromJson(doc, &why)) {
      error = "--prefs-import " + options.prefsImport + ": " + (why.empty() ? "not JSON" : why);
      return false;
    }
    // On disk before anything else happens: a kill in the first second keeps the import.
    prefs_->Flush();
  }

  if (!options.initialStore.is_null()) {
    std::string why;
    prefs_->DeleteAll();
    if (!prefs_->FromJson(options.initialStore, &why)) {
      error = "the recording's store: " + why;
      return false;
    }
  }
  storeAtStart_ = prefs_->ToJson();

  scene_ = std::make_unique<tl::Scene>();
  scene_->SetScreenSize({options.width, options.height});
  content::BuildOptions build;
  build.audio = audio;
  build.showFrameTime = options.showFrameTime;
  if (!content::BuildScene(*scene_, config, build, built_, error)) return false;
  content::MapDesktopKeys(*built_.input);
  if (!prefs_->SaveProblem().empty()) {
    // The player sees the store's state before anything else: their progress may be on show,
    // but nothing of this run will be kept.
    tl::Log::Error("progress will not be saved this run: " + prefs_->SaveProblem());
    content::ShowSaveNotice(*scene_, built_, prefs_->SaveProblem());
  }
  frame_ = std::make_unique<content::GameFrame>(*scene_, built_);
  frame_->SetStore(prefs_.get());
  frame_->Begin();
  if (options.autoplay) bot_ = std::make_unique<game::Autoplayer>(options.autoplaySeed);
  if (options.checkInvariants) checker_ = std::make_unique<game::InvariantChecker>();
  frame_->SetBot(bot_.get());
  frame_->SetChecker(checker_.get());
  // Above the built scene, so that it is play's own allocations that it serves.
  tl::ReserveHeap(kHeapReserve);
  return true;
}

void GameSession::Step(float dt) { frame_->Step(dt); }

void GameSession::TakeOverFromBot() {
  if (!bot_) return;
  bot_->Release(*built_.input);
  frame_->SetBot(nullptr);
  bot_.reset();
  tl::Log::Write("autoplay: the player takes over");
}

void GameSession::Suspend() {
  if (game::GameManager* gm = game::GameManager::Instance) gm->DoPause();
  if (built_.audio) built_.audio->SetPaused(true);
  prefs_->Flush();
}

void GameSession::Resume() {
  if (built_.audio) built_.audio->SetPaused(false);
}

GameSession::~GameSession() {
  // Teardown steps may still reach the store; afterwards nothing may reach a freed one.
  scene_.reset();
  if (prefs_ && &tl::Prefs::Active() == prefs_.get()) tl::Prefs::SetActive(nullptr);
}

void GameSession::Finish() {
  if (prefs_) prefs_->Flush();
}

/*
 * Gathers the running game's state into one JSON object. State reads the scene, the active store
 * and the game's singletons, and takes nothing away from them. Snapshot starts from that and adds
 * the label and the sounds, ad events and log lines that came since the last one. Objects that do
 * not exist leave their part out or null, so a dump can be taken before the whole game is up.
 */
#include "StateDump.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "game/characters/CameraController.h"
#include "game/chopping/CharacterAction.h"
#include "game/chopping/PlayerAnimaterScript.h"
#include "game/chopping/Tree.h"
#include "game/core/GameManager.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiText.h"

namespace {

using nlohmann::json;

json Vec(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }

json ActionFields(const game::CharacterAction& a) {
  // The keys repeat the field names letter for letter, odd spellings included, because the tools
  // that read the dumps look them up by these.
  return {{"actionButonName", a.actionButonName},
          {"actionAnimatorTrigger", a.actionAnimatorTrigger},
          {"CanDoAction", a.CanDoAction},
          {"CanBeIdle", a.CanBeIdle},
          {"IsTreeNear", a.IsTreeNear},
          {"isGetNewLook", a.isGetNewLook},
          {"targetLook", Vec(a.targetLook)},
          {"CutSpeed", a.CutSpeed},
          {"IsElectricSawOn", a.IsElectricSawOn},
          {"IsSpinOn", a.IsSpinOn},
          {"IsFlyMoodOn", a.IsFlyMoodOn},
          {"currentSwipeValue", a.currentSwipeValue},
          {"flySpeed", a.flySpeed},
          {"FlyYPos", a.FlyYPos},
          {"MaxFlyTime", a.MaxFlyTime},
          {"currentFlyTime", a.currentFlyTime},
          {"IsSharpning", a.IsSharpning},
          {"AxeColider", a.AxeColider ? json(a.AxeColider->Enabled()) : json(nullptr)}};
}

}  // namespace

std::string JsonText(const json& j, int indent) {
  // An indent of -1 puts everything on one line; the false leaves non-ASCII characters unescaped.
  return j.dump(indent, ' ', false, json::error_handler_t::replace);
}

json StateDump::Snapshot(const std::string& label) {
  json j = State();
  j["label"] = label;
  // Stays an empty array when there is no audio system, so a reader finds the key either way;
  // "ads" works the same.
  json sounds = json::array();
  if (tl::AudioSystem* audio = scene_.System<tl::AudioSystem>())
    for (const tl::PlayRecord& r : audio->TakeRecords())
      sounds.push_back(
          {{"source", r.source}, {"clip", r.clip}, {"action", r.action}, {"muted", r.muted}});
  j["sounds"] = sounds;
  json ads = json::array();
  if (tl::SimulatedAdService* service = scene_.System<tl::SimulatedAdService>())
    for (const tl::AdEventRecord& r : service->TakeRecords())
      ads.push_back({{"kind", r.kind}, {"event", r.event}, {"message", r.message}});
  j["ads"] = ads;

  // The cursor belongs to this object, so a new StateDump starts again from 0.
  j["log"] = tl::Log::Since(logCursor_);
  return j;
}

json StateDump::State() const {
  json j;
  const tl::Time& t = scene_.GetTime();
  // The counter starts at 0 for the first frame: when it stands at 59, 60 frames have been
  // stepped.
  j["frame"] = t.frame + 1;  // frames stepped so far
  j["time"] = t.time;
  j["timeScale"] = t.scale;
  j["player"] = {{"position", built_.player ? Vec(built_.player->Position()) : json(nullptr)}};
  if (game::GameManager* gm = game::GameManager::Instance) j["GameManager"] = gm->DumpFields();
  tl::Prefs& prefs = tl::Prefs::Active();
  j["prefs"] = {{"ints", prefs.Ints()}, {"floats", prefs.Floats()}};

  // A label's own name is its key; labels that share a name (the twelve bonus clocks, the
  // pop-up copies) are told apart by their parent's name, "Clock3/ClockText".
  const std::vector<tl::UiText*> texts = scene_.FindAll<tl::UiText>();
  // Counting needs a pass of its own: the first label of a shared name must already get its
  // parent's prefix, before the second one is met.
  std::map<std::string, int> uses;
  for (const tl::UiText* text : texts) ++uses[text->Object().Name()];
  json hud = json::object();
  for (const tl::UiText* text : texts) {
    const tl::SceneObject& o = text->Object();
    std::string key = o.Name();
    if (uses[key] > 1 && o.Parent()) key = o.Parent()->Name() + "/" + key;
    // Shown takes the parents into account, so a label that is switched on inside a hidden panel
    // reads false. The "objects" part below gives each object's own switch instead.
    hud[key] = {{"text", text->Text()}, {"shown", o.ActiveInHierarchy()}};
  }
  j["hud"] = hud;

  json objects = json::object();
  // References whose object is gone are left out.
  for (const tl::ObjectRef& ref : built_.referenced)
    if (tl::SceneObject* o = ref.Get()) objects[o->Name()] = o->ActiveSelf();
  j["objects"] = objects;

  std::map<std::string, int> tags;
  scene_.ForEachObject([&](tl::SceneObject& o) {
    // Templates and objects already on their way out are not part of the world being played, so
    // they do not count.
    if (!o.IsTemplate() && !o.IsDestroying() && o.Tag() != "Untagged") ++tags[o.Tag()];
  });
  j["tags"] = tags;

  auto* pas = game::PlayerAnimaterScript::Instance;
  if (pas && pas->_ActionScript) j["CharacterAction"] = ActionFields(*pas->_ActionScript);
  // Listed by place, not by when each was made, so the list does not depend on the order in
  // which the scene hands out (or reuses) objects.
  std::vector<const game::Tree*> standing;
  for (const game::Tree* tree : scene_.FindAll<game::Tree>())
    if (!tree->Object().IsDestroying()) standing.push_back(tree);
  // Compares by z, then x, then y, then the remaining printed fields. Of two trees at z 10, the
  // one at x -2 comes before the one at x 2. The strings are held by reference to the trees' own
  // members, which spares a copy at each comparison.
  auto place = [](const game::Tree* tree) {
    const glm::vec3 p = tree->Object().Position();
    return std::tuple<float, float, float, const std::string&, const std::string&, float, int>(
        p.z, p.x, p.y, tree->_TypeName, tree->Key, tree->Health, tree->PowerIndex);
  };
  // Trees that tie here agree in every value written below, so their order cannot change the dump.
  std::stable_sort(standing.begin(), standing.end(),
                   [&](const game::Tree* a, const game::Tree* b) { return place(a) < place(b); });
  json trees = json::array();
  for (const game::Tree* tree : standing)
    trees.push_back({{"position", Vec(tree->Object().Position())},
                     {"_TypeName", tree->_TypeName},
                     {"Key", tree->Key},
                     {"Health", tree->Health},
                     {"PowerIndex", tree->PowerIndex}});
  j["trees"] = trees;
  // Without the player's script the "tools" key is missing altogether.
  if (pas) {
    // Null means the tool's object is gone, false that it exists but is switched off.
    auto shown = [](const tl::ObjectRef& o) {
      return o.Live() ? json(o->ActiveSelf()) : json(nullptr);
    };
    j["tools"] = {{"Axe", shown(pas->Axe)},
                  {"ChainSaw", shown(pas->ChainSaw)},
                  {"Scythe", shown(pas->Scythe)},
                  {"GrassMover", shown(pas->GrassMover)},
                  {"BroomStick", shown(pas->BroomStick)}};
  }
  if (game::CameraController* cam = game::CameraController::Instance)
    j["camera"] = {{"position", Vec(cam->Object().Position())}, {"minZ", cam->minZ}};
  return j;
}

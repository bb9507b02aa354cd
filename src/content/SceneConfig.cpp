#include "content/SceneConfig.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/TextFile.h"

namespace content {

namespace {

using nlohmann::json;

// The shipped file is a few KiB; a file past this is not content but an accident.
constexpr std::size_t kContentLimit = 16u << 20;

struct Reader {
  std::string file;
  std::string error;

  bool Fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = file + ": " + where + ": " + what;
    return false;
  }
  const json* Member(const json& obj, const std::string& key, const std::string& where) {
    if (!obj.is_object() || !obj.contains(key)) {
      Fail(where + key, "missing");
      return nullptr;
    }
    return &obj.at(key);
  }
  bool Int(const json& obj, const std::string& key, const std::string& where, int& out, int lo,
           int hi) {
    const json* v = Member(obj, key, where);
    if (!v) return false;
    if (!v->is_number_integer()) return Fail(where + key, "expected an integer");
    const long long x = v->get<long long>();
    if (x < lo || x > hi)
      return Fail(where + key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<int>(x);
    return true;
  }
  bool Float(const json& obj, const std::string& key, const std::string& where, float& out) {
    const json* v = Member(obj, key, where);
    if (!v) return false;
    if (!v->is_number()) return Fail(where + key, "expected a number");
    out = v->get<float>();
    return true;
  }
  bool String(const json& obj, const std::string& key, const std::string& where,
              std::string& out) {
    const json* v = Member(obj, key, where);
    if (!v) return false;
    if (!v->is_string()) return Fail(where + key, "expected a string");
    out = v->get<std::string>();
    return true;
  }
  template <int N>
  bool Vec(const json& obj, const std::string& key, const std::string& where,
           glm::vec<N, float>& out) {
    const json* v = Member(obj, key, where);
    if (!v) return false;
    if (!v->is_array() || v->size() != N)
      return Fail(where + key, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      if (!(*v)[static_cast<size_t>(i)].is_number())
        return Fail(where + key, "expected an array of " + std::to_string(N) + " numbers");
      out[i] = (*v)[static_cast<size_t>(i)].get<float>();
    }
    return true;
  }
};

}  // namespace

std::string DefaultContentDir() {
  if (const char* env = std::getenv("TL_CONTENT_DIR"); env && *env) return env;
#ifdef TL_SOURCE_DIR
  {
    std::ifstream probe(std::string(TL_SOURCE_DIR) + "/content/scene.json");
    if (probe) return std::string(TL_SOURCE_DIR) + "/content";
  }
#endif
  return "content";
}

bool LoadSceneConfig(const std::string& path, SceneConfig& out, std::string& error) {
  Reader r{path, {}};
  std::string text;
  std::string why;
  if (!tl::ReadTextFile(path, kContentLimit, text, why)) {
    error = path + ": " + why;
    return false;
  }
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  SceneConfig c;

  if (const json* types = r.Member(doc, "treeTypes", "")) {
    if (!types->is_array() || types->size() < 15) {
      r.Fail("treeTypes", "expected an array of at least 15 tree types");
    } else {
      for (size_t i = 0; i < types->size() && r.error.empty(); ++i) {
        const std::string where = "treeTypes[" + std::to_string(i) + "].";
        const json& t = (*types)[i];
        TreeTypeConfig tc;
        r.String(t, "_Color", where, tc.color) && r.Int(t, "_rowCount", where, tc.rowCount, 0, 100000) &&
            r.Int(t, "_Cost", where, tc.cost, 0, 1000000) && r.Float(t, "health", where, tc.health) &&
            r.Int(t, "iconIndex", where, tc.iconIndex, 0, 14) && r.String(t, "look", where, tc.look);
        if (r.error.empty() && tc.color.empty()) r.Fail(where + "_Color", "must not be empty");
        if (r.error.empty() && !(tc.health > 0)) r.Fail(where + "health", "must be above 0");
        c.treeTypes.push_back(tc);
      }
    }
  }
  if (const json* bonusses = r.error.empty() ? r.Member(doc, "bonusses", "") : nullptr) {
    if (!bonusses->is_array() || bonusses->size() < 13) {
      r.Fail("bonusses", "expected an array of at least 13 entries");
    } else {
      for (size_t i = 0; i < bonusses->size() && r.error.empty(); ++i) {
        const std::string where = "bonusses[" + std::to_string(i) + "].";
        const json& b = (*bonusses)[i];
        BonusConfig bc;
        r.String(b, "_Title", where, bc.title) && r.String(b, "_Description", where, bc.description) &&
            r.String(b, "icon", where, bc.icon) && r.Vec<4>(b, "color", where, bc.color);
        c.bonusses.push_back(bc);
      }
    }
  }
  if (r.error.empty()) {
    if (const json* timers = r.Member(doc, "bonusTimers", "")) {
      if (!timers->is_array() || timers->size() < 3) {
        r.Fail("bonusTimers", "expected an array of 3 numbers");
      } else {
        for (size_t i = 0; i < timers->size(); ++i) {
          if (!(*timers)[i].is_number()) {
            r.Fail("bonusTimers[" + std::to_string(i) + "]", "expected a number");
            break;
          }
          c.bonusTimers.push_back((*timers)[i].get<float>());
        }
      }
    }
  }
  if (r.error.empty()) {
    if (const json* cam = r.Member(doc, "camera", "")) {
      r.Vec<3>(*cam, "offset", "camera.", c.cameraOffset) &&
          r.Float(*cam, "minX", "camera.", c.cameraMinX) && r.Float(*cam, "maxX", "camera.", c.cameraMaxX) &&
          r.Float(*cam, "minZ", "camera.", c.cameraMinZ) &&
          r.Float(*cam, "fieldOfView", "camera.", c.cameraFieldOfView);
      if (r.error.empty() && c.cameraMinX > c.cameraMaxX) r.Fail("camera.minX", "must not exceed camera.maxX");
    }
  }
  if (r.error.empty()) {
    r.Float(doc, "reverseLimit", "", c.reverseLimit) && r.Float(doc, "flyYPos", "", c.flyYPos) &&
        r.Float(doc, "flySpeed", "", c.flySpeed) &&
        r.String(doc, "cashGroupSeparator", "", c.cashGroupSeparator);
    // The cut scene puts the player at z -205: the limits must start at or below it.
    if (r.error.empty() && c.reverseLimit > -205) r.Fail("reverseLimit", "must be -205 or lower");
    if (r.error.empty() && c.cameraMinZ > -210) r.Fail("camera.minZ", "must be -210 or lower");
  }
  if (r.error.empty()) {
    if (const json* ads = r.Member(doc, "ads", "")) {
      const std::string w = "ads.";
      r.String(*ads, "interstitialUnitId", w, c.ads.interstitialUnitId) &&
          r.String(*ads, "rewardedUnitId", w, c.ads.rewardedUnitId) &&
          r.Float(*ads, "fillRate", w, c.ads.fillRate) && r.Float(*ads, "loadLatency", w, c.ads.loadLatency) &&
          r.String(*ads, "failureMessage", w, c.ads.failureMessage) &&
          r.Float(*ads, "videoLength", w, c.ads.videoLength) &&
          r.Float(*ads, "interstitialLength", w, c.ads.interstitialLength);
    }
  }
  if (!r.error.empty()) {
    error = r.error;
    return false;
  }
  out = c;
  return true;
}

}  // namespace content

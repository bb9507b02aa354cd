/*
 * Turns the JSON scene file into a checked SceneConfig. LoadSceneConfig reads the text, parses it
 * and walks the sections in a fixed order, pulling each value through a Reader that checks
 * presence, type and range. The Reader keeps the first error, and that error is the state the
 * whole load shares: later sections and cross-checks run only while it is empty. Values gather in
 * a local config that reaches the caller only when no error was recorded, so a failed load leaves
 * the caller's config as it was.
 */
#include "content/SceneConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "content/Looks.h"
#include "platform/core/TextFile.h"
#include "platform/render/SpriteShapes.h"

namespace content {

namespace {

using nlohmann::json;

// The shipped file is a few KiB; a file past this is not content but an accident.
constexpr std::size_t kContentLimit = 16u << 20;

// Beyond this a number is not a setting but an accident (and 1e39 is no float at all).
constexpr double kLargest = 1e9;

// Where a number may lie: from lo to hi, lo itself excluded when `above`.
struct Range {
  // The defaults still bound a number to plus or minus 1e9, so a field with no range of its own is
  // not unlimited.
  double lo = -kLargest, hi = kLargest;
  bool above = false;
  bool Holds(double x) const { return std::isfinite(x) && (above ? x > lo : x >= lo) && x <= hi; }
  std::string Text() const {
    // An upper bound left at the general limit is not worth showing: kPositive reads "above 0.0",
    // while {0, 3600, true} reads "above 0.0 and at most 3600.0".
    if (above && hi >= kLargest) return "above " + Num(lo);
    return (above ? "above " + Num(lo) + " and at most " : "from " + Num(lo) + " to ") + Num(hi);
  }
  // The JSON writer gives the short form, 0.5 rather than the 0.500000 of std::to_string.
  static std::string Num(double x) { return json(x).dump(); }
};
constexpr Range kAnyNumber{};
constexpr Range kPositive{0, kLargest, true};
constexpr Range kUnit{0, 1, false};

struct Reader {
  std::string file;
  std::string error;

  // Only the first failure is kept, since later ones may merely follow from it. The constant false
  // lets a caller fail and return in one statement.
  bool Fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = file + ": " + where + ": " + what;
    return false;
  }
  bool Got(const std::string& where, const std::string& what, const json& value) {
    // The replace handler puts a substitute for invalid UTF-8, where the default one would throw
    // while the message is being built.
    return Fail(where,
                what + ", got " + value.dump(-1, ' ', false, json::error_handler_t::replace));
  }
  // A parent that is not an object is reported as the key missing, so a tree type given as 5
  // yields "treeTypes[2]._Color: missing". The pointer leads into obj and is valid only as long as
  // the document lives unchanged.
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
    // A number written 5.0 is parsed as floating point and is refused here, even though its value
    // is whole.
    if (!v->is_number_integer()) return Got(where + key, "expected an integer", *v);
    // A huge unsigned value could turn negative when converted to long long, so anything above
    // 2^62 is replaced by hi + 1, which the range check below is certain to refuse.
    const long long x = v->is_number_unsigned() && v->get<unsigned long long>() > 1ull << 62
                            ? static_cast<long long>(hi) + 1
                            : v->get<long long>();
    if (x < lo || x > hi)
      return Got(where + key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi),
                 *v);
    out = static_cast<int>(x);
    return true;
  }
  bool Number(const json& v, const std::string& where, float& out, const Range& range) {
    if (!v.is_number()) return Got(where, "expected a number", v);
    // The range is checked on the double, before narrowing, because converting a value beyond
    // float's range is undefined.
    const double x = v.get<double>();
    if (!range.Holds(x)) return Got(where, "must be " + range.Text(), v);
    out = static_cast<float>(x);
    return true;
  }
  bool Float(const json& obj, const std::string& key, const std::string& where, float& out,
             const Range& range = kAnyNumber) {
    const json* v = Member(obj, key, where);
    return v && Number(*v, where + key, out, range);
  }
  bool String(const json& obj, const std::string& key, const std::string& where, std::string& out) {
    const json* v = Member(obj, key, where);
    if (!v) return false;
    if (!v->is_string()) return Got(where + key, "expected a string", *v);
    out = v->get<std::string>();
    return true;
  }
  // Components are written as they pass, so a failure at the third leaves the first two changed in
  // out; callers must drop the target on false.
  template <int N>
  bool Vec(const json& obj, const std::string& key, const std::string& where,
           glm::vec<N, float>& out, const Range& range = kAnyNumber) {
    const json* v = Member(obj, key, where);
    if (!v) return false;
    const std::string shape = "expected an array of " + std::to_string(N) + " numbers";
    if (!v->is_array() || v->size() != N) return Got(where + key, shape, *v);
    for (int i = 0; i < N; ++i) {
      const json& c = (*v)[static_cast<size_t>(i)];
      // Tested ahead of Number so that the message shows the whole array and the expected shape; a
      // component out of range is reported by Number with its own value.
      if (!c.is_number()) return Got(where + key, shape, *v);
      if (!Number(c, where + key, out[i], range)) return false;
    }
    return true;
  }
};

bool IsSpriteName(const std::string& name) {
  const std::vector<std::string> names = tl::SpriteShapes::Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::string DefaultContentDir() {
  // A variable that is set but empty counts as unset. A value that is set is returned without
  // checking that the directory exists.
  if (const char* env = std::getenv("TL_CONTENT_DIR"); env && *env) return env;
#ifdef TL_SOURCE_DIR
  {
    // The build-time source path is used only if its scene.json can be opened, so a program moved
    // to another machine falls through to the relative directory.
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
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches along with valid JSON whose top level is no object.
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
      std::set<std::string> colors;
      // Stops after the first bad entry. That entry is still pushed, which does no harm because c
      // is dropped on error.
      for (size_t i = 0; i < types->size() && r.error.empty(); ++i) {
        const std::string where = "treeTypes[" + std::to_string(i) + "].";
        const json& t = (*types)[i];
        TreeTypeConfig tc;
        // The && chain stops at the first field that fails; its result is ignored because the
        // Reader holds the error.
        r.String(t, "_Color", where, tc.color) &&
            r.Int(t, "_rowCount", where, tc.rowCount, 1, 100000) &&
            r.Int(t, "_Cost", where, tc.cost, 0, 1000000) &&
            r.Float(t, "health", where, tc.health, kPositive) &&
            r.Int(t, "iconIndex", where, tc.iconIndex, 0, 14) &&
            r.String(t, "look", where, tc.look);
        if (r.error.empty() && tc.color.empty()) r.Fail(where + "_Color", "must not be empty");
        // The colour is the type's store key: two types of one colour would share their stock.
        if (r.error.empty() && !colors.insert(tc.color).second)
          r.Got(where + "_Color", "is the colour of an earlier tree type", t.at("_Color"));
        // No error so far means the key was found and read, so at(), which throws on a missing
        // key, cannot throw here.
        if (r.error.empty() && !IsTreeLook(tc.look))
          r.Got(where + "look", "is not a known look", t.at("look"));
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
        r.String(b, "_Title", where, bc.title) &&
            r.String(b, "_Description", where, bc.description) &&
            r.String(b, "icon", where, bc.icon) && r.Vec<4>(b, "color", where, bc.color, kUnit);
        // Checked after the whole chain, so a wrong colour is reported before an unknown icon.
        if (r.error.empty() && !IsSpriteName(bc.icon))
          r.Got(where + "icon", "is not a known icon", b.at("icon"));
        c.bonusses.push_back(bc);
      }
    }
  }
  if (r.error.empty()) {
    if (const json* timers = r.Member(doc, "bonusTimers", "")) {
      if (!timers->is_array() || timers->size() < 3) {
        r.Fail("bonusTimers", "expected an array of 3 numbers");
      } else {
        // Every element is read, so a longer array gives more than three timers. Zero is refused
        // and 3600 is the largest value accepted.
        for (size_t i = 0; i < timers->size(); ++i) {
          float seconds = 0;
          if (!r.Number((*timers)[i], "bonusTimers[" + std::to_string(i) + "]", seconds,
                        {0, 3600, true}))
            break;
          c.bonusTimers.push_back(seconds);
        }
      }
    }
  }
  if (r.error.empty()) {
    if (const json* cam = r.Member(doc, "camera", "")) {
      // The "camera." prefix is joined to the key for messages, as in "camera.minX".
      r.Vec<3>(*cam, "offset", "camera.", c.cameraOffset) &&
          r.Float(*cam, "minX", "camera.", c.cameraMinX) &&
          r.Float(*cam, "maxX", "camera.", c.cameraMaxX) &&
          r.Float(*cam, "minZ", "camera.", c.cameraMinZ) &&
          r.Float(*cam, "fieldOfView", "camera.", c.cameraFieldOfView, {1, 179});
      // Equal limits pass and pin the camera to one x. The comparison needs both values read,
      // hence the error test before it.
      if (r.error.empty() && c.cameraMinX > c.cameraMaxX)
        r.Fail("camera.minX", "must not exceed camera.maxX");
    }
  }
  if (r.error.empty()) {
    r.Float(doc, "reverseLimit", "", c.reverseLimit) && r.Float(doc, "flyYPos", "", c.flyYPos) &&
        r.Float(doc, "flySpeed", "", c.flySpeed, kPositive) &&
        r.String(doc, "cashGroupSeparator", "", c.cashGroupSeparator);
    // The cut scene puts the player at z -205: the limits must start at or below it.
    if (r.error.empty() && c.reverseLimit > -205) r.Fail("reverseLimit", "must be -205 or lower");
    // Compared here rather than in the camera block, so a bad reverseLimit is reported first;
    // exactly -210 passes.
    if (r.error.empty() && c.cameraMinZ > -210) r.Fail("camera.minZ", "must be -210 or lower");
  }
  if (r.error.empty()) {
    if (const json* ads = r.Member(doc, "ads", "")) {
      const std::string w = "ads.";
      r.String(*ads, "interstitialUnitId", w, c.ads.interstitialUnitId) &&
          r.String(*ads, "rewardedUnitId", w, c.ads.rewardedUnitId) &&
          r.Float(*ads, "fillRate", w, c.ads.fillRate, kUnit) &&
          r.Float(*ads, "loadLatency", w, c.ads.loadLatency, {0, 3600}) &&
          r.String(*ads, "failureMessage", w, c.ads.failureMessage) &&
          r.Float(*ads, "videoLength", w, c.ads.videoLength, {0, 3600, true}) &&
          r.Float(*ads, "interstitialLength", w, c.ads.interstitialLength, {0, 3600, true});
    }
  }
  if (!r.error.empty()) {
    error = r.error;
    return false;
  }
  // The only write to out, made after every check has passed.
  out = c;
  return true;
}

}  // namespace content

/*
 * Converts recorded session lines between JSON and the script's header and event structs. The
 * readers check type and range through small shared helpers and explain a refusal in `why`; the
 * writers produce the same keys, leaving out optional parts that are unset. A key or limit changed
 * on one side has to be changed on the other, or recordings stop reading back.
 */
#include "RecordedLines.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Leaves `out` alone on failure. The range is checked while the value is still a double, because
// converting one beyond float's range is undefined: 1e39 is refused, as float ends near 3.4e38.
// Whole numbers are accepted too.
bool Number(const json& j, const char* key, float& out) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return false;
  const double v = j[key].get<double>();
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}

// Only true and false pass; 0 and 1 are refused.
bool Flag(const json& j, const char* key, bool& out) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_boolean()) return false;
  out = j[key].get<bool>();
  return true;
}

// Both limits are inclusive. A number written with a fraction is refused even when it is whole, so
// 64 passes and 64.0 does not.
bool Whole(const json& j, const char* key, long lo, long hi, long& out) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return false;
  const long long v = j[key].get<long long>();
  if (v < lo || v > hi) return false;
  out = static_cast<long>(v);
  return true;
}

const char* PhaseName(tl::TouchPhase p) {
  switch (p) {
    case tl::TouchPhase::Began: return "began";
    case tl::TouchPhase::Moved: return "moved";
    case tl::TouchPhase::Stationary: return "stationary";
    case tl::TouchPhase::Ended: return "ended";
    case tl::TouchPhase::Canceled: return "cancelled";
  }
  // Reached only by a value outside the enum; the switch handles every named phase.
  return "cancelled";
}

// Widening a float to the double that JSON holds is exact, so Number narrows it back to the same
// float.
json Xy(glm::vec2 p) { return {{"x", p.x}, {"y", p.y}}; }

}  // namespace

// Has to list the same keys that ReadRecordedEvent looks for.
const char* RecordedKindNames() {
  return "\"key\", \"mouse\", \"pointer\", \"stick\", \"focus\", \"iconify\", \"resize\", \"dt\", "
         "\"end\", \"failure\"";
}

bool ReadRecordingHeader(const json& j, ScriptHeader& out, std::string& why) {
  // Filled in locally and copied to `out` only at the end, so a refused header leaves the caller's
  // untouched.
  ScriptHeader h;
  h.present = true;
  if (!j.is_object()) {
    why = "\"recording\" must be an object";
    return false;
  }
  if (!j.contains("version") || !j["version"].is_string()) {
    why = "\"recording\" needs the game's \"version\" as a text";
    return false;
  }
  h.version = j["version"].get<std::string>();
  // The unsigned test turns away negative and fractional seeds while allowing the full 64-bit
  // range.
  if (!j.contains("seed") || !j["seed"].is_number_unsigned()) {
    why = "\"recording\" needs \"seed\", a whole number from 0";
    return false;
  }
  h.seed = j["seed"].get<uint64_t>();
  if (!Number(j, "dt", h.dt) || h.dt <= 0 || h.dt > 0.25f) {
    why = "\"recording\" needs \"dt\", seconds above 0 and at most 0.25";
    return false;
  }
  long w = 0, hgt = 0;
  // The size is optional, but one side alone is an error. With neither, both stay 0, which
  // Playback::Load takes as no recorded size.
  if (j.contains("width") || j.contains("height")) {
    if (!Whole(j, "width", 64, 8192, w) || !Whole(j, "height", 64, 8192, hgt)) {
      why = "\"recording\": \"width\" and \"height\" must be pixels from 64 to 8192";
      return false;
    }
  }
  h.width = static_cast<int>(w);
  h.height = static_cast<int>(hgt);
  // Without this key h.store stays null, and Load then makes no scratch folder.
  if (j.contains("store")) {
    if (!j["store"].is_object()) {
      why = "\"recording\": \"store\" must be an object";
      return false;
    }
    h.store = j["store"];
  }
  out = h;
  return true;
}

json RecordingHeaderLine(const ScriptHeader& h) {
  json r = {{"version", h.version}, {"seed", h.seed}, {"dt", h.dt}};
  // A zero size is left out, since the reader would refuse anything below 64.
  if (h.width > 0) {
    r["width"] = h.width;
    r["height"] = h.height;
  }
  if (!h.store.is_null()) r["store"] = h.store;
  return {{"recording", r}};
}

int ReadRecordedEvent(const json& j, ScriptEvent& e, std::string& why) {
  // Counts the kinds instead of stopping at the first, so the caller can tell a line with none or
  // several. Each one found overwrites e.kind: a line with "key" and "mouse" returns 2 and ends up
  // as Mouse. A malformed kind is still counted, and `e` may then be half filled, so `why` has to
  // be checked before `e` is used. The frame number is not read here.
  int kinds = 0;
  if (j.contains("key")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::Key;
    long code = 0;
    if (!Whole(j["key"], "code", -1, 100000, code) || !Flag(j["key"], "down", e.down))
      why = "\"key\" needs \"code\" (a key number) and \"down\" (true or false)";
    e.key = static_cast<int>(code);
  }
  if (j.contains("mouse")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::Mouse;
    if (!Flag(j["mouse"], "down", e.down)) why = "\"mouse\" needs \"down\" (true or false)";
  }
  if (j.contains("pointer")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::Pointer;
    if (!Number(j["pointer"], "x", e.position.x) || !Number(j["pointer"], "y", e.position.y))
      why = "\"pointer\" needs \"x\" and \"y\" in pixels";
  }
  if (j.contains("stick")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::Stick;
    if (!Number(j["stick"], "x", e.position.x) || !Number(j["stick"], "y", e.position.y))
      why = "\"stick\" needs \"x\" and \"y\" from -1 to 1";
  }
  if (j.contains("focus")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::Focus;
    if (!j["focus"].is_boolean())
      why = "\"focus\" must be true or false";
    else
      e.down = j["focus"].get<bool>();
  }
  if (j.contains("iconify")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::Iconify;
    if (!j["iconify"].is_boolean())
      why = "\"iconify\" must be true or false";
    else
      e.down = j["iconify"].get<bool>();
  }
  if (j.contains("resize")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::Resize;
    long w = 0, h = 0;
    if (!Whole(j["resize"], "width", 1, 16384, w) || !Whole(j["resize"], "height", 1, 16384, h))
      why = "\"resize\" needs \"width\" and \"height\" in pixels";
    // Sizes up to 16384 fit a float exactly, so EventLine's cast back to int loses nothing.
    e.position = {static_cast<float>(w), static_cast<float>(h)};
  }
  if (j.contains("dt")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::FrameTime;
    const json wrap = {{"dt", j["dt"]}};
    // Same limits as the header's "dt": 0.25 passes, 0 and 0.3 do not.
    if (!Number(wrap, "dt", e.seconds) || e.seconds <= 0 || e.seconds > 0.25f)
      why = "\"dt\" must be seconds above 0 and at most 0.25";
  }
  if (j.contains("end")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::End;
    // The key is only a marker, so false is refused and not taken as "no end".
    if (!j["end"].is_boolean() || !j["end"].get<bool>()) why = "\"end\" must be true";
  }
  if (j.contains("failure")) {
    ++kinds;
    e.kind = ScriptEvent::Kind::Failure;
    const json& f = j["failure"];
    if (!f.is_object() || !f.contains("reason") || !f["reason"].is_string()) {
      why = "\"failure\" needs \"reason\"";
    } else {
      e.name = f["reason"].get<std::string>();
      // The snapshot is optional, but it is useless without the frame count that tells AfterStep
      // when to compare, so the two are required together.
      if (f.contains("snapshot")) {
        if (!f["snapshot"].is_object() ||
            !Whole(f, "snapshotFrames", 0, std::numeric_limits<long>::max(), e.snapshotFrames))
          why = "\"failure\": \"snapshot\" must be an object with its \"snapshotFrames\"";
        else
          e.snapshot = f["snapshot"];
      }
    }
  }
  return kinds;
}

json EventLine(const ScriptEvent& e) {
  json j = {{"frame", e.frame}};
  switch (e.kind) {
    case ScriptEvent::Kind::Axes: {
      // Starts as an explicit object so that an event without axes writes {} and not null.
      json a = json::object();
      for (const auto& [name, value] : e.axes) a[name] = value;
      j["axes"] = a;
      break;
    }
    case ScriptEvent::Kind::Press: j["press"] = e.name; break;
    case ScriptEvent::Kind::Touch: {
      json t = Xy(e.position);
      t["phase"] = PhaseName(e.phase);
      j["touch"] = t;
      break;
    }
    case ScriptEvent::Kind::Dump: j["dump"] = e.name; break;
    case ScriptEvent::Kind::Key: j["key"] = {{"code", e.key}, {"down", e.down}}; break;
    case ScriptEvent::Kind::Mouse: j["mouse"] = {{"down", e.down}}; break;
    case ScriptEvent::Kind::Pointer: j["pointer"] = Xy(e.position); break;
    case ScriptEvent::Kind::Stick: j["stick"] = Xy(e.position); break;
    case ScriptEvent::Kind::Focus: j["focus"] = e.down; break;
    case ScriptEvent::Kind::Iconify: j["iconify"] = e.down; break;
    case ScriptEvent::Kind::Resize:
      // Cast to int because Whole refuses a floating-point number such as 1280.0.
      j["resize"] = {{"width", static_cast<int>(e.position.x)},
                     {"height", static_cast<int>(e.position.y)}};
      break;
    case ScriptEvent::Kind::FrameTime: j["dt"] = e.seconds; break;
    case ScriptEvent::Kind::End: j["end"] = true; break;
    case ScriptEvent::Kind::Failure: {
      json f = {{"reason", e.name}};
      // Both snapshot keys are written or neither, as the reader demands.
      if (!e.snapshot.is_null()) {
        f["snapshot"] = e.snapshot;
        f["snapshotFrames"] = e.snapshotFrames;
      }
      j["failure"] = f;
      break;
    }
  }
  return j;
}

/*
 * Turns a JSON Lines text into a list of events sorted by frame. LoadScript reads the whole text,
 * then takes it line by line: a recording header may come first, and each other non-blank line
 * must hold exactly one kind of event. The kinds with a meaning in the game are checked here, the
 * raw recorded ones by ReadRecordedEvent, and both add to one count. The first bad line ends the
 * load, and the caller's list and header are written only after every line has passed.
 */
#include "Script.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "RecordedLines.h"
#include "content/KeyMap.h"
#include "platform/core/TextFile.h"

namespace {

// Accepts both spellings of "cancelled"; an unknown word returns false and leaves out untouched.
bool Phase(const std::string& s, tl::TouchPhase& out) {
  static const std::map<std::string, tl::TouchPhase> phases = {
      {"began", tl::TouchPhase::Began},           {"moved", tl::TouchPhase::Moved},
      {"stationary", tl::TouchPhase::Stationary}, {"ended", tl::TouchPhase::Ended},
      {"cancelled", tl::TouchPhase::Canceled},    {"canceled", tl::TouchPhase::Canceled}};
  auto it = phases.find(s);
  if (it == phases.end()) return false;
  out = it->second;
  return true;
}

bool IsAxis(const std::string& name) {
  const std::vector<std::string>& axes = content::MoveAxes();
  return std::find(axes.begin(), axes.end(), name) != axes.end();
}

}  // namespace

bool LoadScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error,
                ScriptHeader* header) {
  ScriptHeader head;
  bool first = true;
  std::string text;
  std::string fileError;
  if (!tl::ReadTextFile(path, kScriptLimit, text, fileError)) {
    error = "script " + path + ": " + fileError;
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::vector<ScriptEvent> events;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = "script " + path + ":" + std::to_string(number) + ": ";
    // Blank lines are skipped after being counted, so the numbers in messages still match the
    // text. They also leave first set, so a header may follow them.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      error = where + "not a JSON object";
      return false;
    }
    if (j.contains("recording")) {
      std::string why;
      // On a later line the first test already fails, so the header is not read and why stays
      // empty; the message below is chosen by first for that reason.
      if (!first || !ReadRecordingHeader(j["recording"], head, why)) {
        error = where + (first ? why : "\"recording\" belongs on the first line only");
        return false;
      }
      first = false;
      continue;
    }
    first = false;
    // A value such as 2.0 is refused too, since the parser keeps it as a float.
    if (!j.contains("frame") || !j["frame"].is_number_integer() ||
        j["frame"].get<long long>() < 0) {
      error = where + "\"frame\" must be a whole number from 0";
      return false;
    }
    ScriptEvent e{};
    e.frame = static_cast<long>(j["frame"].get<long long>());
    // Counts the event keys on the line: one with both "press" and "touch" reaches 2 and is
    // refused at the end.
    int kinds = 0;
    if (j.contains("axes")) {
      ++kinds;
      e.kind = ScriptEvent::Kind::Axes;
      if (!j["axes"].is_object()) {
        error = where + "\"axes\" must be an object of numbers";
        return false;
      }
      for (auto it = j["axes"].begin(); it != j["axes"].end(); ++it) {
        if (!it.value().is_number()) {
          error = where + "axis \"" + it.key() + "\" must be a number";
          return false;
        }
        if (!IsAxis(it.key())) {
          error =
              where + "unknown axis \"" + it.key() + "\" (the game reads Horizontal and Vertical)";
          return false;
        }
        // Values beyond the stick's range are pulled in, not refused: 2.5 becomes 1.
        e.axes[it.key()] = std::clamp(it.value().get<float>(), -1.0f, 1.0f);
      }
    }
    if (j.contains("press")) {
      ++kinds;
      e.kind = ScriptEvent::Kind::Press;
      if (!j["press"].is_string() || j["press"].get<std::string>().empty()) {
        error = where + "\"press\" must be a button name";
        return false;
      }
      e.name = j["press"].get<std::string>();
      if (!content::IsGameButton(e.name)) {
        error = where + "unknown button \"" + e.name + "\"";
        return false;
      }
    }
    if (j.contains("touch")) {
      ++kinds;
      e.kind = ScriptEvent::Kind::Touch;
      const auto& t = j["touch"];
      // The order matters: each contains test guards the lookup after it, because reading a
      // missing key of a const JSON object is undefined.
      if (!t.is_object() || !t.contains("phase") || !t["phase"].is_string() ||
          !Phase(t["phase"].get<std::string>(), e.phase) || !t.contains("x") ||
          !t["x"].is_number() || !t.contains("y") || !t["y"].is_number()) {
        error = where +
                "\"touch\" needs \"phase\" (began, moved, stationary, ended, cancelled), \"x\" and "
                "\"y\"";
        return false;
      }
      e.position = {t["x"].get<float>(), t["y"].get<float>()};
    }
    if (j.contains("dump")) {
      ++kinds;
      e.kind = ScriptEvent::Kind::Dump;
      if (!j["dump"].is_string()) {
        error = where + "\"dump\" must be a label";
        return false;
      }
      e.name = j["dump"].get<std::string>();
    }
    std::string why;
    kinds += ReadRecordedEvent(j, e, why);
    // Tested before the count, so a malformed recorded event gets its own message and not the
    // general one.
    if (!why.empty()) {
      error = where + why;
      return false;
    }
    if (kinds != 1) {
      error = where + "needs exactly one of \"axes\", \"press\", \"touch\", \"dump\", " +
              RecordedKindNames();
      return false;
    }
    events.push_back(e);
  }
  // A stable sort keeps events of the same frame in the order they were written: frames 5, 2, 5
  // become 2, then the two 5s as they stood.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  out = std::move(events);
  if (header) *header = head;
  return true;
}

#include "Headless.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameSession.h"
#include "Screenshots.h"
#include "Script.h"
#include "StateDump.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace {

void Apply(const ScriptEvent& e, tl::Input& input) {
  switch (e.kind) {
    case ScriptEvent::Kind::Axes:
      for (const auto& [name, value] : e.axes) input.ScriptSetAxis(name, value);
      break;
    case ScriptEvent::Kind::Press:
      input.ScriptPress(e.name);
      break;
    case ScriptEvent::Kind::Touch:
      input.ScriptTouch(e.phase, e.position);
      break;
    case ScriptEvent::Kind::Dump:
      break;
  }
}

}  // namespace

int RunHeadless(const Options& options) {
  std::vector<ScriptEvent> script;
  std::string error;
  if (!options.script.empty() && !LoadScript(options.script, script, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 2;
  }
  std::ofstream dump;
  if (!options.dumpState.empty()) {
    dump.open(options.dumpState);
    if (!dump) {
      std::fprintf(stderr, "timberlane: --dump-state %s: cannot be written\n", options.dumpState.c_str());
      return 2;
    }
  }
  // Offscreen drawing only when a picture is asked for.
  std::unique_ptr<OffscreenShot> shot;
  if (!options.screenshot.empty()) {
    shot = std::make_unique<OffscreenShot>();
    if (!shot->Create(options.width, options.height, error)) {
      std::fprintf(stderr, "timberlane: %s\n", error.c_str());
      return 1;
    }
  }
  GameSession session;
  if (!session.Start(options, tl::AudioBackend::Silent, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    return 2;
  }
  StateDump dumper(session.GetScene(), session.Built());
  const long frames = options.frames < 0 ? 600 : options.frames;
  size_t next = 0;
  for (long f = 0; f < frames; ++f) {
    for (; next < script.size() && script[next].frame <= f; ++next) {
      if (script[next].kind == ScriptEvent::Kind::Dump) {
        if (dump) dump << dumper.Snapshot(script[next].name).dump() << "\n";
      } else {
        Apply(script[next], *session.Built().input);
      }
    }
    // No GUI pass without a picture: its labels only ever reach the screen (the renderer
    // runs it when a screenshot is drawn), and the dump reads the HUD's own texts.
    session.Step(options.dt);
  }
  int code = 0;
  if (shot && !shot->Capture(session.GetScene(), options.screenshot, error)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    code = 1;
  }
  if (dump) dump << dumper.Snapshot("final").dump() << "\n";
  if (!options.prefsExport.empty()) {
    std::ofstream out(options.prefsExport);
    if (!out) {
      std::fprintf(stderr, "timberlane: --prefs-export %s: cannot be written\n", options.prefsExport.c_str());
      code = 2;
    } else {
      out << session.Store().ToJson().dump(2) << "\n";
    }
  }
  session.Finish();
  return code;
}

// The browser page's entry: the same frame function as the desktop, called once per animation
// frame. The page starts main after the player's first tap (so sound may play) and after the
// save folder has been loaded from the browser's database.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "Options.h"
#include "PlayLoop.h"
#include "StateDump.h"

namespace {

PlayLoop* g_loop = nullptr;

void OneFrame() {
  if (g_loop->Frame()) return;
  emscripten_cancel_main_loop();
  g_loop->Finish();
}

}  // namespace

extern "C" {

// The page's state query, for tests: the same snapshot as the runner's --dump-state (its
// sounds and ad events are those since the previous query, as between two dumps), as JSON
// text valid until the next call. It changes nothing the game reads.
EMSCRIPTEN_KEEPALIVE const char* tl_state_json() {
  static std::string text;
  if (!g_loop) return "null";
  StateDump dump(g_loop->Session().GetScene(), g_loop->Session().Built());
  text = JsonText(dump.Snapshot("query"));
  return text.c_str();
}

// The page is going away (hidden, closed, reloaded): pause and save now.
EMSCRIPTEN_KEEPALIVE void tl_suspend() {
  if (g_loop) g_loop->Suspend();
}

}  // extern "C"

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "timberlane: %s; playing with the defaults\n", error.c_str());
    options = Options{};
  }
  // The page mounts the browser's database here and preloads the content there.
  if (options.saveDir.empty()) options.saveDir = "/save";
  if (options.contentDir.empty()) options.contentDir = "/content";
  options.headless = false;
  g_loop = new PlayLoop();  // lives as long as the page
  int code = 0;
  if (!g_loop->Open(options, error, code)) {
    std::fprintf(stderr, "timberlane: %s\n", error.c_str());
    // JavaScript inside: kept out of the C++ layout.
    // clang-format off
    EM_ASM({ if (Module['onGameFailed']) Module['onGameFailed'](UTF8ToString($0)); }, error.c_str());
    // clang-format on
    return code;
  }
  // clang-format off
  EM_ASM({ if (Module['onGameStarted']) Module['onGameStarted'](); });
  // clang-format on
  emscripten_set_main_loop(OneFrame, 0, 0);
  return 0;
}

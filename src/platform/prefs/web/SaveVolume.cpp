#include "platform/prefs/SaveVolume.h"

#include <emscripten.h>

namespace tl {

// The save folder is emscripten's IndexedDB file system, mounted and loaded by the page before
// the game starts. A sync already running gets a second one queued behind it, so the last
// commit always reaches the database.
void SaveVolume::Persist() {
  // The block is JavaScript, which the C++ layout would break (it splits === in two).
  // clang-format off
  EM_ASM({
    if (typeof IDBFS === 'undefined' || !FS.syncfs) return;
    var state = Module['tlSaveSync'] || (Module['tlSaveSync'] = {running: false, again: false});
    if (state.running) { state.again = true; return; }
    var run = function() {
      state.running = true;
      state.again = false;
      FS.syncfs(false, function(err) {
        state.running = false;
        if (err) console.error('saves: copying to the browser database failed: ' + err);
        if (Module['onSaveSynced']) Module['onSaveSynced'](!err);
        if (state.again) run();
      });
    };
    run();
  });
  // clang-format on
}

}  // namespace tl

// Runs inside the game's script before main: the save folder is the browser's database, read
// in full before the game opens its store; sound contexts are remembered so that a tap can
// wake them (browsers start sound suspended until the player does something).
Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('saves: reading the browser database failed: ' + err);
    removeRunDependency('saves');
  });
});
(function () {
  var Base = typeof window !== 'undefined' && (window.AudioContext || window.webkitAudioContext);
  if (!Base) return;
  var made = [];
  function Tracked(options) {
    var ctx = new Base(options);
    made.push(ctx);
    return ctx;
  }
  Tracked.prototype = Base.prototype;
  window.AudioContext = Tracked;
  if (window.webkitAudioContext) window.webkitAudioContext = Tracked;
  Module['resumeSound'] = function () {
    made.forEach(function (ctx) { if (ctx.state === 'suspended') ctx.resume(); });
  };
  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, Module['resumeSound'], true);
  });
})();

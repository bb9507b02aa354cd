#!/usr/bin/env bash
# A window session under a virtual display, driven by a script fed into it (taps, the stick,
# the pause button) with the built-in player on top, is recorded; the recording replays
# headless to the same final store, byte for byte. Once at --speed 8 and once at 0.5: the
# speed changes the pacing, never the results.
#   window_replay.sh TIMBERLANE WORKDIR
set -euo pipefail
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
# A virtual display of its own each time, on a number picked at random, and up to three tries:
# two virtual displays starting at once elsewhere on the machine may take the same number, and a
# loaded machine may start one too slowly, which is the machine's trouble and not the game's. A
# run is deterministic, so a fault of the game fails every try.
window() {
  local log=$1
  shift
  local try a prev
  for try in 1 2 3; do
    # Each try starts clean: what a failed one left in its save folder and outputs is gone.
    prev=
    for a in "$@"; do
      case "$prev" in --save-dir|--record|--prefs-export) rm -rf "$a" ;; esac
      prev=$a
    done
    if xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1280x1024x24" "$game" "$@" >"$log" 2>&1; then
      return 0
    fi
    echo "window run $try failed: $(tail -n 1 "$log")" >&2
  done
  echo "FAIL: the window run exited with an error:" >&2
  tail -n 20 "$log" >&2
  return 1
}
cat >"$work/input.jsonl" <<'JSON'
{"frame": 20, "touch": {"phase": "began", "x": 270, "y": 300}}
{"frame": 21, "touch": {"phase": "ended", "x": 270, "y": 300}}
{"frame": 40, "axes": {"Vertical": 1}}
{"frame": 160, "press": "Setting"}
{"frame": 190, "press": "CloseSetting"}
{"frame": 300, "axes": {"Horizontal": 0.5}}
{"frame": 340, "axes": {"Horizontal": 0}}
JSON
check() {
  local name=$1 speed=$2 frames=$3
  window "$work/$name-window.log" --script "$work/input.jsonl" --autoplay=5 --frames "$frames" \
    --speed "$speed" --save-dir "$work/$name-save" --record "$work/$name.rec.jsonl" \
    --prefs-export "$work/$name-window.json"
  head -n 1 "$work/$name.rec.jsonl" | grep -q '"recording"'
  "$game" --headless --script "$work/$name.rec.jsonl" --prefs-export "$work/$name-headless.json" \
    >"$work/$name-headless.log" 2>&1
  if ! cmp "$work/$name-window.json" "$work/$name-headless.json"; then
    echo "FAIL: $name: the headless replay ended in another store" >&2
    diff "$work/$name-window.json" "$work/$name-headless.json" >&2 || true
    exit 1
  fi
  echo "ok: $name ($frames frames at --speed $speed) replays headless to the same store"
}
check fast 8 600
check slow 0.5 90

# The other way: a headless bot session replays in the window to the same store. Recorded at
# the size the window gets on this display, since touches land by pixel.
size=$(head -n 1 "$work/fast.rec.jsonl" | sed -E 's/.*"height":([0-9]+).*"width":([0-9]+).*/\2x\1/')
"$game" --headless --autoplay=8 --frames 600 --size "$size" --save-dir "$work/headless-save" \
  --record "$work/headless.rec.jsonl" --prefs-export "$work/headless-played.json" >"$work/headless-played.log" 2>&1
window "$work/headless-in-window.log" --script "$work/headless.rec.jsonl" --speed 8 \
  --prefs-export "$work/headless-in-window.json"
if ! cmp "$work/headless-played.json" "$work/headless-in-window.json"; then
  echo "FAIL: a headless session replayed in the window ended in another store" >&2
  diff "$work/headless-played.json" "$work/headless-in-window.json" >&2 || true
  tail -n 20 "$work/headless-in-window.log" >&2
  exit 1
fi
echo "ok: a headless session ($size) replays in the window to the same store"

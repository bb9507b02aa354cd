"""The crash test's driver (see scripts/crash-test)."""
import json
import os
import random
import re
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

MAX_LOSS_S = 1.0    # the store's promise: at most the last second is lost
LATENCY_S = 0.25    # a snapshot reaches us a little after its frame; the ruler's own error
MAX_FRAMES = 20000  # a run never gets this far before its kill
FRAME_RE = re.compile(rb'"frame":(\d+),"hud"')
SALES_RE = re.compile(rb'"sales":(\d+)')


def prefs_of(line):
    """The "prefs" member of a snapshot line, parsed on its own (the line is large)."""
    start = line.index(b'"prefs":') + len(b'"prefs":')
    end = line.index(b',"sounds":', start)
    return json.loads(line[start:end])


def read_store(path):
    """The store on disk as {"ints": ..., "floats": ...}, and SQLite's integrity verdict."""
    db = sqlite3.connect(path)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        ints, floats = {}, {}
        for key, value in db.execute("SELECT key, value FROM prefs"):
            if isinstance(value, int):
                ints[key] = value
            elif isinstance(value, float):
                floats[key] = value
        return {"ints": ints, "floats": floats}, verdict
    finally:
        db.close()


def same(a, b):
    return a["ints"] == b["ints"] and a["floats"] == b["floats"]


def diff(a, b):
    out = []
    for kind in ("ints", "floats"):
        for k in sorted(set(a[kind]) | set(b[kind])):
            if a[kind].get(k) != b[kind].get(k):
                out.append(f"{k}: {a[kind].get(k)} vs {b[kind].get(k)}")
    return ", ".join(out[:6])


def store_whole(label, save, failures):
    """The store after a kill: not moved aside, opens, passes the integrity check. Returns its
    contents, or None when it does not open (each fault is added to `failures`)."""
    corrupt = [n for n in os.listdir(save) if ".corrupt" in n]
    if corrupt:
        failures.append(f"{label}: the store was moved aside as corrupt: {corrupt}")
    try:
        disk, verdict = read_store(os.path.join(save, "prefs.db"))
    except sqlite3.Error as e:
        failures.append(f"{label}: the store does not open: {e}")
        return None
    if verdict != "ok":
        failures.append(f"{label}: integrity check says {verdict}")
    return disk


def main():
    binary, runs, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="timberlane-crash.")
    save = os.path.join(work, "save")
    script = os.path.join(work, "every-frame.jsonl")
    with open(script, "w") as f:
        for frame in range(MAX_FRAMES):
            f.write(f'{{"frame": {frame}, "dump": "f"}}\n')
    failures = []
    startup_kills = 0  # kills that came before the first frame
    losses = []
    sale_kills = 0
    expected = None  # what the next start must restore
    print(f"crash-test: {runs} runs, seed {seed}, {binary}, files in {work}")
    for run in range(1, runs + 1):
        at_sale = run % 2 == 0
        cmd = [binary, "--headless", "--frames", str(MAX_FRAMES), f"--autoplay={seed * 1000 + run}",
               "--check-invariants", "--save-dir", save, "--script", script,
               "--dump-state", "/dev/stdout"]
        err = open(os.path.join(work, f"run{run}.err"), "wb")
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err, bufsize=0)
        seen = []  # (arrival time, frame, line)
        sale_at = []
        lock = threading.Lock()

        def reader():
            last_sales = None
            for line in proc.stdout:
                t = time.monotonic()
                if not line.endswith(b"\n"):
                    # Cut short by the kill. Its frame may be the one on disk; the store part
                    # comes early in a snapshot, so it is often whole even here.
                    if b',"sounds":' in line and FRAME_RE.search(line):
                        with lock:
                            seen.append((t, int(FRAME_RE.search(line).group(1)), line))
                    break
                m = FRAME_RE.search(line)
                s = SALES_RE.search(line)
                with lock:
                    seen.append((t, int(m.group(1)) if m else -1, line))
                    if s:
                        sales = int(s.group(1))
                        if last_sales is not None and sales > last_sales and not sale_at:
                            sale_at.append(t)
                        last_sales = sales

        th = threading.Thread(target=reader, daemon=True)
        th.start()
        started = time.monotonic()
        # A random moment, or a random moment in the second after the first sale seen.
        delay = rng.uniform(0.3, 4.0)
        after_sale = rng.uniform(0.0, 1.1)
        killed_at = None
        while proc.poll() is None:
            now = time.monotonic()
            with lock:
                sold = sale_at[0] if sale_at else None
            due = (sold is not None and now >= sold + after_sale) if at_sale else now >= started + delay
            if at_sale and sold is None and now > started + 30:
                due = True  # no sale came: a random kill after all
            if due:
                proc.send_signal(signal.SIGKILL)
                killed_at = time.monotonic()
                break
            time.sleep(0.002)
        proc.wait()
        th.join(timeout=10)
        err.close()
        label = f"run {run} ({'after a sale' if at_sale and sale_at else 'random'})"
        sale_kills += 1 if at_sale and sale_at else 0
        if killed_at is None:
            failures.append(f"{label}: exited by itself with status {proc.returncode} before the kill "
                            f"(see {err.name})")
            continue
        with lock:
            frames = list(seen)
        if not frames:
            # Killed while starting (a loaded machine starts slowly): no frame to hold the disk
            # against, but the store must still open whole and not be moved aside.
            disk = store_whole(label, save, failures)
            startup_kills += 1
            expected = disk
            continue
        # The restart: the first snapshot (before any frame) is the store as opened.
        first = prefs_of(frames[0][2])
        # (A store without "PlayingFirstTime" is wiped at start, as a first run is.)
        if expected is not None and "PlayingFirstTime" in expected["ints"] and not same(first, expected):
            failures.append(f"{label}: the start restored another state than the one on disk: "
                            f"{diff(first, expected)}")
        disk = store_whole(label, save, failures)
        if disk is None:
            expected = None
            continue
        # The newest frame whose whole state is the one on disk.
        match = None
        for t, frame, line in reversed(frames):
            if same(prefs_of(line), disk):
                match = (t, frame)
                break
        # Killed before the first write: the disk still holds what the run started from.
        before = expected if expected is not None else {"ints": {}, "floats": {}}
        if match is None and same(disk, before):
            match = (started, 0)
        last_t, last_frame = frames[-1][0], frames[-1][1]
        if match is None:
            failures.append(f"{label}: the store on disk is the state of no whole frame "
                            f"(killed after frame {last_frame}); against the last: "
                            f"{diff(disk, prefs_of(frames[-1][2]))}")
        else:
            lost = max(0.0, killed_at - match[0])  # a snapshot read after the kill: nothing lost
            losses.append(lost)
            if lost > MAX_LOSS_S + LATENCY_S:
                failures.append(f"{label}: {lost:.2f} s lost (disk holds frame {match[1]}, "
                                f"killed after frame {last_frame})")
        expected = disk
        if (run % 10) == 0 or run == runs:
            print(f"crash-test: {run} runs, {len(failures)} failures, worst loss "
                  f"{max(losses) if losses else 0:.2f} s")
    # One last start on the kill-worn save: it restores and plays on with the invariants held.
    final = subprocess.run([binary, "--headless", "--frames", "600", f"--autoplay={seed}",
                            "--check-invariants", "--save-dir", save, "--prefs-export",
                            os.path.join(work, "final.json")], capture_output=True)
    if final.returncode != 0:
        failures.append(f"the start after the last kill exited with status {final.returncode}: "
                        f"{final.stderr.decode(errors='replace')[-400:]}")
    if losses:
        losses.sort()
        print(f"crash-test: loss per kill: median {losses[len(losses) // 2]:.2f} s, "
              f"worst {losses[-1]:.2f} s over {len(losses)} matched kills, "
              f"{sale_kills} of them within a second after a sale")
    if startup_kills:
        print(f"crash-test: {startup_kills} kills came before the first frame (store checked whole)")
    for f in failures:
        print("crash-test: " + f, file=sys.stderr)
    if failures:
        print(f"crash-test: FAILED ({len(failures)} of {runs} runs)", file=sys.stderr)
        sys.exit(1)
    print("crash-test: clean")


main()

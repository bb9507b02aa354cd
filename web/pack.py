#!/usr/bin/env python3
"""Finishes the page's folder: copies the shell beside the compiled game, stamps the offline
cache with a version of this build and the loader with the sizes to expect, and prints the
size of every part as downloaded (gzip)."""
import gzip
import hashlib
import json
import pathlib
import shutil
import sys

LIMIT = 1.2 * 1024 * 1024
GAME = ["timberlane.wasm", "timberlane.js", "timberlane.data"]


def main(shell: pathlib.Path, www: pathlib.Path) -> int:
    digest = hashlib.sha256()
    sizes = {}
    for name in GAME:
        data = (www / name).read_bytes()
        digest.update(data)
        sizes[name] = len(data)
    shells = sorted(p for p in shell.iterdir() if p.is_file())
    for p in shells:
        digest.update(p.read_bytes())
    version = digest.hexdigest()[:12]
    for p in shells:
        out = www / p.name
        if p.suffix in (".html", ".js", ".webmanifest"):
            text = p.read_text()
            text = text.replace("@VERSION@", version).replace("@SIZES@", json.dumps(sizes))
            out.write_text(text)
        else:
            shutil.copyfile(p, out)
    rows = []
    for p in sorted(www.iterdir()):
        if p.is_file() and not p.name.endswith(".gz"):
            raw = p.read_bytes()
            rows.append((p.name, len(raw), len(gzip.compress(raw, 9))))
    total = sum(r[2] for r in rows)
    print(f"page {www} (version {version}):")
    for name, raw, gz in rows:
        print(f"  {name:24} {raw / 1024:9.1f} KB   {gz / 1024:8.1f} KB gzip")
    print(f"  {'total':24} {sum(r[1] for r in rows) / 1024:9.1f} KB   {total / 1024:8.1f} KB gzip"
          f"  (limit {LIMIT / 1024:.0f} KB)")
    if total > LIMIT:
        print(f"page: {total / 1024:.0f} KB gzip is over the download limit", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])))

#!/usr/bin/env bash
# The build's parallelism: cores, capped by available memory (1 GiB a job), never below 1.
set -u
script="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() {  # cores, MemAvailable in kB (or "none"), expected jobs
  if [ "$2" = none ]; then printf 'MemTotal: 1 kB\n' >"$dir/m"; else printf 'MemTotal: 99999999 kB\nMemAvailable: %s kB\n' "$2" >"$dir/m"; fi
  got=$(TL_NPROC="$1" TL_MEMINFO="$dir/m" bash "$script")
  if [ "$got" != "$3" ]; then echo "cores $1, available $2 kB: expected $3 jobs, got $got"; fail=1; fi
}
check 15 24000000 15   # plenty of memory: every core
check 15 4200000 4     # 4 GiB free: four compilers
check 8 900000 1       # under 1 GiB: still one
check 2 64000000 2     # few cores, much memory
check 4 none 4         # no MemAvailable line: cores alone
check 0 8000000 1      # a broken core count
TL_NPROC=3 TL_MEMINFO="$dir/missing" bash "$script" | grep -qx 3 || { echo "unreadable meminfo: expected the cores"; fail=1; }
exit $fail

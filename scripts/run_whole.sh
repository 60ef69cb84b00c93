#!/usr/bin/env bash
# Runs every test program of a build folder as one process, as a debugger or
# an IDE runs it, several programs side by side: the cases of a program must
# pass one after the other, not only each in a process of its own.
# usage: scripts/run_whole.sh <build-dir> [parallel programs]
set -euo pipefail
dir=$1
jobs=${2:-$(nproc)}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run_one() {
  local program=$1 logs=$2 log
  log=$logs/$(basename "$program").log
  if timeout 600 "$program" >"$log" 2>&1; then
    echo "passed as one process: $(basename "$program")"
  else
    echo "FAILED as one process: $(basename "$program")"
    grep -E '^\[  FAILED  \]|Failure|Error|ERROR|Sanitizer' "$log" | head -100 || tail -50 "$log"
    return 1
  fi
}
export -f run_one

find "$dir/bin" -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort |
  xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$logs"

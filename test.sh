#!/usr/bin/env bash
# Installs what is missing, builds, runs every test (each case in a process
# of its own, then each test program as one process); then all of it once
# more in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)
bash "$top/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen

bash "$top/scripts/build.sh" "$top/build"
ctest --test-dir "$top/build" --parallel "$jobs" --output-on-failure
bash "$top/scripts/run_whole.sh" "$top/build" "$jobs"

bash "$top/scripts/build.sh" "$top/build-sanitize" -DVELMORA_SANITIZE=ON
# Qt's font caches and the like live until the program ends: what is still
# held at exit is not a leak worth reporting.
export ASAN_OPTIONS=detect_leaks=0
ctest --test-dir "$top/build-sanitize" --parallel "$jobs" --output-on-failure
bash "$top/scripts/run_whole.sh" "$top/build-sanitize" "$jobs"

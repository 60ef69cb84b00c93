#!/usr/bin/env bash
# Installs what is missing, builds, runs every test; then once more in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)
bash "$top/scripts/deps.sh"
export QT_QPA_PLATFORM=offscreen

bash "$top/scripts/build.sh" "$top/build"
ctest --test-dir "$top/build" --parallel "$jobs" --output-on-failure

bash "$top/scripts/build.sh" "$top/build-sanitize" -DVELMORA_SANITIZE=ON
# The windows live until the program ends, as do Qt's font caches: what is
# still held at exit is not a leak worth reporting.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$top/build-sanitize" --parallel "$jobs" --output-on-failure

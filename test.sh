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
ctest --test-dir "$top/build-sanitize" --parallel "$jobs" --output-on-failure

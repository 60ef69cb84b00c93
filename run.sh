#!/usr/bin/env bash
# Installs what is missing, builds, and starts kavora in build/demo on the
# bundled stand-in receiver and catalogue.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh" "$top/build"
demo="$top/build/demo"
mkdir -p "$demo"
rm -rf "$demo/Transponders"
cp -r "$top/Transponders" "$demo/Transponders"
cd "$demo"
exec "$top/build/bin/kavora"

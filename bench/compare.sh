#!/usr/bin/env bash
# Runs a benchmark of this checkout beside the same benchmark built from an
# earlier revision, in turns, each run on an X server of its own, so that
# both meet the same machine at the same time; then prints, for one figure,
# each run's value and the ratio of this checkout's median to the earlier's.
# The figure is the first number after the first match of a Perl pattern in
# the benchmark's output.
# usage: bench/compare.sh <revision> <rounds> <pattern> <benchmark> [args...]
#   e.g. bench/compare.sh d61b529 3 'tries in [0-9.]+ s, ' bench_blind_search 30
# It builds both into build-compare/ (this checkout's build/ is left alone).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 4 ] || { sed -n '2,11p' "$0" >&2; exit 2; }
revision=$1 rounds=$2 pattern=$3 benchmark=$4
shift 4
work="$top/build-compare"
mkdir -p "$work"

# The earlier revision from git's own store, this checkout as it stands.
rm -rf "$work/earlier-src"
mkdir -p "$work/earlier-src"
git -C "$top" archive "$revision" | tar -x -C "$work/earlier-src"
bash "$work/earlier-src/scripts/build.sh" "$work/earlier" >/dev/null
bash "$top/scripts/build.sh" "$work/this" >/dev/null

figure() { perl -ne "if (/$pattern([0-9.]+)/) { print \"\$1\\n\"; exit }"; }
declare -A values=([earlier]="" [this]="")
for round in $(seq "$rounds"); do
  for build in earlier this; do
    out=$(cd "$work" && xvfb-run -a env QT_QPA_PLATFORM=xcb "$work/$build/bin/$benchmark" "$@" 2>/dev/null)
    echo "== $build, round $round"
    echo "$out"
    value=$(echo "$out" | figure)
    [ -n "$value" ] || { echo "no figure matches '$pattern'" >&2; exit 1; }
    values[$build]+="$value "
  done
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
earlier=$(echo "${values[earlier]}" | median)
this=$(echo "${values[this]}" | median)
echo "== '$pattern' in $benchmark: $revision ${values[earlier]}(median $earlier), this checkout ${values[this]}(median $this)"
awk -v a="$earlier" -v b="$this" 'BEGIN {printf "   this checkout / %s: %.2fx\n", "'"$revision"'", b / a}'

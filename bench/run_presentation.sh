#!/usr/bin/env bash
# The window program's start-up and memory on the engine demo scene:
#   start to first frame  palvo reports when its first frame is on screen (goal < 500 ms),
#                         and the whole run of one frame is timed from outside;
#   peak resident memory  of ten seconds of the demo in the window (goal < 120 MB),
#                         from /usr/bin/time, with the headless run beside it.
# Medians of several runs. Needs a display; without one it runs under xvfb-run.
# Usage: bench/run_presentation.sh [path/to/palvo] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/palvo}
runs=${2:-9}
[ -x "$bin" ] || { echo "no program at $bin (build the release preset first)" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "no display and no xvfb-run" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

first=() whole=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  line=$("$bin" --scene engine_demo --frames 1 --data-dir "$data" 2>&1 | grep "first frame on screen" || true)
  end=$(date +%s%N)
  [ -n "$line" ] || { echo "palvo did not report its first frame" >&2; exit 1; }
  first+=("$(sed -E 's/.* ([0-9]+) ms after start/\1/' <<<"$line")")
  whole+=("$(( (end - start) / 1000000 ))")
done
echo "start to first frame (as palvo sees it): median $(printf '%s\n' "${first[@]}" | median) ms of $runs runs (goal < 500 ms)"
echo "launch to exit after one frame:          median $(printf '%s\n' "${whole[@]}" | median) ms"

peak() { /usr/bin/time -f "%M" "$@" --data-dir "$data" 2>&1 >/dev/null | tail -1; }
window=() headless=()
for _ in 1 2 3; do
  window+=("$(peak "$bin" --scene engine_demo --frames 600)")
  headless+=("$(peak "$bin" --headless --scene engine_demo --frames 600)")
done
mib() { awk '{printf "%.1f", $1 / 1024}'; }
echo "peak resident, window, 600 frames:       median $(printf '%s\n' "${window[@]}" | median | mib) MiB (goal < 120 MB)"
echo "peak resident, headless, 600 frames:     median $(printf '%s\n' "${headless[@]}" | median | mib) MiB"

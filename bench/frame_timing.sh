#!/usr/bin/env bash
# Whole-frame cost on the machine's GL (llvmpipe here) at 540x960, offscreen: game step, 3D pass,
# interface draw lists and their drawing, finished before the clock stops.
#   bench/frame_timing.sh [BUILD_DIR] [gallery|game] [FRAMES]
#   bench/frame_timing.sh [BUILD_DIR] chest
# "chest" starts the lobby from a save with keys and times the lobby at rest, the loot box
# opening, the compare popup and the coins of a broken item, each phase on its own.
#   bench/frame_timing.sh BUILD_DIR script SCRIPT [SAVE_FILE]   (a scripted game run, e.g. a popup
#       open while the list scrolls; the script's frames are timed, on the goldens' clock)
# Besides the wall time, each figure carries the process's CPU time a frame (every software GL
# thread included) and the main thread's: on a shared machine the wall time mostly tells the load.
# LP_NUM_THREADS=1 makes the wall time the whole cost; GAME_FRAME_PHASES=1 logs each phase of the
# drawing (render targets, 3-D, interface lists, interface drawing) finished on its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
screen="${2:-gallery}"
frames="${3:-300}"
envs=(SDL_VIDEODRIVER=offscreen GAME_FRAME_TIMING=1)
[ "$screen" = gallery ] && envs+=(GAME_WIDGET_GALLERY=1)
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
if [ "$screen" = chest ]; then
  cp "$root/tests/fixtures/save/gear.json" "$save/save.json"
  cat >"$save/script.txt" <<'SCRIPT'
frames 30
timing
frames 120
timing
tap Game/LobbyCanvas/ChestButton
frames 110
timing
frames 120
timing
tap Game/CurrentGearCanvas/Root/BreakButton
frames 5
timing
frames 60
timing
quit
SCRIPT
  out=$(env "${envs[@]}" XDG_DATA_HOME="$save/user" "$build/app/game" --seed 1 --save-dir "$save" \
    --automation "$save/script.txt" 2>/dev/null | grep '"timing"')
  labels=("warm-up" "lobby at rest" "loot box open" "compare popup open" "break pressed" "coins flying")
  i=0
  while read -r line; do
    echo "${labels[$i]}: $line"
    i=$((i + 1))
  done <<<"$out"
  exit 0
elif [ "$screen" = script ]; then
  [ -n "${4:-}" ] && cp "$4" "$save/save.json"
  env "${envs[@]}" XDG_DATA_HOME="$save/user" "$build/app/game" --seed 1 --clock 2026-01-05T12:00:00 --save-dir "$save" \
    --automation "$frames" 2>&1 | grep -E "frames timed|GlRenderer"
  exit 0
fi
env "${envs[@]}" "$build/app/game" --frames "$frames" --seed 1 --save-dir "$save" 2>&1 | grep -E "frames timed|GlRenderer"

#!/usr/bin/env bash
# Whole-frame cost on the machine's GL (llvmpipe here) at 540x960, offscreen: game step, 3D pass,
# interface draw lists and their drawing, finished before the clock stops.
#   bench/frame_timing.sh [BUILD_DIR] [gallery|game] [FRAMES] [SAVE_FILE] [SCRIPT]
# With SAVE_FILE the game starts from a copy of that save; with SCRIPT an automation script drives
# the frames (FRAMES is then unused) and the frames it advances are timed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
screen="${2:-gallery}"
frames="${3:-300}"
envs=(SDL_VIDEODRIVER=offscreen GAME_FRAME_TIMING=1)
[ "$screen" = gallery ] && envs+=(GAME_WIDGET_GALLERY=1)
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
[ -n "${4:-}" ] && cp "$4" "$save/save.json"
run=(--frames "$frames")
[ -n "${5:-}" ] && run=(--automation "$5" --clock 2026-01-05T12:00:00)
env "${envs[@]}" XDG_DATA_HOME="$save/user" "$build/app/game" "${run[@]}" --seed 1 --save-dir "$save" 2>&1 |
  grep -E "frames timed|GlRenderer"

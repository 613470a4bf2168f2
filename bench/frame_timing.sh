#!/usr/bin/env bash
# Whole-frame cost on the machine's GL (llvmpipe here) at 540x960, offscreen: game step, 3D pass,
# interface draw lists and their drawing, finished before the clock stops.
#   bench/frame_timing.sh [BUILD_DIR] [gallery|game|battle] [FRAMES]
# battle: from a save whose tutorial is done, the battle button into area 1-4, whose first
# sub-area is the heaviest layout (the divided hall); the lobby frames before it are few.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
screen="${2:-gallery}"
frames="${3:-300}"
envs=(SDL_VIDEODRIVER=offscreen GAME_FRAME_TIMING=1)
[ "$screen" = gallery ] && envs+=(GAME_WIDGET_GALLERY=1)
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
if [ "$screen" = battle ]; then
  cat > "$save/save.json" <<'JSON'
{"version":1,"values":{"trainingProgress":{"type":"int","value":17},"world":{"type":"int","value":0},"areaIndex":{"type":"int","value":3}}}
JSON
  printf 'frames 12\ntap Game/LobbyCanvas/BattleButton\nframes %s\nquit\n' "$frames" > "$save/script.txt"
  env "${envs[@]}" "$build/app/game" --seed 1 --save-dir "$save" --automation "$save/script.txt" 2>&1 | grep -E "frames timed|GlRenderer"
  exit 0
fi
env "${envs[@]}" "$build/app/game" --frames "$frames" --seed 1 --save-dir "$save" 2>&1 | grep -E "frames timed|GlRenderer"

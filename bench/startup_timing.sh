#!/usr/bin/env bash
# Process start to the first drawn frame, offscreen at 540x960, and the resident memory of the
# running lobby. Prints the median of RUNS starts.
#   bench/startup_timing.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-7}"
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
# A save past the battle tutorial, so the game opens in the lobby.
echo '{"version":1,"values":{"trainingProgress":{"type":"int","value":1}}}' > "$save/save.json"
times=()
for _ in $(seq "$runs"); do
  t=$(SDL_VIDEODRIVER=offscreen GAME_FRAME_TIMING=1 XDG_DATA_HOME="$save" "$build/app/game" --frames 2 --seed 1 \
      --save-dir "$save" 2>&1 | sed -n 's/.*first frame drawn \([0-9.]*\) ms.*/\1/p')
  times+=("$t")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "first lobby frame: median %.1f ms over %d starts (min %.1f, max %.1f)\n", a[int((NR+1)/2)], NR, a[1], a[NR]}'
# Resident memory after a few seconds of the lobby.
SDL_VIDEODRIVER=offscreen XDG_DATA_HOME="$save" "$build/app/game" --seed 1 --save-dir "$save" >/dev/null 2>&1 &
pid=$!
sleep 3
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status 2>/dev/null || echo 0)
kill -TERM $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
echo "resident memory in the lobby: $((rss / 1024)) MB"

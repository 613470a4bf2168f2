#!/usr/bin/env bash
# From a fresh install, the player bot plays on until it beats the first boss (or gives up after
# --battles battles), once per seed, and tells for each: battles played, game minutes, wall
# seconds, chests opened, ads watched. Not part of the test suite: a run takes minutes.
#
#   tests/tools/first_boss.sh GAME [--battles N] [--grind N] [--no-ads] [SEED...]
#
# GAME is best a Release build (build/release/app/game). Seeds default to 1 to 5. Exit 0 when
# every seed beat the boss.
set -euo pipefail
game="$1"; shift
here="$(cd "$(dirname "$0")" && pwd)"
battles=40; extra=(); seeds=()
while (($#)); do
  case "$1" in
    --battles) battles="$2"; shift 2 ;;
    --grind) extra+=(--grind "$2"); shift 2 ;;
    --no-ads) extra+=(--no-ads); shift ;;
    *) seeds+=("$1"); shift ;;
  esac
done
((${#seeds[@]})) || seeds=(1 2 3 4 5)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
beaten=0
for seed in "${seeds[@]}"; do
  dir="$work/$seed"
  mkdir -p "$dir/save" "$dir/data"
  start=$(date +%s.%N)
  rc=0
  XDG_DATA_HOME="$dir/data" python3 "$here/player_bot.py" "$game" --seed "$seed" \
    --clock 2026-01-05T12:00:00 --save-dir "$dir/save" --battles "$battles" --until-boss \
    --quiet --report "$dir/report.json" "${extra[@]}" >"$dir/out" 2>&1 || rc=$?
  wall=$(python3 -c "import sys,time; print(f'{time.time() - float(sys.argv[1]):.0f}')" "$start")
  if python3 - "$dir/report.json" "$seed" "$wall" "$rc" <<'PY'; then beaten=$((beaten + 1)); fi
import json, sys
r = json.load(open(sys.argv[1]))
seed, wall, rc = sys.argv[2:]
print(f"seed {seed}: boss {'beaten' if r['bosses'] else 'not beaten'} after {r['won'] + r['lost']} battles "
      f"({r['won']} won, {r['lost']} lost), {r['frames'] / 3600:.1f} game minutes, {wall} s wall, "
      f"{r['chests']} chests, {r.get('ads', 0)} ads, {r['revives']} revives"
      + (f"; stopped: {r['stopped']}" if r.get("stopped") else "") + ("" if rc == "0" else f"; exit {rc}"))
sys.exit(0 if r["bosses"] else 1)
PY
done
echo "first boss beaten in $beaten of ${#seeds[@]} runs"
((beaten == ${#seeds[@]}))

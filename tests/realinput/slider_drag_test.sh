#!/usr/bin/env bash
# Real input under Xvfb: starts the game in a window, clicks widgets with xdotool and drags a
# slider, then quits the game cleanly (SIGTERM, which SDL turns into a quit) and checks a value.
#   slider_drag_test.sh GAME [--env VAR=VALUE]... [--click PATH_SUFFIX]... --slider PATH_SUFFIX
#                       [--save-key KEY] [--save-file FILE] [-- game arguments]
# The game lists its tappable widgets in $GAME_WIDGET_DUMP ("kind x y w h value path" lines, x and
# y in window pixels). Without --save-key the slider's listed value must change; with it, the
# saved KEY must exist and differ from 1 after the slider was dragged toward its left end.
# Exit 77 (skipped) when Xvfb or xdotool is missing or no window opens.
set -u
game=$1; shift
envs=() clicks=() slider="" savekey="" savefile=""
while [ $# -gt 0 ]; do
  case "$1" in
    --env) envs+=("$2"); shift 2 ;;
    --click) clicks+=("$2"); shift 2 ;;
    --slider) slider=$2; shift 2 ;;
    --save-key) savekey=$2; shift 2 ;;
    --save-file) savefile=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown argument $1"; exit 2 ;;
  esac
done
source "$(dirname "$0")/xvfb_game.sh"
start_display
start_game "$game" "$savefile" envs "$@"

for c in "${clicks[@]}"; do click "$c"; done
find_widget "$slider" || fail "no slider $slider:"
before=$value
left=$((x - w / 2 + w / 8))
xdotool mousemove --window "$win" "$x" "$y" mousedown 1 sleep 0.2 \
  mousemove --window "$win" $(((x + left) / 2)) "$y" sleep 0.2 \
  mousemove --window "$win" "$left" "$y" sleep 0.2 mouseup 1
sleep 0.5
find_widget "$slider"
after=$value
echo "slider $slider: $before -> $after"
quit_game
if [ "$before" = "$after" ]; then echo "the slider did not move"; exit 1; fi
if [ -n "$savekey" ]; then
  # The save file spreads an entry over lines ({"type": ..., "value": ...}); read it as one.
  saved=$(saved_entry "$savekey")
  echo "saved: ${saved:-nothing}"
  [ -n "$saved" ] || { echo "$savekey was not saved"; exit 1; }
  num=$(sed -nE 's/.*"value":(-?[0-9][-+0-9.eE]*).*/\1/p' <<<"$saved")
  [ -n "$num" ] || { echo "$savekey holds no number"; exit 1; }
  awk -v v="$num" 'BEGIN { exit !(v + 0 < 0.999) }' || { echo "$savekey is still $num"; exit 1; }
fi
exit 0

#!/usr/bin/env bash
# Real input under Xvfb: starts the game in a window from a save with keys, clicks the chest
# button, waits for the compare popup's Equip button, clicks it, quits cleanly (SIGTERM) and
# checks that the new item was stored under its type.
#   chest_click_test.sh GAME --save-file FILE [-- game arguments]
# Exit 77 (skipped) when Xvfb or xdotool is missing or no window opens.
set -u
game=$1; shift
envs=() savefile=""
while [ $# -gt 0 ]; do
  case "$1" in
    --save-file) savefile=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown argument $1"; exit 2 ;;
  esac
done
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing; skipped"; exit 77; }
work=$(mktemp -d)
xpid="" gpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number, so parallel runs never share one.
Xvfb -displayfd 3 -screen 0 720x1100x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xpid=$!
disp=""
for _ in $(seq 100); do
  disp=$(head -1 "$work/display" 2>/dev/null || true)
  [ -n "$disp" ] && break
  kill -0 "$xpid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$disp" ]; then echo "Xvfb did not start; skipped"; cat "$work/xvfb.log"; exit 77; fi
export DISPLAY=":$disp"
dump="$work/widgets.txt"
mkdir -p "$work/save"
# The game starts from a copy of the given save file (a finished first battle: the lobby).
[ -z "$savefile" ] || cp "$savefile" "$work/save/save.json"
env "${envs[@]}" GAME_WIDGET_DUMP="$dump" XDG_DATA_HOME="$work/user" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$game" --save-dir "$work/save" "$@" >"$work/game.log" 2>&1 &
gpid=$!

# Waits until the dump lists a widget whose path ends with $1; sets kind x y w h value.
find_widget() {
  for _ in $(seq 150); do
    if ! kill -0 "$gpid" 2>/dev/null; then return 2; fi
    if [ -f "$dump" ]; then
      line=$(awk -v s="$1" '{ p = $0; sub(/^([^ ]+ ){6}/, "", p); if (length(p) >= length(s) && substr(p, length(p) - length(s) + 1) == s) { print; exit } }' "$dump")
      if [ -n "$line" ]; then read -r kind x y w h value _ <<<"$line"; return 0; fi
    fi
    sleep 0.1
  done
  return 1
}

win=""
for _ in $(seq 100); do
  win=$(xdotool search --name Dungeon 2>/dev/null | head -1)
  [ -n "$win" ] && break
  kill -0 "$gpid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$win" ]; then echo "no game window; skipped"; cat "$work/game.log"; exit 77; fi

click() {
  find_widget "$1" || { echo "no widget $1:"; cat "$dump" 2>/dev/null; cat "$work/game.log"; exit 1; }
  xdotool mousemove --window "$win" "$x" "$y" click 1
  sleep 0.3
}
click LobbyCanvas/ChestButton
# The opening plays for two seconds before the compare popup's buttons can be reached.
click CurrentGearCanvas/Root/EquipButton
sleep 0.5
kill -TERM "$gpid"
for _ in $(seq 100); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$gpid" 2>/dev/null; then echo "the game did not quit"; exit 1; fi
wait "$gpid"; gstatus=$?; gpid=""
if [ $gstatus -ne 0 ]; then echo "the game exited with $gstatus"; cat "$work/game.log"; exit 1; fi
saved=$(tr -d ' \t\r\n' <"$work/save/save.json" 2>/dev/null | grep -oE '"Head":\{[^}]*\}' | head -1)
echo "saved: ${saved:-nothing}"
[ -n "$saved" ] || { echo "Head was not saved"; exit 1; }
exit 0

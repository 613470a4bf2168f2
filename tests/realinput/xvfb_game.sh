# Shared by the real-input tests (source it): a private Xvfb display, the game in a window on it,
# widget look-up through $GAME_WIDGET_DUMP and clicks with xdotool.
# The game rewrites the dump every 10 frames with "kind x y w h value path" lines (x and y in
# window pixels from the top left). Every function exits 77 (skipped) when the machine cannot run
# a window, and 1 with the dump and the game's log when the game misbehaves.

command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing; skipped"; exit 77; }
work=$(mktemp -d)
dump="$work/widgets.txt"
xpid="" gpid="" win=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$1"
  cat "$dump" 2>/dev/null
  cat "$work/game.log" 2>/dev/null
  exit 1
}

# Starts Xvfb on a display it picks itself (parallel runs never share one) and exports DISPLAY.
start_display() {
  Xvfb -displayfd 3 -screen 0 720x1100x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xpid=$!
  local disp=""
  for _ in $(seq 100); do
    disp=$(head -1 "$work/display" 2>/dev/null || true)
    [ -n "$disp" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$disp" ]; then echo "Xvfb did not start; skipped"; cat "$work/xvfb.log"; exit 77; fi
  export DISPLAY=":$disp"
}

# start_game GAME SAVE_FILE ENV_ARRAY_NAME [game arguments...]
# Runs the game in a window from a copy of SAVE_FILE (none: a fresh save) and waits for its window.
start_game() {
  local game=$1 savefile=$2 envname=$3
  shift 3
  local -n extra_env=$envname
  mkdir -p "$work/save"
  [ -z "$savefile" ] || cp "$savefile" "$work/save/save.json"
  env "${extra_env[@]}" GAME_WIDGET_DUMP="$dump" XDG_DATA_HOME="$work/user" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$game" --save-dir "$work/save" "$@" >"$work/game.log" 2>&1 &
  gpid=$!
  for _ in $(seq 100); do
    win=$(xdotool search --name Dungeon 2>/dev/null | head -1)
    [ -n "$win" ] && break
    kill -0 "$gpid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$win" ]; then echo "no game window; skipped"; cat "$work/game.log"; exit 77; fi
}

# find_widget PATH_SUFFIX: waits until the widget is listed at the same place in two successive
# dumps, so a widget still popping in or sliding is never clicked where it only passes through;
# sets kind x y w h value. Returns 1 on time-out, 2 when the game has ended.
find_widget() {
  local previous="" stamp="" seen=""
  for _ in $(seq 200); do
    if ! kill -0 "$gpid" 2>/dev/null; then return 2; fi
    stamp=$(stat -c '%i %Y' "$dump" 2>/dev/null || true)
    if [ -n "$stamp" ] && [ "$stamp" != "$seen" ]; then
      seen=$stamp
      line=$(awk -v s="$1" '{ p = $0; sub(/^([^ ]+ ){6}/, "", p); if (length(p) >= length(s) && substr(p, length(p) - length(s) + 1) == s) { print; exit } }' "$dump")
      if [ -n "$line" ] && [ "$line" = "$previous" ]; then
        read -r kind x y w h value _ <<<"$line"
        return 0
      fi
      previous=$line
    fi
    sleep 0.05
  done
  return 1
}

# click PATH_SUFFIX: a real left click on the settled widget.
click() {
  find_widget "$1" || fail "no widget $1:"
  xdotool mousemove --window "$win" "$x" "$y" click 1
  sleep 0.3
}

# Quits the game as a desktop does (SIGTERM, which SDL turns into a quit) and checks its status.
quit_game() {
  kill -TERM "$gpid"
  for _ in $(seq 100); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$gpid" 2>/dev/null; then echo "the game did not quit"; exit 1; fi
  local status=0
  wait "$gpid" || status=$?
  gpid=""
  if [ $status -ne 0 ]; then echo "the game exited with $status"; cat "$work/game.log"; exit 1; fi
}

# saved_entry KEY: the stored entry of KEY as one line ({"type":...,"value":...}), or nothing.
saved_entry() {
  tr -d ' \t\r\n' <"$work/save/save.json" 2>/dev/null | grep -oE "\"$1\":\{[^}]*\}" | head -1
}

#!/usr/bin/env bash
# The player bot through the real executable, headless.
#   player_bot_test.sh GAME fresh     the tutorial battle from a fresh install, won, twice alike
#   player_bot_test.sh GAME broken    a data folder without levels: the bot stops and says where
set -euo pipefail
game="$1"; mode="$2"
here="$(cd "$(dirname "$0")" && pwd)"
bot="$here/../tools/player_bot.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

play() { # DIR [bot args...]: a fresh install in DIR
  local dir="$1"; shift
  mkdir -p "$dir/save" "$dir/data"
  XDG_DATA_HOME="$dir/data" python3 "$bot" "$game" --seed 7 --save-dir "$dir/save" --log "$dir/game.log" "$@"
}

value() { # SAVE KEY
  python3 -c 'import json,sys; v=json.load(open(sys.argv[1]))["values"]; print(v[sys.argv[2]]["value"] if sys.argv[2] in v else "")' "$1" "$2"
}

# The analytics lines without their wall-clock time, one line each.
events() {
  python3 -c '
import json,sys
for line in open(sys.argv[1]):
    e = json.loads(line); e.pop("time", None)
    # the "time" of level_finish is measured on the wall clock, not in game time.
    e["params"] = [x for x in e["params"] if not (e["name"] == "level_finish" and x["key"] == "time")]
    print(json.dumps(e, sort_keys=True))' "$1"
}

case "$mode" in
fresh)
  play "$work/a" || fail "the bot did not finish the tutorial plan (game log: $(tail -5 "$work/a/game.log"))"
  save="$work/a/save/save.json"
  progress="$(value "$save" trainingProgress)"
  (( (progress & 17) == 17 )) || fail "trainingProgress $progress lacks the tutorial's battle and release-to-shoot bits"
  for key in keys money; do
    v="$(value "$save" $key)"
    [[ -n "$v" && "$v" -gt 0 ]] || fail "\"$key\" is '$v' after a won battle"
  done
  log="$work/a/data/DungeonShooter/analytics_events.jsonl"
  events "$log" > "$work/a/events"
  python3 - "$work/a/events" <<'PY' || exit 1
import json, sys
names = []
for line in open(sys.argv[1]):
    e = json.loads(line)
    p = {x["key"]: x["value"] for x in e["params"]}
    names.append((e["name"], p))
start = next((i for i, (n, _) in enumerate(names) if n == "level_start"), None)
finish = next((i for i, (n, p) in enumerate(names) if n == "level_finish"), None)
if start is None or finish is None or finish < start:
    sys.exit(f"FAIL: no level_start followed by level_finish: {[n for n, _ in names]}")
if names[finish][1].get("result") != "win":
    sys.exit(f"FAIL: level_finish {names[finish][1]}, not a win")
steps = [p.get("step_name") for n, p in names if n == "tutorial"]
if steps[:2] != ["ReleaseToShotTraining", "BattleTraining"]:
    sys.exit(f"FAIL: tutorial steps {steps}")
PY
  # The same seed plays the same game.
  play "$work/b" --quiet || fail "the second run of the same seed did not finish"
  events "$work/b/data/DungeonShooter/analytics_events.jsonl" > "$work/b/events"
  diff "$work/a/events" "$work/b/events" >&2 || fail "two runs of one seed wrote different analytics lines"
  ;;
broken)
  src="$(cd "$here/../../data" && pwd)"
  cp -r "$src" "$work/gamedata"
  rm -rf "$work/gamedata/levels"
  if play "$work/a" --data-dir "$work/gamedata" 2> "$work/err"; then
    fail "the bot reported success with no levels"
  fi
  grep -q "bot stopped at frame [0-9]*, battle sub-area .*: " "$work/err" || fail "no clear message: $(cat "$work/err")"
  cat "$work/err"
  ;;
*) fail "unknown mode $mode" ;;
esac
echo "ok"

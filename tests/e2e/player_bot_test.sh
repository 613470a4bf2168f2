#!/usr/bin/env bash
# The player bot through the real executable, headless.
#   player_bot_test.sh GAME fresh     the tutorial battle from a fresh install, won, and the chests
#                                     its keys open, equipped; twice alike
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
  # The device clock runs with the frames, so a seed replays the same game and the same save.
  XDG_DATA_HOME="$dir/data" python3 "$bot" "$game" --seed 7 --clock 2026-01-05T12:00:00 \
    --save-dir "$dir/save" --log "$dir/game.log" --report "$dir/report.json" "$@"
}

value() { # SAVE KEY
  python3 -c 'import json,sys; v=json.load(open(sys.argv[1]))["values"]; print(v[sys.argv[2]]["value"] if sys.argv[2] in v else "")' "$1" "$2"
}


# The analytics lines without the recorder's own wall-clock stamp, one line each.
events() {
  python3 -c '
import json,sys
for line in open(sys.argv[1]):
    e = json.loads(line); e.pop("time", None)
    print(json.dumps(e, sort_keys=True))' "$1"
}

case "$mode" in
fresh)
  play "$work/a" || fail "the bot did not finish the tutorial plan (game log: $(tail -5 "$work/a/game.log"))"
  save="$work/a/save/save.json"
  progress="$(value "$save" trainingProgress)"
  (( (progress & 17) == 17 )) || fail "trainingProgress $progress lacks the tutorial's battle and release-to-shoot bits"
  # The bank as the run paid it: the end panel's and the claimed money and keys, less a key a chest.
  python3 - "$save" "$work/a/report.json" <<'PY' || exit 1
import json, sys
v = {k: x["value"] for k, x in json.load(open(sys.argv[1]))["values"].items()}
r = json.load(open(sys.argv[2]))
if r["chests"] < 1:
    sys.exit(f"FAIL: no chest was opened: {r}")
keys = r["paid"].get("keys", 0) - r["chests"]
if v.get("keys") != keys:
    sys.exit(f"FAIL: \"keys\" is {v.get('keys')}, the run paid {r['paid']} and opened {r['chests']} chests")
money = r["paid"].get("money", 0)
if money <= 0 or (v.get("money") != money if r["broken"] == 0 else v.get("money", 0) < money):
    sys.exit(f"FAIL: \"money\" is {v.get('money')}, the run paid {r['paid']} and broke {r['broken']} items")
# Each equipped item is stored under its type's key; the first chest's is the head.
head = json.loads(v.get("Head", "{}"))
if head.get("Level", 0) < 1 or head.get("Type") != 0:
    sys.exit(f"FAIL: no item stored under \"Head\": {v.get('Head')}")
PY
  log="$work/a/data/DungeonShooter/analytics_events.jsonl"
  python3 - "$log" <<'PY' || exit 1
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
  events "$log" > "$work/a/events"
  events "$work/b/data/DungeonShooter/analytics_events.jsonl" > "$work/b/events"
  diff "$work/a/events" "$work/b/events" >&2 || fail "two runs of one seed wrote different analytics lines"
  diff "$save" "$work/b/save/save.json" >&2 || fail "two runs of one seed wrote different saves"
  played() { python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); [r.pop(k) for k in ("rss_start","rss_end")]; print(json.dumps(r, sort_keys=True))' "$1"; }
  diff <(played "$work/a/report.json") <(played "$work/b/report.json") >&2 || fail "two runs of one seed played differently"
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

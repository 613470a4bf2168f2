#!/usr/bin/env bash
# The release-to-shoot hint through the real executable, headless, on a fresh save: two seconds
# into the tutorial battle the hint is up and its step saved, the joystick pressed right under the
# hint's hand still walks the character, and five seconds later the hint is gone.
#   shot_training_test.sh GAME
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
fail() { echo "FAIL: $*" >&2; exit 1; }

character=Game/Battle/Character
hint=Game/PopupCanvas/ReleaseToShotTraining
out=$("$game" --headless --seed 1 --save-dir "$work/save" --automation - 2>"$work/err.log" <<SCRIPT
frames 100
tree
frames 50
tree
save trainingProgress
where $hint/Group/Hand
where $character
joystick 1 0 60
where $character
frames 300
tree
quit
SCRIPT
) || { cat "$work/err.log" >&2; fail "the game failed"; }

trees=$(grep '^{"tree"' <<<"$out" || grep '"name":"Game"' <<<"$out") || true
[ "$(wc -l <<<"$trees")" -eq 3 ] || { echo "$out" >&2; fail "expected three trees"; }
sed -n 1p <<<"$trees" | grep -q '"name":"ReleaseToShotTraining"' && fail "the hint is up before two seconds"
sed -n 2p <<<"$trees" | grep -q '"name":"ReleaseToShotTraining"' || fail "the hint is not up 2.5 s into the battle"
sed -n 3p <<<"$trees" | grep -q '"name":"ReleaseToShotTraining"' && fail "the hint is still up after its five seconds"

progress=$(grep -o '"key":"trainingProgress","value":[0-9]*' <<<"$out" | grep -o '[0-9]*$') || fail "no trainingProgress"
(( (progress & 16) != 0 )) || fail "trainingProgress $progress lacks the release-to-shoot bit"
grep -qi 'no template' "$work/err.log" && fail "a template is missing: $(grep -i 'no template' "$work/err.log")"

wheres=$(grep -o '"where":\[[^]]*\]' <<<"$out" | sed 's/"where":\[//; s/\]//') || true
[ "$(wc -l <<<"$wheres")" -eq 3 ] || { echo "$out" >&2; fail "expected three positions"; }
awk -F, 'NR == 2 { x0 = $1 } NR == 3 { x1 = $1 }
  END { if (x1 - x0 < 3.0) { printf "the character moved %.3f along x under the hint\n", x1 - x0; exit 1 } }' \
  <<<"$wheres" || { echo "$out" >&2; fail "the joystick under the hint"; }
echo "ok"

#!/usr/bin/env bash
# The player character through the real executable, headless: on a fresh save, after the tutorial
# sub-area has settled, the joystick moves it along x at full speed, and only the loaded weapon
# slot takes taps.
#   player_walk_test.sh GAME
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
fail() { echo "FAIL: $*" >&2; exit 1; }

character=Game/Battle/Character
out=$("$game" --headless --seed 1 --save-dir "$work/save" --automation - 2>"$work/err.log" <<SCRIPT
frames 150
where $character
tappable
joystick 1 0 60
where $character
quit
SCRIPT
) || { cat "$work/err.log" >&2; fail "the game failed"; }

wheres=$(grep -o '"where":\[[^]]*\]' <<<"$out" | sed 's/"where":\[//; s/\]//') || true
[ "$(wc -l <<<"$wheres")" -eq 2 ] || { echo "$out" >&2; fail "expected two positions of $character"; }
awk -F, 'NR == 1 { x0 = $1; z0 = $3 } NR == 2 { x1 = $1; z1 = $3 }
  END {
    dx = x1 - x0; dz = z1 - z0; if (dz < 0) dz = -dz
    if (dx < 3.5 || dx > 4.1) { printf "moved %.3f along x, not 3.5 to 4.1\n", dx; exit 1 }
    if (dz > 0.1) { printf "drifted %.3f along z\n", dz; exit 1 }
  }' <<<"$wheres" || { echo "$out" >&2; fail "the joystick walk"; }

slots=Game/BattleCanvas/WeaponSlots
grep -qF "\"path\":\"$slots/Slot0\"" <<<"$out" || { echo "$out" >&2; fail "the pistol slot is not tappable"; }
for empty in Slot1 Slot2 Slot3; do
  ! grep -qF "\"path\":\"$slots/$empty\"" <<<"$out" || { echo "$out" >&2; fail "the empty $empty is tappable"; }
done
echo "ok"

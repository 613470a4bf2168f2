#!/usr/bin/env bash
# The real executable, headless, twice on one save folder: the first run opens a chest from a
# save with five keys and equips the item, the second finds it equipped.
#   chest_end_to_end.sh GAME SAVE_FIXTURE
set -u
game=$1 fixture=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME="$dir/user"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
cp "$fixture" "$dir/save.json"
fail() { echo "FAIL: $*"; echo "--- run output:"; cat "$dir"/run*.out; exit 1; }

cat >"$dir/first.txt" <<'SCRIPT'
frames 30
save keys
tap Game/LobbyCanvas/ChestButton
frames 150
text Game/CurrentGearCanvas/Root/Obtained/Name
tap Game/CurrentGearCanvas/Root/EquipButton
frames 5
save Head
save keys
quit
SCRIPT
"$game" --headless --seed 1 --save-dir "$dir" --automation "$dir/first.txt" >"$dir/run1.out" 2>"$dir/run1.err" ||
  fail "the first run exited with $?"
grep -qx '{"key":"keys","value":5}' "$dir/run1.out" || fail "the save did not start with 5 keys"
grep -qx '{"text":"\[Common\] Head"}' "$dir/run1.out" || fail "the new card does not show a Common Head"
head_record=$(grep '^{"key":"Head"' "$dir/run1.out")
echo "$head_record" | grep -q '\\"Level\\":1,' || fail "Head does not hold a level-1 record: $head_record"
grep -qx '{"key":"keys","value":4}' "$dir/run1.out" || fail "the chest did not take one key"

cat >"$dir/second.txt" <<'SCRIPT'
frames 30
save Head
text Game/LobbyCanvas/ClothCells/Head/Level
quit
SCRIPT
"$game" --headless --seed 1 --save-dir "$dir" --automation "$dir/second.txt" >"$dir/run2.out" 2>"$dir/run2.err" ||
  fail "the second run exited with $?"
grep -qxF "$head_record" "$dir/run2.out" || fail "the second run does not find the same Head record"
grep -qx '{"text":"Lv. 1"}' "$dir/run2.out" || fail "the Head cell does not show Lv. 1"
echo "chest end to end: ok"

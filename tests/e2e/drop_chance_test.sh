#!/usr/bin/env bash
# The lobby's tutorial steps (chest, drop chance, free upgrade) played through the real game, headless, with the automation
# driver and a set device clock, then a restart on the same folder half a minute later.
#   drop_chance_test.sh GAME FIXTURE_SAVE_DIR
set -euo pipefail
game=$1 fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
T=2026-01-05T12:00:00

fail() { echo "FAIL: $*" >&2; exit 1; }
run() { "$game" --headless --seed 1 --clock "$1" --save-dir "$2" --automation - 2>"$work/err.log" || { cat "$work/err.log" >&2; fail "the game exited with $?"; }; }
expect() { grep -qF -- "$2" <<<"$1" || { echo "$1" >&2; fail "expected $2"; }; }
# Every tap landed on its control, as a finger's would.
reached() { if grep -qF '"hit":false' <<<"$1"; then echo "$1" >&2; fail "a tap did not reach its control"; fi; }

# The chest step: six chests, each equipped, the sixth gives the Boots; then BATTLE.
c="$work/chest"; mkdir -p "$c"; cp "$fixtures/tutorial_chest.json" "$c/save.json"
chest=$(for i in 1 2 3 4 5 6; do printf 'tap Game/LobbyCanvas/ChestButton\nframes 150\ntap Game/CurrentGearCanvas/Root/EquipButton\nframes 3\n'; done)
out=$(run $T "$c" <<SCRIPT
frames 60
$chest
save trainingProgress
tap Game/LobbyCanvas/BattleButton
frames 3
quit
SCRIPT
)
expect "$out" '{"key":"trainingProgress","value":19}'
reached "$out"

# The drop-chance step, then the free upgrade: UPGRADE takes the 77 money, the diamond button
# finishes it for 0 diamonds and the step is done.
d="$work/drop"; mkdir -p "$d"; cp "$fixtures/tutorial_drop.json" "$d/save.json"
panel=Game/PopupCanvas/DropChancePopup/Panel
out=$(run $T "$d" <<SCRIPT
frames 60
tap Game/LobbyCanvas/DropChanceButton
save trainingProgress
tap $panel/RootUpgrade/UpgradeButton
save money
tap $panel/RootUpgradeInProcess/PayButton
save trainingProgress
save probabilityLevel
save probabilityBool
quit
SCRIPT
)
expect "$out" '{"key":"trainingProgress","value":23}'
expect "$out" '{"key":"money","value":23}'
expect "$out" '{"key":"trainingProgress","value":31}'
expect "$out" '{"key":"probabilityLevel","value":1}'
expect "$out" '{"key":"probabilityBool","value":true}'
reached "$out"

# Thirty seconds later the finished upgrade gives nothing more, and no countdown runs.
out=$(run 2026-01-05T12:00:30 "$d" <<SCRIPT
frames 120
save probabilityLevel
tap Game/LobbyCanvas/DropChanceButton
text $panel/UpgradeLevel
text $panel/RootUpgrade/Price/Value
tree
quit
SCRIPT
)
expect "$out" '{"key":"probabilityLevel","value":1}'
expect "$out" '{"text":"UPGRADE LV. 1"}'
expect "$out" '{"text":"100"}'
expect "$out" '"name":"RootUpgradeInProcess","active":false'
echo "drop chance end to end: ok"

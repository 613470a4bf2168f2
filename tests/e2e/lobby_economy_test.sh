#!/usr/bin/env bash
# The daily quests, the free keys and the shop played through the real game, headless, with the
# automation driver and a set device clock; each step checks the answers and the saved values.
#   lobby_economy_test.sh GAME FIXTURE_SAVE_DIR
set -euo pipefail
game=$1 fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
T=2026-01-05T12:00:00

fail() { echo "FAIL: $*" >&2; exit 1; }
# run CLOCK DIR: the automation script on standard input; the answers on standard output.
run() { "$game" --headless --seed 1 --clock "$1" --save-dir "$2" --automation - 2>"$work/err.log" || { cat "$work/err.log" >&2; fail "the game exited with $?"; }; }
expect() { grep -qF -- "$2" <<<"$1" || { echo "$1" >&2; fail "expected $2"; }; }
refuse() { ! grep -qF -- "$2" <<<"$1" || { echo "$1" >&2; fail "did not expect $2"; }; }

# Quests: claim the completed quest; the claimed row is gone at the next opening; five records
# saved, the claimed one with reward 0 (it leaves the list at the next opening's save).
q="$work/quests"; mkdir -p "$q"; cp "$fixtures/quests.json" "$q/save.json"
popup=Game/PopupCanvas/DailyQuestPopup
rows=$popup/Panel/List/Content
out=$(run $T "$q" <<SCRIPT
frames 60
tap Game/LobbyCanvas/DailyQuestButton
save premium
tap $rows/OpenChests/ClaimButton
save premium
tap $popup/Panel/CloseButton
tap Game/LobbyCanvas/DailyQuestButton
tree
quit
SCRIPT
)
expect "$out" '{"key":"premium","value":null}'
expect "$out" '{"key":"premium","value":5}'
refuse "$out" '"OpenChests"'
expect "$out" '"KillEnemiesElite"'
out=$(run $T "$q" <<SCRIPT
frames 5
save quests
quit
SCRIPT
)
[ "$(grep -o '"questName"' <<<"$out" | wc -l)" -eq 5 ] || { echo "$out" >&2; fail "five saved quests"; }
expect "$out" '"questName":"Open chests","questType":5,"difficultyLevel":1,"targetAmount":3,"currentAmount":3,"rewardAmount":0,"isCompleted":true'

# Keys: run at T from a save with 5 keys, then 5 h later on the same folder: 15 keys wait.
k="$work/keys"; mkdir -p "$k"
printf '{"version":1,"values":{"trainingProgress":{"type":"int","value":31},"rateUs":{"type":"bool","value":false},"keys":{"type":"int","value":5}}}' >"$k/save.json"
run $T "$k" >/dev/null <<SCRIPT
frames 90
quit
SCRIPT
kpopup=Game/PopupCanvas/OfflineKeysPopup
out=$(run 2026-01-05T17:00:00 "$k" <<SCRIPT
frames 70
tap Game/LobbyCanvas/OfflineKeysButton
text $kpopup/Panel/CanClaim/Count
tap $kpopup/Panel/CanClaim/ClaimButton
save keys
quit
SCRIPT
)
expect "$out" '{"text":"15"}'
expect "$out" '{"key":"keys","value":20}'

# Shop: claim FREE KEYS; a day less 10 s later the section waits, 10 s after the day it is ready.
s="$work/shop"; mkdir -p "$s"; cp "$fixtures/shop.json" "$s/save.json"
claim=Game/ShopCanvas/Content/View/Content/Entry1/Background/Free/ClaimButton
out=$(run $T "$s" <<SCRIPT
frames 60
tap Game/LobbyCanvas/ShopButton
save keys
tap $claim
save keys
save shopFreeKeys
quit
SCRIPT
)
expect "$out" '{"key":"keys","value":5}'
expect "$out" '{"key":"keys","value":8}'
expect "$out" '"value":"2026-01-06T12:00:01'
out=$(run 2026-01-06T11:59:51 "$s" <<SCRIPT
frames 30
tap Game/LobbyCanvas/ShopButton
tappable
quit
SCRIPT
)
refuse "$out" "$claim"
out=$(run 2026-01-06T12:00:11 "$s" <<SCRIPT
frames 30
tap Game/LobbyCanvas/ShopButton
tappable
quit
SCRIPT
)
expect "$out" "$claim"
echo "lobby economy: all steps passed"

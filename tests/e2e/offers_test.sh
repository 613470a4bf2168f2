#!/usr/bin/env bash
# The extra-time offer, the out-of-keys offer and the rate prompt played through the real game,
# headless (where every ad is watched unless the "ad" command says otherwise).
#   offers_test.sh GAME
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
T=2026-01-05T12:00:00

fail() { echo "FAIL: $*" >&2; exit 1; }
run() {
  local rc=0
  "$game" --headless --seed 1 --clock $T --save-dir "$1" --automation - 2>"$work/err.log" || rc=$?
  [ $rc -eq 0 ] || { cat "$work/err.log" >&2; fail "the game exited with $rc"; }
}
expect() { grep -qF -- "$2" <<<"$1" || { echo "$1" >&2; fail "expected $2"; }; }
refuse() { ! grep -qF -- "$2" <<<"$1" || { echo "$1" >&2; fail "did not expect $2"; }; }
# save DIR PREMIUM KEYS [RATE]: a save past every tutorial.
save() {
  mkdir -p "$1"
  local rate=${4-'"rateUs":{"type":"bool","value":false},'}
  printf '{"version":1,"values":{"trainingProgress":{"type":"int","value":31},%s"premium":{"type":"int","value":%s},"keys":{"type":"int","value":%s}}}' \
    "$rate" "$2" "$3" >"$1/save.json"
}
offer=Game/PopupCanvas/PayAdNoPopup/Panel
events="$XDG_DATA_HOME/DungeonShooter/analytics_events.jsonl"

# Extra time paid with diamonds: 00:30 on the header and the character walks on.
d="$work/pay"; save "$d" 50 5
out=$(run "$d" <<SCRIPT
frames 10
tap Game/LobbyCanvas/BattleButton
frames 3800
text $offer/Title
text $offer/PayButton/Price
tap $offer/PayButton
text Game/BattleCanvas/Header/Timer
save premium
where Game/Battle/Character
joystick 1 0 30
where Game/Battle/Character
quit
SCRIPT
)
expect "$out" '{"text":"TIME IS OVER"}'
expect "$out" '{"text":"50"}'
grep -qE '\{"text":"00:(29|30)"\}' <<<"$out" || { echo "$out" >&2; fail "the header does not show the extra 30 s"; }
expect "$out" '{"key":"premium","value":0}'
wheres=$(grep -o '"where":\[[^]]*\]' <<<"$out")
[ "$(sed -n 1p <<<"$wheres")" != "$(sed -n 2p <<<"$wheres")" ] || fail "the character did not move after the extension: $wheres"
[ "$(grep -c '"hard_spend"' "$events")" -eq 1 ] || fail "one hard_spend expected"
grep -q 'extend_timer_for_diamonds' "$events" || fail "no extend_timer_for_diamonds"

# Too few diamonds: the popup stays; a closed ad keeps it; a watched one extends for free.
rm -f "$events"
d="$work/ad"; save "$d" 10 5
out=$(run "$d" <<SCRIPT
frames 10
tap Game/LobbyCanvas/BattleButton
frames 3800
tap $offer/PayButton
text $offer/Title
ad closed
tap $offer/AdButton
frames 5
text $offer/Title
tap $offer/AdButton
frames 5
text Game/BattleCanvas/Header/Timer
save premium
tappable
quit
SCRIPT
)
[ "$(grep -c '{"text":"TIME IS OVER"}' <<<"$out")" -eq 2 ] || { echo "$out" >&2; fail "the popup should stay twice"; }
expect "$out" '{"ad":"closed"}'
expect "$out" '{"key":"premium","value":10}'
refuse "$(grep '"tappable"' <<<"$out")" 'PayAdNoPopup'
grep -q '"hard_spend"' "$events" 2>/dev/null && fail "a watched ad sends no hard_spend"
grep -qE '\{"text":"00:(29|30)"\}' <<<"$out" || { echo "$out" >&2; fail "the ad did not extend the countdown"; }

# A death with 50 diamonds: "YOU DIED" two seconds later; paying revives in the rebuilt
# sub-area; the second death goes straight to the game-over panel.
rm -f "$events"
d="$work/revive"; save "$d" 50 5
out=$(run "$d" <<SCRIPT
frames 10
tap Game/LobbyCanvas/BattleButton
frames 60
hit Game/Battle/Character 100000
frames 110
tappable
frames 15
inspect Game/PopupCanvas/PayAdNoPopup
frames 190
inspect Game/PopupCanvas/PayAdNoPopup
text $offer/Title
text $offer/RedMessage
text $offer/PayButton/Price
tap $offer/PayButton
save premium
frames 60
inspect Game/Battle/Character
hit Game/Battle/Character 100000
frames 125
tappable
quit
SCRIPT
)
expect "$out" '{"text":"YOU DIED"}'
expect "$out" '{"text":"REVIVE?"}'
expect "$out" '"title":"YOU DIED","redMessage":"REVIVE?","price":"50","interactable":{"pay":true,"ad":true,"noThanks":true},"noThanksShown":false'
expect "$out" '"price":"50","interactable":{"pay":true,"ad":true,"noThanks":true},"noThanksShown":true'
expect "$out" '{"key":"premium","value":0}'
expect "$out" '"dead":false'
[ "$(grep -c '"hard_spend"' "$events")" -eq 1 ] || fail "one hard_spend expected after the revive"
grep -q 'revive_for_diamonds' "$events" || fail "no revive_for_diamonds"
first=$(grep '"tappable"' <<<"$out" | sed -n 1p)
last=$(grep '"tappable"' <<<"$out" | sed -n 2p)
refuse "$first" 'PayAdNoPopup'
refuse "$last" 'PayAdNoPopup'
expect "$last" 'GameOverPopup'

# Ten diamonds: the payment fails and keeps the popup; a closed ad keeps it; a watched one
# revives for nothing.
rm -f "$events"
d="$work/revive-ad"; save "$d" 10 5
out=$(run "$d" <<SCRIPT
frames 10
tap Game/LobbyCanvas/BattleButton
frames 60
hit Game/Battle/Character 100000
frames 125
tap $offer/PayButton
text $offer/Title
ad closed
tap $offer/AdButton
frames 5
text $offer/Title
tap $offer/AdButton
frames 60
save premium
inspect Game/Battle/Character
tappable
quit
SCRIPT
)
[ "$(grep -c '{"text":"YOU DIED"}' <<<"$out")" -eq 2 ] || { echo "$out" >&2; fail "the revive popup should stay twice"; }
expect "$out" '{"key":"premium","value":10}'
expect "$out" '"dead":false'
refuse "$(grep '"tappable"' <<<"$out")" 'PayAdNoPopup'
grep -q '"hard_spend"' "$events" 2>/dev/null && fail "a watched ad sends no hard_spend"

# Out of keys: the lobby button's draw is the popup's; its ad pays and both forms go.
d="$work/keys"; save "$d" 0 0
out=$(run "$d" <<SCRIPT
frames 60
text Game/LobbyCanvas/OutOfKeysAdButton/AdButton/Label
tap Game/LobbyCanvas/ChestButton
text Game/PopupCanvas/AdOrClosePopup/Panel/Title
text Game/PopupCanvas/AdOrClosePopup/Panel/AdButton/Label
tap Game/PopupCanvas/AdOrClosePopup/Panel/AdButton
frames 5
save keys
tappable
inspect Game/Lobby/OutOfKeysReward
inspect Game/LobbyRoad
quit
SCRIPT
)
label=$(grep -o '{"text":"+[0-9]* KEYS"}' <<<"$out" | head -1)
n=$(grep -o '[0-9]\+' <<<"$label")
[ -n "$n" ] && [ "$n" -ge 5 ] && [ "$n" -le 10 ] || { echo "$out" >&2; fail "no +N KEYS on the lobby button"; }
[ "$(grep -cF "$label" <<<"$out")" -eq 2 ] || { echo "$out" >&2; fail "the popup offers another count"; }
expect "$out" '{"text":"OUT OF KEYS!"}'
expect "$out" "{\"key\":\"keys\",\"value\":$n}"
expect "$out" "\"ready\":false,\"keys\":$n,\"ticksLeft\":60"
expect "$out" '"working":true,"pieceZ":['
refuse "$(grep '"tappable"' <<<"$out")" 'OutOfKeysAdButton'
refuse "$(grep '"tappable"' <<<"$out")" 'AdOrClosePopup'

# The rate prompt after the tutorials: LOVE IT! opens the store page and ends it for good.
d="$work/rate"; save "$d" 0 5 ''
out=$(run "$d" <<SCRIPT
frames 60
tap Game/PopupCanvas/RateUsPopup/Panel/LoveItButton
save rateUs
save rateUsLoveIt
quit
SCRIPT
)
expect "$out" '"hit":true'
expect "$out" '{"key":"rateUs","value":false}'
expect "$out" '{"key":"rateUsLoveIt","value":true}'
grep -q 'https://example.com/dungeon/store/details?id=' "$work/err.log" || { cat "$work/err.log" >&2; fail "the store page was not opened"; }
out=$(run "$d" <<SCRIPT
frames 60
tappable
quit
SCRIPT
)
refuse "$out" 'RateUsPopup'
echo "offers end to end: ok"

#!/usr/bin/env bash
# The developer menu through the real executable, headless, from a lobby save: the icon opens it,
# typed world 2 and area 4 are selected (area 9 is refused and changes nothing), 250 typed and
# MONEY add 250 money, and the next battle's header names the selected area.
#   cheat_menu_test.sh GAME FIXTURE_SAVE_DIR
set -euo pipefail
game=$1 fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/user"
fail() { echo "FAIL: $*" >&2; exit 1; }
expect() { grep -qF -- "$2" <<<"$1" || { echo "$1" >&2; fail "expected $2"; }; }

mkdir -p "$work/save"
cp "$fixtures/lobby_done.json" "$work/save/save.json"
panel=Game/CheatMenuCanvas/Menu/Panel
out=$("$game" --headless --seed 1 --save-dir "$work/save" --automation - 2>"$work/err.log" <<SCRIPT
frames 30
save money
tap Game/LobbyCanvas/CheatMenuIcon
type $panel/WorldInput 2
type $panel/AreaInput 4
tap $panel/SelectButton
text $panel/CurrentArea
type $panel/WorldInput 2
type $panel/AreaInput 9
tap $panel/SelectButton
text $panel/CurrentArea
type $panel/AmountInput 250
tap $panel/MoneyButton
save money
text $panel/AmountInput/Text
tap $panel/CloseButton
tap Game/LobbyCanvas/BattleButton
frames 30
text Game/BattleCanvas/Header/AreaName
quit
SCRIPT
) || { cat "$work/err.log" >&2; echo "$out" >&2; fail "the game failed"; }

expect "$out" '{"type":"'$panel'/WorldInput","text":"2"'
areas=$(grep -o '"text":"AREA [0-9-]*"' <<<"$out") || fail "no area texts"
[ "$areas" = $'"text":"AREA 2-4"\n"text":"AREA 2-4"\n"text":"AREA 2-4"' ] || { echo "$out" >&2; fail "area texts: $areas"; }
grep -q 'area 6 cannot be selected' "$work/err.log" || fail "the sixth area of a five-area world was not refused"
moneys=$(grep -o '"key":"money","value":[0-9null]*' <<<"$out" | sed 's/.*"value"://' | tr '\n' ' ')
read -r before after <<<"$moneys"
[ "$before" = null ] && before=0
[ "$after" -eq $((before + 250)) ] || fail "money went from $before to $after, not +250"
grep -q 'Добавлено монет: 250' "$work/err.log" || fail "the money line is not logged"
expect "$out" '{"text":"0"}'
echo "ok"

#!/usr/bin/env bash
# The victory panel through the real executable, headless: a tutorial cut to one yard sub-area of
# three Normal enemies (the first carries 2 keys) is fought, its pickups are walked over, the exit
# elevator is ridden, and the panel's claim pays exactly what it shows, once.
#   end_panel_claim_test.sh GAME DATA_DIR WORK_DIR claim|double|weapons
# claim taps CLAIM; double taps "x2 CLAIM" and is paid twice the shown values; weapons does the
# claim run with a save that equips the shotgun, the sniper rifle and the grenade.
set -u
game=$1 data=$2 work=$3 mode=$4
rm -rf "$work" && mkdir -p "$work/save" "$work/user"
trap 'rm -rf "$work"' EXIT

# The fixture: the shipped data with the tutorial cut to one sub-area.
cp -r "$data" "$work/data"
worlds="$work/data/levels/worlds.json"
tutorial='{"layout": "yard", "killTarget": 3, "boss": false, "enemies": [{"kind": "Normal", "spot": 0, "keys": 2}, {"kind": "Normal", "spot": 1, "keys": 0}, {"kind": "Normal", "spot": 2, "keys": 0}]}'
cat >"$work/cut.cmake" <<EOF
file(READ "$worlds" doc)
string(JSON doc SET "\${doc}" tutorial "[[\"tutorial-1\"]]")
string(JSON doc SET "\${doc}" subAreas tutorial-1 [=[$tutorial]=])
file(WRITE "$worlds" "\${doc}")
EOF
cmake -P "$work/cut.cmake" || { echo "the fixture could not be made from $worlds"; exit 1; }

if [ "$mode" = weapons ]; then
  item() { printf '"%s":{"type":"string","value":"{\\"Type\\":%d,\\"Rarity\\":0,\\"Level\\":1,\\"SkinId\\":%d,\\"Stats\\":{\\"Attack\\":10,\\"Defense\\":0,\\"Health\\":0,\\"Speed\\":0,\\"TotalCombatPower\\":10,\\"Price\\":10},\\"AdditionalAttributes\\":{\\"CritChance\\":0,\\"Vampirism\\":0}}"}' "$1" "$2" "$3"; }
  printf '{"version":1,"values":{%s,%s,%s}}' "$(item Shotgun 7 1)" "$(item Rifle 8 3)" "$(item Grenade 9 1)" \
    >"$work/save/save.json"
fi

coproc GAME { XDG_DATA_HOME="$work/user" "$game" --headless --seed 1 --save-dir "$work/save" --data-dir "$work/data" \
  --automation - 2>"$work/game.log"; }
# ask COMMAND: sends one command and sets $answer to its one-line reply.
ask() {
  echo "$1" >&"${GAME[1]}"
  IFS= read -r -t 60 answer <&"${GAME[0]}" || { echo "no answer to \"$1\""; tail -20 "$work/game.log"; exit 1; }
}
fail() { echo "$1"; tail -20 "$work/game.log"; exit 1; }
# where PATH: sets px pz from the object's position; fails when there is no such object.
where() {
  ask "where $1"
  [[ $answer == *'"where"'* ]] || return 1
  read -r px _ pz <<<"$(sed -E 's/.*\[([^,]+),([^,]+),([^]]+)\].*/\1 \2 \3/' <<<"$answer")"
}
# steer_to X Z: holds the joystick toward the point for 6 frames.
steer_to() {
  where Game/Battle/Character || return 1
  local dir
  dir=$(awk -v x="$1" -v z="$2" -v cx="$px" -v cz="$pz" 'BEGIN { dx = x - cx; dz = z - cz; l = sqrt(dx * dx + dz * dz);
    if (l < 1e-6) l = 1; printf "%.3f %.3f", dx / l, dz / l }')
  ask "joystick $dir 6"
}
text() { ask "text $1"; sed -nE 's/^\{"text":"(.*)"\}$/\1/p' <<<"$answer"; }
save_int() { ask "save $1"; sed -nE 's/.*"value":(-?[0-9]+).*/\1/p' <<<"$answer"; }

level=Game/Battle/Level/tutorial-1
panel=Game/PopupCanvas/VictoryPopup/Panel
ask "frames 30"
[ -n "$(text Game/BattleCanvas/Header/AreaName)" ] || fail "the tutorial battle did not start: $answer"
# With the equipped kinds the fight is the sniper rifle's (the third slot) and then the shotgun's.
if [ "$mode" = weapons ]; then
  ask "tap Game/BattleCanvas/WeaponSlots/Slot2"
  [[ $answer == *'"hit":true'* ]] || fail "the rifle's slot could not be tapped: $answer"
fi
# Up the lane until the enemies see the character, then stand: it aims and fires by itself.
ask "joystick 0 1 90"
victory=""
for round in $(seq 40); do
  ask "frames 60"
  # Every pickup on the floor, nearest first by the order of the tree: walk over it.
  for _ in $(seq 200); do
    where "$level/Keys" || where "$level/Money" || break
    steer_to "$px" "$pz" || break
  done
  # Once the exit has opened the cabin carries the character away and the panel follows.
  [ "$mode" = weapons ] && [ "$round" -eq 4 ] && ask "tap Game/BattleCanvas/WeaponSlots/Slot1"
  if [ "$round" -gt 8 ]; then
    for _ in $(seq 60); do
      where "$level/ElevatorExit" || break
      steer_to "$px" "$pz" || break
    done
    ask "frames 240"
  fi
  if [ -n "$(text "$panel/Title")" ]; then victory=1; break; fi
done
[ -n "$victory" ] || fail "no victory panel"
[ "$(text "$panel/Title")" = VICTORY ] || fail "the panel's title is \"$(text "$panel/Title")\""
ask "frames 180"  # the three parts pop in
shown_money=$(text "$panel/Rewards/RewardIcons/Money/Value")
shown_keys=$(text "$panel/Rewards/RewardIcons/Keys/Value")
# The tutorial's 6 keys and the 2 the first enemy carried.
[ "$shown_keys" = 8 ] || fail "the panel shows $shown_keys keys, 8 expected"
money_before=$(save_int money)
keys_before=$(save_int keys)
factor=1 button=ClaimButton
[ "$mode" = double ] && factor=2 button=AdButton
ask "tap $panel/Buttons/ClaimGroup/$button"
[[ $answer == *'"hit":true'* ]] || fail "the tap on $button missed: $answer"
ask "frames 120"  # a rewarded ad plays to its reward headless
money_after=$(save_int money)
keys_after=$(save_int keys)
paid_money=$((money_after - money_before)) paid_keys=$((keys_after - keys_before))
echo "shown: money ${shown_money:-none}, keys $shown_keys; paid x$factor: money $paid_money, keys $paid_keys"
[ "$paid_keys" -eq $((shown_keys * factor)) ] || fail "paid $paid_keys keys for $shown_keys shown (x$factor)"
[ "$paid_money" -eq $((${shown_money:-0} * factor)) ] || fail "paid $paid_money money for ${shown_money:-0} shown (x$factor)"
ask "frames 120"
[ "$(save_int keys)" -eq "$keys_after" ] && [ "$(save_int money)" -eq "$money_after" ] || fail "the pay changed afterwards"
ask "tappable"
[[ $answer != *VictoryPopup* ]] || fail "the victory panel is still there: $answer"
[[ $answer == *\"Game/LobbyCanvas/* ]] || fail "the lobby is not showing: $answer"
echo quit >&"${GAME[1]}"
pid=$GAME_PID
# The probes for pickups that are gone answer errors, so the run ends with 1; anything else is a fault.
status=0
wait "$pid" || status=$?
[ "$status" -le 1 ] || fail "the game ended with $status"
! grep -qE "AddressSanitizer|runtime error:" "$work/game.log" || fail "the sanitizers reported a fault"
exit 0

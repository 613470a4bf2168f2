#!/usr/bin/env bash
# Real input under Xvfb: starts the game in a window from a save with keys, clicks the chest
# button, then the compare popup's Equip button once it has popped in, quits cleanly and checks
# that the new item was stored under its type.
#   chest_click_test.sh GAME --save-file FILE [-- game arguments]
# Exit 77 (skipped) when Xvfb or xdotool is missing or no window opens.
set -u
game=$1; shift
envs=() savefile=""
while [ $# -gt 0 ]; do
  case "$1" in
    --save-file) savefile=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "unknown argument $1"; exit 2 ;;
  esac
done
source "$(dirname "$0")/xvfb_game.sh"
start_display
# The save is a finished first battle: the game opens in the lobby.
start_game "$game" "$savefile" envs "$@"
click LobbyCanvas/ChestButton
# The opening plays for two seconds, then the compare popup scales in.
click CurrentGearCanvas/Root/EquipButton
sleep 0.5
quit_game
saved=$(saved_entry Head)
echo "saved: ${saved:-nothing}"
[ -n "$saved" ] || { echo "Head was not saved"; exit 1; }
exit 0

#!/usr/bin/env bash
# Renders a screen with the game offscreen (SDL_VIDEODRIVER=offscreen, EGL, no X server) and
# compares it with a committed reference PNG within a tolerance per channel.
#   golden_test.sh GAME PNG_COMPARE GOLDEN OUT_DIR TOLERANCE [VAR=VALUE ...] -- [game arguments]
# Without an automation script the last of --frames N is written (--screenshot is added). With
# --automation SCRIPT, the script takes the screenshot itself: every "@OUT@" in it is replaced
# by the path the comparison reads. Exit 77 (skipped) when no GL context can be made.
# --save-file FILE among the game arguments starts the game from a copy of that save file.
# UPDATE_GOLDEN=1 writes the new picture over the reference (unless it still matches) instead of
# comparing.
set -u
game=$1 compare=$2 golden=$3 outdir=$4 tolerance=$5
shift 5
envs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
[ $# -gt 0 ] && shift
mkdir -p "$outdir"
name=$(basename "$golden" .png)
actual="$outdir/$name.actual.png"
rm -f "$actual"
export SDL_VIDEODRIVER=offscreen
# The GL driver keeps a few allocations to the end; they are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
export GOLDEN_OUT="$actual"
savedir=$(mktemp -d)
trap 'rm -rf "$savedir"' EXIT
# Device preferences and other per-user files stay in the throwaway folder too.
export XDG_DATA_HOME="$savedir/user"
args=()
scripted=0
while [ $# -gt 0 ]; do
  if [ "$1" = "--automation" ] && [ $# -gt 1 ]; then
    sed "s|@OUT@|$actual|g" "$2" >"$outdir/$name.script"
    args+=(--automation "$outdir/$name.script")
    scripted=1
    shift 2
  elif [ "$1" = "--save-file" ] && [ $# -gt 1 ]; then
    cp "$2" "$savedir/save.json"
    shift 2
  else
    args+=("$1")
    shift
  fi
done
[ $scripted -eq 1 ] || args+=(--screenshot "$actual")
env "${envs[@]}" "$game" --save-dir "$savedir" "${args[@]}" >"$outdir/$name.log" 2>&1
status=$?
if [ $status -eq 3 ]; then
  echo "no OpenGL context here; skipped"; cat "$outdir/$name.log"; exit 77
fi
if [ $status -ne 0 ] || [ ! -f "$actual" ]; then
  echo "the game failed (exit $status) or wrote no picture:"; cat "$outdir/$name.log"; exit 1
fi
if [ "${UPDATE_GOLDEN:-0}" = "1" ]; then
  # A reference that still matches is kept, so driver noise of a unit does not churn the files.
  if [ -f "$golden" ] && "$compare" "$golden" "$actual" "$tolerance" "$outdir/$name.diff.png" >/dev/null; then
    echo "$golden still matches; kept"; exit 0
  fi
  cp "$actual" "$golden"; echo "updated $golden"; exit 0
fi
"$compare" "$golden" "$actual" "$tolerance" "$outdir/$name.diff.png"
status=$?
if [ $status -ne 0 ]; then echo "see $actual and $outdir/$name.diff.png"; fi
exit $status

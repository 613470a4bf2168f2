#!/usr/bin/env bash
# Feeds the real executable damaged data, a pipe at the save path, broken automation lines and
# unusable options. Each run must end within 20 s (sanitizer builds on a busy machine are slow)
# with its expected status and a message: never an abort (134), never a hang.
# Usage: bad_input_test.sh GAME DATA_DIR WORK_DIR
set -u
game="$1" data="$2" work="$3"
rm -rf "$work" && mkdir -p "$work"
failures=0

# run NAME EXPECTED_STATUSES FRAGMENT -- ARGS...   (FRAGMENT must appear in stdout+stderr; "" for none)
run() {
    local name="$1" expected="$2" fragment="$3"
    shift 4
    local out="$work/$name.out"
    timeout 20 "$game" "$@" >"$out" 2>&1 </dev/null
    local status=$?
    local ok=1
    [[ " $expected " == *" $status "* ]] || ok=0
    [[ -z "$fragment" ]] || grep -aqF -- "$fragment" "$out" || ok=0
    grep -aqE "AddressSanitizer|runtime error:|terminate called" "$out" && ok=0
    if ((ok)); then
        echo "ok   $name (status $status)"
    else
        echo "FAIL $name: status $status (expected $expected), fragment \"$fragment\"; last lines:"
        tail -5 "$out" | sed 's/^/     /'
        failures=$((failures + 1))
    fi
}

# A copy of the data with one change; prints its folder.
data_with() {
    local dir="$work/data-$1"
    rm -rf "$dir" && cp -r "$data" "$dir"
    shift
    (cd "$dir" && eval "$1")
    echo "$dir"
}
save_dir() { local d="$work/save-$1"; rm -rf "$d"; mkdir -p "$d"; echo "$d"; }

headless=(--headless --frames 20 --seed 1)

# Every data file a folder in turn: reported by name, the game still starts.
for f in $(cd "$data" && ls *.json anim/*.json levels/worlds.json levels/layouts/*.json); do
    n="${f//\//-}"
    d=$(data_with "dir-$n" "rm $f && mkdir $f")
    run "folder-$n" "0" "$f is a folder" -- "${headless[@]}" --data-dir "$d" --save-dir "$(save_dir "dir-$n")"
done
d=$(data_with sound-number "sed -i 's/\"sound\": \"PistolSurface\"/\"sound\": 7/' audio.json")
run mistyped-audio "0" '"sounds[0].sound" must be' -- "${headless[@]}" --data-dir "$d" --save-dir "$(save_dir a)"
d=$(data_with mixer-list "sed -i 's/\"mixer\": {/\"mixer\": [1], \"x\": {/' audio.json")
run mistyped-mixer "0" '"mixer" must be' -- "${headless[@]}" --data-dir "$d" --save-dir "$(save_dir b)"
d=$(data_with not-json "echo '{\"sounds\": [' > screens.json")
run not-json-screens "0" "screens.json is not valid JSON" -- "${headless[@]}" --data-dir "$d" --save-dir "$(save_dir c)"
d=$(data_with absent "rm popups.json")
run absent-popups "0" "popups.json is missing" -- "${headless[@]}" --data-dir "$d" --save-dir "$(save_dir d)"

# A pipe where the save file goes: left alone, never written over; the run ends, saying so.
s=$(save_dir fifo)
mkfifo "$s/save.json"
run fifo-save "0 1" "not a regular file" -- "${headless[@]}" --save-dir "$s"
[[ -p "$s/save.json" ]] || { echo "FAIL fifo-save: the pipe was replaced"; failures=$((failures + 1)); }

# A save folder that is a file: every flush fails, the run ends with 1 naming the folder.
touch "$work/not-a-folder"
run save-dir-is-a-file "1" "could not be written to $work/not-a-folder" -- "${headless[@]}" --save-dir "$work/not-a-folder"

# Automation lines that are not UTF-8 or have loose numbers: an error line each, status 1.
printf 'frames 2\ntap Game/\xc3\x28Canvas\n\xff\xfe\nframes 1000000000x\nframes 3junk\nquit\n' >"$work/bad.script"
run automation-bad-lines "1" '"error":"the command is not valid UTF-8' -- --headless --seed 1 --save-dir "$(save_dir e)" --automation "$work/bad.script"
run automation-folder "2" "is a folder" -- --headless --automation "$work"
run automation-unreadable "2" "cannot be read" -- --headless --automation "$work/no-such-script"
run screenshot-headless "2" "needs the window" -- --headless --screenshot "$work/x.png"

if ((failures)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "all cases passed"

#!/usr/bin/env bash
# Soak round: kills the game at random moments and at chosen writes of its save, starts it on
# mutated saves and on mutated content (through --content), and plays it with random input. Prints
# what it tried and what went wrong; exits 1 when any run crashed, hung, lost progress or left a
# damaged save behind. Failing cases are kept under build/<preset>/soak-failures/.
# Usage: tools/soak.sh [short|long] [preset]   (long and debug by default; CI: short sanitize)
# SOAK_SEED=N picks another sequence of kills and mutations (the same seed repeats a round).
set -uo pipefail
cd "$(dirname "$0")/.."
round="${1:-long}"
preset="${2:-debug}"
case "$round" in
    short) kills=20 writes=8 saves=30 contents=30 inputs=4 commands=500 limit=60 ;;
    long) kills=500 writes=0 saves=500 contents=500 inputs=60 commands=2000 limit=180 ;;
    *) echo "usage: tools/soak.sh [short|long] [preset]" >&2; exit 2 ;;
esac
# writes=0: every write of the save, one kill each.

tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target deepcast >/dev/null || exit 1
program="build/$preset/app/deepcast"
content="build/$preset/content"
throw="content/scripts/first_throw.txt"
failures="build/$preset/soak-failures"
rm -rf "$failures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
RANDOM="${SOAK_SEED:-9}"
export UBSAN_OPTIONS="print_stacktrace=1"

rows=()
declare -A tried crashed hung lost corrupt
new_row() {
    rows+=("$1")
    tried[$1]=0 crashed[$1]=0 hung[$1]=0 lost[$1]=0 corrupt[$1]=0
}
# Counts a failure of kind $2 in row $1 and keeps the case folder $3.
fail() {
    local row="$1" kind="$2" dir="$3"
    case "$kind" in
        crashed) crashed[$row]=$((crashed[$row] + 1)) ;;
        hung) hung[$row]=$((hung[$row] + 1)) ;;
        lost) lost[$row]=$((lost[$row] + 1)) ;;
        corrupt) corrupt[$row]=$((corrupt[$row] + 1)) ;;
    esac
    mkdir -p "$failures"
    cp -r "$dir" "$failures/${row// /-}-$kind-${tried[$row]}"
}

# Counts a try in the current row and makes its case folder, $dir.
begin_case() {
    tried[$row]=$((tried[$row] + 1))
    dir="$work/case"
    rm -rf "$dir"
    mkdir -p "$dir"
}

# Runs the game headless; $1 names its output files. Sets outcome to ok, crashed or hung.
play() {
    local name="$1"
    shift
    timeout -k 5 "$limit" "$program" --headless --seed 1 --log "$name.log" "$@" \
        >"$name.out" 2>"$name.err"
    local code=$?
    if [ "$code" -eq 124 ]; then
        outcome=hung
    elif [ "$code" -ne 0 ] || grep -qE "Sanitizer|runtime error:" "$name.err"; then
        outcome=crashed
    else
        outcome=ok
    fi
}

# The program opens on its loading screen; the wallet is read once GAME has loaded.
printf 'wait 0.5\nprefs\n' >"$work/prefs.txt"
printf 'wait 0.5\ntap PlayButton\ntap Buy30TokenButton\n' >"$work/buy.txt"
# A player's fingers without taps by name, so broken content cannot fail the script itself: Play
# in the middle of the menu, then the throw button at the bottom.
printf 'wait 0.5\nhold 540 570\nrelease\nwait 0.5\nhold 540 160\nrelease\nwait 3\nhold 540 960\nmove 200 900\nwait 2\nrelease\nwait 3\nprefs\n' \
    >"$work/fingers.txt"

# The start after a kill must find no damage and the wallet whole: the first run's bonus given
# wholly or not yet (then it is given now), and a played save's purchase kept. The throw spends
# neither gold nor energy, so the gold is $3 and the energy 50.
check_after_kill() {
    local row="$1" dir="$2" gold="$3"
    play "$dir/check" --save "$dir/progress.db" --script "$work/prefs.txt"
    if [ "$outcome" != ok ]; then
        fail "$row" "$outcome" "$dir"
    elif grep -qE "is damaged|Cannot open save" "$dir/check.log"; then
        fail "$row" corrupt "$dir"
    elif ! grep -qx "Gold=$gold" "$dir/check.out" || ! grep -qx "Energy=50" "$dir/check.out"; then
        fail "$row" lost "$dir"
    fi
}

# A save of a played session: 400 gold after one purchase, its last good copy beside it.
base="$work/base"
mkdir -p "$base"
play "$base/made" --save "$base/progress.db" --script "$work/buy.txt"
[ "$outcome" = ok ] || { echo "soak: cannot make a save to start from" >&2; exit 1; }
# A clean run's length bounds the random kill moments.
start=$(date +%s%N)
play "$work/clean" --save "$work/clean.db" --script "$throw"
[ "$outcome" = ok ] || { echo "soak: the throw script fails on a fresh save" >&2; exit 1; }
runMs=$((($(date +%s%N) - start) / 1000000 + 1))

row="kills at random moments"
new_row "$row"
for ((i = 0; i < kills; i++)); do
    begin_case
    # Half the kills hit a first run, half a save that has been played.
    [ $((i % 2)) -eq 1 ] && cp "$base"/progress.db* "$dir/"
    "$program" --headless --seed 1 --save "$dir/progress.db" --script "$throw" \
        --log "$dir/run.log" >/dev/null 2>"$dir/run.err" &
    pid=$!
    ms=$(((RANDOM * 32768 + RANDOM) % runMs))
    sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ $((i % 2)) -eq 1 ]; then check_after_kill "$row" "$dir" 400; else check_after_kill "$row" "$dir" 500; fi
done

# Kills at the n-th write of the save files (SQLite writes with pwrite; the log does not).
row="kills at chosen writes"
new_row "$row"
count_writes() {
    strace -f -qq -e trace=pwrite64 -o "$work/writes.txt" "$program" --headless --seed 1 \
        --save "$work/count.db" --script "$throw" --log "$work/count.log" >/dev/null 2>&1
    grep -c pwrite64 "$work/writes.txt"
}
rm -f "$work"/count.db*
total=$(ASAN_OPTIONS=detect_leaks=0 count_writes)
if [ "$writes" -eq 0 ]; then chosen=$(seq 1 "$total"); else chosen=$(seq 1 $((total / writes + 1)) "$total"); fi
for n in $chosen; do
    begin_case
    ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=pwrite64 \
        -e inject=pwrite64:signal=SIGKILL:when="$n" "$program" --headless --seed 1 \
        --save "$dir/progress.db" --script "$throw" --log "$dir/run.log" >/dev/null 2>&1 &
    wait $! 2>/dev/null
    check_after_kill "$row" "$dir" 500
done

# Writes byte $3 (0-255) at offset $2 of file $1.
poke() {
    printf "\\x$(printf %02x "$3")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
# Offsets anywhere in a file of $1 bytes.
offset() {
    echo $(((RANDOM * 32768 + RANDOM) % $1))
}
# Flips up to eight random bytes of file $1, or cuts it at a random length.
flip_or_cut() {
    local file="$1" size
    size=$(stat -c %s "$file")
    if [ $((RANDOM % 2)) -eq 0 ]; then
        for ((k = 0; k < 1 + RANDOM % 8; k++)); do poke "$file" "$(offset "$size")" $((RANDOM % 256)); done
    else
        truncate -s "$(offset "$size")" "$file"
    fi
}
mutate_save() {
    local file="$1" size
    size=$(stat -c %s "$file")
    case $((RANDOM % 8)) in
        0 | 1) flip_or_cut "$file" ;;
        2) dd if=/dev/zero of="$file" bs=4096 seek=$(($(offset "$size") / 4096)) count=1 conv=notrunc status=none ;;
        3) : >"$file" ;;
        4) printf 'S' >"$file" ;;
        5) for ((k = 0; k < 100; k++)); do poke "$file" "$k" $((RANDOM % 256)); done ;;
        6) poke "$file" $((18 + RANDOM % 2)) $((3 + RANDOM % 250)) ;;  # file format versions
        7) poke "$file" $((44 + RANDOM % 4)) $((RANDOM % 256)) ;;  # schema format
        8) head -c $((size / 2)) "$file" >"$file.half" && cat "$file.half" "$file.half" >"$file" && rm "$file.half" ;;
    esac
}

# A mutated save must be noticed or harmless: damage found is set aside and the last good copy
# (400 gold) restored; nothing may start fresh while that copy is whole, and the next start must
# find a sound save. A mutation the file cannot show (a changed digit of a value) is counted apart.
row="mutated saves"
new_row "$row"
silent=0
for ((i = 0; i < saves; i++)); do
    begin_case
    cp "$base"/progress.db* "$dir/"
    mutate_save "$dir/progress.db"
    play "$dir/run" --save "$dir/progress.db" --script "$work/fingers.txt"
    if [ "$outcome" != ok ]; then fail "$row" "$outcome" "$dir"; continue; fi
    play "$dir/check" --save "$dir/progress.db" --script "$work/prefs.txt"
    if [ "$outcome" != ok ]; then
        fail "$row" "$outcome" "$dir"
    elif grep -q "Started an empty save file" "$dir/run.log"; then
        fail "$row" lost "$dir"
    elif grep -qE "is damaged" "$dir/check.log" || grep -q "=-" "$dir/check.out"; then
        fail "$row" corrupt "$dir"
    elif ! grep -qx "Gold=400" "$dir/check.out"; then
        silent=$((silent + 1))
    fi
done

# Mutated content files (any of them, through --content): the game must start and play
# whatever they hold.
mutate_content() {
    local file="$1"
    case $((RANDOM % 10)) in
        0 | 1) flip_or_cut "$file" ;;
        2) sed -i -E "0,/[0-9]+(\.[0-9]+)?/s//1e999/" "$file" ;;
        3) sed -i -E "0,/-?[0-9]+(\.[0-9]+)?/s//$(printf '%0.s[' {1..3000})0$(printf '%0.s]' {1..3000})/" "$file" ;;
        4) rm "$file" && mkdir "$file" ;;
        5) rm "$file" && mkfifo "$file" ;;
        6) : >"$file" ;;
        7) head -c 3000000 /dev/zero | tr '\0' ' ' >>"$file" ;;
        8) sed -i -E 's/: ([0-9.-]+)/: "\1"/g' "$file" ;;
        9) sed -i -E "s/\"heroCount\": [0-9.]+/\"heroCount\": $((RANDOM % 200))/g" "$file" ;;
    esac
}
row="mutated content"
new_row "$row"
for ((i = 0; i < contents; i++)); do
    begin_case
    cp -r "$content" "$dir/content"
    for file in hook.json settings.json waves.json music.json; do
        [ $((RANDOM % 2)) -eq 0 ] && mutate_content "$dir/content/$file"
    done
    play "$dir/run" --save "$dir/progress.db" --content "$dir/content" --script "$work/fingers.txt"
    [ "$outcome" = ok ] || fail "$row" "$outcome" "$dir"
done

# Random fingers and questions, in and off the screen, on a fresh save.
row="random input"
new_row "$row"
for ((i = 0; i < inputs; i++)); do
    begin_case
    for ((k = 0; k < commands; k++)); do
        x=$((RANDOM % 1400 - 160)) y=$((RANDOM % 2300 - 190))
        case $((RANDOM % 9)) in
            0 | 1) echo "hold $x $y" ;;
            2 | 3) echo "move $x $y" ;;
            4 | 5) echo "release" ;;
            6) echo "wait 0.$((RANDOM % 10))$((RANDOM % 10))" ;;
            7) echo "frames $((RANDOM % 30))" ;;
            8) case $((RANDOM % 3)) in 0) echo "prefs" ;; 1) echo "buttons" ;; 2) echo "text TokenText" ;; esac ;;
        esac
    done >"$dir/input.txt"
    play "$dir/run" --save "$dir/progress.db" --script "$dir/input.txt"
    if [ "$outcome" != ok ]; then
        fail "$row" "$outcome" "$dir"
    elif grep -qE "is damaged" "$dir/run.log" || grep -q "=-" "$dir/run.out"; then
        fail "$row" corrupt "$dir"
    fi
done

bad=0
printf '%-26s %6s %8s %5s %5s %8s\n' round tried crashed hung lost corrupt
for row in "${rows[@]}"; do
    printf '%-26s %6d %8d %5d %5d %8d\n' "$row" "${tried[$row]}" "${crashed[$row]}" \
        "${hung[$row]}" "${lost[$row]}" "${corrupt[$row]}"
    bad=$((bad + crashed[$row] + hung[$row] + lost[$row] + corrupt[$row]))
done
echo "($silent mutated saves changed a value in a way no check of the file can see)"
[ "$bad" -eq 0 ] || { echo "soak: failing cases kept in $failures" >&2; exit 1; }

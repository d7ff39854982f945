#!/usr/bin/env bash
# Soak round: kills the game at random moments and at every write of its save while a player opens
# chests, upgrades heroes and the tower, claims quests and plays a battle to its win and continue;
# starts it on mutated saves, on saves with a damaged value under each key, and on a damaged version
# of each content file, through a whole battle that must end; and plays it with random input over
# every button of every page and panel. Prints what it tried and what went wrong; exits 1 when any
# run crashed, hung, lost progress (or left an operation half saved) or left a damaged save behind.
# Failing cases are kept under build/<preset>/soak-failures/.
# Usage: tools/soak.sh [short|long] [preset]   (long and debug by default; CI: short sanitize)
# SOAK_SEED=N picks another sequence of kills and mutations (the same seed repeats a round);
# SOAK_JOBS=N runs N cases at once (4 by default).
set -uo pipefail
cd "$(dirname "$0")/.."
round="${1:-long}"
preset="${2:-debug}"
# kills: random moments per operation; writes: kills at chosen writes per operation (0: every
# write); values: damages per saved key (0: every kind); contents: damaged versions per file.
case "$round" in
    short) kills=3 writes=8 saves=24 values=1 contents=2 inputs=6 commands=300 limit=150 ;;
    long) kills=30 writes=0 saves=400 values=0 contents=6 inputs=40 commands=1500 limit=400 ;;
    *) echo "usage: tools/soak.sh [short|long] [preset]" >&2; exit 2 ;;
esac
jobs="${SOAK_JOBS:-4}"
seed="${SOAK_SEED:-9}"

tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target deepcast >/dev/null || exit 1
program="$PWD/build/$preset/app/deepcast"
content="$PWD/build/$preset/content"
failures="build/$preset/soak-failures"
rm -rf "$failures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export UBSAN_OPTIONS="print_stacktrace=1"
# strace and the kills end runs that the leak checker would otherwise report.
export ASAN_OPTIONS="detect_leaks=0"

# Runs the game headless in the GAME scene; $1 names its output files. Sets outcome to ok,
# crashed or hung.
play() {
    local name="$1"
    shift
    timeout -k 5 "$limit" "$program" --headless --seed 1 --scene GAME --log "$name.log" "$@" \
        >"$name.out" 2>"$name.err"
    local code=$?
    if [ "$code" -eq 124 ] || [ "$code" -eq 137 ]; then
        outcome=hung
    elif [ "$code" -ne 0 ] || grep -qE "Sanitizer|runtime error:" "$name.err"; then
        outcome=crashed
    else
        outcome=ok
    fi
}
# The saved keys as one line, "Key=Value ...", from a prefs run's output $1.
state_of() {
    grep -E '^[^ :]+=' "$1" | tr '\n' ' '
}

# --- Scripts --------------------------------------------------------------------------------

printf 'wait 0.5\nprefs\n' >"$work/prefs.txt"
printf 'wait 0.5\ntext PopUpText\nprefs\n' >"$work/told.txt"
printf 'wait 0.5\ntap PlayButton\ntap Buy30TokenButton\n' >"$work/buy.txt"

# The menu's operations, each a list of steps; a kill must leave the save as it stands between
# two steps (all of an operation or none), which the runs of each prefix of the steps show.
menu_ops=(chest upgrade claim)
steps_chest=(
    'tap ShowPageButton0\nwait 0.5\ntap CardboardBoxButton\nwait 1.5\ntap CloseRewardPopUpButton\nwait 0.5\n'
    'tap GoldBoxBuyButton\nwait 1.5\ntap CloseRewardPopUpButton\nwait 0.5\n'
    'tap LegendaryBoxButton\nwait 1.5\ntap CloseRewardPopUpShopButton\nwait 0.5\n'
)
steps_upgrade=(
    'tap ShowPageButton1\nwait 0.5\ntap CardDetailsPanelButton0\nwait 0.5\ntap UpgradeHeroButton\nwait 0.5\n'
    'tap UpgradeHeroButton\nwait 0.5\ntap TogglePanelButton\nwait 0.5\n'
    'tap ShowPageButton2\nwait 0.5\ntap TowerMenuUpgradeButton\nwait 0.5\n'
)
steps_claim=(
    'tap TowerMenuUpgradeButton\nwait 0.5\n'
    'tap ShowPageButton4\nwait 0.5\ntap ClaimButton2\nwait 0.5\n'
    'tap ShowPageButton1\nwait 0.5\ntap CardDetailsPanelButton0\nwait 0.5\ntap UpgradeHeroButton\nwait 0.5\n'
    'tap ShowPageButton4\nwait 0.5\ntap ClaimButton1\nwait 0.5\n'
)
step_count() {
    local -n steps="steps_$1"
    echo "${#steps[@]}"
}
# Writes the script of the first $2 steps of operation $1 to $3.
op_script() {
    local -n steps="steps_$1"
    {
        printf 'wait 0.5\n'
        for ((s = 0; s < $2; s++)); do printf '%b' "${steps[$s]}"; done
        printf 'wait 0.5\n'
    } >"$3"
}
# The battle: the shipped win and continue; its check is the kill count and the win's keys.
battle_script="$PWD/content/scripts/win_and_continue.txt"

# A whole battle with taps that never fail, so damaged content cannot fail the script itself: the
# battle must start, and end within its passes.
cat >"$work/battle.txt" <<'EOF'
wait 0.5
tap PlayButton
wait-until active GamePanel 2
repeat-until inactive GamePanel 60
    tap-if SelectButton0
    tap-if StartThrowButton
    wait 2.5
    hold 540 960
    move 240 960
    wait 1
    move 840 960
    wait 1
    release
    wait 4
end
EOF

# --- Saves to start from -------------------------------------------------------------------

setup_fail() { echo "soak: $1" >&2; exit 1; }
# A played save: 400 gold after one purchase, its last good copy beside it.
base="$work/base"
mkdir -p "$base"
play "$base/made" --save "$base/progress.db" --script "$work/buy.txt"
[ "$outcome" = ok ] || setup_fail "cannot make a save to start from"
# A rich one, for the menu's purchases.
rich="$work/rich"
mkdir -p "$rich"
cp "$base"/progress.db "$rich/"
sqlite3 "$rich/progress.db" "UPDATE entries SET value = 5000 WHERE key = 'Gold'" ||
    setup_fail "cannot make a rich save"
# A save holding every kind of key: every operation played on the rich save.
full="$work/full"
mkdir -p "$full"
cp "$rich"/progress.db "$full/"
for op in "${menu_ops[@]}"; do
    op_script "$op" "$(step_count "$op")" "$work/$op.txt"
    play "$full/$op" --save "$full/progress.db" --script "$work/$op.txt"
    [ "$outcome" = ok ] || setup_fail "the $op steps fail on a rich save"
done
play "$full/battle" --save "$full/progress.db" --script "$battle_script"
[ "$outcome" = ok ] || setup_fail "the battle fails on a played save"
play "$full/state" --save "$full/progress.db" --script "$work/prefs.txt"

# Every state a menu operation may be killed into: its prefixes played on the rich save.
for op in "${menu_ops[@]}"; do
    count=$(step_count "$op")
    : >"$work/allowed-$op.txt"
    for ((k = 0; k <= count; k++)); do
        dir="$work/prefix-$op-$k"
        mkdir -p "$dir"
        cp "$rich"/progress.db "$dir/"
        op_script "$op" "$k" "$dir/script.txt"
        play "$dir/run" --save "$dir/progress.db" --script "$dir/script.txt"
        [ "$outcome" = ok ] || setup_fail "the first $k steps of $op fail"
        play "$dir/check" --save "$dir/progress.db" --script "$work/prefs.txt"
        state_of "$dir/check.out" >>"$work/allowed-$op.txt"
        echo >>"$work/allowed-$op.txt"
    done
done

# Clean runs of each operation: their length bounds the random kill moments, their write counts
# the chosen ones.
declare -A runMs writeCount
for op in "${menu_ops[@]}" battle; do
    dir="$work/clean-$op"
    mkdir -p "$dir"
    if [ "$op" = battle ]; then script="$battle_script"; else script="$work/$op.txt"; cp "$rich"/progress.db "$dir/"; fi
    start=$(date +%s%N)
    play "$dir/run" --save "$dir/progress.db" --script "$script"
    [ "$outcome" = ok ] || setup_fail "the $op script fails on its own"
    runMs[$op]=$((($(date +%s%N) - start) / 1000000 + 1))
    rm -f "$dir"/progress.db*
    [ "$op" = battle ] || cp "$rich"/progress.db "$dir/"
    strace -f -qq -e trace=pwrite64 -o "$dir/writes.txt" "$program" --headless --seed 1 \
        --scene GAME --save "$dir/progress.db" --script "$script" --log "$dir/count.log" \
        >/dev/null 2>&1
    writeCount[$op]=$(grep -c pwrite64 "$dir/writes.txt")
done

# Button names of every page and panel, for random play: the menu, a hero's details, a battle.
printf 'wait 0.5\nbuttons\ntap ShowPageButton1\nwait 0.5\ntap CardDetailsPanelButton0\nwait 0.5\nbuttons\ntap TogglePanelButton\nwait 0.5\ntap ShowPageButton2\nwait 0.5\ntap PlayButton\nwait 1\nbuttons\n' \
    >"$work/discover.txt"
play "$work/discover" --save "$work/discover.db" --script "$work/discover.txt"
[ "$outcome" = ok ] || setup_fail "cannot list the buttons"
mapfile -t buttons < <({
    grep -E '^[A-Za-z0-9]+$' "$work/discover.out"
    # Shown only at their moments: the power-up choice, the result panels, the reward pop-ups
    # and the claim of a fulfilled quest.
    printf '%s\n' SelectButton0 SelectButton1 SelectButton2 GameWinButton GameLoseButton \
        CloseRewardPopUpButton CloseRewardPopUpShopButton ClaimButton{0..9}
} | sort -u)

# Every content file, the hero cards' included.
mapfile -t contentFiles < <(cd "$content" && find . -name '*.json' | sed 's|^\./||' | sort)

# --- Checks -------------------------------------------------------------------------------------

# What a case found: writes $dir/result as ok, crashed, hung, lost or corrupt.
result() { echo "$1" >"$dir/result"; }

# The start after a kill must find no damage, no damaged value, and every operation whole.
check_kill() {
    local op="$1" gold="$2"
    play "$dir/check" --save "$dir/progress.db" --script "$work/prefs.txt"
    [ "$outcome" = ok ] || { result "$outcome"; return; }
    if grep -qE "is damaged|Cannot open save|reads as absent" "$dir/check.log"; then
        result corrupt
        return
    fi
    local state
    state=$(state_of "$dir/check.out")
    if [ "$op" != battle ]; then
        grep -qxF "$state" "$work/allowed-$op.txt" && result ok || result lost
        return
    fi
    # A battle: each kill's quest progress goes with the kill total (the kill quests 0 and 4
    # count to 10 and 25), and a win's payout with its arena and its arena quest.
    echo "$state" | tr ' ' '\n' | awk -F= -v gold="$gold" '
        { v[$1] = $2 }
        END {
            k = ("totalKill" in v) ? v["totalKill"] : 0
            if (k > 0 && !("QuestProgress0" in v && "QuestProgress4" in v)) exit 1
            if (("QuestProgress0" in v) && (v["QuestProgress0"] * 10 - k > 0.01 || k - v["QuestProgress0"] * 10 > 0.01)) exit 1
            if (("QuestProgress4" in v) && (v["QuestProgress4"] * 25 - k > 0.01 || k - v["QuestProgress4"] * 25 > 0.01)) exit 1
            won = ("WaveIndex" in v); quest = ("QuestProgress3" in v); paid = (v["Gold"] != gold)
            if (won != quest || won != paid) exit 1
        }' && result ok || result lost
}

# Starts operation $1 on its save in $dir; half the battles start on a first run.
prepare_op() {
    local op="$1" index="$2"
    if [ "$op" = battle ]; then
        script="$battle_script"
        if [ $((index % 2)) -eq 1 ]; then cp "$base"/progress.db* "$dir/"; startGold=400; else startGold=500; fi
    else
        script="$work/$op.txt"
        cp "$rich"/progress.db "$dir/"
        startGold=5000
    fi
}

case_kill_moment() {
    local op="$1" index="$2"
    prepare_op "$op" "$index"
    "$program" --headless --seed 1 --scene GAME --save "$dir/progress.db" --script "$script" \
        --log "$dir/run.log" >/dev/null 2>"$dir/run.err" &
    local pid=$! ms=$(((RANDOM * 32768 + RANDOM) % runMs[$op]))
    sleep "$((ms / 1000)).$(printf %03d $((ms % 1000)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    check_kill "$op" "$startGold"
}

# Kills at the n-th write of the save files (SQLite writes with pwrite; the log does not).
case_kill_write() {
    local op="$1" index="$2" n="$3"
    prepare_op "$op" "$index"
    # The shell's own word on the killed run is no finding.
    {
        strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=SIGKILL:when="$n" \
            "$program" --headless --seed 1 --scene GAME --save "$dir/progress.db" \
            --script "$script" --log "$dir/run.log" >/dev/null 2>&1
    } 2>/dev/null
    check_kill "$op" "$startGold"
}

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
    case $((RANDOM % 9)) in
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
case_mutated_save() {
    cp "$base"/progress.db* "$dir/"
    mutate_save "$dir/progress.db"
    play "$dir/run" --save "$dir/progress.db" --script "$work/fingers.txt"
    [ "$outcome" = ok ] || { result "$outcome"; return; }
    play "$dir/check" --save "$dir/progress.db" --script "$work/prefs.txt"
    if [ "$outcome" != ok ]; then
        result "$outcome"
    elif grep -q "Started an empty save file" "$dir/run.log"; then
        result lost
    elif grep -qE "is damaged" "$dir/check.log" || grep -qE "^[A-Za-z_]+=-" "$dir/check.out"; then
        result corrupt
    else
        grep -qx "Gold=400" "$dir/check.out" || echo silent >"$dir/silent"
        result ok
    fi
}
printf 'wait 0.5\nhold 540 570\nrelease\nwait 0.5\nhold 540 160\nrelease\nwait 3\nhold 540 960\nmove 200 900\nwait 2\nrelease\nwait 3\nprefs\n' \
    >"$work/fingers.txt"

# A damaged value under one key of a full save: it reads as absent (or its sound value) and the
# player is told; nothing else of the save changes, and the damaged value is never shown as good.
damages=("-1" "-2147483648" "99999999999" "2.5" "'text'" "x'00ff'" "9e999" "NULL-kind")
case_damaged_value() {
    local key="$1" damage="$2"
    cp "$full"/progress.db "$dir/"
    if [ "$damage" = NULL-kind ]; then
        sqlite3 "$dir/progress.db" "UPDATE entries SET kind = CASE kind WHEN 'int' THEN 'float' ELSE 'int' END WHERE key = '$key'"
    else
        sqlite3 "$dir/progress.db" "UPDATE entries SET value = $damage WHERE key = '$key'"
    fi
    play "$dir/check" --save "$dir/progress.db" --script "$work/told.txt"
    [ "$outcome" = ok ] || { result "$outcome"; return; }
    if grep -qE "is damaged|Cannot open save" "$dir/check.log"; then result corrupt; return; fi
    # Every other key reads as it did.
    local other
    for other in $(state_of "$full/state.out"); do
        [ "${other%%=*}" = "$key" ] && continue
        grep -qxF "$other" "$dir/check.out" || { result lost; return; }
    done
    if grep -qE "^$key=-" "$dir/check.out" && [[ "$key" != *Tutorial ]]; then result corrupt; return; fi
    if grep -q "Save key \"$key\" .*reads as absent" "$dir/check.log" &&
        ! grep -q "^PopUpText: SAVE PARTLY DAMAGED" "$dir/check.out"; then
        result lost  # reset without telling the player
        return
    fi
    result ok
}

# A damaged content file (through --content): the game must start and play a whole battle to its
# end whatever the file holds.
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
        9) sed -i -E 's/"(image|art|sound|picture)": "[^"]*"/"\1": "..\/..\/..\/..\/etc\/passwd"/g' "$file" ;;
    esac
}
case_damaged_content() {
    local file="$1"
    cp -r "$content" "$dir/content"
    mutate_content "$dir/content/$file"
    play "$dir/run" --save "$dir/progress.db" --content "$dir/content" --script "$work/battle.txt"
    # A battle that never ends fails its script: counted as hung.
    if [ "$outcome" = crashed ] && grep -q "did not hold within" "$dir/run.err"; then outcome=hung; fi
    result "$outcome"
}

# Random fingers and taps on every button, on a fresh save.
case_random_input() {
    local k x y
    for ((k = 0; k < commands; k++)); do
        x=$((RANDOM % 1400 - 160)) y=$((RANDOM % 2300 - 190))
        case $((RANDOM % 10)) in
            0 | 1 | 2 | 3) echo "tap-if ${buttons[$((RANDOM % ${#buttons[@]}))]}" ;;
            4) echo "hold $x $y" ;;
            5) echo "move $x $y" ;;
            6) echo "release" ;;
            7) echo "wait 0.$((RANDOM % 10))$((RANDOM % 10))" ;;
            8) echo "frames $((RANDOM % 30))" ;;
            9) case $((RANDOM % 3)) in 0) echo "prefs" ;; 1) echo "buttons" ;; 2) echo "count Hero" ;; esac ;;
        esac
    done >"$dir/input.txt"
    play "$dir/run" --save "$dir/progress.db" --script "$dir/input.txt"
    if [ "$outcome" != ok ]; then
        result "$outcome"
    elif grep -qE "is damaged" "$dir/run.log" || grep -qE "^[A-Za-z_]+=-" "$dir/run.out"; then
        result corrupt
    else
        result ok
    fi
}

# --- Running the cases, $jobs at a time ---------------------------------------------------------

rows=("kills at random moments" "kills at chosen writes" "mutated saves" "damaged saved values"
    "damaged content" "random input")
cases="$work/cases"
mkdir -p "$cases"
caseCount=0
# Queues case function $2 with its arguments in row $1 (fields apart by tabs: keys hold spaces).
queue() {
    caseCount=$((caseCount + 1))
    (IFS=$'\t' && echo "$caseCount"$'\t'"$*") >>"$work/queue.txt"
}
: >"$work/queue.txt"
for op in "${menu_ops[@]}" battle; do
    for ((i = 0; i < kills; i++)); do queue 0 case_kill_moment "$op" "$i"; done
    total=${writeCount[$op]}
    if [ "$writes" -eq 0 ]; then chosen=$(seq 1 "$total"); else chosen=$(seq 1 $((total / writes + 1)) "$total"); fi
    i=0
    for n in $chosen; do queue 1 case_kill_write "$op" "$i" "$n"; i=$((i + 1)); done
done
for ((i = 0; i < saves; i++)); do queue 2 case_mutated_save; done
mapfile -t fullKeys < <(sqlite3 "$full/progress.db" "SELECT key FROM entries")
for key in "${fullKeys[@]}"; do
    if [ "$values" -eq 0 ]; then
        for damage in "${damages[@]}"; do queue 3 case_damaged_value "$key" "$damage"; done
    else
        for ((i = 0; i < values; i++)); do
            queue 3 case_damaged_value "$key" "${damages[$(((${#key} * 7 + i + seed) % ${#damages[@]}))]}"
        done
    fi
done
for file in "${contentFiles[@]}"; do
    for ((i = 0; i < contents; i++)); do queue 4 case_damaged_content "$file"; done
done
for ((i = 0; i < inputs; i++)); do queue 5 case_random_input; done

# Each case in its own folder with its own random sequence, so a seed repeats a round whatever
# the order the cases finish in.
run_case() {
    local number="$1" row="$2" fn="$3"
    shift 3
    dir="$cases/$number"
    mkdir -p "$dir"
    echo "$row" >"$dir/row"
    RANDOM=$((seed * 100003 + number))
    "$fn" "$@"
}
running=0
while IFS=$'\t' read -r -a fields; do
    run_case "${fields[@]}" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done <"$work/queue.txt"
wait

bad=0
silent=0
printf '%-26s %6s %8s %5s %5s %8s\n' round tried crashed hung lost corrupt
for r in "${!rows[@]}"; do
    declare -A count=([ok]=0 [crashed]=0 [hung]=0 [lost]=0 [corrupt]=0)
    tried=0
    for dir in "$cases"/*; do
        [ "$(cat "$dir/row")" = "$r" ] || continue
        tried=$((tried + 1))
        kind=$(cat "$dir/result" 2>/dev/null || echo crashed)
        count[$kind]=$((count[$kind] + 1))
        [ -f "$dir/silent" ] && silent=$((silent + 1))
        if [ "$kind" != ok ]; then
            mkdir -p "$failures"
            cp -r "$dir" "$failures/$(echo "${rows[$r]}" | tr ' ' '-')-$kind-$(basename "$dir")"
        fi
    done
    printf '%-26s %6d %8d %5d %5d %8d\n' "${rows[$r]}" "$tried" "${count[crashed]}" \
        "${count[hung]}" "${count[lost]}" "${count[corrupt]}"
    bad=$((bad + tried - count[ok]))
    unset count
done
echo "($silent mutated saves changed a value in a way no check of the file can see)"
[ "$bad" -eq 0 ] || { echo "soak: failing cases kept in $failures" >&2; exit 1; }

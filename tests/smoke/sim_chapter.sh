#!/usr/bin/env bash
# Whole-chapter runs of the headless runner: the bot wins chapter 1; a player who only takes the first step
# loses it to an expired generator and the chapter loads again; in mode 0 nothing ever expires.
set -euo pipefail
sim="$1"
case_name="$2"
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "$1"; echo "$report"; exit 1; }
count() { grep -o "\"event\":\"$1\"" <<<"$report" | wc -l; }
case "$case_name" in
bot-wins)
    report=$("$sim" --scene 1 --mode 1 --bot --seed 11 --seconds 120 --stop-on-outcome)
    grep -q '"outcome":"victory"' <<<"$report" || fail "the bot should win chapter 1 in mode 1"
    grep -q '"repairs":6' <<<"$report" || fail "a win of chapter 1 takes its 6 repairs"
    [ "$(count genFix)" -eq 1 ] || fail "the victory overlay should play once"
    [ "$(count genDeath)" -eq 0 ] || fail "no generator may expire on the way"
    ;;
idle-loses)
    report=$("$sim" --scene 1 --mode 1 --seed 5 --seconds 52 --input "$here/one_step.input")
    grep -q '"outcome":"gameover"' <<<"$report" || fail "an untended generator should end the shift"
    [ "$(count genDeath)" -eq 1 ] || fail "the generator-death overlay should play once"
    [ "$(count victory)" -eq 0 ] || fail "nobody repaired anything"
    # The first load and the reload after the door closed, in that order around the overlay.
    [ "$(count 'load 1')" -eq 2 ] || fail "the chapter should load again after the game over"
    order=$(grep -o '"event":"\(genDeath\|load 1\)"' <<<"$report" | tr '\n' ' ')
    [ "$order" = '"event":"load 1" "event":"genDeath" "event":"load 1" ' ] || fail "reload must follow the overlay: $order"
    ;;
calm-mode)
    report=$("$sim" --scene 1 --mode 0 --seed 5 --seconds 120 --input "$here/one_step.input")
    grep -q '"outcome":"running"' <<<"$report" || fail "mode 0 has no countdown: the shift must still run"
    [ "$(count defect)" -ge 1 ] || fail "the shift should have started"
    [ "$(count genDeath)" -eq 0 ] || fail "no generator expires in mode 0"
    [ "$(count 'load 1')" -eq 1 ] || fail "the chapter must not reload"
    ;;
*)
    echo "unknown case $case_name"; exit 2 ;;
esac
echo ok

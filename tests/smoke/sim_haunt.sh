#!/usr/bin/env bash
# The ghosts as a player meets them in whole chapters: a player standing still in chapter 3 is hit, loses
# the drone, is hit again and loses the chapter; in mode 0 the drone comes back; in calm chapter 1 the
# Doppel stays away until the first repair.
set -euo pipefail
sim="$1"
case_name="$2"
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "$1"; echo "$report"; exit 1; }
count() { grep -o "\"event\":\"$1\"" <<<"$report" | wc -l; }
# Real run time of the first event of that name.
first_time() { grep -o "\"event\":\"$1\",\"scene\":[0-9]*,\"source\":\"[^\"]*\",\"t\":[0-9.]*" <<<"$report" | head -1 | sed 's/.*"t"://'; }
case "$case_name" in
idle-haunted)
    report=$("$sim" --scene 3 --mode 1 --seed 5 --seconds 12 --input "$here/idle_haunted.input")
    grep -q '"outcome":"gameover"' <<<"$report" || fail "a player standing still in chapter 3 should lose it"
    [ "$(count spawn)" -ge 1 ] || fail "the first ghost should come out"
    grep -q '"detail":"counted: drone lost"' <<<"$report" || fail "the first hit should cost the drone"
    grep -q '"detail":"counted: shift over"' <<<"$report" || fail "the second hit should end the shift"
    [ "$(count charaDeath)" -eq 1 ] || fail "the chapter is lost to the player's death"
    [ "$(count genDeath)" -eq 0 ] || fail "no generator expired: the ghosts ended it"
    ;;
drone-back)
    report=$("$sim" --scene 3 --mode 0 --seed 5 --seconds 9 --input "$here/flee.input")
    [ "$(count 'drone lost')" -ge 1 ] || fail "the player should lose the drone"
    [ "$(count 'drone back')" -ge 1 ] || fail "in mode 0 the drone comes back"
    lost=$(first_time 'drone lost')
    back=$(first_time 'drone back')
    awk -v a="$lost" -v b="$back" 'BEGIN { exit !(b - a >= 3.2 && b - a <= 5.0) }' ||
        fail "the drone should be back 2.7 s after its 0.5 s fall, plus the overlay's freeze ($lost -> $back)"
    ;;
calm-first-ghost)
    report=$("$sim" --scene 1 --mode 1 --seed 5 --seconds 30 --input "$here/one_step.input")
    [ "$(count defect)" -ge 1 ] || fail "the shift should have started"
    [ "$(count spawn)" -eq 0 ] || fail "a calm chapter's ghost waits for the first repair"
    report=$("$sim" --scene 1 --mode 1 --bot --seed 5 --seconds 30)
    [ "$(count spawn)" -ge 1 ] || fail "after the first repair the Doppel comes out"
    spawn=$(first_time spawn)
    repair=$(first_time repair)
    awk -v s="$spawn" -v r="$repair" 'BEGIN { exit !(s > r) }' || fail "the Doppel came out before any repair"
    ;;
*)
    echo "unknown case $case_name"; exit 2 ;;
esac
echo ok

#!/usr/bin/env bash
# The boss chapters played through by the bot in mode 0, where a shift is always won: chapter 7's timed
# rotation brings its haunting enemy with the first dog summon and then minions, walls and skulls in turn;
# chapter 13's own loop brings the dog only after two minion summons, and smashes or bombards the player.
set -euo pipefail
sim="$1"
case_name="$2"
fail() { echo "$1"; echo "$report"; exit 1; }
count() { grep -o "\"event\":\"$1\"" <<<"$report" | wc -l; }
summons() { grep -o "\"detail\":\"$1\",\"event\":\"bossSummon\"" <<<"$report" | wc -l; }
case "$case_name" in
routine)
    report=$("$sim" --scene 7 --mode 0 --bot --seed 3 --seconds 600 --stop-on-outcome)
    grep -q '"outcome":"victory"' <<<"$report" || fail "the bot should win chapter 7 in mode 0"
    grep -q '"detail":"routine","event":"bossStart"' <<<"$report" || fail "chapter 7's boss runs its timed rotation"
    [ "$(summons ghost)" -eq 1 ] || fail "the first dog summon brings the Doppel, once"
    for kind in dogs march skull; do
        [ "$(summons $kind)" -ge 2 ] || fail "the rotation keeps summoning $kind"
    done
    [ "$(count skullSpawn)" -ge 2 ] || fail "skull bombs come up"
    [ "$(count bossSmash)" -eq 0 ] || fail "the timed rotation never smashes"
    ;;
animation)
    report=$("$sim" --scene 13 --mode 0 --bot --seed 3 --seconds 600 --stop-on-outcome)
    grep -q '"outcome":"victory"' <<<"$report" || fail "the bot should win chapter 13 in mode 0"
    grep -q '"detail":"animation","event":"bossStart"' <<<"$report" || fail "chapter 13's boss runs on its loop"
    [ "$(summons ghost)" -eq 1 ] || fail "the dog comes out once"
    first=$(grep -o '"detail":"\(dogs\|ghost\)","event":"bossSummon"' <<<"$report" | head -3 | grep -o 'dogs\|ghost' | tr '\n' ' ')
    [ "$first" = "dogs dogs ghost " ] || fail "two minion summons come before the dog: $first"
    [ $(( $(count bossSmash) + $(count bossBombard) )) -ge 4 ] || fail "the loop smashes or bombards the player"
    [ "$(count skullSpawn)" -ge 2 ] || fail "skull bombs come up in pairs"
    ;;
*)
    echo "unknown case $case_name"; exit 2 ;;
esac
echo ok

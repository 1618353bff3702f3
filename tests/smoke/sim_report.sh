#!/usr/bin/env bash
# The headless runner prints one JSON report with the expected keys, the same seed gives the same report,
# and a bad option is a usage error.
set -euo pipefail
sim="$1"
a=$("$sim" --scene 0 --seconds 2 --seed 7)
b=$("$sim" --scene 0 --seconds 2 --seed 7)
for key in scene seed frames game_seconds wall_seconds outcome repairs events; do
    grep -q "\"$key\":" <<<"$a" || { echo "report lacks $key: $a"; exit 1; }
done
strip() { sed -E 's/"wall_seconds":[0-9.e+-]+//' <<<"$1"; }
[ "$(strip "$a")" = "$(strip "$b")" ] || { echo "same seed, different reports:"; echo "$a"; echo "$b"; exit 1; }
grep -q '"frames":120' <<<"$a" || { echo "2 s at 60 fps should be 120 frames: $a"; exit 1; }
if "$sim" --no-such-option >/dev/null 2>&1; then echo "a bad option must fail"; exit 1; fi
if "$sim" --scene 999 --seconds 1 >/dev/null 2>&1; then echo "a missing scene must fail"; exit 1; fi
echo ok

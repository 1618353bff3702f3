#!/usr/bin/env bash
# The headless runner prints one JSON report with the expected keys, the same seed gives the same report,
# a trace has one line every N frames, and bad options or values are usage errors (status 2).
set -euo pipefail
sim="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
a=$("$sim" --scene 0 --seconds 2 --seed 7)
b=$("$sim" --scene 0 --seconds 2 --seed 7 --trace "$out/trace.jsonl" --trace-every 30)
for key in scene seed frames game_seconds wall_seconds outcome repairs events ended_by startup_ms frame_cost p50_us \
    p99_us worst_us; do
    grep -q "\"$key\":" <<<"$a" || { echo "report lacks $key: $a"; exit 1; }
done
# Timings differ from run to run; nothing else may.
strip() { sed -E 's/"(wall_seconds|startup_ms)":[0-9.e+-]+//g; s/"frame_cost":\{[^}]*\}//' <<<"$1"; }
[ "$(strip "$a")" = "$(strip "$b")" ] || { echo "same seed, different reports (a trace must change nothing):"; echo "$a"; echo "$b"; exit 1; }
grep -q '"frames":120' <<<"$a" || { echo "2 s at 60 fps should be 120 frames: $a"; exit 1; }
grep -q '"ended_by":"seconds"' <<<"$a" || { echo "the run should end by its seconds: $a"; exit 1; }
# Frames 0, 30, 60 and 90, each a line of its own with the clocks and the menu page.
[ "$(wc -l <"$out/trace.jsonl")" -eq 4 ] || { echo "expected 4 trace lines:"; cat "$out/trace.jsonl"; exit 1; }
grep -q '^{"frame":90,.*"menu":{.*"timeScale":1.0}$' <(tail -1 "$out/trace.jsonl") ||
    { echo "the last trace line is frame 90 with the menu and the time scale:"; cat "$out/trace.jsonl"; exit 1; }

# Quit on the title page (up wraps to it, and it asks again) ends the run as closing the window would.
printf '1.0 Move hold 0 1\n1.2 Move release\n1.6 Primary press\n2.2 Primary press\n' >"$out/quit.input"
q=$("$sim" --scene 0 --seconds 5 --input "$out/quit.input")
grep -q '"ended_by":"quit"' <<<"$q" || { echo "a confirmed Quit should end the run: $q"; exit 1; }
grep -q '"event":"quit request","scene":0,"source":"Quit"' <<<"$q" || { echo "the quit request is an event: $q"; exit 1; }
grep -q '"frames":300' <<<"$q" && { echo "the run should stop at the quit, not at its seconds: $q"; exit 1; }

usage() {
    local status=0
    "$sim" "$@" >/dev/null 2>"$out/err" || status=$?
    [ "$status" -eq 2 ] || { echo "'$*' should be a usage error (status 2), got $status"; cat "$out/err"; exit 1; }
}
usage --no-such-option
usage --seconds nan
usage --seconds inf
usage --seconds -1
usage --frame-time nan
usage --seed -1
usage --seed 18446744073709551616
usage --seed 12abc
usage --trace-every 3
usage --trace "$out/t.jsonl" --trace-every 0
usage --screenshot 0.5
usage --screenshot nan "$out/x.png"
usage --seconds 1 --screenshot 5 "$out/late.png"
usage --replay "$out/trace.jsonl"
usage --replay "$out/trace.jsonl" --seed 3
if "$sim" --scene 999 --seconds 1 >/dev/null 2>&1; then echo "a missing scene must fail"; exit 1; fi
echo ok

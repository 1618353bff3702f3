#!/usr/bin/env bash
# The game opens a window under a virtual X server, runs for two seconds and draws a frame that is not
# blank; the headless runner renders screenshots of a chapter too, only of the frames asked. A scripted run
# of chapter 1 in the window leaves a replay that the runner plays back headless to the same report.
set -euo pipefail
game="$1"; sim="$2"; check="$3"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
# The game keeps its preferences and replays in the user's data folder: here, a folder of the test's own.
export XDG_DATA_HOME="$out/user"
# System libraries behind the X server (GL, dbus) leak at exit; our own leaks are caught by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER
timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --frames 120 --screenshot "$out/window.png" --screenshot-frame 90
"$check" "$out/window.png" 16

# Several screenshots in one run; a time the run never reaches (paused at 1.5 s) is an error.
timeout 120 "$sim" --scene 0 --seconds 1 --screenshot 0.5 "$out/sim.png" --screenshot 0.9 "$out/sim2.png" >/dev/null
"$check" "$out/sim.png" 2
"$check" "$out/sim2.png" 2
printf '0.5 Move hold 0 -1\n0.7 Move release\n1.5 Cancel press\n' >"$out/pause.input"
status=0
timeout 120 "$sim" --scene 1 --mode 1 --seconds 3 --input "$out/pause.input" --screenshot 0.5 "$out/early.png" \
    --screenshot 2.5 "$out/never.png" >/dev/null 2>"$out/err" || status=$?
[ "$status" -eq 1 ] || { echo "a screenshot the paused run never reaches must fail the run, got $status"; exit 1; }
grep -q "never reached game time 2.5" "$out/err" || { echo "the error should name the time:"; cat "$out/err"; exit 1; }
"$check" "$out/early.png" 16
[ ! -e "$out/never.png" ] || { echo "no picture for a time never reached"; exit 1; }

# Walk, confirm, pause and resume with the keys, the pad's stick and a touch, in the window.
cat >"$out/walk.input" <<'SCRIPT'
0.5 Move hold 0 -1
1.5 Move hold 1 0
3.0 Primary press
3.2 Move hold -1 0.5
5.0 Move release
5.5 key escape down
5.6 key escape up
6.5 key escape down
6.6 key escape up
7.0 pad leftStick 0.7 0.7
8.5 pad leftStick 0 0
9.0 touch down 640 360
9.3 touch move 700 360
9.6 touch up
SCRIPT
timeout 300 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --scene 1 --mode 1 --seed 5 --frames 700 \
    --input "$out/walk.input" --report "$out/window.json" 2>/dev/null
# Each window run leaves its replay; names sort by time, so this run's is the last.
replays=("$out"/user/RepairShift/replays/replay-*.jsonl)
[ "${#replays[@]}" -eq 2 ] || { echo "the two window runs should leave two replays: ${replays[*]}"; exit 1; }
timeout 300 "$sim" --replay "${replays[1]}" >"$out/replayed.json" 2>/dev/null
strip() { sed -E 's/"(wall_seconds|startup_ms)":[0-9.e+-]+//g; s/"frame_cost":\{[^}]*\}//' "$1"; }
[ "$(strip "$out/window.json")" = "$(strip "$out/replayed.json")" ] ||
    { echo "the replay should give the window's report:"; cat "$out/window.json" "$out/replayed.json"; exit 1; }
grep -q '"ended_by":"frames"' "$out/replayed.json" || { echo "the replay ends as the run did"; exit 1; }
grep -q '"event":"defect"' "$out/replayed.json" || { echo "the shift should have started"; exit 1; }
echo ok

#!/usr/bin/env bash
# The game opens a window under a virtual X server, runs for two seconds and draws a frame that is not
# blank; the headless runner renders a screenshot of a chapter too.
set -euo pipefail
game="$1"; sim="$2"; check="$3"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true
# System libraries behind the X server (GL, dbus) leak at exit; our own leaks are caught by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER
timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$game" --frames 120 --screenshot "$out/window.png" --screenshot-frame 90
"$check" "$out/window.png" 16
timeout 120 "$sim" --scene 0 --seconds 1 --screenshot 0.5 "$out/sim.png" >/dev/null
"$check" "$out/sim.png" 2
echo ok

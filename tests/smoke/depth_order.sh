#!/usr/bin/env bash
# Issue 20: things standing on the floor are drawn by depth. In chapter 1 the player walks up to the left
# generator from below (in front of it) and down to the bottom one from above (behind it); screenshots show
# the player over the first and the second over the player's boots.
set -euo pipefail
sim="$1"; check="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
printf '0.8 Move hold -1 0\n1.85 Move hold 0 1\n2.2 Move release\n' >"$out/front.input"
printf '0.8 Move hold 0 -1\n1.6 Move release\n' >"$out/behind.input"
timeout 120 "$sim" --scene 1 --mode 0 --seed 1 --seconds 2.6 --input "$out/front.input" \
    --screenshot 2.5 "$out/front.png" >/dev/null
timeout 120 "$sim" --scene 1 --mode 0 --seed 1 --seconds 2.1 --input "$out/behind.input" \
    --screenshot 2.0 "$out/behind.png" >/dev/null
# In front: the overalls' blue over the generator's base, below its body (screen 110..200, 315..355).
front=$("$check" "$out/front.png" --count 3f7fd9 110 315 90 40)
[ "$front" -ge 40 ] || { echo "the player in front of the generator is hidden ($front overalls pixels)"; exit 1; }
# Behind: the generator's steel and shine cover the player's boots (screen 610..670, 516..532); drawn the
# other way round the boots cover half of it.
steel=$("$check" "$out/behind.png" --count 9aa3b8 610 516 60 16)
shine=$("$check" "$out/behind.png" --count dde3ee 610 516 60 16)
[ $((steel + shine)) -ge 400 ] || { echo "the player behind the generator is drawn over it ($steel + $shine)"; exit 1; }

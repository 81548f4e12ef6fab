#!/bin/bash
# Regenerates docs/screenshots/game655_*.png: the desktop front end under Xvfb, driven by xdotool.
# The level map with three levels finished (it glides to the second screen), level 4 as it opens,
# then walked into its first question box.
# Usage: tests/game655/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
build=${1:-build}
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

printf 'store savedItemNo 1\nstore finishGateId_game655 3\nstore appUseTime_new 1\nwait 0.1\n' |
    "$build/pellorin-headless" --data-dir "$data" --script - > /dev/null
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$0/pellorin" --window 800x480 --software --package "$0/package" --data-dir "$1" \
        --screenshot "5.8:$1/map.png" --screenshot "8.2:$1/level.png" --screenshot "10.2:$1/ask.png" \
        --quit-after 10.4 2>/dev/null &
    game=$!
    sleep 0.5
    win=$(xdotool search --sync --onlyvisible --pid $game | head -1)
    click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
    sleep 0.5; click 400 374                 # start
    sleep 2.4; click 120 278                 # the platform game, first in the chooser
    sleep 2.6; click 200 298                 # level 4, on the second screen of the map
    sleep 3.0
    xdotool mousemove --window "$win" 160 442 mousedown 1   # hold the right button
    sleep 1.0; xdotool mouseup 1
    wait $game' "$build" "$data"
for shot in map level ask; do cp "$data/$shot.png" "$out/game655_$shot.png"; done
ls -l "$out"/game655_*.png

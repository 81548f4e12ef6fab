#!/bin/bash
# Regenerates docs/screenshots/game656_*.png: the desktop front end under Xvfb, driven by xdotool.
# Level 85 of the fill-in game with two of its three characters typed, then with the help open,
# then solved.
# Usage: tests/game656/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
build=${1:-build}
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

printf 'store savedItemNo 2\nstore finishGateId_game656 84\nstore appUseTime_new 1\nwait 0.1\n' |
    "$build/pellorin-headless" --data-dir "$data" --script - > /dev/null
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$0/pellorin" --window 800x480 --software --package "$0/package" --data-dir "$1" \
        --screenshot "9.0:$1/level.png" --screenshot "11.5:$1/help.png" --screenshot "17.4:$1/result.png" \
        --quit-after 17.6 2>/dev/null &
    game=$!
    sleep 0.5
    win=$(xdotool search --sync --onlyvisible --pid $game | head -1)
    click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
    sleep 0.5; click 400 374                 # start
    sleep 2.4; click 380 278                 # the fill-in game in the chooser
    sleep 2.2; click 112 120                 # level 85, first on page 4
    sleep 2.0; click 168 250                 # two of the three characters
    sleep 0.3; click 168 346
    sleep 1.5; click 720 154                 # help
    sleep 2.5; click 400 336                 # close the panel
    sleep 0.5; click 168 106                 # the last character
    wait $game' "$build" "$data"
for shot in level help result; do cp "$data/$shot.png" "$out/game656_$shot.png"; done
ls -l "$out"/game656_*.png

#!/bin/bash
# Regenerates docs/screenshots/game657_*.png: the desktop front end under Xvfb, driven by xdotool.
# Level 1 of the idiom board with three picks, then with the help open.
# Usage: tests/game657/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
build=${1:-build}
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

printf 'store savedItemNo 3\nstore appUseTime_new 1\nwait 0.1\n' |
    "$build/pellorin-headless" --data-dir "$data" --script - > /dev/null
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$0/pellorin" --window 800x480 --software --package "$0/package" --data-dir "$1" \
        --screenshot "9.5:$1/board.png" --screenshot "12.5:$1/help.png" --quit-after 13 2>/dev/null &
    game=$!
    sleep 0.5
    win=$(xdotool search --sync --onlyvisible --pid $game | head -1)
    click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
    sleep 0.5; click 400 374                 # start
    sleep 2.4; click 420 278                 # the idiom board in the chooser
    sleep 2.2; click 160 144                 # level 1
    sleep 2.0; click 144 394                 # three cells of the bottom row
    sleep 0.3; click 480 394
    sleep 0.3; click 256 394
    sleep 1.5; click 672 115                 # help
    wait $game' "$build" "$data"
cp "$data/board.png" "$out/game657_board.png"
cp "$data/help.png" "$out/game657_help.png"
ls -l "$out"/game657_*.png

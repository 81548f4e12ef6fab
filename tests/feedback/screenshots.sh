#!/bin/bash
# Regenerates docs/screenshots/feedback_*.png: the desktop front end under Xvfb, driven by xdotool.
# The comment goes to a port on 127.0.0.1 where nobody listens, so nothing leaves the machine.
# Usage: tests/feedback/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
build=${1:-build}
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

printf 'store appUseTime_new 1\nwait 0.1\n' | "$build/pellorin-headless" --data-dir "$data" --script - > /dev/null
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$0/pellorin" --window 800x480 --software --package "$0/package" --data-dir "$1" --web-host http://127.0.0.1:9 \
        --screenshot "2.6:$1/empty.png" --screenshot "5.0:$1/typed.png" --screenshot "6.6:$1/sent.png" \
        --quit-after 7 2>/dev/null &
    game=$!
    sleep 0.5
    win=$(xdotool search --sync --onlyvisible --pid $game | head -1)
    sleep 0.5; xdotool mousemove --window "$win" 760 240 click 1    # the menu'"'"'s feedback button
    sleep 2.4; xdotool mousemove --window "$win" 400 288 click 1    # the edit box
    sleep 0.3; xdotool type --window "$win" --delay 40 "Great game, more idiom levels please!"
    sleep 1.6; xdotool mousemove --window "$win" 280 432 click 1    # commit
    wait $game' "$build" "$data"
cp "$data/empty.png" "$out/feedback_empty.png"
cp "$data/typed.png" "$out/feedback_typed.png"
cp "$data/sent.png" "$out/feedback_sent.png"
ls -l "$out"/feedback_*.png

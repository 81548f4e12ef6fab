#!/bin/bash
# Regenerates docs/screenshots/consent_*.png: the desktop front end under Xvfb, driven by xdotool.
# Usage: tests/consent/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
build=${1:-build}
out=docs/screenshots
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# A fresh install: the first dialog shows by itself; its decline button opens the second.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$0/pellorin" --window 800x480 --software --package "$0/package" --data-dir "$1" \
        --screenshot "0.8:$1/first.png" --screenshot "2.4:$1/second.png" --quit-after 3 2>/dev/null &
    game=$!
    sleep 0.5
    win=$(xdotool search --sync --onlyvisible --pid $game | head -1)
    sleep 1.0; xdotool mousemove --window "$win" 296 427 click 1    # decline
    wait $game' "$build" "$data"
cp "$data/first.png" "$out/consent_first.png"
cp "$data/second.png" "$out/consent_second.png"
ls -l "$out"/consent_*.png

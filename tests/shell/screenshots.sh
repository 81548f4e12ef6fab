#!/bin/bash
# Regenerates docs/screenshots/shell_*.png: the desktop front end under Xvfb, driven by xdotool.
# Usage: tests/shell/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
build=${1:-build}
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot NAME ENTRY KEY VALUE CLICK_X CLICK_Y: menu, chooser centred on ENTRY, its level selection.
shot() {
    local name=$1 entry=$2 key=$3 value=$4
    local data="$work/$name"
    mkdir -p "$data"
    printf 'store savedItemNo %s\nstore %s %s\nstore appUseTime_new 1\nwait 0.1\n' "$entry" "$key" "$value" |
        "$build/pellorin-headless" --data-dir "$data" --script - > /dev/null
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$0/pellorin" --window 800x480 --software --package "$0/package" --data-dir "$1" \
            --screenshot "0.8:$1/menu.png" --screenshot "3.2:$1/chooser.png" --screenshot "5.6:$1/levels.png" \
            --quit-after 6 2>/dev/null &
        game=$!
        sleep 0.5
        win=$(xdotool search --sync --onlyvisible --pid $game | head -1)
        sleep 0.5; xdotool mousemove --window "$win" 400 374 click 1    # start
        sleep 2.4; xdotool mousemove --window "$win" "$2" 278 click 1   # the centred game
        wait $game' "$build" "$data" "$5"
    cp "$data/levels.png" "$out/shell_levels_$name.png"
    [ "$name" = game657 ] && cp "$data/menu.png" "$out/shell_menu.png" && cp "$data/chooser.png" "$out/shell_chooser.png"
    return 0
}

shot game656 2 finishGateId_game656 30 380
shot game657 3 finishGateId_game657 17 420
shot game658 4 finishGateId_game658 25 660
ls -l "$out"/shell_*.png

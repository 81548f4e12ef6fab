#!/bin/bash
# Regenerates docs/screenshots/game655_*.png: the desktop front end under Xvfb, driven by xdotool.
# The level map with three levels finished (it glides to the second screen), level 4 as it opens,
# then walked into its first question box.
# Usage: tests/game655/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
source "$(dirname "$0")/../desktop/screenshot_common.sh"
screenshot_setup "$@"

seed_data "$data" "store savedItemNo 1" "store finishGateId_game655 3" "store appUseTime_new 1"
desktop_session "$data" 10.4 '
    open_chooser_entry 120                   # start, then the platform game, first in the chooser
    sleep 2.6; click 200 298                 # level 4, on the second screen of the map
    sleep 3.0
    xdotool mousemove --window "$win" 160 442 mousedown 1   # hold the right button
    sleep 1.0; xdotool mouseup 1' \
    --screenshot "5.8:$data/map.png" --screenshot "8.2:$data/level.png" --screenshot "10.2:$data/ask.png"
publish_shots game655 map level ask

#!/bin/bash
# Regenerates docs/screenshots/game656_*.png: the desktop front end under Xvfb, driven by xdotool.
# Level 85 of the fill-in game with two of its three characters typed, then with the help open,
# then solved.
# Usage: tests/game656/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
source "$(dirname "$0")/../desktop/screenshot_common.sh"
screenshot_setup "$@"

seed_data "$data" "store savedItemNo 2" "store finishGateId_game656 84" "store appUseTime_new 1"
desktop_session "$data" 17.6 '
    open_chooser_entry 380                   # start, then the fill-in game in the chooser
    sleep 2.2; click 112 120                 # level 85, first on page 4
    sleep 2.0; click 168 250                 # two of the three characters
    sleep 0.3; click 168 346
    sleep 1.5; click 720 154                 # help
    sleep 2.5; click 400 336                 # close the panel
    sleep 0.5; click 168 106                 # the last character' \
    --screenshot "9.0:$data/level.png" --screenshot "11.5:$data/help.png" --screenshot "17.4:$data/result.png"
publish_shots game656 level help result

#!/bin/bash
# Regenerates docs/screenshots/game657_*.png: the desktop front end under Xvfb, driven by xdotool.
# Level 1 of the idiom board with three picks, then with the help open.
# Usage: tests/game657/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
source "$(dirname "$0")/../desktop/screenshot_common.sh"
screenshot_setup "$@"

seed_data "$data" "store savedItemNo 3" "store appUseTime_new 1"
desktop_session "$data" 13 '
    open_chooser_entry 420                   # start, then the idiom board in the chooser
    sleep 2.2; click 160 144                 # level 1
    sleep 2.0; click 144 394                 # three cells of the bottom row
    sleep 0.3; click 480 394
    sleep 0.3; click 256 394
    sleep 1.5; click 672 115                 # help' \
    --screenshot "9.5:$data/board.png" --screenshot "12.5:$data/help.png"
publish_shots game657 board help

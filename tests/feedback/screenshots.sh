#!/bin/bash
# Regenerates docs/screenshots/feedback_*.png: the desktop front end under Xvfb, driven by xdotool.
# The comment goes to a port on 127.0.0.1 where nobody listens, so nothing leaves the machine.
# Usage: tests/feedback/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
source "$(dirname "$0")/../desktop/screenshot_common.sh"
screenshot_setup "$@"

seed_data "$data" "store appUseTime_new 1"
desktop_session "$data" 7 '
    sleep 0.5; click 760 240    # the feedback button of the menu
    sleep 2.4; click 400 288    # the edit box
    sleep 0.3; xdotool type --window "$win" --delay 40 "Great game, more idiom levels please!"
    sleep 1.6; click 280 432    # commit' \
    --web-host http://127.0.0.1:9 \
    --screenshot "2.6:$data/empty.png" --screenshot "5.0:$data/typed.png" --screenshot "6.6:$data/sent.png"
publish_shots feedback empty typed sent

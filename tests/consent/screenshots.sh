#!/bin/bash
# Regenerates docs/screenshots/consent_*.png: the desktop front end under Xvfb, driven by xdotool.
# Usage: tests/consent/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
source "$(dirname "$0")/../desktop/screenshot_common.sh"
screenshot_setup "$@"

# A fresh install: the first dialog shows by itself; its decline button opens the second.
desktop_session "$data" 3 '
    sleep 1.0; click 296 427    # decline' \
    --screenshot "0.8:$data/first.png" --screenshot "2.4:$data/second.png"
publish_shots consent first second

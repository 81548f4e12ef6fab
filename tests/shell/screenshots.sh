#!/bin/bash
# Regenerates docs/screenshots/shell_*.png: the desktop front end under Xvfb, driven by xdotool.
# Usage: tests/shell/screenshots.sh BUILD_DIR   (run from the repository root)
set -euo pipefail
source "$(dirname "$0")/../desktop/screenshot_common.sh"
screenshot_setup "$@"

# shot NAME ENTRY KEY VALUE CLICK_X: menu, chooser centred on ENTRY, its level selection.
shot() {
    local name=$1 entry=$2 key=$3 value=$4 x=$5
    local dir="$data/$name"
    mkdir -p "$dir"
    seed_data "$dir" "store savedItemNo $entry" "store $key $value" "store appUseTime_new 1"
    desktop_session "$dir" 6 "open_chooser_entry $x    # start, then the centred game" \
        --screenshot "0.8:$dir/menu.png" --screenshot "3.2:$dir/chooser.png" --screenshot "5.6:$dir/levels.png"
    cp "$dir/levels.png" "$out/shell_levels_$name.png"
    [ "$name" = game657 ] && cp "$dir/menu.png" "$out/shell_menu.png" && cp "$dir/chooser.png" "$out/shell_chooser.png"
    return 0
}

shot game656 2 finishGateId_game656 30 380
shot game657 3 finishGateId_game657 17 420
shot game658 4 finishGateId_game658 25 660
ls -l "$out"/shell_*.png

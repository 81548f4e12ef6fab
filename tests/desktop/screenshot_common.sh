# Steps the screenshot scripts share; sourced by each tests/*/screenshots.sh after `set -euo pipefail`.
# screenshot_setup sets $build (the build folder, first argument, default "build"), $out
# (docs/screenshots) and $data (a temporary folder, removed at exit).

screenshot_setup() {
    build=${1:-build}
    out=docs/screenshots
    data=$(mktemp -d)
    trap 'rm -rf "$data"' EXIT
}

# seed_data DIR LINE...: runs the script LINEs (plus a short wait) through the headless driver on
# the data folder DIR, so the window opens on that stored progress.
seed_data() {
    local dir=$1
    shift
    printf '%s\n' "$@" "wait 0.1" | "$build/pellorin-headless" --data-dir "$dir" --script - > /dev/null
}

# desktop_session DIR QUIT_AFTER STEPS [ARGS...]: the desktop front end on an 800 x 480 window under
# Xvfb with the data folder DIR and ARGS (its --screenshot options), quitting at QUIT_AFTER seconds.
# STEPS is shell code run once the window shows; it has $win, `click X Y` (a left click at window
# points X, Y) and `open_chooser_entry X` (the menu's start, then the chooser's entry at x = X).
desktop_session() {
    local dir=$1 quit=$2 steps=$3
    shift 3
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        build=$1 dir=$2 quit=$3 steps=$4
        shift 4
        "$build/pellorin" --window 800x480 --software --package "$build/package" --data-dir "$dir" \
            "$@" --quit-after "$quit" 2>/dev/null &
        game=$!
        sleep 0.5
        win=$(xdotool search --sync --onlyvisible --pid $game | head -1)
        click() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
        open_chooser_entry() { sleep 0.5; click 400 374; sleep 2.4; click "$1" 278; }
        eval "$steps"
        wait $game' desktop_session "$build" "$dir" "$quit" "$steps" "$@"
}

# publish_shots PREFIX NAME...: copies $data/NAME.png to $out/PREFIX_NAME.png and lists them.
publish_shots() {
    local prefix=$1 shot
    shift
    for shot in "$@"; do cp "$data/$shot.png" "$out/${prefix}_$shot.png"; done
    ls -l "$out/${prefix}"_*.png
}

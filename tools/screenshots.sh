#!/usr/bin/env bash
# Makes the screenshots that the AppStream metadata shows (desktop/screenshots/): the built
# game, installed into a scratch prefix, under a private Xvfb and openbox: a stored game of a
# level being played, then the help page and the score table over the game. Run it again
# (`make screenshots`) when the game's look changes:
#   tools/screenshots.sh [build dir] [output dir]
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=${2:-$here/desktop/screenshots}
[ -x "$build/grubler" ] || { echo "screenshots: no game in $build (make build first)" >&2; exit 1; }
for tool in Xvfb openbox xdotool import convert xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is not installed" >&2; exit 1; }
done
. "$here/tests/e2e/desktop.sh"
begin_scratch grubler_screenshots
# An installed copy, so that its saves go to the scratch home and not beside the built game.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
game=$prefix/games/grubler
private_home "$work/xdg"
# A score table with a few results of made-up players, for the shot of the table.
mkdir -p "$XDG_DATA_HOME/grubler" && chmod 700 "$XDG_DATA_HOME/grubler"
printf '2026-12-20\tMole\t1\t1850\n2026-12-21\tPick\t1\t1240\n2026-12-27\tShovel\t1\t960\n2026-12-24\tLantern\t1\t455\n2026-12-30\tPebble\t1\t210\n' \
    >"$work/table.txt"
"$build/tools/datafile" pack "$work/table.txt" "$XDG_DATA_HOME/grubler/table.dat" >/dev/null ||
    fail "the score table could not be made"
start_desktop 1024x768x24

# The game window as it is on the screen, dialogs over it included.
shoot() {
    import -window root "$work/root.png" &&
        convert "$work/root.png" -crop "800x600+$left+$top" +repage -strip \
            -define png:compression-level=9 "$out/$1.png" || fail "no screenshot $1"
    echo "$out/$1.png"
}
# Starts the installed game with the arguments given; sets gamepid, win, left and top.
start_game() {
    (cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$game" "$@") \
        >"$work/game.log" 2>&1 &
    gamepid=$!
    pids+=($gamepid)
    wait_game_window $gamepid 30
    read -r left top < <(xdotool getwindowgeometry "$win" |
        sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
}
mkdir -p "$out"

# A stored game of a level with fire and monsters, some seconds in.
start_game --replay "$here/assets/solutions/${GRUBLER_SHOT_GAME:-10-crossfire-novice}.txt"
sleep "${GRUBLER_SHOT_DELAY:-12}"
shoot play
kill "$gamepid"
wait "$gamepid" 2>/dev/null

start_game
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus "$win"
sleep 1
xdotool key F1
sleep 1.5
shoot help
xdotool key Escape
sleep 1
# The Top 10 button of the bottom panel.
xdotool mousemove $((left + 230)) $((top + 522)) click 1
sleep 1.5
shoot scores

#!/usr/bin/env bash
# Plays the real program in a real X window: its own Xvfb and openbox, keys from xdotool,
# screenshots from ImageMagick. Checks that the hero walks, that digging opens a hole, that
# F1 shows the help page, that the close button asks before the game ends (closing the
# question or Escape plays on) and that OK ends the program with 0 and leaves a readable
# state.dat.
# Usage: real_window.sh <build dir> <state decoder> [screenshot dir]
set -u
build=$1
decoder=$2
shots=${3:-}
. "$(dirname "$0")/desktop.sh"

for tool in Xvfb openbox xdotool wmctrl import compare xdpyinfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x "$build/grubler" ] || fail "no game at $build/grubler"

begin_scratch grubler_e2e
[ -n "$shots" ] || shots=$work/shots
mkdir -p "$shots"

# The game keeps state.dat beside itself: run a copy of it beside links to the shipped data.
game=$work/game
mkdir -p "$game"
cp "$build/grubler" "$game/grubler"
ln -s "$build/CLP" "$game/CLP"
ln -s "$build/Params.dat" "$game/Params.dat"
for w in "$build"/*.wav "$build"/*.WAV; do [ -e "$w" ] && ln -s "$w" "$game/"; done

private_home "$work/home/.local/share"
start_desktop 1024x768x24

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game/grubler" >"$work/game.log" 2>&1 &
gamepid=$!
pids+=($gamepid)

wait_game_window $gamepid 10
xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus "$win"
sleep 1.0

# Client area origin on the screen, for cropping the screenshots to the game's own pixels.
eval "$(xdotool getwindowgeometry --shell "$win")"
ox=$X oy=$Y
shot() { import -window root -crop 800x600+$ox+$oy +repage "$shots/$1.png"; }
# Number of pixels that differ between two shots inside a rectangle WxH+X+Y.
differ() {
    compare -metric AE -fuzz 8% \( "$shots/$1.png" -crop "$3" +repage \) \
        \( "$shots/$2.png" -crop "$3" +repage \) null: 2>&1 | sed 's/ .*//'
}

shot 1-ready
# Walk right for a while (the first key also starts play), then stop.
xdotool keydown --window "$win" Right; sleep 0.8; xdotool keyup --window "$win" Right
sleep 0.5
shot 2-walked
# Dig: hold D long enough for several strokes.
xdotool keydown --window "$win" d; sleep 2.5; xdotool keyup --window "$win" d
sleep 0.3
shot 3-dug

# The hero starts at the left of the top floor (feet at y = 118) and the monster far right:
# walking changes the left part of the floor's upper band; a hole changes the tile row.
walk=$(differ 1-ready 2-walked 300x56+0+62)
hole=$(differ 2-walked 3-dug 560x14+0+121)
echo "pixels changed by walking: $walk, in the tile row by digging: $hole"
[ "${walk:-0}" -gt 200 ] || fail "the hero did not move (screenshots in $shots)"
[ "${hole:-0}" -gt 40 ] || fail "no hole appeared (screenshots in $shots)"

# The help page: F1 opens it over the game, Escape closes it.
dialog_window() { xdotool search --name '^Dialog window$' 2>/dev/null | head -n 1; }
wait_dialog() {
    for _ in $(seq 50); do d=$(dialog_window); [ -n "$d" ] && return 0; sleep 0.1; done
    return 1
}
wait_no_dialog() {
    for _ in $(seq 50); do [ -z "$(dialog_window)" ] && return 0; sleep 0.1; done
    return 1
}
xdotool key --window "$win" F1
wait_dialog || fail "F1 opened no help page"
geo=$(xdotool getwindowgeometry "$d" 2>/dev/null | sed -n 's/.*Geometry: //p')
[ "$geo" = "780x580" ] || fail "the help page is $geo, not 780x580"
sleep 0.5
import -window root "$shots/4-help.png"
# Keys that close a window go to the focused window: sent to the window itself, the release
# would find it gone and the key would stay held (and repeat into the next window).
press_in() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    xdotool key "$2"
}
press_in "$d" Escape
wait_no_dialog || fail "Escape did not close the help page"

# The close button at the right end of the title strip asks first. Closing the question
# through the window manager, or Escape, lets the game go on.
close_button() { xdotool mousemove $((ox + 787)) $((oy + 9)) click 1; }
xdotool windowactivate --sync "$win" >/dev/null 2>&1
close_button
wait_dialog || fail "the close button asked nothing"
sleep 0.5
import -window root "$shots/5-quit.png"
wmctrl -i -c "$d" || xdotool windowclose "$d"
wait_no_dialog || fail "the window manager could not close the quit question"
sleep 0.3
kill -0 $gamepid 2>/dev/null || fail "closing the question ended the game"
close_button
wait_dialog || fail "the close button asked nothing the second time"
press_in "$d" Escape
wait_no_dialog || fail "Escape did not close the quit question"
sleep 0.3
kill -0 $gamepid 2>/dev/null || fail "Escape in the quit question ended the game"

# Asked once more, OK ends the game. The question (316 x 185) is centred on the game
# window; its 100 x 32 OK button sits 10 pixels left of its middle and 10 above its bottom.
close_button
wait_dialog || fail "the close button asked nothing the third time"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$d" | sed 's/^/dialog_/')"
[ "$dialog_X" -eq $((ox + 242)) ] && [ "$dialog_Y" -eq $((oy + 207)) ] ||
    echo "note: the quit question is at $dialog_X,$dialog_Y, not centred on the game"
xdotool mousemove $((dialog_X + 98)) $((dialog_Y + 159)) click 1
clicked_at=$(date +%s%N)
# Once its window is gone the program must be gone within a second (it saves first).
closed_at=
for _ in $(seq 300); do
    [ -z "$closed_at" ] && ! xdotool getwindowname "$win" >/dev/null 2>&1 && closed_at=$(date +%s%N)
    kill -0 $gamepid 2>/dev/null || break
    sleep 0.01
done
ended_at=$(date +%s%N)
kill -0 $gamepid 2>/dev/null && fail "the game did not end after OK in the quit question"
wait $gamepid
rc=$?
[ $rc -eq 0 ] || { cat "$work/game.log" "$work/xvfb.log"; fail "the game ended with exit code $rc"; }
lingered=$(( (ended_at - ${closed_at:-$ended_at}) / 1000000 ))
echo "the program ended ${lingered} ms after its window closed, $(( (ended_at - clicked_at) / 1000000 )) ms after OK"
[ "$lingered" -le 1000 ] || fail "the program lingered ${lingered} ms after its window closed"
[ -f "$game/state.dat" ] || fail "no state.dat was written"
payload=$("$decoder" "$game/state.dat") || fail "state.dat does not decode"
echo "state.dat: $(printf '%s' "$payload" | tr '\t' ' ')"
printf '%s' "$payload" | grep -Eq '^(-?[0-9]+'$'\t''){7}$' || fail "state.dat is not seven TAB-ended numbers"

# Starts the game again and waits for its 800 x 600 window; sets gamepid.
start_game() {
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game/grubler" >"$work/game.log" 2>&1 &
    gamepid=$!
    pids+=($gamepid)
    wait_game_window $gamepid 10
}

# The session ending (logout, Ctrl+C, a closed terminal) saves and ends with 0, asking nothing.
for sig in TERM INT HUP; do
    rm -f "$game/state.dat"
    start_game
    sleep 0.5
    kill -$sig $gamepid
    took=$(ends_within $gamepid 5) || fail "SIG$sig did not end the game (waited five seconds)"
    wait $gamepid
    rc=$?
    echo "SIG$sig -> process gone: ${took} ms, exit code $rc"
    [ $rc -eq 0 ] || { cat "$work/game.log"; fail "SIG$sig ended the game with exit code $rc"; }
    "$decoder" "$game/state.dat" >/dev/null || fail "SIG$sig left no readable state.dat"
done

# The box that says the data is missing ends on SIGTERM too, and leaves no process behind.
mv "$game/Params.dat" "$game/Params.dat.away"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game/grubler" >"$work/game.log" 2>&1 &
gamepid=$!
pids+=($gamepid)
# SDL shows the box from a helper process of its own: wait for it (or for a while).
for _ in $(seq 50); do
    [ -n "$(pgrep -P $gamepid)" ] && break
    kill -0 $gamepid 2>/dev/null || break
    sleep 0.1
done
sleep 0.3
kill -0 $gamepid 2>/dev/null || { cat "$work/game.log"; fail "the game ended without showing its box"; }
helpers=$(pgrep -P $gamepid | tr '\n' ' ')
kill -TERM $gamepid
took=$(ends_within $gamepid 5) || fail "SIGTERM did not end the message box (waited five seconds)"
wait $gamepid
echo "message box, SIGTERM -> process gone: ${took} ms (helpers: ${helpers:-none})"
sleep 0.2
for h in $helpers; do kill -0 "$h" 2>/dev/null && { kill "$h"; fail "the box's helper $h outlived the game"; }; done
mv "$game/Params.dat.away" "$game/Params.dat"

# The X server going away ends the game with a code that says so, saved (the time is printed;
# a loaded machine may take longer than the usual tenth of a second).
rm -f "$game/state.dat"
start_game
sleep 0.5
kill "${pids[0]}"
took=$(ends_within $gamepid 5) || fail "the game did not end after losing its display (waited five seconds)"
wait $gamepid
rc=$?
echo "display gone -> process gone: ${took} ms, exit code $rc"
[ $rc -ne 0 ] || fail "the game ended with 0 after losing its display"
"$decoder" "$game/state.dat" >/dev/null || fail "the game lost its display without saving"
echo "PASSED"

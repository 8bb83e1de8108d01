#!/usr/bin/env bash
# Installs the game into a temporary prefix and plays it as a player would: started from the
# desktop entry's command in another folder, under its own Xvfb and openbox. Checks the
# installed desktop entry and metadata with their validators (AppStream's pedantic one), that the window carries the
# class the entry names and the game's icon, that the saved game lands in the private XDG
# folder (mode 0700), that F11 fills the screen with a letterboxed picture, and that nothing
# in the prefix was written.
# Usage: installed_game.sh <build dir> <state decoder>
set -u
build=$1
decoder=$2
. "$(dirname "$0")/desktop.sh"

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh installs it)"
done

begin_scratch grubler_install

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
for f in games/grubler share/grubler/Params.dat share/grubler/CLP share/grubler/grubler.bmp \
         share/applications/grubler.desktop share/man/man6/grubler.6.gz \
         share/icons/hicolor/scalable/apps/grubler.svg share/doc/grubler/copyright \
         share/doc/grubler/changelog.gz; do
    [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/grubler.png
    [ -f "$png" ] || fail "no ${size} px icon"
    if command -v identify >/dev/null; then
        [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] ||
            fail "the ${size} px icon has another size"
    fi
done
ls "$prefix"/share/grubler/*.wav >/dev/null 2>&1 || fail "no sounds were installed"
ls "$prefix"/share/grubler/solutions/*.rec >/dev/null 2>&1 || fail "no stored games for the demo"

desktop=$prefix/share/applications/grubler.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
# Pedantic, and not even a remark.
notes=$(appstreamcli validate --pedantic --no-net "$prefix"/share/metainfo/*.metainfo.xml) ||
    { echo "$notes"; fail "appstreamcli refuses the metadata"; }
echo "$notes" | grep -q '^[EWIP]: ' && { echo "$notes"; fail "appstreamcli remarks on the metadata"; }
grep -q '^StartupWMClass=grubler$' "$desktop" || fail "the entry does not name the window class"
command=$(sed -n '/^\[Desktop Entry\]/,/^\[Desktop Action/s/^Exec=//p' "$desktop")
[ "$command" = "$prefix/games/grubler" ] || fail "the entry starts '$command'"
action=$(sed -n '/^\[Desktop Action edit-levels\]/,$s/^Exec=//p' "$desktop")
[ "$action" = "$prefix/games/grubler --edit" ] || fail "the Edit levels action starts '$action'"

for tool in Xvfb openbox xdotool wmctrl xprop xdpyinfo import convert; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
listing() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
listing >"$work/before"

private_home "$work/xdg"
mkdir -p "$work/elsewhere"
start_desktop 1280x800x24

(cd "$work/elsewhere" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec $command) \
    >"$work/game.log" 2>&1 &
gamepid=$!
pids+=($gamepid)

wait_game_window $gamepid 30
class=$(xprop -id "$win" WM_CLASS 2>/dev/null)
echo "window class: $class"
case "$class" in *'"grubler"'*) ;; *) fail "the window class is not grubler" ;; esac
xprop -id "$win" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (64 x 64)' ||
    fail "the window has no 64 x 64 icon"

xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus "$win"
sleep 0.5
xdotool key --window "$win" Right
sleep 0.5

# F11 fills the 1280 x 800 screen: the 4:3 picture is 1067 pixels wide, with bars on the left
# and right in the colour of the frame at the picture's left edge (not the window's light
# background, #7A6D65); F11 again gives the 800 x 600 window back.
xdotool key F11
geo=
for _ in $(seq 100); do
    geo=$(xdotool getwindowgeometry "$win" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ "$geo" = "1280x800" ] && break
    sleep 0.1
done
[ "$geo" = "1280x800" ] || fail "F11 gave a window of $geo"
sleep 0.5
import -window root "$work/full.png"
bar=$(convert "$work/full.png" -format '%[hex:p{50,400}]' info: 2>/dev/null)
edge=$(convert "$work/full.png" -format '%[hex:p{1230,400}]' info: 2>/dev/null)
frame=$(convert "$work/full.png" -format '%[hex:p{108,400}]' info: 2>/dev/null)
echo "full screen: bar pixels $bar and $edge, the frame beside them $frame"
[ "${bar:0:6}" = "${frame:0:6}" ] && [ "${edge:0:6}" = "${frame:0:6}" ] &&
    [ "${bar:0:6}" != 7A6D65 ] || fail "no letterbox bars of the frame's colour in full screen"
xdotool key F11
for _ in $(seq 100); do
    geo=$(xdotool getwindowgeometry "$win" 2>/dev/null | sed -n 's/.*Geometry: //p')
    [ "$geo" = "800x600" ] && break
    sleep 0.1
done
[ "$geo" = "800x600" ] || fail "F11 again gave a window of $geo"
wmctrl -i -c "$win" || xdotool windowclose "$win"
for _ in $(seq 150); do kill -0 $gamepid 2>/dev/null || break; sleep 0.1; done
kill -0 $gamepid 2>/dev/null && fail "the game did not end after its window was closed"
wait $gamepid
rc=$?
[ $rc -eq 0 ] || { cat "$work/game.log"; fail "the game ended with exit code $rc"; }

saves=$XDG_DATA_HOME/grubler
[ -f "$saves/state.dat" ] || { ls -laR "$work/xdg" "$work/elsewhere"; fail "no state.dat in $saves"; }
[ "$(stat -c %a "$saves")" = 700 ] || fail "the save folder has mode $(stat -c %a "$saves")"
"$decoder" "$saves/state.dat" >/dev/null || fail "state.dat does not decode"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into the folder it was started from"
listing >"$work/after"
diff "$work/before" "$work/after" || fail "the game wrote into its install prefix"
echo "PASSED"

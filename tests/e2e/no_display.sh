#!/usr/bin/env bash
# Started where there is no display, the game says so on one line and ends with 1 instead of
# running unseen; so does a DISPLAY where no X server answers. Usage: no_display.sh <game>
set -u
game=$1
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" 2>&1 >/dev/null)
rc=$?
echo "exit $rc: $err"
[ $rc -eq 1 ] || { echo "FAILED: exit code $rc, not 1"; exit 1; }
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || { echo "FAILED: more than one line"; exit 1; }
case $err in *DISPLAY*WAYLAND_DISPLAY*) ;; *) echo "FAILED: the message names no display variable"; exit 1 ;; esac

# A display that names no server: SDL would fall back to an invisible driver.
n=4321
while [ -e /tmp/.X11-unix/X$n ]; do n=$((n + 1)); done
err=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:$n SDL_AUDIODRIVER=dummy \
    XDG_RUNTIME_DIR= timeout 20 "$game" 2>&1 >/dev/null)
rc=$?
echo "DISPLAY=:$n, exit $rc: $err"
[ $rc -eq 1 ] || { echo "FAILED: with a silent display, exit code $rc, not 1"; exit 1; }
case $err in *"no display answers"*) ;; *) echo "FAILED: with a silent display, no message"; exit 1 ;; esac
echo PASSED

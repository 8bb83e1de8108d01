#!/usr/bin/env bash
# Started where there is no display, the game says so on one line and ends with 1 instead of
# running unseen. Usage: no_display.sh <game>
set -u
game=$1
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$game" 2>&1 >/dev/null)
rc=$?
echo "exit $rc: $err"
[ $rc -eq 1 ] || { echo "FAILED: exit code $rc, not 1"; exit 1; }
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || { echo "FAILED: more than one line"; exit 1; }
case $err in *DISPLAY*WAYLAND_DISPLAY*) ;; *) echo "FAILED: the message names no display variable"; exit 1 ;; esac
echo PASSED

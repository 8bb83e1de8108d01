# What the real-window tests share, sourced by them: a scratch folder that goes when the test
# ends with every process it started, a private home, a private X server with openbox, and
# waiting for the game's 800 x 600 window or for a process to end.
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

pids=()
# Makes the scratch folder $work (named after $1) and ends everything in pids on exit.
begin_scratch() {
    work=$(mktemp -d "/tmp/$1.XXXXXX")
    trap end_scratch EXIT
}
end_scratch() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    sleep 0.2
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    rm -rf "$work"
}

# A home of the test's own under $work, with the XDG data folder at $1 (SDL, openbox and Mesa
# write there).
private_home() {
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
    export XDG_DATA_HOME=$1 XDG_RUNTIME_DIR=$work/run
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

# An X server of screen $1 (WxHxD) and openbox on it; DISPLAY names it. Xvfb picks a free
# display itself and writes its number once it accepts clients, so tests running side by
# side never share a server. Skips the test when no server starts.
start_desktop() {
    local display= n
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        n=$(head -n 1 "$work/display" 2>/dev/null)
        [ -n "$n" ] && DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && { display=:$n; break; }
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$display" ] || skip "no X server could be started"
    export DISPLAY=$display
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    sleep 0.5
}

# Waits up to $2 seconds for the game (process $1) to show its 800 x 600 window (the intro
# before it is 400 x 400); sets win. Fails, with the game's log, when it does not.
wait_game_window() {
    local w geo
    win=
    for _ in $(seq $(($2 * 10))); do
        for w in $(xdotool search --name '^Grubler$' 2>/dev/null); do
            geo=$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p')
            [ "$geo" = "800x600" ] && { win=$w; return 0; }
        done
        kill -0 "$1" 2>/dev/null || { cat "$work/game.log"; fail "the game ended before its window appeared"; }
        sleep 0.1
    done
    cat "$work/game.log"
    fail "no 800x600 game window appeared"
}

# Milliseconds since the epoch, for timing how fast the game goes.
ms() { date +%s%3N; }
# Waits up to $2 seconds for process $1 to end; prints how many milliseconds it took.
ends_within() {
    local start=$(ms) limit=$(($2 * 1000))
    while kill -0 "$1" 2>/dev/null; do
        [ $(($(ms) - start)) -gt $limit ] && return 1
        sleep 0.01
    done
    echo $(($(ms) - start))
}

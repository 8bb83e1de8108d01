#!/bin/bash
# tools/check-layers.sh on small trees of its own: a tree that keeps to the layers passes; an
# include of a layer above, a rule that includes the platform and a circle between two folders
# of one layer each fail, named in the output.
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# tree NAME FILE:INCLUDE...: a tree of empty sources, each including one header.
tree() {
    local dir=$work/$1
    shift
    mkdir -p "$dir"
    for pair in "$@"; do
        local file=${pair%%:*} target=${pair#*:}
        mkdir -p "$dir/$(dirname "$file")"
        echo "#include \"$target\"" >>"$dir/$file"
    done
    echo "$dir"
}

# expect NAME WANTED-EXIT PATTERN: runs the checker on tree NAME.
expect() {
    local out rc
    out=$(bash "$checker" "$work/$1" 2>&1)
    rc=$?
    if [[ $rc -ne $2 ]] || ! grep -q -- "$3" <<<"$out"; then
        echo "tree $1: wanted exit $2 and '$3', got exit $rc:"
        echo "$out"
        failures=$((failures + 1))
    fi
}

tree clean shell/Game.cpp:ui/OButton.h ui/OButton.cpp:world/Sound.h world/Cell.cpp:actors/Monster.h \
    actors/Monster.cpp:world/Cell.h engine/OClip.cpp:engine/platform/Platform.h \
    tests/a.cpp:shell/Game.h >/dev/null
expect clean 0 ""
tree upward world/Cell.cpp:shell/Game.h >/dev/null
expect upward 1 "world/Cell.cpp includes shell/Game.h"
tree platform actors/Grubler.cpp:engine/platform/Platform.h >/dev/null
expect platform 1 "the rules include nothing of engine/platform/"
tree circle ui/OButton.cpp:scores/Table.h scores/Table.cpp:ui/OText.h >/dev/null
expect circle 1 "in a circle"
tree test shell/Game.cpp:tests/support/Fake.h >/dev/null
expect test 1 "shell/Game.cpp includes tests/support/Fake.h"

exit $((failures > 0))

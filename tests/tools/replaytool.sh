#!/bin/bash
# replaytool plays recordings of every format: an older one converted into the newest plays to
# the same end, `check` takes the newest, a recording without its seed is refused with its
# line, and a recording that misses its own end is not converted.
# Usage: replaytool.sh BUILT_REPLAYTOOL SOURCE_DIR
set -u
tool=$1
src=$2
[ -f "$(dirname "$tool")/../Params.dat" ] || { echo "the game data is not built"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

old=$src/tests/shell/recordings/v2-resumed-new-game-declined.txt
want=$("$tool" run "$old") || fail "run $old"
"$tool" convert "$old" "$scratch/new.txt" >/dev/null || fail "convert $old"
grep -qx 'version 3' "$scratch/new.txt" || fail "the converted recording is not of the newest version"
got=$("$tool" run "$scratch/new.txt") || fail "run the converted recording"
[ "$got" = "$want" ] || fail "converted it ends '$got', as it was '$want'"

"$tool" convert "$src/assets/solutions/01-first-dig-novice.txt" "$scratch/won.txt" >/dev/null ||
    fail "convert a solution"
"$tool" check "$scratch/won.txt" >/dev/null || fail "check the converted solution"

printf 'version 3\nskill 0\nlevel 1\n5 close\n' >"$scratch/bad.txt"
said=$("$tool" run "$scratch/bad.txt" 2>&1) && fail "a recording without its seed played"
[[ $said == *"bad.txt, line 4: the recording names no seed"* ]] || fail "said: $said"

sed 's/^expect level 2 score 270/expect level 2 score 999/' "$old" >"$scratch/wrong.txt"
"$tool" convert "$scratch/wrong.txt" "$scratch/out.txt" 2>/dev/null && fail "a wrong end converted"
[ ! -e "$scratch/out.txt" ] || fail "a recording that misses its end was written"
echo "4 passed, 0 failed"

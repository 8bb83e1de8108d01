#!/bin/bash
# The game's folders form layers and include only downwards:
#   data/, engine/ (with engine/platform/)   the ground
#   world/, actors/                          the rules
#   ui/, scores/                             windows and controls, the score tables
#   shell/, editor/                          the programs
# tools/, tests/ and bench/ sit on top and may include anything; nothing includes them.
# The rules include nothing of engine/platform/ (no desktop, no sound device, no clock), and
# no two folders include each other through any chain of includes. world/ and actors/ count
# as one folder in that last test: a level owns its actors and the actors ask their level.
#
# check-layers.sh SOURCE_DIR: prints every include that breaks a rule and fails, or says
# nothing and succeeds.
set -euo pipefail
src=${1:-.}
cd "$src"

declare -A layer=([data]=0 [engine]=0 [engine/platform]=0 [world]=1 [actors]=1 [ui]=2 [scores]=2
                  [shell]=3 [editor]=3 [tools]=4 [tests]=4 [bench]=4)
# The folder a path belongs to, as the layers name them.
folder_of() {
    case "$1" in
        engine/platform/*) echo engine/platform ;;
        *) echo "${1%%/*}" ;;
    esac
}
# The name a folder has in the test for circles.
unit_of() {
    case "$1" in
        world | actors) echo rules ;;
        *) echo "$1" ;;
    esac
}

faults=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    target=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$rest")
    from=$(folder_of "$file")
    to=$(folder_of "$target")
    [[ -n ${layer[$to]+x} ]] || continue      # a library's or a generated header
    [[ $from == "$to" ]] && continue
    if ((layer[$to] > layer[$from])) || { ((layer[$from] < 4)) && ((layer[$to] == 4)); }; then
        echo "$file includes $target: $from/ may not include the layer above it ($to/)"
        faults=$((faults + 1))
    fi
    if [[ $from == world || $from == actors ]] && [[ $to == engine/platform ]]; then
        echo "$file includes $target: the rules include nothing of engine/platform/"
        faults=$((faults + 1))
    fi
    a=$(unit_of "$from")
    b=$(unit_of "$to")
    [[ $a != "$b" ]] && echo "$a $b" >>"$edges"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
             --include='*.cpp' --include='*.h' --include='*.cc' --include='*.hpp' \
             data engine world actors ui scores shell editor tools tests bench 2>/dev/null || true)

# tsort names the folders of any circle among the includes.
if ! loops=$(sort -u "$edges" | tsort 2>&1 >/dev/null) || [[ -n $loops ]]; then
    echo "the folders include each other in a circle:"
    sed 's/^tsort: /  /' <<<"$loops"
    faults=$((faults + 1))
fi

if ((faults > 0)); then
    echo "$faults fault(s) in the layering of the folders"
    exit 1
fi

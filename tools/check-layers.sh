#!/bin/bash
# The game's folders form layers and include only downwards:
#   data/, engine/ (with engine/platform/)   the ground
#   world/, actors/                          the rules
#   ui/, scores/                             windows and controls, the score tables
#   shell/, editor/                          the programs
# tools/, tests/ and bench/ sit on top and may include anything; nothing includes them.
# The rules include nothing of engine/platform/ (no desktop, no sound device, no clock) and of
# engine/ only the data directory and the clip (no window, no sprite graph), and
# no two folders include each other through any chain of includes. world/ and actors/ count
# as one folder in that last test: a level owns its actors and the actors ask their level.
#
# check-layers.sh SOURCE_DIR: prints every include that breaks a rule and fails, or says
# nothing and succeeds.
set -euo pipefail
src=${1:-.}
cd "$src"

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
folders=()
for f in data engine world actors ui scores shell editor tools tests bench; do
    [[ -d $f ]] && folders+=("$f")
done

# One line per include: "file:line:#include "target"". awk prints the faults and keeps the
# edges between folders (world/ and actors/ as one) for the test for circles.
faults=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
             --include='*.cpp' --include='*.h' --include='*.cc' --include='*.hpp' \
             "${folders[@]}" |
    awk -v edges="$edges" '
        BEGIN {
            split("data engine engine/platform world actors ui scores shell editor tools tests bench", names, " ")
            split("0 0 0 1 1 2 2 3 3 4 4 4", levels, " ")
            for (i in names) layer[names[i]] = levels[i]
            faults = 0
        }
        function folder(path) {
            if (path ~ /^engine\/platform\//) return "engine/platform"
            sub(/\/.*/, "", path)
            return path
        }
        function unit(f) { return (f == "world" || f == "actors") ? "rules" : f }
        {
            file = $0; sub(/:.*/, "", file)
            target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
            from = folder(file); to = folder(target)
            if (!(to in layer) || from == to) next
            if (layer[to] > layer[from] || (layer[from] < 4 && layer[to] == 4)) {
                print file " includes " target ": " from "/ may not include the layer above it (" to "/)"
                ++faults
            }
            if ((from == "world" || from == "actors") && to == "engine/platform") {
                print file " includes " target ": the rules include nothing of engine/platform/"
                ++faults
            }
            # Of engine/, the rules know where the data lies and, while the clip library
            # still reads the clips of the game as sprites, the clip; no window, no sprite graph.
            if ((from == "world" || from == "actors") && to == "engine" &&
                target != "engine/DataPath.h" && target != "engine/OClip.h") {
                print file " includes " target ": the rules include of engine/ only DataPath.h and OClip.h"
                ++faults
            }
            if (unit(from) != unit(to)) print unit(from), unit(to) > edges
        }
        END { print faults }')
count=$(tail -n 1 <<<"$faults")
sed '$d' <<<"$faults"
faults=$count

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

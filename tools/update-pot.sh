#!/usr/bin/env bash
# Extracts every text of the game marked with tr(), trUtf8(), N_() or (in the platform layer)
# translateUtf8(), and the words of the desktop entry and the AppStream metadata, into
# po/grubler.pot, and brings the catalogues up to date with it (new texts come in empty, for a
# translator to fill in).
# Usage: tools/update-pot.sh [output.pot]  (with an output file, only that is written)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-po/grubler.pot}
sources=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' |
    grep -E '^(engine|shell|ui|scores|world|actors|editor)/' | sort)
xgettext --from-code=UTF-8 --keyword=tr --keyword=trUtf8 --keyword=translateUtf8 --keyword=N_ \
    --language=C++ --sort-output --no-location --omit-header -o "$out" $sources
# The desktop entry and the AppStream metadata: the build merges their words back into the
# installed files (msgfmt --desktop and --xml).
xgettext --from-code=UTF-8 --sort-output --no-location --omit-header --join-existing -o "$out" \
    desktop/grubler.desktop.in desktop/io.github.grubler.grubler.metainfo.xml.in
[ $# -gt 0 ] && exit 0
for po in po/*.po; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --sort-output "$po" "$out"
done

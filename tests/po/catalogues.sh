#!/usr/bin/env bash
# The catalogues of the game's words: po/grubler.pot lists exactly the texts the sources mark
# with tr() or N_(), and every catalogue translates every one of them (nothing missing, empty
# or fuzzy) with the same number placeholders.
# Usage: catalogues.sh <source dir>
set -u
src=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xgettext msgfmt msgcmp msgattrib; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh installs gettext)"
done
work=$(mktemp -d "${TMPDIR:-/tmp}/grubler_po.XXXXXX") || fail "no scratch folder"
trap 'rm -rf "$work"' EXIT

"$src/tools/update-pot.sh" "$work/now.pot" || fail "the texts could not be extracted"
ids() { msgattrib --no-wrap --no-obsolete "$1" 2>/dev/null | sed -n 's/^msgid //p' | sort; }
if ! diff <(ids "$src/po/grubler.pot") <(ids "$work/now.pot") >"$work/diff"; then
    cat "$work/diff" >&2
    fail "po/grubler.pot is not the texts of the sources: run tools/update-pot.sh"
fi
count=0
for po in "$src"/po/*.po; do
    lang=$(basename "$po" .po)
    msgfmt --check -o /dev/null "$po" || fail "$lang: msgfmt refuses the catalogue"
    msgcmp "$po" "$src/po/grubler.pot" 2>"$work/cmp" || { cat "$work/cmp" >&2; fail "$lang: texts of the game are missing"; }
    for kind in --untranslated --only-fuzzy; do
        left=$(msgattrib $kind --no-obsolete "$po" | grep -c '^msgid ' || true)
        [ "$left" -le 1 ] || fail "$lang: $((left - 1)) texts are ${kind#--only-} ${kind#--}"
    done
    count=$((count + 1))
done
[ "$count" -ge 3 ] || fail "only $count catalogues"
echo "$count catalogues cover every text"

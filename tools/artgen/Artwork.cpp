#include "tools/artgen/Artwork.h"

#include "tools/artgen/HeroPainter.h"
#include "tools/artgen/HudPainter.h"
#include "tools/artgen/MonsterPainter.h"
#include "tools/artgen/UiPainter.h"
#include "tools/artgen/WidgetPainter.h"
#include "tools/artgen/WorldPainter.h"

namespace artgen {

void Artwork::addAll(ClipBook& book) {
    WorldPainter::addClips(book);
    HeroPainter::addClip(book);
    WidgetPainter::addClips(book);
    HudPainter::addClips(book);
    UiPainter::addClips(book);
    // The colours of the kill thresholds: green 1, yellow 2, red 3; as many white dots on the
    // head tell the same to a player who cannot tell the colours apart.
    const Colour colours[3] = {rgb(0x6CC04A), rgb(0xF2C83A), rgb(0xE4503E)};
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        MonsterPainter::addClip(book, "SimpleMonster" + n, MonsterKind::Blob, colours[i], i + 1);
        MonsterPainter::addClip(book, "MutableMonster" + n, MonsterKind::Dwarf, colours[i], i + 1);
    }
    MonsterPainter::addClip(book, "UnvulnerableMonster", MonsterKind::Flame, rgb(0xFF8C1A));
}

}  // namespace artgen

#pragma once
// The monsters: round blobs (simple monsters), bearded dwarfs in coloured caps and the living
// flame of the fire monster. All monster clips share one frame layout (assets/frames.txt), so
// that one set of parameters animates every colour of a kind.
#include "tools/artgen/ClipBook.h"
#include "tools/artgen/HeroPainter.h"
#include "tools/artgen/Pen.h"

namespace artgen {

enum class MonsterKind { Blob, Dwarf, Flame };

// How a monster stands in one frame.
struct MonsterPose {
    View view = View::Side;
    bool left = false;
    double step = 0;       // walk phase -1..1: which foot is forward
    double bob = 0;        // body raised (negative) or lowered, pixels
    double squash = 1;     // vertical scale about the feet (< 1 flattened, > 1 stretched)
    bool armsUp = false;   // reaching up: falling, hanging, frightened
    int climb = 0;         // back view on a pole: which hand is up (-1, +1)
    bool hanging = false;  // hangs from the edge of a hole by its hands
    bool dizzy = false;
    bool deadEyes = false;
    bool blink = false;
    int mouth = 0;       // 0 grin, 1 open "O", 2 wide roar
    double look = 1;     // front view: pupils towards -1 left .. +1 right
    double puff = 0;     // 0..1: vanishing in a puff of smoke
    double flicker = 0;  // the flame's phase
    int marks = 0;       // the danger told by shape as well as colour: 1 to 3 white dots
};

class MonsterPainter {
  public:
    static constexpr int kWidth = 66;
    static constexpr int kHeight = 58;
    static constexpr int kFeetY = 46;

    static void paint(Picture& p, MonsterKind kind, const Colour& colour, const MonsterPose& pose);
    // Adds one monster clip of the shared layout under the given name; `marks` (1 to 3) tells
    // its danger in white dots on the head as well as by its colour, 0 draws none.
    static void addClip(ClipBook& book, const std::string& name, MonsterKind kind,
                        const Colour& colour, int marks = 0);
};

}  // namespace artgen

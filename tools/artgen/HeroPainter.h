#pragma once
// The hero: a stocky digger with a helmet lamp and a shovel, drawn from a pose so that every
// animation of the "Grubler" clip comes from one figure.
#include "tools/artgen/ClipBook.h"

namespace artgen {

enum class View { Side, Front, Back };

// How the hero stands in one frame. Angles in radians; 0 points a limb straight down,
// positive turns it towards the way he faces.
struct HeroPose {
    View view = View::Side;
    bool left = false;  // facing left: the right-facing figure mirrored
    double bob = 0;     // body raised (negative) or lowered (positive), pixels
    double legFront = 0, legBack = 0;
    double armFront = 0.3, armBack = -0.2;
    bool shovel = true;
    double shovelAngle = -0.45;  // handle direction from the front hand
    bool dirt = false;           // a clump of earth on the blade
    double dirtFlight = -1;      // >= 0: a clump thrown ahead, 0..1 along its way
    double tilt = 0;             // whole figure turned about the feet (positive: falls back)
    double squash = 1;           // vertical scale about the feet
    double soot = 0;             // 0..1 charred by fire
    int mouth = 0;               // 0 smile, 1 open "O", 2 grim, 3 shout
    bool dizzy = false;          // crossed eyes and circling stars
    bool sitting = false;        // sits on the floor, legs forward
    double climbHands = 0;       // back view: which hand is up (-1 left, +1 right)
    double lift = 0;             // whole figure raised, pixels (a jump)
    bool helmet = true;          // false: the helmet is off, his hair shows
    bool fright = false;         // eyes wide, hair on end, shock lines around him
};

class HeroPainter {
  public:
    static constexpr int kWidth = 66;
    static constexpr int kHeight = 62;
    static constexpr int kFeetY = 51;

    // Paints one pose into a picture of kWidth x kHeight, feet at (33, kFeetY).
    static void paint(Picture& p, const HeroPose& pose);
    // Adds the complete "Grubler" clip to the book (frame map in assets/frames.txt).
    static void addClip(ClipBook& book);
};

}  // namespace artgen

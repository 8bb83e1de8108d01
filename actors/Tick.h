#pragma once
// One game tick of a compiled scenario: what the sprite does on that tick.

#include <string>

// A step of a compiled scenario. -1 in frame, event or fadeStep means "none"; an empty
// sound means silence.
struct Tick {
    int frame = -1;     // clip frame to show held on this tick, or -1 to keep the one shown
    int dx = 0;         // pixels the sprite moves across on this tick
    int dy = 0;         // pixels the sprite moves down on this tick
    int event = -1;     // event code handed to the actor on this tick, or -1
    int fadeStep = -1;  // translucency added on this tick when above 0
    std::string sound;  // sound played by name on this tick, empty for none
};

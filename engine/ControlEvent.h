#pragma once
// What a control reports to its window: which control it was and what happened to it. The
// control is held by reference, so an event kept after its control has gone names nothing
// rather than whatever was made at the same address since.

#include <cstdint>

#include "engine/GraphRef.h"

class OGraph;

struct ControlEvent {
    GraphRef<OGraph> sender;  // the control that reports the event
    uint16_t code = 0;        // what happened to it (the control's event: 1024 = clicked)

    // Whether the event came from `g`, a control that exists now (none: from nothing).
    bool from(const OGraph* g) const { return g && sender.raw() == g && sender.alive(); }
};

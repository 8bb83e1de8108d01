#pragma once
// Everything drawn in a window is an OGraph: a positioned, sized, optionally
// moving object that can be attached to a window, nested in a clip or group,
// ticked, shown and hidden, and asked to draw a part of itself.

#include <cmath>
#include <cstdint>
#include <istream>
#include <set>
#include <type_traits>
#include <vector>

#include "engine/EnumBits.h"
#include "engine/GraphRef.h"
#include "engine/OGraphNotify.h"
#include "engine/WindowRef.h"

class OWindow;

class OGraph {
  public:
    // State bits of `flags`.
    static constexpr uint32_t releasing = 2;  // being disposed of: containers leave it alone
    static constexpr uint32_t aligning = 4;   // inside applyAlign (no recursion)
    // Bits of `align`: the edges of its container an object keeps to; both edges of a
    // direction centre it (15 centres both ways).
    enum Align : uint8_t { alignLeft = 1, alignRight = 2, alignTop = 4, alignBottom = 8 };

    // A new object is live, detached, visible and not kept.
    OGraph();
    OGraph(const OGraph&) = delete;
    OGraph& operator=(const OGraph&) = delete;
    // Objects are disposed of through release(); deleting leaves liveGraphs.
    virtual ~OGraph();

    // --- Virtual operations (in their fixed order) ------------------------------------
    // Drops what the object holds (pixels, frames); the object itself stays.
    virtual void unload();
    // A kept object survives the release of its container (only hidden and detached).
    virtual void setKeep(bool k);
    // Nests the object in a container (or none), taking the container's position.
    virtual void setParent(OGraph* p);
    // Attaches the object to a window (or none); an attached visible object shows itself.
    virtual void attach(OWindow* w);
    // A copy that shares this object's pixels or frames; none for a plain object.
    virtual OGraph* clone();
    virtual bool moveBy(double dx, double dy, double dz);
    // Moves relative to the parent (the window for a top-level object).
    virtual bool moveTo(double nx, double ny, double nz);
    virtual bool setSize(double w, double h, double d);
    // Called when the parent moved by (dx, dy, dz) in absolute terms.
    virtual bool followParent(double dx, double dy, double dz);
    // Loads the object from a file of the game's data; false when it cannot.
    virtual bool load(const char* path);
    // Reads the object from a record of a clip file of `size` bytes; false when it cannot.
    virtual bool read(std::istream& in, int32_t size);
    virtual int32_t spare();
    // One accepted tick of the window: moves by the velocity.
    virtual void tick(uint32_t now);
    // Whether a tick now would do nothing but note its time: the object neither moves nor
    // plays. A window leaves such an object out of its ticks until it is woken.
    virtual bool idle() const;
    // Notes the time of a tick that the window left the object out of, as that tick would
    // have noted it (so that a clip started again counts its frames from there, as it would
    // have if it had been ticked all along).
    virtual void noteTick(uint32_t now);
    // Draws the part of the object inside `r` (logical) into the window's drawing
    // buffer and nothing outside it; `r` comes back clipped to the object.
    virtual void draw(GraphRect& r);
    virtual void setVisible(bool b);
    // 0 opaque … 255: how much of what lies behind shows through.
    virtual void setTranslucency(int32_t v);
    // Passes a change of `changed` (removal 1 or appearance 0 at `r`) up to the window.
    // True when it was taken care of (queued by the window, or nothing to draw: detached,
    // in a hidden clip); false when there was nothing to pass on (no object, or no part
    // of `r` inside the object's containers).
    virtual bool notifyChanged(OGraph* changed, uint8_t removal, GraphRect r);
    // The frame rate of a clip (OClip overrides it); a window attaching the object
    // raises its own tick rate to it. 0 for everything that is not a clip.
    virtual int32_t clipFrameRate() const;

    // --- Non-virtual -------------------------------------------------------------------
    // Disposes of the object: deleted unless kept or still shared by a clone.
    void release();
    void setVelocity(double nvx, double nvy, double nvz);
    // The object may move or play again: a window that leaves it out of its ticks takes it
    // back. Everything that can end its idleness calls this.
    void wake();
    // Intersects `r` with the object's screen rectangle, its ancestors' and the window's.
    void clipToBounds(GraphRect& r) const;
    // Moves the object to the edges of its container named by `align`.
    void applyAlign();
    // (absX, absY, absX + width, absY + height).
    GraphRect screenRect() const;
    // Whether the object at window position (ax, ay, az) would sit on other whole pixels
    // than now, so that moving there must redraw it.
    bool movesAPixel(double ax, double ay, double az) const;

    // --- Fields ---------------------------------------------------------------------------
    bool keep = false;
    WindowRef<OWindow> window;  // the window it is attached to (none once that closed)
    GraphRef<OGraph> parent;
    uint32_t lastTick = 0;
    bool resting = false;  // the window leaves it out of its ticks while it is idle
    int32_t order = 0;     // number in the window: 1, 2, … for objects, 10001, … for controls
    int32_t useCount = 0;  // clones whose source this is
    std::vector<int32_t> commands;  // frame commands when this is a frame of a clip
    uint32_t flags = 0;
    Align align{};
    double absX = 0, absY = 0, absZ = 0;  // window coordinates; z is depth, larger is farther back
    double x = 0, y = 0, z = 0;           // relative to the parent
    double width = 0, height = 0, depth = 0;
    double vx = 0, vy = 0, vz = 0;  // logical pixels per accepted tick
    bool visible = true;
    int32_t translucency = 0;
    GraphRef<OGraph> source;  // the object whose pixels or frames this clone shares

    // Who this object is for as long as it exists (what a GraphRef to it remembers).
    GraphIdentity identity;
};

template <>
struct BitSetEnum<OGraph::Align> : std::true_type {};

// Every existing graph object, by address.
const std::set<OGraph*>& liveGraphs();
// Whether an object exists at this address. A stored reference is better kept as a
// GraphRef, whose own test cannot be fooled by a new object made at an old address and
// costs no search; this one is for a plain pointer that the caller just got.
bool isLiveGraph(const OGraph* g);

// The whole part of a position or size, as a cast to int gives it, held within a billion
// either way (NaN gives 0): a clip's data can make its sizes huge, and a cast of a value
// outside int is undefined.
inline int wholePixels(double v) {
    constexpr double limit = 1e9;
    if (v != v) return 0;
    if (v >= limit) return int(limit);
    if (v <= -limit) return -int(limit);
    return int(v);
}

// Nearest integer, halves toward zero (2.5 → 2, −2.5 → −2, 2.6 → 3).
// (Inline: composition calls these for every piece of every object it draws. The
// ceiling of v − 0.5, or the floor of v + 0.5, is taken from the truncated value, which
// costs less than the library's rounding and gives the same integers.)
inline int roundPixel(double v) {
    constexpr double limit = 1e9;
    if (!(v < limit)) return int(limit);  // also catches NaN
    if (v < -limit) return -int(limit);
    if (v >= 0) {
        const double t = v - 0.5;
        const int i = int(t);  // toward zero: the ceiling, or one less
        return double(i) < t ? i + 1 : i;
    }
    const double t = v + 0.5;
    const int i = int(t);  // toward zero: the floor, or one more
    return double(i) > t ? i - 1 : i;
}
// The integer form of a rectangle: rounded left and top plus the rounded extents.
inline GraphRect roundRect(const GraphRect& r) {
    const int left = roundPixel(r.left), top = roundPixel(r.top);
    return {double(left), double(top), double(left + roundPixel(r.right - r.left)),
            double(top + roundPixel(r.bottom - r.top))};
}

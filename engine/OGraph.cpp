/*
 * Gives every graph object its place, nesting, alignment, change reports and disposal, and keeps a
 * registry of those now alive. Construction registers an object and destruction removes it, which
 * lets other code test a pointer before using it. Positions exist relative to the parent and as
 * absolute values, and setParent, attach and moveTo keep the two in step before applying
 * alignment. Change reports climb through the parents, clipped on the way, until the window
 * receives them. Disposal goes through release, which spares objects that are kept or still have
 * clones.
 */
#include "engine/OGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "engine/OClip.h"
#include "engine/OWindow.h"

namespace {

std::set<OGraph*>& registry() {
    // Built on first use, so a graph made during static initialisation already finds it.
    static std::set<OGraph*> graphs;
    return graphs;
}

// Objects may be made and disposed of outside engineLock while they are not attached,
// so the registry itself is guarded by a lock of its own.
std::mutex& registryLock() {
    static std::mutex m;
    return m;
}

// A container takes a child out of its frames (clips and groups are the containers).
void removeFromParent(OGraph* parent, OGraph* child) {
    if (auto* clip = dynamic_cast<OClip*>(parent)) clip->removeChild(child);
}

bool isMoving(double v) {
    return v > 1e-6 || v < -1e-6;
}

}  // namespace

const std::set<OGraph*>& liveGraphs() {
    // Handed out without the lock, so no graph may be made or destroyed while the caller walks the
    // set.
    return registry();
}

bool isLiveGraph(const OGraph* g) {
    if (!g) return false;
    std::lock_guard<std::mutex> lock(registryLock());
    // Only the address is looked up and nothing is read through it, so a pointer to a deleted
    // graph may be passed.
    return registry().count(const_cast<OGraph*>(g)) != 0;
}

GraphIdentity identityOf(const OGraph* g) {
    // Reads through the pointer, so unlike isLiveGraph it needs a live object.
    return g->identity;
}

OGraph::OGraph() {
    identity = graphslots::acquire();
    std::lock_guard<std::mutex> lock(registryLock());
    registry().insert(this);
}

OGraph::~OGraph() {
    graphslots::retire(identity.slot);
    std::lock_guard<std::mutex> lock(registryLock());
    registry().erase(this);
}

void OGraph::unload() {}

void OGraph::setKeep(bool k) {
    keep = k;
}

void OGraph::setParent(OGraph* p) {
    if (p == parent) return;
    OGraph* old = parent.get();
    parent = nullptr;
    // A parent being released is already giving up its children and is not asked to remove one.
    if (old && !(old->flags & releasing)) removeFromParent(old, this);
    parent = isLiveGraph(p) ? p : nullptr;
    if (parent) {
        absX = parent->absX + x;
        absY = parent->absY + y;
        absZ = parent->absZ + z;
    } else {
        absX = x;
        absY = y;
        absZ = z;
    }
    applyAlign();
}

void OGraph::attach(OWindow* w) {
    if (OWindow* was = window; was && was != w && !was->closing()) was->removeGraph(this);
    window = w;
    // Rebuilt from zero by adding each ancestor's offset: x 5 in a parent at 20 inside one at 100
    // gives 125.
    absX = x;
    absY = y;
    absZ = z;
    for (OGraph* a = parent; a; a = a->parent) {
        absX += a->x;
        absY += a->y;
        absZ += a->z;
        // An object that is its own parent would keep this loop going for ever.
        if (a->parent == a) break;
    }
    if (w) applyAlign();
    if (w && visible) notifyChanged(this, 0, screenRect());
}

OGraph* OGraph::clone() {
    return nullptr;
}

bool OGraph::moveBy(double dx, double dy, double dz) {
    return moveTo(x + dx, y + dy, z + dz);
}

bool OGraph::moveTo(double nx, double ny, double nz) {
    // The shift is measured from the old x, y and z, so this must come before they are
    // overwritten.
    absX += nx - x;
    absY += ny - y;
    absZ += nz - z;
    x = nx;
    y = ny;
    z = nz;
    applyAlign();
    return true;
}

bool OGraph::setSize(double w, double h, double d) {
    width = w;
    height = h;
    depth = d;
    applyAlign();
    return true;
}

bool OGraph::followParent(double, double, double) {
    if (isLiveGraph(parent)) {
        absX = parent->absX + x;
        absY = parent->absY + y;
        absZ = parent->z;
    }
    return true;
}

bool OGraph::load(const char*) {
    return false;
}

bool OGraph::read(std::istream&, int32_t) {
    return false;
}

int32_t OGraph::spare() {
    return 0;
}

void OGraph::tick(uint32_t now) {
    // Velocity is a distance per tick, whatever time has passed since the last one.
    if (isMoving(vy) || isMoving(vz) || (isMoving(vx) && lastTick != 0)) moveBy(vx, vy, vz);
    lastTick = now;
}

bool OGraph::idle() const {
    return !isMoving(vx) && !isMoving(vy) && !isMoving(vz);
}

void OGraph::noteTick(uint32_t now) {
    lastTick = now;
}

void OGraph::wake() {
    if (!resting) return;
    if (OWindow* w = window)
        w->wakeObject(this);
    else
        resting = false;
}

void OGraph::draw(GraphRect& r) {
    clipToBounds(r);
}

void OGraph::setVisible(bool b) {
    visible = b;
}

void OGraph::setTranslucency(int32_t v) {
    translucency = v;
}

bool OGraph::notifyChanged(OGraph* changed, uint8_t removal, GraphRect r) {
    if (!changed) return false;
    clipToBounds(r);
    if (r.empty()) return false;
    // A virtual call, so a hidden clip among the ancestors can stop the report.
    if (isLiveGraph(parent)) return parent->notifyChanged(changed, removal, r);
    if (window) return window->graphChanged(this, changed, removal, r);
    return true;
}

int32_t OGraph::clipFrameRate() const {
    return 0;
}

void OGraph::release() {
    if (!keep && useCount < 1) {
        // Set first, so that alignment stops and children released by unload do not call back into
        // this object.
        flags |= releasing;
        setVisible(false);
        if (isLiveGraph(parent) && !(parent->flags & releasing)) removeFromParent(parent, this);
        unload();
        if (window) attach(nullptr);
        if (isLiveGraph(source)) {
            // Gives back the count taken when this clone was made. The source is then released as
            // well and goes with its last clone unless it is kept, so a source that must outlive
            // its clones needs keep set.
            OGraph* s = source;
            source = nullptr;
            --s->useCount;
            s->release();
        }
        delete this;
    } else if (isLiveGraph(parent) && (parent->flags & releasing)) {
        // A kept or shared object outlives its container, so it must not go on pointing at it.
        setVisible(false);
        parent = nullptr;
    }
}

void OGraph::setVelocity(double nvx, double nvy, double nvz) {
    vx = nvx;
    vy = nvy;
    vz = nvz;
    wake();
}

void OGraph::clipToBounds(GraphRect& r) const {
    const GraphRect own = roundRect(screenRect());
    const GraphRect in = roundRect(r);
    // Rectangles that do not meet come out inverted: 0 to 10 against 20 to 30 gives left 20 and
    // right 10. notifyChanged tests for an empty result before passing it on.
    r.left = std::max(own.left, in.left);
    r.top = std::max(own.top, in.top);
    r.right = std::min(own.right, in.right);
    r.bottom = std::min(own.bottom, in.bottom);
    if (isLiveGraph(parent) && parent != this) {
        parent->clipToBounds(r);
    } else if (window) {
        r.left = std::max(r.left, 0.0);
        r.top = std::max(r.top, 0.0);
        r.right = std::min(r.right, window->logicalWidth());
        r.bottom = std::min(r.bottom, window->logicalHeight());
    }
}

void OGraph::applyAlign() {
    if (align == 0 || (flags & (aligning | releasing))) return;
    double cw = 0, ch = 0;
    if (isLiveGraph(parent)) {
        cw = parent->width;
        ch = parent->height;
    } else if (window) {
        cw = window->logicalWidth();
        ch = window->logicalHeight();
    } else {
        return;  // nothing to align to yet; attaching aligns it
    }
    // moveTo calls applyAlign again, and this flag ends that recursion.
    flags |= aligning;
    double nx = x, ny = y;
    const bool left = align & alignLeft, right = align & alignRight;
    const bool top = align & alignTop, bottom = align & alignBottom;
    // Opposite flags together mean centred: a width of 40 in 100 gives x 30, while right alone
    // gives 60.
    if (left && right)
        nx = (cw - width) * 0.5;
    else if (left)
        nx = 0;
    else if (right)
        nx = cw - width;
    if (top && bottom)
        ny = (ch - height) * 0.5;
    else if (top)
        ny = 0;
    else if (bottom)
        ny = ch - height;
    // The virtual moveTo lets a clip take its frames along; it is skipped when the place is
    // already right.
    if (nx != x || ny != y) moveTo(nx, ny, z);
    flags &= ~aligning;
}

GraphRect OGraph::screenRect() const {
    return {absX, absY, absX + width, absY + height};
}

bool OGraph::movesAPixel(double ax, double ay, double az) const {
    // Takes absolute positions, not ones relative to the parent, and compares them after rounding.
    return roundPixel(ax) != roundPixel(absX) || roundPixel(ay) != roundPixel(absY) ||
           roundPixel(az) != roundPixel(absZ);
}

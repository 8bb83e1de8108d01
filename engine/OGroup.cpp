#include "engine/OGroup.h"

#include <algorithm>

namespace {

// A visible child `g` of a group that is being shown or hidden reports, through `via`, what
// of it is on screen, the way those pictures reported themselves when they came on screen:
// a nested group passes this on to its own visible children, a clip reports its current
// frame, anything else reports itself. So no picture of a hidden control stays drawn,
// however deep it sits.
void reportShown(OGraph* via, OGraph* g, uint8_t removal) {
    if (auto* group = dynamic_cast<OGroup*>(g)) {
        std::vector<GraphRef<OGraph>> list = group->frames;
        for (const GraphRef<OGraph>& child : list)
            if (isLiveGraph(child) && child->visible) reportShown(group, child, removal);
    } else if (auto* clip = dynamic_cast<OClip*>(g)) {
        if (!clip->validFrame(clip->current)) return;
        OGraph* f = clip->frames[size_t(clip->current)].get();
        if (f && f->visible) clip->notifyChanged(f, removal, f->screenRect());
    } else {
        via->notifyChanged(g, removal, g->screenRect());
    }
}

}  // namespace

OGroup::OGroup() = default;

OGroup::~OGroup() = default;

OGraph* OGroup::clone() {
    OGroup* copy = new OGroup();
    fillClone(copy);
    return copy;
}

void OGroup::setParent(OGraph* p) {
    if (flags & releasing) return;
    const double ox = absX, oy = absY, oz = absZ;
    OGraph::setParent(p);
    framesFollow(absX - ox, absY - oy, absZ - oz);
}

void OGroup::attach(OWindow* w) {
    if (w == window) return;
    attachWithFrames(w);
}

void OGroup::tick(uint32_t now) {
    lastTime = now;
    if (frames.empty()) return;
    if (uint32_t((now - lastFrameTime) * uint32_t(frameRate)) >= 1000) {
        // A child may dispose of itself while ticking: walk a copy, skip the departed.
        std::vector<GraphRef<OGraph>> list = frames;
        for (const GraphRef<OGraph>& child : list) {
            if (isLiveGraph(child) && child->parent == this) child->tick(now);
        }
        lastFrameTime = now;
    }
    OGraph::tick(now);
}

bool OGroup::idle() const {
    return frames.empty();
}

void OGroup::draw(GraphRect& r) {
    if (!visible || !window || frames.empty()) return;
    if (isLiveGraph(parent) && !parent->visible) return;
    clipToBounds(r);
    for (const GraphRef<OGraph>& child : frames) {
        if (!isLiveGraph(child) || !child->visible) continue;
        GraphRect own = r;
        child->draw(own);
    }
}

void OGroup::setVisible(bool b) {
    if (b == visible) return;
    if (b) visible = true;
    std::vector<GraphRef<OGraph>> list = frames;
    for (const GraphRef<OGraph>& child : list) {
        if (!isLiveGraph(child) || !child->visible) continue;
        reportShown(this, child, b ? 0 : 1);
    }
    visible = b;
}

void OGroup::addChild(OGraph* g) {
    if (!isLiveGraph(g)) return;
    adoptChild(g);
}

/*
 * Plays an ordered list of frames with one visible at a time, and builds that list from clip file
 * bytes. Loading runs from load or read into readBytes, which turns bitmap records into frames and
 * hands them to addChild. When a frame's time is up, tick calls goToFrame, which swaps the visible
 * frame through switchFrame and then runs the new frame's command list in enterFrame. Those
 * commands can stop, redirect or delete the clip, so a caller must check that it is still alive
 * before touching it again. The positions current and next index into frames and are checked with
 * validFrame before use.
 */
#include "engine/OClip.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <streambuf>

#include "engine/ClipFile.h"
#include "engine/DataPath.h"
#include "engine/OBitmap.h"
#include "engine/OWindow.h"
#include "engine/platform/Platform.h"

namespace {

// Without a platform backend the time is 0, so a clip can also be detached when no clock exists.
uint32_t clockNow() {
    return platform::hasBackend() ? platform::clockPort().nowMs() : 0;
}

// A read-only stream over bytes already in memory.
class MemoryBuf : public std::streambuf {
  public:
    // The bytes are not copied, so they must outlive the stream. The const is cast away only
    // because setg takes plain char pointers.
    MemoryBuf(const uint8_t* data, size_t size) {
        char* p = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(p, p, p + size);
    }
};

}  // namespace

OClip::OClip() = default;

OClip::~OClip() {
    // With this flag set, frames released below do not call removeChild on the dying clip. Those
    // that are kept or shared see it in their own release and drop their parent pointer.
    flags |= releasing;
    OClip::unload();
}

void OClip::unload() {
    frameRecords.clear();
    picturesDropped = false;
    std::vector<GraphRef<OGraph>> old;
    // The list is emptied before any frame is released, because release calls removeChild on the
    // parent; it then finds nothing to erase and the loop is not disturbed.
    old.swap(frames);
    frameCount = 0;
    commands.clear();
    for (const GraphRef<OGraph>& f : old) {
        // Releasing a clone also releases its source, which may be another frame of this list, so
        // liveness is tested on each turn.
        if (!isLiveGraph(f)) continue;
        f->release();
        // A kept or shared frame survives; it no longer belongs to this clip.
        if (isLiveGraph(f) && f->parent == this) {
            f->setVisible(false);
            f->parent = nullptr;
            if (f->window) f->attach(nullptr);
        }
    }
}

void OClip::setKeep(bool k) {
    keep = k;
    for (const GraphRef<OGraph>& f : frames) {
        if (isLiveGraph(f)) f->setKeep(k);
    }
}

void OClip::setParent(OGraph* p) {
    if (flags & releasing) return;
    // OGraph::setParent rewrites the absolute position, so the old one is saved to work out how
    // far the frames must follow. Passing the parent the clip already has moves nothing but still
    // restarts it.
    const double ox = absX, oy = absY, oz = absZ;
    OGraph::setParent(p);
    // Start over from the first frame, and show that one (never two frames at once).
    if (current != 0 && validFrame(current) && validFrame(0) && isLiveGraph(frames[current]) &&
        frames[current]->visible) {
        switchFrame(current, 0);
    }
    current = 0;
    // In a clip of one frame this index is out of range until enterFrame wraps it to 0; goToFrame
    // ignores it meanwhile.
    next = 1;
    framesFollow(absX - ox, absY - oy, absZ - oz);
}

void OClip::attach(OWindow* w) {
    // Attaching to the same window again must not run the current frame's commands a second time.
    if (w == window) return;
    attachWithFrames(w);
    // Both times start together so that the shown frame gets its full duration before tick
    // advances.
    lastTime = lastFrameTime = w ? w->clipClock() : clockNow();
    enterFrame();  // may dispose of the clip (command 2): nothing may follow it here
}

void OClip::fillClone(OClip* copy) {
    // A copy of a copy counts against the source the first copy has, so the use counts gather on
    // one owner.
    OGraph* owner = isLiveGraph(source) ? source : this;
    copy->source = owner;
    // OGraph::release gives this count back. While it is above zero the owner is not deleted and
    // readBytes leaves its frames alone.
    ++owner->useCount;
    copy->moveTo(x, y, z);
    copy->width = width;
    copy->height = height;
    copy->depth = depth;
    copy->visible = visible;
    copy->translucency = translucency;
    copy->commands = commands;
    copy->align = align;
    copy->frameRate = frameRate;
    for (const GraphRef<OGraph>& f : frames) {
        if (!isLiveGraph(f)) continue;
        // A frame whose clone returns null is left out, so the copy can have fewer frames; clone
        // therefore checks its indexes on the copy.
        if (OGraph* c = f->clone()) copy->addChild(c);
    }
}

OGraph* OClip::clone() {
    OClip* copy = new OClip();
    fillClone(copy);
    // The copy shows the frame this clip is on (addChild made the first one visible).
    if (current != 0 && copy->validFrame(current) && copy->validFrame(0)) {
        copy->frames[0]->setVisible(false);
        copy->frames[current]->setVisible(true);
    }
    // The stopped flag and the queue are not carried over: the copy starts unstopped with an empty
    // queue.
    copy->current = current;
    copy->next = next;
    return copy;
}

void OClip::attachWithFrames(OWindow* w) {
    OGraph::attach(w);
    // Works on a copy of the list, since attaching a nested clip runs its commands, and a release
    // among them takes it out of frames.
    std::vector<GraphRef<OGraph>> list = frames;
    for (const GraphRef<OGraph>& f : list) {
        if (isLiveGraph(f)) f->attach(w);
    }
}

void OClip::framesFollow(double dx, double dy, double dz) {
    std::vector<GraphRef<OGraph>> list = frames;
    for (const GraphRef<OGraph>& f : list) {
        if (isLiveGraph(f)) f->followParent(dx, dy, dz);
    }
}

bool OClip::moveTo(double nx, double ny, double nz) {
    const double ox = absX, oy = absY, oz = absZ;
    // The first argument is the absolute place after the move: absX 110, x 10 and nx 12 give 112.
    // Only a move that changes a rounded pixel is hidden and shown again, which reports the old
    // rectangle before the move and the new one after it.
    const bool hide = visible && movesAPixel(absX + nx - x, absY + ny - y, absZ + nz - z);
    if (hide) setVisible(false);
    OGraph::moveTo(nx, ny, nz);
    framesFollow(absX - ox, absY - oy, absZ - oz);
    if (hide) setVisible(true);
    return true;
}

bool OClip::followParent(double dx, double dy, double dz) {
    if (isLiveGraph(parent)) {
        absX = parent->absX + x;
        absY = parent->absY + y;
        absZ = parent->z;
    }
    framesFollow(dx, dy, dz);
    return true;
}

bool OClip::load(const char* path) {
    std::vector<uint8_t> bytes;
    if (!path || !readWholeFile(resolveDataPath(path), bytes)) {
        // A failed read empties the clip, except while clones still depend on its frames.
        if (useCount < 1) unload();
        return false;
    }
    if (!readBytes(bytes.data(), bytes.size())) return false;
    // Set after readBytes, which clears it. dropPictures refuses a clip whose path is empty.
    sourcePath = path;
    return true;
}

namespace {

// The bitmap whose pixels a frame shows: the frame itself, or the frame it was copied from
// when several frames show one picture.
OBitmap* pictureOf(OGraph* frame) {
    auto* b = dynamic_cast<OBitmap*>(frame);
    if (b && isLiveGraph(b->source)) return dynamic_cast<OBitmap*>(b->source.get());
    return b;
}

}  // namespace

bool OClip::dropPictures() {
    // readPictures pairs records with frames by index, so the counts must match; a clip that had a
    // frame added by hand is refused.
    if (sourcePath.empty() || frameRecords.size() != frames.size()) return false;
    for (const GraphRef<OGraph>& frame : frames) {
        if (!isLiveGraph(frame)) continue;
        // The buffer is freed only when its last shared pointer goes, so both the source bitmap
        // and the frame cloned from it let go.
        if (OBitmap* p = pictureOf(frame)) p->pixels.reset();
        if (auto* b = dynamic_cast<OBitmap*>(frame.get())) b->pixels.reset();
    }
    picturesDropped = true;
    return true;
}

bool OClip::readPictures() {
    if (!picturesDropped) return true;
    std::ifstream in(resolveDataPath(sourcePath), std::ios::binary);
    // Keyed by record offset, so a picture used by several frames is read once and its buffer is
    // shared again.
    std::map<size_t, std::shared_ptr<BitmapPixels>> byOffset;
    std::vector<std::shared_ptr<BitmapPixels>> pictures;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto [offset, size] = frameRecords[i];
        std::shared_ptr<BitmapPixels>& p = byOffset[offset];
        if (!p) {
            OBitmap picture;
            // Error bits left by an earlier read would make the seek fail. If the file did not
            // open, the seek fails anyway and the check below returns false.
            in.clear();
            in.seekg(std::streamoff(offset));
            const OGraph* frame = frames[i].get();
            if (!in || !picture.read(in, size) || !frame || picture.width != frame->width ||
                picture.height != frame->height)
                return false;
            p = picture.pixels;
        }
        // Pictures are gathered before any frame is changed, so a failure halfway leaves every
        // frame as it was and the call can be repeated.
        pictures.push_back(p);
    }
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!isLiveGraph(frames[i])) continue;
        if (OBitmap* p = pictureOf(frames[i])) p->pixels = pictures[i];
        if (auto* b = dynamic_cast<OBitmap*>(frames[i].get())) b->pixels = pictures[i];
    }
    picturesDropped = false;
    return true;
}

bool OClip::read(std::istream& in, int32_t) {
    // Returns before touching the stream, whose position stays where it was.
    if (useCount > 0) return true;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    return readBytes(bytes.data(), bytes.size());
}

bool OClip::readBytes(const uint8_t* data, size_t size) {
    if (useCount > 0) return true;  // a shared clip keeps its frames
    // The old frames go before the new bytes are parsed, so bytes that do not parse leave an empty
    // clip.
    unload();
    clipfile::Layout layout;
    std::string error;
    if (!clipfile::parse(data, size, layout, error)) return false;
    frameRate = layout.frameRate;
    sourcePath.clear();
    frameRecords.clear();
    picturesDropped = false;

    std::vector<OBitmap*> loaded;
    // Until addChild adopts them the bitmaps have no owner but this list, so a record that fails
    // must release the earlier ones too.
    auto dropLoaded = [&loaded] {
        for (OBitmap* b : loaded) {
            if (isLiveGraph(b)) b->release();
        }
    };
    for (const clipfile::BitmapRecord& rec : layout.bitmaps) {
        MemoryBuf buf(data + rec.offset, size - rec.offset);
        std::istream in(&buf);
        OBitmap* b = new OBitmap();
        if (!b->read(in, rec.size)) {
            b->release();
            dropLoaded();
            return false;
        }
        loaded.push_back(b);
    }
    for (const clipfile::FrameEntry& fe : layout.frames) {
        OBitmap* b = loaded[size_t(fe.bitmap)];
        OGraph* frame = b;
        // The first frame to use a bitmap takes the bitmap itself and later ones take clones. For
        // frames naming bitmaps 0, 1, 0, the third is a clone of the first.
        if (isLiveGraph(b->parent)) frame = b->clone();
        if (!frame) continue;
        width = std::max(width, frame->width);
        height = std::max(height, frame->height);
        frame->commands = fe.commands;
        frame->moveTo(fe.x, fe.y, fe.z);
        addChild(frame);
        const clipfile::BitmapRecord& rec = layout.bitmaps[size_t(fe.bitmap)];
        // Pushed once per added frame, clones included, to stay parallel to frames.
        frameRecords.push_back({rec.offset, rec.size});
    }
    for (OBitmap* b : loaded) {
        // A bitmap that no frame entry used has no parent that would release it later.
        if (isLiveGraph(b) && !isLiveGraph(b->parent)) b->release();
    }
    return true;
}

void OClip::tick(uint32_t now) {
    lastTime = now;
    if (frames.empty() || stopped || !window) return;
    // Elapsed milliseconds times the rate reach 1000 when a frame's time is over: at 12 frames per
    // second, 83 ms give 996 and 84 ms give 1008. The unsigned difference stays right when the
    // clock wraps, and a rate of 0 does not advance.
    if (uint32_t((now - lastFrameTime) * uint32_t(frameRate)) >= 1000) {
        const GraphRef<OGraph> self(this);
        goToFrame(next, true);
        if (!self.alive()) return;  // the frame's commands disposed of the clip
        if (validFrame(current) && isLiveGraph(frames[current])) frames[current]->tick(now);
        // Also set when goToFrame ignored the index, so the next try waits a full frame time.
        // Surplus time from a late tick is dropped, not caught up.
        lastFrameTime = now;
    }
    OGraph::tick(now);
}

bool OClip::idle() const {
    // Must stay the same condition as the early return in tick. goToFrame and adoptChild call wake
    // because they can end it.
    return frames.empty() || stopped || !window;
}

void OClip::noteTick(uint32_t now) {
    lastTime = now;
}

void OClip::draw(GraphRect& r) {
    if (!visible || !window || !validFrame(current)) return;
    if (isLiveGraph(parent) && !parent->visible) return;
    OGraph* f = frames[current].get();
    if (!f) return;
    clipToBounds(r);
    f->draw(r);
}

void OClip::setVisible(bool b) {
    if (b == visible || !validFrame(current) || !isLiveGraph(frames[current])) {
        visible = b;
        return;
    }
    // notifyChanged drops reports from a hidden clip, so the flag is set before the report when
    // showing and cleared after it when hiding.
    if (b) visible = true;
    OGraph* f = frames[current];
    if (f->visible) notifyChanged(f, b ? 0 : 1, f->screenRect());
    visible = b;
}

void OClip::setTranslucency(int32_t v) {
    translucency = v;
    for (const GraphRef<OGraph>& f : frames) {
        if (isLiveGraph(f)) f->setTranslucency(v);
    }
}

bool OClip::notifyChanged(OGraph* changed, uint8_t removal, GraphRect r) {
    // The clip's own report, such as the one OGraph::attach sends, is dropped; setVisible reports
    // the current frame instead.
    if (changed == this) return false;
    if (visible) OGraph::notifyChanged(changed, removal, r);
    return true;
}

void OClip::addChild(OGraph* g) {
    if (!isLiveGraph(g)) return;
    g->setVisible(frames.empty());
    adoptChild(g);
}

void OClip::adoptChild(OGraph* g) {
    // Grown before setParent, which aligns the child against this size. A child at x 20 with width
    // 30 makes the clip at least 50 wide.
    width = std::max(width, g->x + g->width);
    height = std::max(height, g->y + g->height);
    depth = std::max(depth, g->z + g->depth);
    frames.push_back(g);
    frameRate = std::max(frameRate, g->clipFrameRate());
    g->setParent(this);
    if (window) g->attach(window);
    frameCount = int32_t(frames.size());
    wake();
}

void OClip::removeChild(OGraph* g) {
    auto it = std::find_if(frames.begin(), frames.end(),
                           [g](const GraphRef<OGraph>& f) { return f.raw() == g; });
    if (it == frames.end()) return;
    frames.erase(it);
    frameCount = int32_t(frames.size());
    // A graph inside its own release hides and detaches itself, so it is left alone here.
    if (isLiveGraph(g) && !(g->flags & releasing)) {
        g->setVisible(false);
        g->parent = nullptr;
        if (g->window) g->attach(nullptr);
    }
}

void OClip::goToFrame(int32_t index, bool now) {
    stopped = false;
    wake();
    if (!validFrame(index)) return;
    if (!now) {
        // Takes effect when tick finds the current frame's time over.
        next = index;
        return;
    }
    // Going to the frame already shown changes no visibility but still runs its commands again.
    if (index != current) switchFrame(current, index);
    current = index;
    lastFrameTime = lastTime;
    enterFrame();
}

void OClip::switchFrame(int32_t from, int32_t to) {
    if (validFrame(from) && isLiveGraph(frames[from])) frames[from]->setVisible(false);
    if (validFrame(to) && isLiveGraph(frames[to])) frames[to]->setVisible(true);
}

void OClip::playToFrameAndStop(int32_t index, bool now) {
    // Refused before the queue is filled, or the stop would hit whichever frame came next.
    if (!validFrame(index)) return;
    queue = {cmdStop};
    if (now) {
        goToFrame(index, true);
        stopped = true;
    } else {
        next = index;
    }
}

void OClip::enterFrame() {
    if (frames.empty() || !validFrame(current)) return;
    // Set before the commands run so that a jump among them can override it. With 3 frames, frame
    // 2 is followed by 0.
    next = size_t(current) + 1 < frames.size() ? current + 1 : 0;
    // A local copy, because a command may fill queue for the next frame or unload the frames while
    // the loop runs.
    std::vector<int32_t> script;
    if (!queue.empty()) {
        script.swap(queue);
    } else if (isLiveGraph(frames[current])) {
        script = frames[current]->commands;
    }
    for (size_t i = 0; i < script.size(); ++i) {
        switch (script[i]) {
            case cmdStop:
                stopped = true;
                break;
            case cmdRelease:
                if (held) {
                    // Its holder still points at it: the frames go, the clip stays, empty.
                    unload();
                    stopped = true;
                    return;
                }
                release();  // deleted unless kept or shared: nothing of it runs after this
                return;
            case cmdGoTo:
                // The next word is the target, and stepping over it keeps it from being read as a
                // command: 3, 1 jumps to frame 1 and does not stop. The jump also clears a stop
                // given earlier in the same list.
                if (i + 1 < script.size()) goToFrame(script[++i], false);
                break;
            case cmdPlayToAndStop:
                if (i + 1 < script.size()) playToFrameAndStop(script[++i], false);
                break;
            default:
                break;
        }
    }
}

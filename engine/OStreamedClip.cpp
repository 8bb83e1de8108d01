/*
 * Plays a clip from an open file while holding the pixels of one frame at a time. Loading checks
 * the whole file, notes where each picture lies and adds a sized but empty bitmap per frame. A
 * frame switch then reads the incoming picture before the base class shows it and drops the
 * outgoing one afterwards. The list of records runs parallel to the list of frames, so one index
 * serves both.
 */
#include "engine/OStreamedClip.h"

#include <algorithm>
#include <cstdlib>

#include "engine/DataPath.h"
#include "engine/OBitmap.h"

OStreamedClip::OStreamedClip() = default;

OStreamedClip::~OStreamedClip() {
    flags |= releasing;
    OStreamedClip::unload();
}

void OStreamedClip::unload() {
    OClip::unload();
    records.clear();
    if (file.is_open()) file.close();
}

bool OStreamedClip::load(const char* name) {
    if (useCount > 0) return true;  // a shared clip keeps its frames
    unload();
    if (!name) return false;
    const std::string resolved = resolveDataPath(name);
    clipfile::Layout layout;
    {
        // The whole file is checked once, as a clip read whole would be, then let go.
        std::vector<uint8_t> bytes;
        std::string error;
        if (!readWholeFile(resolved, bytes) ||
            !clipfile::parse(bytes.data(), bytes.size(), layout, error))
            return false;
    }
    file.open(resolved, std::ios::binary);
    if (!file) return false;
    path = name;
    frameRate = layout.frameRate;
    records.reserve(layout.frames.size());
    for (const clipfile::FrameEntry& fe : layout.frames) {
        // Frames that name the same bitmap each get their own copy of its record, so records is
        // indexed by frame and not by picture.
        const clipfile::BitmapRecord& rec = layout.bitmaps[size_t(fe.bitmap)];
        auto* frame = new OBitmap();
        // Sized like its picture, so the clip covers every frame before any is read.
        frame->width = rec.width;
        // The sign of the height is dropped: -400 gives a frame 400 high.
        frame->height = std::abs(rec.height);
        width = std::max(width, frame->width);
        height = std::max(height, frame->height);
        frame->commands = fe.commands;
        frame->moveTo(fe.x, fe.y, fe.z);
        records.push_back(rec);
        // Must follow the push_back, because readFrame refuses an index that has no record yet.
        if (records.size() == 1) readFrame(frame, 0);  // the first frame is shown at once
        addChild(frame);
    }
    return true;
}

bool OStreamedClip::read(std::istream&, int32_t) {
    return false;
}

void OStreamedClip::readFrame(OBitmap* frame, int32_t index) {
    if (!frame || index < 0 || size_t(index) >= records.size() || !file.is_open()) return;
    const clipfile::BitmapRecord& rec = records[size_t(index)];
    // A read that failed earlier leaves its error state on the stream, and seekg would then fail
    // for every later frame.
    file.clear();
    file.seekg(std::streamoff(rec.offset));
    frame->read(file, rec.size);
}

void OStreamedClip::switchFrame(int32_t from, int32_t to) {
    if (records.empty()) {
        OClip::switchFrame(from, to);
        return;
    }
    if (validFrame(to) && isLiveGraph(frames[to])) {
        auto* b = dynamic_cast<OBitmap*>(frames[to].get());
        if (b && !b->hasPixels()) readFrame(b, to);
    }
    OClip::switchFrame(from, to);
    // Drops pixels only after the base class has switched, and not when both indices name the
    // frame now shown.
    if (validFrame(from) && from != to && isLiveGraph(frames[from])) {
        auto* b = dynamic_cast<OBitmap*>(frames[from].get());
        if (b && !b->visible) {
            // Hidden now: its pixels (and any scaled copy) go, its size stays.
            const double w = b->width, h = b->height;
            b->unload();
            b->width = w;
            b->height = h;
        }
    }
}

OGraph* OStreamedClip::clone() {
    auto* copy = new OStreamedClip();
    if (path.empty() || !copy->load(path.c_str())) {
        copy->release();
        return nullptr;
    }
    copy->moveTo(x, y, z);
    copy->visible = visible;
    copy->setTranslucency(translucency);
    copy->align = align;
    // load has read frame 0 already; for a clip on frame 3 this reads frame 3 and drops frame 0.
    if (current != 0 && copy->validFrame(current)) copy->switchFrame(0, current);
    copy->current = current;
    copy->next = next;
    return copy;
}

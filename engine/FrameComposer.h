#pragma once
// The frame state of one window: its back buffer, the change records gathered
// since the last frame, what is on screen, and the dirty rectangles. Each frame
// clears, redraws and presents only what changed. The back buffer is the picture the
// window system shows where the desktop lends it (composed in place), else one of its own.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/OGraphNotify.h"
#include "engine/RectGrid.h"
#include "engine/platform/Platform.h"

class FrameComposer {
  public:
    // Byte counts of the work done, for the benchmarks.
    struct Counters {
        uint64_t cleared = 0, drawn = 0, presented = 0, frames = 0;
    };

    // Makes the back buffer (logical size, black) and its prepared background row.
    void createBuffers(int logicalWidth, int logicalHeight, uint32_t background);
    // The frames from now on are composed in `canvas` (the desktop's picture of the window,
    // of generation `generation`), or in a buffer of the composer's own when it has no pixels,
    // is not of the logical size or the window is scaled. True when that is not where the
    // last frame was composed: the next frame must then be composed in full.
    bool composeInto(const platform::PixelBuffer& canvas, uint32_t generation);
    // The client area is now w x h pixels: while it differs from the logical size
    // everything is drawn into a screen buffer of that size instead.
    void setClientSize(int w, int h);
    bool scaled() const { return scaledMode; }
    double scaleX() const { return sx; }
    double scaleY() const { return sy; }

    // Queues one change record for the next frame.
    void queue(const OGraphNotify& n) { pendingChanges.push_back(n); }
    // The object is leaving the window: what it showed becomes dirty and it is forgotten.
    void forget(OGraph* g);
    // The window renumbered its objects: records take the current numbers of their
    // top-level objects, so the earlier-added object stays underneath.
    void refreshOrders();
    // Adds the rectangle (logical) minus what is already dirty.
    void addDirtyRect(const GraphRect& r);
    // Clears the rectangle (logical) in the drawing buffer to the background colour.
    void fillBackground(platform::Rect d);
    // Builds the frame: collapses the change records, updates the display set, clears
    // and redraws every dirty rectangle. Returns the rectangles to present, in drawing
    // buffer pixels (empty when nothing changed); they stay valid until the next call.
    const std::vector<platform::Rect>& compose(bool full);
    // Drops every record and dirty rectangle (teardown).
    void clear();
    // Drops this frame's change records and dirty rectangles without drawing them, for a
    // window that does not draw; what is on display stays as it was.
    void discardFrame();

    // The buffer objects draw into: the screen buffer while scaled, else the back buffer.
    const platform::PixelBuffer& drawingBuffer() const {
        return scaledMode ? screenBuffer : backBuffer;
    }
    const platform::PixelBuffer& logicalBuffer() const { return backBuffer; }

    int logicalWidth = 0, logicalHeight = 0;
    uint32_t background = 0;
    std::vector<OGraphNotify> pendingChanges;
    std::map<OGraph*, OGraphNotify> displaySet;  // at most one record per object
    std::vector<platform::Rect> dirtyRects;      // logical, pairwise disjoint
    Counters counters;

  private:
    static void makeBackgroundRow(std::vector<uint32_t>& row, int width, uint32_t background);
    // The logical rectangle in drawing buffer pixels, cut to the buffer.
    platform::Rect toDrawingPixels(platform::Rect logical) const;
    void collapse(std::vector<OGraphNotify>& work);
    // addDirtyRect for a rectangle already in whole pixels.
    void addDirtyPixels(const platform::Rect& r);
    void buildDrawList();
    // Makes the dirty rectangles the runs of the dirty area's rows (the same pixels).
    void toRuns();

    std::vector<uint8_t> backPixels, screenPixels;
    std::vector<uint32_t> backRow, screenRow;
    platform::PixelBuffer backBuffer, screenBuffer;
    // Whether backBuffer is the desktop's picture, and which one.
    bool inPlace = false;
    uint32_t canvasGeneration = 0;
    // Gives the back buffer pixels of the composer's own again.
    void ownBackBuffer();
    bool scaledMode = false;
    double sx = 1.0, sy = 1.0;
    // A displayed record with its rectangle in whole pixels.
    struct Shown {
        const OGraphNotify* record;
        platform::Rect rect;
    };
    std::vector<OGraphNotify> work;
    std::vector<std::pair<OGraph*, size_t>> byObject;  // scratch of collapse
    std::vector<size_t> lastOf;                        // scratch of collapse
    // Records of the display set taken away, kept for the next ones shown, so that a sprite
    // that blinks or leaves and comes back costs no allocation.
    std::vector<std::map<OGraph*, OGraphNotify>::node_type> spareShown;
    // Enters `w` into the display set (there is no record of its object yet).
    OGraphNotify& show(const OGraphNotify& w);
    std::vector<Shown> drawList;  // the display set in drawing order
    static bool listedBefore(const OGraphNotify& a, const OGraphNotify& b);
    std::vector<Shown>::iterator placeOf(const OGraphNotify& record);
    // A record entering or leaving the display set takes or leaves its place in drawList.
    void list(const OGraphNotify& record);
    void unlist(const OGraphNotify& record);
    bool drawListStale = true;
    std::vector<platform::Rect> presentRects;
    std::vector<platform::Rect> pieces, nextPieces;  // scratch of addDirtyRect
    // Scratch of toRuns: the rectangles by top, those crossing the current rows, the
    // runs of those rows and the rectangles being grown (top = where each began).
    std::vector<platform::Rect> runStarts, crossing, runs, open, nextOpen;
    // Where the dirty rectangles lie, so that each search for those overlapping a
    // rectangle looks at its neighbourhood only.
    RectGrid dirtyGrid{6};
    std::vector<uint32_t> nearDirty;  // scratch of addDirtyRect
    // Scratch of compose: the dirty rectangles one object overlaps; which object of
    // drawList draws into which rectangle; the objects of every rectangle in drawing
    // order (those of rectangle i from rectStart[i] on).
    std::vector<uint32_t> drawTargets;
    struct DrawPair {
        uint32_t rect, shown;
    };
    std::vector<DrawPair> drawPairs;
    std::vector<GraphRef<OGraph>> drawObjects;  // by place in drawList
    std::vector<uint32_t> rectObjects, rectStart, rectCursor;
};

#include "engine/FrameComposer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/OGraph.h"

namespace {

// Bytes per row of a buffer `width` pixels wide.
int rowBytes(int width) {
    return width * 4;
}

platform::Rect toIntRect(const GraphRect& r) {
    const GraphRect i = roundRect(r);
    return {int(i.left), int(i.top), int(i.right), int(i.bottom)};
}

bool overlaps(const platform::Rect& a, const platform::Rect& b) {
    return a.top < b.bottom && a.right > b.left && a.bottom > b.top && a.left < b.right;
}

// Appends the parts of p that lie outside e (at most four bands).
void subtract(const platform::Rect& p, const platform::Rect& e, std::vector<platform::Rect>& out) {
    if (p.top >= e.bottom || e.left >= p.right || e.top >= p.bottom || p.left >= e.right) {
        out.push_back(p);
        return;
    }
    platform::Rect c = p;
    if (c.top < e.top) {
        out.push_back({c.left, c.top, c.right, e.top});
        c.top = e.top;
    }
    if (e.right < c.right) {
        out.push_back({e.right, c.top, c.right, c.bottom});
        c.right = e.right;
    }
    if (e.bottom < c.bottom) {
        out.push_back({c.left, e.bottom, c.right, c.bottom});
        c.bottom = e.bottom;
    }
    if (c.left < e.left) out.push_back({c.left, c.top, e.left, c.bottom});
}

// The union of two overlapping rectangles as at most three bands, each as wide as
// the rectangles are together at its rows; bands of equal width are joined.
int unionBands(const platform::Rect& a, const platform::Rect& b, platform::Rect out[3]) {
    int ys[4] = {a.top, a.bottom, b.top, b.bottom};
    std::sort(ys, ys + 4);
    int n = 0;
    for (int k = 0; k < 3; ++k) {
        const int y0 = ys[k], y1 = ys[k + 1];
        if (y0 == y1) continue;
        const bool inA = a.top <= y0 && y1 <= a.bottom, inB = b.top <= y0 && y1 <= b.bottom;
        const int left = inA && inB ? std::min(a.left, b.left) : inA ? a.left : b.left;
        const int right = inA && inB ? std::max(a.right, b.right) : inA ? a.right : b.right;
        if (n > 0 && out[n - 1].left == left && out[n - 1].right == right)
            out[n - 1].bottom = y1;
        else
            out[n++] = {left, y0, right, y1};
    }
    return n;
}

}  // namespace

void FrameComposer::makeBackgroundRow(std::vector<uint32_t>& row, int width, uint32_t bg) {
    // The colour is 0x00BBGGRR; the buffer's pixels are 0x00RRGGBB.
    row.assign(size_t(width), (bg & 0xFF) << 16 | (bg & 0xFF00) | (bg >> 16 & 0xFF));
}

void FrameComposer::ownBackBuffer() {
    const int stride = rowBytes(logicalWidth);
    backPixels.assign(size_t(stride) * logicalHeight, 0);
    backBuffer = {backPixels.data(), logicalWidth, logicalHeight, stride};
    inPlace = false;
}

void FrameComposer::createBuffers(int w, int h, uint32_t bg) {
    logicalWidth = std::max(w, 0);
    logicalHeight = std::max(h, 0);
    background = bg;
    ownBackBuffer();
    makeBackgroundRow(backRow, logicalWidth, bg);
    dirtyGrid.reset(logicalWidth, logicalHeight);
    for (uint32_t i = 0; i < dirtyRects.size(); ++i) dirtyGrid.add(dirtyRects, i);
    scaledMode = false;
    sx = sy = 1.0;
}

bool FrameComposer::composeInto(const platform::PixelBuffer& canvas, uint32_t generation) {
    const bool usable = canvas.pixels && !scaledMode && canvas.width == logicalWidth &&
                        canvas.height == logicalHeight && canvas.stride >= rowBytes(logicalWidth);
    if (usable) {
        if (inPlace && canvas.pixels == backBuffer.pixels && generation == canvasGeneration)
            return false;
        // The picture the desktop shows is the back buffer now: ours is not needed.
        std::vector<uint8_t>().swap(backPixels);
        backBuffer = canvas;
        inPlace = true;
        canvasGeneration = generation;
        return true;
    }
    if (!inPlace) return false;
    ownBackBuffer();
    return true;
}

void FrameComposer::setClientSize(int w, int h) {
    if (logicalWidth <= 0 || logicalHeight <= 0 || w <= 0 || h <= 0) return;
    sx = double(w) / logicalWidth;
    sy = double(h) / logicalHeight;
    scaledMode = w != logicalWidth || h != logicalHeight;
    if (scaledMode && inPlace) ownBackBuffer();
    if (scaledMode && (screenBuffer.width != w || screenBuffer.height != h)) {
        const int stride = rowBytes(w);
        screenPixels.assign(size_t(stride) * h, 0);
        screenBuffer = {screenPixels.data(), w, h, stride};
        makeBackgroundRow(screenRow, w, background);
    }
}

OGraphNotify& FrameComposer::show(const OGraphNotify& w) {
    if (spareShown.empty()) return displaySet.emplace(w.object.raw(), w).first->second;
    auto node = std::move(spareShown.back());
    spareShown.pop_back();
    node.key() = w.object.raw();
    node.mapped() = w;
    return displaySet.insert(std::move(node)).position->second;
}

void FrameComposer::forget(OGraph* g) {
    auto keep = pendingChanges.begin();
    for (auto it = pendingChanges.begin(); it != pendingChanges.end(); ++it) {
        if (it->object.raw() == g)
            addDirtyRect(it->rect());
        else
            *keep++ = *it;
    }
    pendingChanges.erase(keep, pendingChanges.end());
    auto shown = displaySet.find(g);
    if (shown != displaySet.end()) {
        addDirtyRect(shown->second.rect());
        unlist(shown->second);
        displaySet.erase(shown);
    }
}

// The drawing order in full: farther first, then earlier added, then by address (the
// order of the display set), so that every record has exactly one place in the list.
bool FrameComposer::listedBefore(const OGraphNotify& a, const OGraphNotify& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.order != b.order) return a.order < b.order;
    return std::less<OGraph*>()(a.object.raw(), b.object.raw());
}

std::vector<FrameComposer::Shown>::iterator FrameComposer::placeOf(const OGraphNotify& record) {
    return std::lower_bound(
        drawList.begin(), drawList.end(), record,
        [](const Shown& e, const OGraphNotify& r) { return listedBefore(*e.record, r); });
}

void FrameComposer::list(const OGraphNotify& record) {
    if (drawListStale) return;
    drawList.insert(placeOf(record), {&record, toIntRect(record.rect())});
}

void FrameComposer::unlist(const OGraphNotify& record) {
    if (drawListStale) return;
    auto at = placeOf(record);
    if (at == drawList.end() || at->record != &record)
        drawListStale = true;  // not where it belongs: the list is built again
    else
        drawList.erase(at);
}

void FrameComposer::refreshOrders() {
    for (OGraphNotify& n : pendingChanges)
        if (isLiveGraph(n.topObject)) n.order = n.topObject->order;
    for (auto& [object, n] : displaySet)
        if (isLiveGraph(n.topObject)) n.order = n.topObject->order;
    drawListStale = true;
}

void FrameComposer::addDirtyRect(const GraphRect& r) {
    addDirtyPixels(toIntRect(r));
}

void FrameComposer::addDirtyPixels(const platform::Rect& n) {
    if (n.empty()) return;
    // Only dirty rectangles that overlap the new one can cut it (its pieces stay inside
    // it), and only those near it can overlap it, so the others are skipped; the
    // cutting order is still the list order.
    if (dirtyGrid.count() != dirtyRects.size()) {
        dirtyGrid.clear();
        for (uint32_t i = 0; i < dirtyRects.size(); ++i) dirtyGrid.add(dirtyRects, i);
    }
    dirtyGrid.overlapping(n, dirtyRects, nearDirty);
    pieces.assign(1, n);
    for (uint32_t i : nearDirty) {
        const platform::Rect e = dirtyRects[i];
        nextPieces.clear();
        for (const platform::Rect& p : pieces) subtract(p, e, nextPieces);
        pieces.swap(nextPieces);
        if (pieces.empty()) return;
    }
    for (const platform::Rect& p : pieces) {
        dirtyRects.push_back(p);
        dirtyGrid.add(dirtyRects, uint32_t(dirtyRects.size() - 1));
    }
}

platform::Rect FrameComposer::toDrawingPixels(platform::Rect d) const {
    if (scaledMode) {
        d = {roundPixel(d.left * sx), roundPixel(d.top * sy), roundPixel(d.right * sx),
             roundPixel(d.bottom * sy)};
    }
    const platform::PixelBuffer& buf = drawingBuffer();
    d.left = std::max(d.left, 0);
    d.top = std::max(d.top, 0);
    d.right = std::min(d.right, buf.width);
    d.bottom = std::min(d.bottom, buf.height);
    return d;
}

void FrameComposer::fillBackground(platform::Rect logical) {
    const platform::PixelBuffer& buf = drawingBuffer();
    const std::vector<uint32_t>& row = scaledMode ? screenRow : backRow;
    const platform::Rect d = toDrawingPixels(logical);
    if (d.empty() || !buf.pixels) return;
    const size_t bytes = size_t(d.right - d.left) * 4;
    const uint32_t* from = row.data() + d.left;
    for (int r = d.top; r < d.bottom; ++r)
        std::memcpy(buf.pixels + size_t(r) * buf.stride + 4 * size_t(d.left), from, bytes);
    counters.cleared += bytes * (d.bottom - d.top);
}

void FrameComposer::collapse(std::vector<OGraphNotify>& out) {
    out.clear();
    if (pendingChanges.empty()) return;
    // Only the first and the last record of each object matter: the last one says
    // where (or whether) the object is shown now, the first one where it was taken
    // away. The place it is shown at on screen comes from the display set, since a
    // change record in between may have moved it without a removal.
    // The records by object (and by arrival within it), from which the first record of each
    // object learns where its last one is; scratch kept between frames, so that a frame in
    // steady play allocates nothing.
    const size_t n = pendingChanges.size();
    byObject.clear();
    for (size_t i = 0; i < n; ++i) byObject.push_back({pendingChanges[i].object.raw(), i});
    std::sort(byObject.begin(), byObject.end());
    lastOf.assign(n, n);
    for (size_t g = 0; g < n;) {
        size_t e = g;
        while (e + 1 < n && byObject[e + 1].first == byObject[g].first) ++e;
        lastOf[byObject[g].second] = byObject[e].second;
        g = e + 1;
    }
    for (size_t i = 0; i < n; ++i) {
        if (lastOf[i] == n) continue;  // not the first record of its object
        const OGraphNotify& f = pendingChanges[i];
        const OGraphNotify& l = pendingChanges[lastOf[i]];
        auto shown = displaySet.find(f.object.raw());
        if (shown != displaySet.end()) {
            OGraphNotify gone = shown->second;
            gone.removal = 1;
            out.push_back(gone);
        }
        if (f.removal && (shown == displaySet.end() || !(f.rect() == shown->second.rect())))
            out.push_back(f);
        if (!l.removal) out.push_back(l);
        // Shown and hidden again within the frame, never on screen: nothing to do.
    }
    pendingChanges.clear();
}

// The dirty area again as the runs of its rows: each rectangle is as wide as the area
// is at its rows, and as tall as the rows below keep that same run. Rectangles cut from
// each other (a sprite's old place minus its neighbour's) lie side by side in many
// short rows; joined into whole runs, every pass over the area (clearing, drawing each
// layer, presenting) goes over fewer and longer rows. A sweep from the top: the
// rectangles crossing the current rows, by their left edges, give the runs; a run that
// goes on unchanged grows downward, any other is finished.
void FrameComposer::toRuns() {
    std::vector<platform::Rect>& v = dirtyRects;
    if (v.size() < 2) return;
    runStarts.assign(v.begin(), v.end());
    std::sort(runStarts.begin(), runStarts.end(),
              [](const platform::Rect& a, const platform::Rect& b) { return a.top < b.top; });
    crossing.clear();
    open.clear();
    v.clear();
    auto byLeft = [](const platform::Rect& a, const platform::Rect& b) { return a.left < b.left; };
    size_t s = 0;
    while (s < runStarts.size() || !crossing.empty()) {
        // The next row where a rectangle begins or ends.
        int y = s < runStarts.size() ? runStarts[s].top : std::numeric_limits<int>::max();
        for (const platform::Rect& c : crossing) y = std::min(y, c.bottom);
        crossing.erase(std::remove_if(crossing.begin(), crossing.end(),
                                      [y](const platform::Rect& c) { return c.bottom <= y; }),
                       crossing.end());
        for (; s < runStarts.size() && runStarts[s].top == y; ++s) {
            if (runStarts[s].empty()) continue;
            crossing.insert(
                std::upper_bound(crossing.begin(), crossing.end(), runStarts[s], byLeft),
                runStarts[s]);
        }
        // The runs of the rows from y on (left and right; the top is y, where a new one
        // would begin).
        runs.clear();
        for (const platform::Rect& c : crossing) {
            if (!runs.empty() && c.left <= runs.back().right)
                runs.back().right = std::max(runs.back().right, c.right);
            else
                runs.push_back({c.left, y, c.right, 0});
        }
        // Both lists go left to right: a run that the open rectangle at its place already
        // has goes on; an open rectangle without one ends at y; a new run opens one.
        nextOpen.clear();
        size_t i = 0, j = 0;
        while (i < open.size() || j < runs.size()) {
            if (j == runs.size() || (i < open.size() && open[i].left < runs[j].left)) {
                v.push_back({open[i].left, open[i].top, open[i].right, y});
                ++i;
            } else if (i == open.size() || runs[j].left < open[i].left) {
                nextOpen.push_back(runs[j++]);
            } else if (open[i].right == runs[j].right) {
                nextOpen.push_back(open[i++]);
                ++j;
            } else {
                v.push_back({open[i].left, open[i].top, open[i].right, y});
                nextOpen.push_back(runs[j++]);
                ++i;
            }
        }
        open.swap(nextOpen);
    }
}

void FrameComposer::buildDrawList() {
    drawList.clear();
    drawList.reserve(displaySet.size());
    for (auto& [object, record] : displaySet)
        drawList.push_back({&record, toIntRect(record.rect())});
    std::sort(drawList.begin(), drawList.end(),
              [](const Shown& a, const Shown& b) { return listedBefore(*a.record, *b.record); });
    drawListStale = false;
}

const std::vector<platform::Rect>& FrameComposer::compose(bool full) {
    presentRects.clear();
    if (full) addDirtyRect({0, 0, double(logicalWidth), double(logicalHeight)});
    collapse(work);
    if (work.empty() && dirtyRects.empty()) return presentRects;
    // The display set takes the changes, and the drawing list follows each one in place
    // (a search and a move in the sorted list) instead of being sorted again.
    for (const OGraphNotify& w : work) {
        auto shown = displaySet.find(w.object.raw());
        if (w.removal) {
            if (shown == displaySet.end()) continue;
            // Taken away and shown again (it moved or changed): the record is updated in
            // place below instead of being erased and made anew.
            if (&w + 1 != work.data() + work.size() && !(&w)[1].removal &&
                (&w)[1].object.raw() == w.object.raw())
                continue;
            unlist(shown->second);
            // The record's memory waits for the next object that shows itself.
            spareShown.push_back(displaySet.extract(shown));
        } else if (shown == displaySet.end()) {
            list(show(w));
        } else if (!listedBefore(shown->second, w) && !listedBefore(w, shown->second)) {
            auto at = drawListStale ? drawList.end() : placeOf(shown->second);
            shown->second = w;
            if (at != drawList.end() && at->record == &shown->second)
                at->rect = toIntRect(w.rect());
            else
                drawListStale = true;
        } else {
            unlist(shown->second);
            shown->second = w;
            list(shown->second);
        }
    }
    for (size_t i = 0; i < work.size(); ++i) {
        // An object that moved a little leaves and enters overlapping places: their
        // union is dirtied as whole bands rather than the old place and thin slivers of
        // the new one, which gives fewer and shorter rows to clear, draw and present.
        const platform::Rect a = toIntRect(work[i].rect());
        if (i + 1 < work.size() && work[i + 1].object.raw() == work[i].object.raw()) {
            const platform::Rect b = toIntRect(work[i + 1].rect());
            if (!a.empty() && !b.empty() && overlaps(a, b)) {
                platform::Rect bands[3];
                for (int k = 0, n = unionBands(a, b, bands); k < n; ++k) addDirtyPixels(bands[k]);
                ++i;
                continue;
            }
        }
        addDirtyPixels(a);
    }
    if (drawListStale) buildDrawList();
    toRuns();
    dirtyGrid.clear();
    for (uint32_t i = 0; i < dirtyRects.size(); ++i) dirtyGrid.add(dirtyRects, i);
    // Each object, back to front, finds the dirty rectangles it overlaps; then each
    // rectangle in turn is cleared and receives its objects in drawing order. All the
    // layers of a rectangle are drawn while its pixels are still in the cache, instead
    // of every layer passing over the whole dirty area (megabytes when many sprites
    // move). The rectangles are disjoint and each object draws only inside the one it
    // is given, so the pixels are those of drawing every object over every rectangle in
    // order; an object far from every change costs one comparison with the bounds of
    // the dirty area.
    platform::Rect bounds{logicalWidth, logicalHeight, 0, 0};
    for (const platform::Rect& d : dirtyRects)
        bounds = {std::min(bounds.left, d.left), std::min(bounds.top, d.top),
                  std::max(bounds.right, d.right), std::max(bounds.bottom, d.bottom)};
    const uint32_t rectCount = uint32_t(dirtyRects.size());
    drawPairs.clear();
    drawObjects.resize(drawList.size());
    for (uint32_t k = 0; k < drawList.size(); ++k) {
        const Shown& e = drawList[k];
        if (!overlaps(bounds, e.rect)) continue;
        drawObjects[k] = e.record->object;
        const bool coversAll = e.rect.left <= bounds.left && e.rect.top <= bounds.top &&
                               e.rect.right >= bounds.right && e.rect.bottom >= bounds.bottom;
        if (coversAll) {  // a background: every dirty rectangle, without a search
            for (uint32_t i = 0; i < rectCount; ++i) drawPairs.push_back({i, k});
        } else {
            dirtyGrid.overlapping(e.rect, dirtyRects, drawTargets);
            for (uint32_t i : drawTargets) drawPairs.push_back({i, k});
        }
    }
    // The pairs by rectangle, each rectangle's objects still in drawing order.
    rectStart.assign(size_t(rectCount) + 1, 0);
    for (const DrawPair& p : drawPairs) ++rectStart[p.rect + 1];
    for (uint32_t i = 0; i < rectCount; ++i) rectStart[i + 1] += rectStart[i];
    rectCursor.assign(rectStart.begin(), rectStart.end() - 1);
    rectObjects.resize(drawPairs.size());
    for (const DrawPair& p : drawPairs) rectObjects[rectCursor[p.rect]++] = p.shown;
    for (uint32_t i = 0; i < rectCount; ++i) {
        const platform::Rect d = dirtyRects[i];
        fillBackground(d);
        for (uint32_t j = rectStart[i]; j < rectStart[i + 1]; ++j) {
            const GraphRef<OGraph>& object = drawObjects[rectObjects[j]];
            if (!isLiveGraph(object)) continue;  // disposed of while the frame was drawn
            GraphRect r{double(d.left), double(d.top), double(d.right), double(d.bottom)};
            object->draw(r);
        }
    }
    for (const platform::Rect& d : dirtyRects) {
        const platform::Rect p = toDrawingPixels(d);
        if (p.empty()) continue;
        presentRects.push_back(p);
        counters.presented += uint64_t(p.right - p.left) * (p.bottom - p.top) * 4;
    }
    ++counters.frames;
    dirtyRects.clear();
    dirtyGrid.clear();
    work.clear();
    return presentRects;
}

void FrameComposer::discardFrame() {
    pendingChanges.clear();
    dirtyRects.clear();
    dirtyGrid.clear();
}

void FrameComposer::clear() {
    pendingChanges.clear();
    dirtyRects.clear();
    dirtyGrid.clear();
    displaySet.clear();
    drawList.clear();
    drawListStale = true;
}

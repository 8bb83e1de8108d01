/*
 * Measures and draws one line of text, with an optional edge around the letters and a selected
 * run. The setters for text, font and edge go through measure(), which takes the sizes from the
 * window and, with autoSize on, resizes the object. Without a window the measured size is just the
 * object's own width and height, so attach measures again. A field written directly has no effect
 * on the size until the next measure().
 */
#include "ui/Otext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/OWindow.h"

OText::OText(const char* t) : text(t ? t : "") {}

void OText::unload() {
    text.clear();
    measuredWidth = 0;
    measuredHeight = 0;
    OBitmap::unload();
}

void OText::attach(OWindow* w) {
    OBitmap::attach(w);
    measure();
}

OGraph* OText::clone() {
    auto* copy = new OText();
    copy->copyFrom(this);
    copy->autoSize = autoSize;
    copy->selectionBackground = selectionBackground;
    copy->selectionColour = selectionColour;
    copy->font = font;
    copy->outline = outline;
    copy->outlineColour = outlineColour;
    // Comes last because setText measures and needs the copied font and outline in place. The
    // selection is not copied.
    copy->setText(text.c_str());
    return copy;
}

bool OText::setSize(double w, double h, double d) {
    if (autoSize) return OBitmap::setSize(measuredWidth, measuredHeight, d);
    return OBitmap::setSize(w, h, d);
}

void OText::measure() {
    if (window) {
        const char* s = text.empty() ? "W" : text.c_str();
        // The edge adds its width on both sides: a text 40 wide with outline 2 measures 44.
        measuredWidth = window->textWidth(s, font) + 2 * outline;
        measuredHeight = window->textHeight(s, font) + 2 * outline;
        if (autoSize) setSize(measuredWidth, measuredHeight, depth);
    } else {
        measuredWidth = width;
        measuredHeight = height;
    }
}

void OText::setText(const char* t) {
    bool wasVisible = visible;
    if (wasVisible) setVisible(false);
    text = t ? t : "";
    measure();
    if (wasVisible) setVisible(true);
}

void OText::setFont(const FontRecord& f) {
    font = f;
    measure();
}

void OText::setOutline(int width, uint32_t colour) {
    outline = std::max(width, 0);
    outlineColour = colour;
    measure();
}

void OText::shrinkToWidth(double maxWidth, int smallest) {
    if (!window) return;
    // A negative height is the letters' own size, a positive one the line's: both shrink
    // towards zero.
    const int sign = font.height < 0 ? -1 : 1;
    // Each step measures again, and the loop stops at `smallest` even if the text is still too
    // wide. A height of -16 becomes -15, one of 16 becomes 15; the edge keeps its width.
    while (measuredWidth > maxWidth && std::abs(font.height) > smallest) {
        font.height -= sign;
        measure();
    }
}

void OText::setSelection(int a, int b) {
    bool wasVisible = visible;
    if (wasVisible) setVisible(false);
    int length = static_cast<int>(text.size());
    selectionStart = std::clamp(std::min(a, b), 0, length);
    selectionEnd = std::clamp(std::max(a, b), 0, length);
    if (wasVisible) setVisible(true);
}

// Needs a window, which the callers check first. The edge is not included.
int OText::prefixWidth(size_t count) const {
    return window->textWidth(text.substr(0, count).c_str(), font);
}

CharExtent OText::characterExtent(int index) const {
    CharExtent e;
    e.bottom = static_cast<int>(height);
    if (!window || text.empty() || index < 0) return e;
    if (static_cast<size_t>(index) >= text.size()) {
        e.left = e.right = prefixWidth(text.size());
    } else {
        e.left = prefixWidth(index);
        e.right = prefixWidth(index + 1);
    }
    return e;
}

int OText::characterAt(int px) const {
    if (!window || px < 0 || text.empty()) return 0;
    int length = static_cast<int>(text.size());
    int left = 0;
    for (int i = 0; i < length; ++i) {
        // Measures the whole prefix, so the cells match characterExtent. With prefix widths 10 and
        // 18, px 9 is character 0 and px 10 is character 1; px 18 in that two-letter text gives 2,
        // the length.
        int right = prefixWidth(i + 1);
        if (left <= px && px < right) return i;
        left = right;
    }
    return length;
}

void OText::draw(GraphRect& r) {
    if (!visible || !window || text.empty()) return;
    if (parent && isLiveGraph(parent) && !parent->visible) return;
    clipToBounds(r);
    if (r.empty()) return;
    if (selectionStart < 0) selectionStart = 0;
    int length = static_cast<int>(text.size());
    TextBox box;
    box.width = width - 2 * outline;
    box.height = height - 2 * outline;
    box.wholeText = text.c_str();
    box.selectionColour = selectionColour;
    box.selectionBackground = selectionBackground;
    const auto x = static_cast<int32_t>(std::trunc(absX)) + outline;
    const auto y = static_cast<int32_t>(std::trunc(absY)) + outline;
    if (outline > 0) {
        // The edge: the words in the edge's colour, shifted to every point within its width.
        FontRecord edge = font;
        edge.colour = outlineColour;
        // Outline 1 gives 2, which admits all eight neighbours. Outline 2 gives 6, which admits
        // the offset (2, 1) at 5 and leaves out the corner (2, 2) at 8.
        const int reach = outline * outline + outline;  // a round edge, not a square one
        for (int dy = -outline; dy <= outline; ++dy)
            for (int dx = -outline; dx <= outline; ++dx)
                if ((dx || dy) && dx * dx + dy * dy <= reach)
                    window->drawText(&box, text.c_str(), edge, x + dx, y + dy, &r, 0, 0);
    }
    // Drawn last, over the edge. setText leaves the selection as it was, so both ends are cut to
    // the present length: 5 to 8 in a text of 3 becomes 3 to 3, an empty run.
    window->drawText(&box, text.c_str(), font, x, y, &r, std::min(selectionStart, length),
                     std::min(selectionEnd, length));
}

OText* addText(OWindow* window, const std::string& text, int height, uint32_t colour, double x,
               double y, int weight, double z) {
    auto* t = new OText(text.c_str());
    FontRecord font;
    font.height = height;
    font.colour = colour;
    font.weight = weight;
    t->setFont(font);
    t->moveTo(x, y, z);
    // Added last, so the object joins the window with its font and place already set.
    window->addGraph(t);
    return t;
}

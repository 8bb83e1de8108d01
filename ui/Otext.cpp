#include "ui/Otext.h"

#include <algorithm>
#include <cmath>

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
        measuredWidth = window->textWidth(s, font);
        measuredHeight = window->textHeight(s, font);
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

void OText::setSelection(int a, int b) {
    bool wasVisible = visible;
    if (wasVisible) setVisible(false);
    int length = static_cast<int>(text.size());
    selectionStart = std::clamp(std::min(a, b), 0, length);
    selectionEnd = std::clamp(std::max(a, b), 0, length);
    if (wasVisible) setVisible(true);
}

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
    box.width = width;
    box.height = height;
    box.wholeText = text.c_str();
    box.selectionColour = selectionColour;
    box.selectionBackground = selectionBackground;
    window->drawText(&box, text.c_str(), font, static_cast<int32_t>(std::trunc(absX)),
                     static_cast<int32_t>(std::trunc(absY)), &r, std::min(selectionStart, length),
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
    window->addGraph(t);
    return t;
}

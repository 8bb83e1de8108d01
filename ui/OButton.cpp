/*
 * Copies runs of frames from one clip into three child clips, and showLook switches between them
 * by the state flags. A copy finds its children again by position, so the order normal, hover,
 * pressed, label group binds the constructor, adoptChildren and derived controls alike.
 * updateState settles the look before the base class deals with the flags. placeLabel only stores
 * where the words belong; layoutLabel applies that at each look change, once the label has a
 * window to be measured in.
 */
#include "ui/OButton.h"

#include <algorithm>
#include <cmath>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "ui/Otext.h"
#include "ui/PlaqueWords.h"

namespace {

// A clip of copies of the frames [first, end) of `source`, at its frame rate.
OClip* sliceOf(OClip* source, int first, int end) {
    // Dead frames and frames that give no clone are skipped, so the clip may hold fewer than `end
    // - first` frames, or none; showLook checks for that.
    auto* clip = new OClip();
    clip->frameRate = source->frameRate;
    for (int i = first; i < end; ++i) {
        OGraph* f = source->frames[size_t(i)];
        if (!isLiveGraph(f)) continue;
        if (OGraph* copy = f->clone()) {
            copy->commands.clear();  // a look is one still picture, whatever the file played
            clip->addChild(copy);
        }
    }
    return clip;
}

}  // namespace

OButton::OButton(const char* labelText, const char* clipPath, int normalFirst, int hoverFirst,
                 int pressedFirst, bool canFocus) {
    focusable = canFocus ? 1 : 0;
    auto* source = new OClip();
    if (!source->load(clipPath) || source->frames.empty()) {
        source->unload();
        source->addChild(new OBitmap());  // one empty frame: the button still works
    }
    // A first frame past the end falls back to the last frame. Asked for (0, 1, 2), a two-frame
    // file shows frame 1 for both hover and pressed, and a one-frame file shows frame 0 for all
    // three looks.
    const int d = int(source->frames.size());
    if (d < 3 || pressedFirst >= d) pressedFirst = d - 1;
    if (d < 2 || hoverFirst >= d) hoverFirst = d - 1;
    if (normalFirst >= d) normalFirst = d - 1;
    normalFirst = std::max(normalFirst, 0);
    hoverFirst = std::max(hoverFirst, 0);
    pressedFirst = std::max(pressedFirst, 0);

    // A look runs up to the first frame of the next one, or takes a single frame where the starts
    // do not ascend. With (0, 1, 1) on three frames, normal gets [0, 1), hover [1, 2) and pressed
    // [1, 3).
    normalClip =
        sliceOf(source, normalFirst, normalFirst >= hoverFirst ? normalFirst + 1 : hoverFirst);
    hoverClip =
        sliceOf(source, hoverFirst, hoverFirst >= pressedFirst ? hoverFirst + 1 : pressedFirst);
    pressedClip = sliceOf(source, pressedFirst, d);
    frameRate = source->frameRate;
    // The looks hold clones, so the source can go once its frame rate has been read.
    source->release();
    hoverClip->setVisible(false);
    pressedClip->setVisible(false);
    addChild(normalClip);
    addChild(hoverClip);
    addChild(pressedClip);

    label = new OText(labelText);
    FontRecord font;
    font.height = 20;
    font.weight = 400;
    label->setFont(font);
    label->align = alignLeft | alignRight | alignTop | alignBottom;
    labelGroup = new OGroup();
    labelGroup->align = alignLeft | alignRight | alignTop | alignBottom;
    // In front of the looks, whichever way the depths of the children were last worked out
    // (summed down the tree when attached, the parent's own depth when the button moves).
    labelGroup->z = labelDepth;
    labelGroup->addChild(label);
    addChild(labelGroup);

    if (!(width > 0 && height > 0)) {
        width = 60;
        height = 30;
        depth = 0;
    }
    // Must follow the size fallback above: a 60 x 30 button gives the label group 54 x 24.
    labelGroup->setSize(width - 6, height - 6, depth > 6 ? depth - 6 : 0);
    labelGroup->applyAlign();
    // While this constructor runs, C++ calls the OButton version here even when an OEdit is being
    // built.
    updateState();
}

// A child that is absent or of another type leaves its field null. The label is the first child of
// its group, so derived controls must add theirs after it.
void OButton::adoptChildren() {
    auto at = [this](size_t i) -> OGraph* { return i < frames.size() ? frames[i].get() : nullptr; };
    normalClip = dynamic_cast<OClip*>(at(0));
    hoverClip = dynamic_cast<OClip*>(at(1));
    pressedClip = dynamic_cast<OClip*>(at(2));
    labelGroup = dynamic_cast<OGroup*>(at(3));
    label = nullptr;
    if (labelGroup && !labelGroup->frames.empty())
        label = dynamic_cast<OText*>(labelGroup->frames.front().get());
}

// The children have to be in `copy` before adoptChildren can look them up. The label's place goes
// along so that the copy fits its words again when it is attached.
void OButton::fillButtonClone(OButton* copy) {
    fillControlClone(copy);
    copy->adoptChildren();
    copy->place_ = place_;
}

OGraph* OButton::clone() {
    auto* copy = new OButton();
    fillButtonClone(copy);
    return copy;
}

void OButton::unload() {
    normalClip = hoverClip = pressedClip = nullptr;
    labelGroup = nullptr;
    label = nullptr;
    OControl::unload();
}

bool OButton::notifyChanged(OGraph* changed, uint8_t removal, GraphRect) {
    return OControl::notifyChanged(changed, removal, screenRect());
}

// The new words may be wider or narrower than the old, so showLook fits and centres them again.
void OButton::setText(const char* text) {
    if (!isLiveGraph(label)) return;
    label->setText(text);
    showLook();
}

// With a place set by placeLabel, the height, weight and colour given here last only until the
// next layoutLabel, which overwrites those three.
void OButton::setFont(const FontRecord& font) {
    if (isLiveGraph(label)) label->setFont(font);
}

std::string OButton::getText() {
    return isLiveGraph(label) ? std::string(label->getText()) : std::string();
}

void OButton::showLook() {
    // With the mouse button down but the pointer elsewhere, the button shows hover if it has the
    // focus and normal if not.
    const bool held = (stateFlags & mouseDown) && (stateFlags & over);
    const bool hovered =
        ((stateFlags & over) && !(stateFlags & mouseDown)) || (stateFlags & focused);
    OClip* chosen = held || (stateFlags & enterDown) ? pressedClip
                    : hovered                        ? hoverClip
                                                     : normalClip;
    layoutLabel(chosen == hoverClip, chosen == pressedClip);
    // An empty look leaves the one shown before in place, so the button does not vanish.
    if (!isLiveGraph(chosen) || chosen->frames.empty()) return;
    for (OClip* c : {normalClip, hoverClip, pressedClip})
        if (c != chosen && isLiveGraph(c)) c->setVisible(false);
    chosen->goToFrame(0, true);
    chosen->setVisible(true);
}

void OButton::attach(OWindow* w) {
    OControl::attach(w);
    if (w) showLook();
}

void OButton::placeLabel(double cx, double cy, double maxWidth, int size, uint32_t ink,
                         uint32_t hoverInk) {
    place_ = {cx, cy, maxWidth, size, ink, hoverInk};
    if (!isLiveGraph(label) || !isLiveGraph(labelGroup)) return;
    // The words stand where they are put, not centred by the group.
    labelGroup->align = OGraph::Align{};
    // The group covers the button from its corner, so label coordinates equal those of the picture
    // and `cx`, `cy` need no conversion.
    labelGroup->moveTo(0, 0, labelGroup->z);
    labelGroup->setSize(width, height, depth);
    label->align = OGraph::Align{};
    label->setOutline(1, label->outlineColour);
    showLook();
}

void OButton::layoutLabel(bool hovered, bool pressed) {
    if (place_.maxWidth <= 0 || !isLiveGraph(label) || !label->window) return;
    FontRecord font = label->font;
    // Starts from the full size each time, so shrinking never adds up and a shorter text gets its
    // size back.
    font.height = -place_.size;
    font.weight = 700;
    font.colour = hovered ? place_.hoverInk : place_.ink;
    const bool wasVisible = label->visible;
    if (wasVisible) label->setVisible(false);
    label->setFont(font);
    label->shrinkToWidth(place_.maxWidth);
    // Rounding keeps the words on whole pixels: centred on 50, a label 31 wide starts at 34.5,
    // rounded to 35.
    label->moveTo(std::round(place_.cx - label->width / 2),
                  std::round(place_.cy - label->height / 2) + (pressed ? 1 : 0), label->z);
    if (wasVisible) label->setVisible(true);
}

// Without a window no look is switched here; attach catches up through showLook.
void OButton::updateState() {
    if (window && uint8_t(reportedFlags) != stateFlags) showLook();
    OControl::updateState();
}

OButton* makeBlankButton(const char* label, int size, bool focusable) {
    auto* b = new OButton(label, "CLP\\btBlank.clp", 0, 1, 2, focusable);
    b->setSounds("over", "over");
    // The plaque fills the whole picture; its words stand as on the worded buttons.
    b->placeLabel(b->width / 2 - 0.5, b->height / 2 - 1, b->width - 12, size, plaqueInk,
                  plaqueHoverInk);
    return b;
}

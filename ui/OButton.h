#pragma once
// A push button drawn from one clip file: the file's frames are cut into a normal, a hover
// and a pressed look, with a centred text label on top. A file that cannot be read still
// gives a 60 x 30 button that can be clicked and focused.

#include <string>

#include "engine/GraphRef.h"
#include "engine/OClip.h"
#include "ui/Ocontrol.h"
#include "ui/Otext.h"

class OButton : public OControl {
  public:
    // Loads the clip ("CLP\btOk.clp") and cuts its frames at the three first frames given:
    // (0, 1, 2) for three-frame buttons, (0, 1, 1) for check box states, (0, 0, 0) for a
    // decoration that never changes its look.
    OButton(const char* label, const char* clipPath, int normalFirst, int hoverFirst,
            int pressedFirst, bool focusable);

    // --- Graph operations -------------------------------------------------------------
    // Drops the sounds and every look and the label.
    void unload() override;
    // A copy with clones of the three looks and the label, the same sounds and focus rule.
    OGraph* clone() override;
    // Shown, any change inside the button redraws the whole button.
    bool notifyChanged(OGraph* changed, uint8_t removal, GraphRect r) override;

    // --- Control operations -----------------------------------------------------------
    void setText(const char* text) override;
    void setFont(const FontRecord& font) override;
    std::string getText() override;
    // Pressed look while held with the pointer on it (or Enter held), hover look while the
    // pointer is over it or it has the focus, else normal; then the events.
    void updateState() override;

    // Attached, the label written on the plaque is measured and fitted (placeLabel).
    void attach(OWindow* w) override;

    // --- Own operations ---------------------------------------------------------------
    // Shows the look that matches the flags now, without reporting anything.
    void showLook();
    // Writes the label as the words of the game's plaques: centred on (cx, cy) of the
    // button's picture, bold at `size` pixels in `ink` with a dark edge, in `hoverInk` while
    // the pointer is over the button or it has the focus, a pixel lower while it is pressed.
    // Words wider than `maxWidth` are written smaller until they fit.
    void placeLabel(double cx, double cy, double maxWidth, int size, uint32_t ink,
                    uint32_t hoverInk);

    // --- Fields -------------------------------------------------------------------------
    // The button's four children, in this order (each reads as none once it is gone).
    GraphRef<OClip> normalClip;
    GraphRef<OClip> hoverClip;
    GraphRef<OClip> pressedClip;
    GraphRef<OGroup> labelGroup;
    GraphRef<OText> label;  // the text inside the label group

  protected:
    // Depth of the label group inside the button: nearer than the looks.
    static constexpr double labelDepth = -2;
    // An empty button, for copies and for derived controls that build their own.
    OButton() = default;
    // Takes the first four children as the looks and the label group.
    void adoptChildren();
    // Copies the sounds, focus rule and children of this button into `copy`.
    void fillButtonClone(OButton* copy);

  private:
    // Where placeLabel put the words (maxWidth 0: centred on the whole picture instead).
    struct LabelPlace {
        double cx = 0, cy = 0, maxWidth = 0;
        int size = 0;
        uint32_t ink = 0, hoverInk = 0;
    } place_;
    // Fits and places the label for the look shown (hovered, pressed or neither).
    void layoutLabel(bool hovered, bool pressed);
};

// A push button on the blank plaque (btBlank), its label written as the words of the worded
// buttons are, `size` pixels high, hovering and pressing with the "over" sound; not yet
// placed or added to a window.
OButton* makeBlankButton(const char* label, int size, bool focusable);

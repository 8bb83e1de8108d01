#pragma once
// How a window hands the player's input to its controls: the controls attached to it in
// order, the one with the keyboard focus and the one holding the pointer (the capture), the
// clipboard shortcuts and Tab. Coordinates are the window's logical ones; each control hears
// them relative to its own top-left. A control that is gone is never asked again.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/GraphRef.h"

class OControlInput;
class OGraph;

class WindowInput {
  public:
    // `systemCapture` keeps the system's pointer on the window while a control holds the
    // capture (true) or lets it go (false).
    explicit WindowInput(std::function<void(bool held)> systemCapture);

    // The attached controls, in the order they were attached.
    const std::vector<OControlInput*>& controls() const { return controls_; }
    // Whether the object is one of the attached controls.
    bool holds(const OGraph* g) const;
    // Attaches the control (`g` is its graph object) and returns how many there are now.
    int32_t add(OControlInput* c, OGraph* g);
    // Detaches the control whose graph object is `g`, renumbering the ones after it (their
    // order counts down by one). False when it was not attached.
    bool remove(OGraph* g);
    // The object `g` is going: the focus and the capture let go of it and of what it holds.
    void letGoOf(OGraph* g);
    // Forgets the focus and the capture without telling anyone (the window is ending).
    void dropFocusAndCapture();
    // Detaches every control and returns their graph objects for the window to release.
    std::vector<GraphRef<OGraph>> clear();

    // One tick of every control that still exists.
    void tick(uint32_t now);
    // The pointer moved: the capture hears it first, then the control under it.
    void mouseMove(int x, int y);
    // A key or button went down or up, or a character was typed: a button to the capture,
    // a key to the focus (the clipboard shortcuts as copy, cut and paste); Tab with no focus
    // moves the focus on.
    void keyDown(int code, int x, int y);
    void keyUp(int code, int x, int y);
    void charInput(char ch);

    // The control holding the pointer and the one with the keyboard focus (none: null).
    OControlInput* capture() const { return capture_; }
    OControlInput* focus() const { return focus_; }
    // Gives the capture or the focus to the control (null: nobody); both the old and the
    // new one hear of it. A control that cannot take the focus is refused.
    void setCapture(OControlInput* c);
    void setFocus(OControlInput* c);
    // Tab: the focus goes to the next focusable control (none after the last).
    void focusNext();
    // Whether a control lies under the logical point.
    bool onControl(int x, int y) const;

  private:
    std::function<void(bool)> systemCapture_;
    std::vector<OControlInput*> controls_;
    std::vector<GraphRef<OGraph>> controlGraphs_;  // the graph object of each control
    OControlInput* focus_ = nullptr;
    OControlInput* capture_ = nullptr;
    GraphRef<OGraph> captureGraph_;  // the graph objects of the capture and focus
    GraphRef<OGraph> focusGraph_;    // controls, to tell whether they still exist
};

#pragma once
// What a window asks of a control when it routes the player's input. The
// toolkit's OControl derives from OGroup and from this; the engine only sees
// this side of it, so it needs nothing of the toolkit.

#include <cstdint>

class OGraph;

class OControlInput {
  public:
    virtual ~OControlInput() = default;

    // Whether the point (relative to the control's top-left) lies on the control.
    virtual bool hitTest(int x, int y) = 0;
    // Pointer moves, key and button presses, in the control's own coordinates.
    virtual void mouseMove(int x, int y) = 0;
    virtual void keyDown(int code, int x, int y) = 0;
    virtual void keyUp(int code, int x, int y) = 0;
    virtual void charInput(char ch) = 0;
    // The clipboard shortcuts (Ctrl+C, Ctrl+X, Ctrl+V and their Insert forms).
    virtual void copy() = 0;
    virtual void cut() = 0;
    virtual void paste() = 0;
    // The window's capture or focus control changed to `control` (possibly none).
    virtual void captureChanged(OControlInput* control) = 0;
    virtual void focusChanged(OControlInput* control) = 0;
    // The control as a graph object (its position, parents and liveness).
    virtual OGraph* controlGraph() = 0;

    // Whether the control may take the keyboard focus.
    uint8_t focusable = 0;
};

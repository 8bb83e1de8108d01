#pragma once
// The one-line text field (the player's name in the score table): a button whose label
// can be typed into, with a blinking caret, a selection made with Shift+arrows or the mouse,
// the usual editing keys, copy, cut and paste through the desktop's clipboard, and a text
// that scrolls when it is wider than the field.

#include <cstddef>

#include "ui/OButton.h"

class OEdit : public OButton {
  public:
    // Bits of `selecting`.
    static constexpr uint8_t selectingByMouse = 1, selectingByKeys = 2;

    // As a button; the text is left-aligned and the caret stands at its end.
    OEdit(const char* text, const char* clipPath, int normalFirst, int hoverFirst, int pressedFirst,
          bool focusable);

    // --- Graph operations -------------------------------------------------------------
    // Once in a window the caret takes the text's height and finds its place again.
    void attach(OWindow* w) override;
    // A copy with the same text, caret position and limits.
    OGraph* clone() override;

    // --- Control operations -----------------------------------------------------------
    // Replaces the text (cut to `maxLength`, without control characters); caret at the end.
    void setText(const char* text) override;
    void setFont(const FontRecord& font) override;
    // Shows the caret while the field has the focus, then as a button.
    void updateState() override;
    // Puts the selected characters on the clipboard.
    void copy() override;
    void cut() override;
    // Replaces the selection by the clipboard's text (control characters dropped, cut so
    // the field never holds more than `maxLength`).
    void paste() override;
    // While a mouse selection is under way, the selection follows the pointer.
    void mouseMove(int x, int y) override;
    // Left button places the caret; Backspace, Delete, Home, End, Left, Right edit and move;
    // Ctrl+A selects the whole text.
    void keyDown(int code, int x, int y) override;
    void keyUp(int code, int x, int y) override;
    // Types a character (nothing for control characters or a full field).
    void charInput(char ch) override;

    // --- Own operations ---------------------------------------------------------------
    // Moves the caret to `index` (clamped to the text), scrolling the text so the caret
    // stays inside the field; with Shift+arrow or the left button held it selects.
    void setCaret(int index);
    // Selects the whole text, the caret at its end: what is typed next replaces it.
    void selectAll();
    // The selected characters [start, end).
    void selection(int& start, int& end) const;

    // --- Fields -------------------------------------------------------------------------
    int caretIndex = 0;
    uint8_t redrawPending = 1;
    uint8_t selecting = 0;
    size_t maxLength = 50;  // the most characters the field holds (a player's name)
    GraphRef<OClip> caret;  // the blinking caret inside the label group

  protected:
    OEdit() = default;

  private:
    // Builds the caret's two frames (drawn, blank) at its current height.
    void buildCaret(double caretHeight);
    // The caret takes the text's height (at most the field's) and is placed again.
    void refitCaret();
    // Deletes the selection if there is one, else the character at `i`.
    void deleteAt(int i);
    // Removes the selected characters; false when nothing was selected.
    bool deleteSelection();
    // Stores a new text and puts the caret at `index`; the selection stays within the text.
    void replaceText(const std::string& text, int index);
    int textLength() const;
    int anchor = 0;  // where the selection under way started
};

#pragma once
// The pack's title asked for in the editor (F2, or a click on the caption): a small window in
// the game's art with the title in a text field, OK keeping what was typed and Cancel the title
// as it was.

#include <string>

#include "engine/CallOnce.h"
#include "ui/Wndyesno.h"

class OEdit;

class OWndPackTitle : public OWndYesNo {
  public:
    // The window's logical size.
    static constexpr int width = 420, height = 180;

    // A question over the editor `owner` with `title` in the field, selected.
    OWndPackTitle(OWindow* owner, std::string title);

    void buildContent() override;
    // OK hands the title typed over and closes; Cancel closes without it.
    void command(const ControlEvent& event) override;
    // Enter in the field is OK; Escape is Cancel.
    void keyDown(int code, int x, int y) override;

    // Told the title in the field (as typed; the pack cleans it) when OK or Enter takes it.
    CallOnce<const std::string&> whenTitled;

    OEdit* field = nullptr;

  private:
    void take();
    std::string title_;
};

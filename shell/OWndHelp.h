#pragma once
// The help page: how to steer Grubler, what the strength meter does, how holes catch
// monsters, and a still picture and a few lines for every monster and widget. It opens over
// the game window from the help button or F1; Play or Escape closes it. A second page, behind
// the Keys button, lists every key and gamepad button of the game.

#include <vector>

#include "ui/Wndyesno.h"

class OButton;
class OGraph;

class OWndHelp : public OWndYesNo {
  public:
    // The page over the game window (780 x 580, sized by the opener).
    explicit OWndHelp(OWindow* owner) : OWndYesNo(owner) {}
    // The Play button, the heading, the thirteen pictures and the text; the Keys button and
    // the hidden table of keys.
    void buildContent() override;
    bool closeContents() override;
    // Keys shows the table of keys, Back the first page again; Play closes.
    void command(const ControlEvent& event) override;

    // Shows page 0 (how to play) or page 1 (the keys).
    void showPage(int page);

    int page = 0;
    OButton* keysButton = nullptr;  // on the first page: to the keys
    OButton* backButton = nullptr;  // on the keys page: back to the first
    std::vector<OGraph*> pages[2];  // what each page shows

  private:
    // Builds the table of keys and gamepad buttons, hidden.
    void buildKeysPage();
};

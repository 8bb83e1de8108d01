#pragma once
// A notice the game gives the player and waits for: a modal window over its owner with a few
// centred paragraphs and one OK button (Enter or Escape closes it too).

#include <string>
#include <vector>

#include "ui/Wndyesno.h"

class OWndNotice : public OWndYesNo {
  public:
    // A notice of `paragraphs` over `owner`, sized by windowSetup().
    OWndNotice(OWindow* owner, std::vector<std::string> paragraphs);
    // The paragraphs from the top, 18 high, white and centred; OK below them.
    void buildContent() override;

  private:
    std::vector<std::string> paragraphs_;
};

// Shows a notice of `paragraphs` over `owner` in a window 460 x 170; false when none could open.
bool showNotice(OWindow* owner, std::vector<std::string> paragraphs);

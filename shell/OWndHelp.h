#pragma once
// The help page: how to steer Grubler, what the strength meter does, how holes catch
// monsters, and a still picture and a few lines for every monster and widget. It opens over
// the game window from the help button or F1; Play or Escape closes it.

#include "ui/Wndyesno.h"

class OWndHelp : public OWndYesNo {
  public:
    // The page over the game window (780 x 580, sized by the opener).
    explicit OWndHelp(OWindow* owner) : OWndYesNo(owner) {}
    // The Play button, the heading, the thirteen pictures and the text.
    void buildContent() override;
};

#pragma once
// "Start a new game?" before F2 throws away a game under way: the quit question's look,
// OK starting the new game and Cancel going back to the paused game.

#include "ui/Wndyesno.h"

class OWndNewGame : public OWndYesNo {
  public:
    explicit OWndNewGame(OWindow* owner) : OWndYesNo(owner) {}
    void buildContent() override;
};

#pragma once
// A try of the field being edited: the game window playing one level from its start at the
// skill of the variant shown, as the player would play it. It saves nothing (no state.dat, no
// name for the score table); Escape, a won level or the end of the hero's lives closes it, and
// the editor that opened it goes on where it was.

#include "engine/CallOnce.h"
#include "shell/Game.h"

class OTryWindow : public OGameWindow {
  public:
    // A try at `skill` of level `level` (0-based) of the level set in play.
    OTryWindow(int level, int skill);

    // Called once when the try's window has closed.
    CallOnce<> whenClosed;

    bool closeContents() override;
    // After a won level or GAME OVER, the last moment stays a little, then the try closes.
    void tick(uint32_t now) override;
    // Escape ends the try; every other key plays.
    void keyDown(int code, int x, int y) override;
    // A try asks for no name for the score table.
    void mouseMove(int x, int y) override;

  protected:
    void chooseStart() override;

  private:
    int level_, skill_;
    int holdTicks_ = -1;
};

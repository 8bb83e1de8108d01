#pragma once
// The choice of the levels to play (F3 in the game): the game's own levels or one of the
// player's level packs, Up and Down moving the choice, OK (or Enter) taking it. A new game on
// the chosen levels starts once the window has closed; the game left is saved first.

#include <string>
#include <vector>

#include "engine/CallOnce.h"
#include "ui/Wndyesno.h"

class OText;

class OWndLevelChoice : public OWndYesNo {
  public:
    // The most entries the window lists: the game's own levels and the first packs found.
    static constexpr int kMaxEntries = 8;

    // A choice over `owner` among the game's own levels and the packs in `packsFolder`;
    // `current` is the folder of the pack in play (empty for the game's own levels).
    OWndLevelChoice(OWindow* owner, const std::string& packsFolder, const std::string& current);

    // The height the window needs for the packs of `packsFolder`.
    static int heightFor(const std::string& packsFolder);

    void buildContent() override;
    // Up and Down move the choice; Enter takes it, Escape keeps the levels in play.
    void keyDown(int code, int x, int y) override;
    // OK asks for the levels chosen.
    void command(const ControlEvent& event) override;

    // Told the folder of the levels taken (empty for the game's own levels) when OK or Enter
    // takes the choice; Escape or closing the window tells nothing.
    CallOnce<const std::string&> whenChosen;

  private:
    void showChoice();
    void take();

    std::vector<std::string> folders_;  // "" for the game's own levels, then the packs
    std::vector<std::string> names_;
    std::vector<OText*> lines_;
    int chosen_ = 0;
};

#pragma once
// The words of the game window's bottom panel, written by the game in the player's language
// over the panel's picture: the captions of the lives, the score and the level, and the key
// legend on the plate between the lives and the counters, which shows the keys the player
// chose for walking, climbing, digging and filling.

#include <vector>

class KeyBindings;
class OGraph;
class OWindow;

class PanelWords {
  public:
    // Writes the captions and the legend of `keys` on the panel of `window`.
    void make(OWindow* window, const KeyBindings& keys);
    // Shows `keys` in the legend in place of the keys it showed; nothing before make.
    void showKeys(const KeyBindings& keys);
    // The words belong to the window once made; it releases them when it closes.
    void forget();

  private:
    OWindow* window_ = nullptr;
    std::vector<OGraph*> legend_;  // the caps and words the legend shows now
};

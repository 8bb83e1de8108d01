#pragma once
// The lives display: one small hero figure per life left. It shows the lives the game keeps.

#include <vector>

class OClip;
class OWindow;

class LivesScreen {
  public:
    // Three figures from (x, y), 58 pixels apart, attached to `window`, showing `lives`.
    LivesScreen(OWindow* window, int x, int y, int lives);
    // Releases the figures.
    ~LivesScreen();

    LivesScreen(const LivesScreen&) = delete;
    LivesScreen& operator=(const LivesScreen&) = delete;

    // Sets the lives (at most 3, at least 0) and shows one figure per life.
    void setLives(int n);

    std::vector<OClip*> figures;  // left to right
    int lives = 0;                // the lives shown
};

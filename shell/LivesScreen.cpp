/*
 * Makes three stopped copies of one clip and turns a life count into how many of them are visible.
 * The constructor places the copies and lets setLives choose which show; the destructor releases
 * them.
 */
#include "shell/LivesScreen.h"

#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "shell/GameLayout.h"
#include "world/ClipLibrary.h"

namespace {
constexpr int kFigures = 3;
constexpr int kFigureSpacing = 58;
constexpr int kFigureFrame = 22;
}  // namespace

// Three figures always, so that lives gained later than a saved game with fewer can show.
LivesScreen::LivesScreen(OWindow* window, int x, int y, int lives) {
    for (int i = 0; i < kFigures; ++i) {
        OClip* figure = copyOfClip("Grubler");
        figure->moveTo(x + kFigureSpacing * i, y, gamelayout::kHudDepth);
        figure->playToFrameAndStop(kFigureFrame, true);
        figures.push_back(figure);
        if (window) window->addGraph(figure);
    }
    setLives(lives);
}

LivesScreen::~LivesScreen() {
    for (OClip* figure : figures) releaseClipCopy(figure);
}

void LivesScreen::setLives(int n) {
    // Clamped first: 5 becomes 3 and -1 becomes 0. With 2, figures 0 and 1 show.
    lives = n > kFigures ? kFigures : (n < 0 ? 0 : n);
    for (int i = 0; i < static_cast<int>(figures.size()); ++i) figures[i]->setVisible(i < lives);
}

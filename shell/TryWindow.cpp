#include "shell/TryWindow.h"

#include "engine/platform/Platform.h"
#include "world/GameSpace.h"

OTryWindow::OTryWindow(int level, int skill) : level_(level), skill_(skill) {
    savesGame = false;
    demo.enabled = false;
}

void OTryWindow::chooseStart() {
    gameValues.skill = skill_;
    gameSpace->currentLevel = level_;
    world.score = 0;
    world.levelStartScore = 0;
    world.livesLeft = 3;
}

bool OTryWindow::closeContents() {
    const bool closed = OGameWindow::closeContents();
    whenClosed();
    return closed;
}

void OTryWindow::tick(uint32_t now) {
    nameEntryPending = false;
    scoresAfterEntry = false;
    // A won level moves the level set on and starts the next level a second later: the try
    // ends before that; GAME OVER stays a little longer.
    if (holdTicks_ == -1 && gameSpace->currentLevel != level_)
        holdTicks_ = frameRate() * 4 / 5;
    else if (holdTicks_ == -1 && world.playState == gameOver)
        holdTicks_ = 2 * frameRate();
    if (holdTicks_ == 0) {
        holdTicks_ = -2;
        postClose();
    } else if (holdTicks_ > 0) {
        --holdTicks_;
    }
    OGameWindow::tick(now);
}

void OTryWindow::keyDown(int code, int x, int y) {
    if (code == platform::vk::Escape) {
        postClose();
        return;
    }
    OGameWindow::keyDown(code, x, y);
}

void OTryWindow::mouseMove(int x, int y) {
    nameEntryPending = false;
    scoresAfterEntry = false;
    OGameWindow::mouseMove(x, y);
}

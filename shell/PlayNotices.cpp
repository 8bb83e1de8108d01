#include "shell/PlayNotices.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shell/Game.h"
#include "ui/Otext.h"
#include "world/GameSpace.h"

namespace {

constexpr uint32_t kGold = Banner::kGold, kCream = Banner::kCream, kShadow = Banner::kShadow;
constexpr int kCentreX = 400, kCentreY = 262;  // the middle of the play area
constexpr double kGameOverDepth = -130, kGameOverShadowDepth = -120;

Banner::Line title(const std::string& text, int height = 34) {
    return {text, height, kGold};
}

Banner::Line line(const std::string& text, int height = 20) {
    return {text, height, kCream};
}

}  // namespace

PlayNotices::PlayNotices(OGameWindow* g) : banner(g, kCentreX, kCentreY), game(g) {}

PlayNotices::~PlayNotices() {
    if (gameOverShadow && isLiveGraph(gameOverShadow)) gameOverShadow->release();
}

bool PlayNotices::showGameOver() {
    OText* text = game->gameOverText;
    if (!text || text->window != game) return banner.hide();
    FontRecord font = text->font;
    if (font.height != 52) {
        font.height = 52;
        font.weight = 700;
        font.colour = kGold;
        text->setFont(font);
    }
    const std::string score = "Final score: " + std::to_string(gameValues.score);
    bool changed = banner.show({line(score, 24), line("F2: new game", 20)}, true,
                               wholePixels(text->width), wholePixels(text->height));
    const double x = kCentreX - std::floor(text->width / 2), y = banner.reservedTop();
    if (text->x != x || text->y != y || text->z != kGameOverDepth) {
        text->moveTo(x, y, kGameOverDepth);
        changed = true;
    }
    if (!gameOverShadow || !isLiveGraph(gameOverShadow)) {
        gameOverShadow = new OText(text->getText());
        FontRecord dark = font;
        dark.colour = kShadow;
        gameOverShadow->setFont(dark);
        game->addGraph(gameOverShadow);
        changed = true;
    }
    gameOverShadow->moveTo(x + 3, y + 3, kGameOverShadowDepth);
    return changed;
}

bool PlayNotices::refresh() {
    if (game->pendingCommand == GameServices::noCommand) losingLife = false;
    const bool levelWon = game->pendingCommand != GameServices::noCommand && !losingLife;
    if (!levelWon) countStart = -1;
    if (game->playState != OGameWindow::gameOver && gameOverShadow) {
        if (isLiveGraph(gameOverShadow)) gameOverShadow->release();
        gameOverShadow = nullptr;
    }

    if (game->playState == OGameWindow::gameOver) return showGameOver();
    if (levelWon) {
        if (game->pendingCommand != GameServices::nextLevelCommand)
            return banner.show({title("Level complete"), line("That was the last level")}, false);
        // The bonus nextLevel adds: half a point per whole second left.
        const int fps = std::max(game->frameRate, 1);
        const int bonus = game->levelTimer > fps ? (game->levelTimer / fps) / 2 : 0;
        if (countStart < 0) countStart = std::max(game->commandDelay, 1);
        // Counted up over the first three quarters of the frozen second, then held.
        const double done = double(countStart - game->commandDelay) / (countStart * 0.75);
        shownBonus = static_cast<int>(std::lround(bonus * std::min(done, 1.0)));
        return banner.show(
            {title("Level complete"), line("Time bonus: +" + std::to_string(shownBonus))}, false);
    }
    if (game->pendingCommand != GameServices::noCommand) return banner.hide();
    if (game->playState == OGameWindow::paused)
        return banner.show({title("Paused \x97 press an arrow key to go on", 28)}, true);
    if (game->playState == OGameWindow::ready && game->currentField)
        return banner.show({title("Level " + std::to_string(gameSpace->currentLevel + 1)),
                            line("Press an arrow key to start")},
                           false);
    return banner.hide();
}

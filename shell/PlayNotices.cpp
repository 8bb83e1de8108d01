#include "shell/PlayNotices.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/Grubler.h"
#include "engine/Words.h"
#include "shell/Game.h"
#include "shell/GameLayout.h"
#include "ui/Otext.h"
#include "world/GameField.h"
#include "world/GameSpace.h"

namespace {

constexpr uint32_t kGold = Banner::kGold, kCream = Banner::kCream, kShadow = Banner::kShadow;
constexpr int kCentreX = gamelayout::kNoticeX, kCentreY = gamelayout::kNoticeY;
using gamelayout::kPlayBottom;
// Below the walkway of the lowest floor nothing of the field is drawn and nothing moves.
constexpr int kFloorBelowWalkway = 24;
// A two-line notice needs this much room; with less, a slim one-line notice stands in the
// strip that is left.
constexpr int kRoomForPlate = 110;
// The skill's name beside the level counter, in the panel's caption colour, as large as fits
// before the window's edge (4 pixels clear of it).
using gamelayout::kSkillX;
constexpr int kSkillRoom = gamelayout::kWindowWidth - kSkillX - 4;
constexpr int kLargestSkillFont = 15, kSmallestSkillFont = 10;
constexpr uint32_t kSkillInk = Banner::kCream;
// GAME OVER: large, over the final score, with a deeper shadow than a notice's lines.
constexpr int kGameOverHeight = 52, kGameOverShadowOffset = 3;
constexpr int kFinalScoreHeight = 24;
constexpr double kGameOverDepth = gamelayout::kNoticeTextDepth;
constexpr double kGameOverShadowDepth = gamelayout::kNoticeShadowDepth;

Banner::Line title(const std::string& text, int height = Banner::kTitleHeight) {
    return {text, height, kGold};
}

Banner::Line line(const std::string& text, int height = Banner::kLineHeight) {
    return {text, height, kCream};
}

}  // namespace

PlayNotices::PlayNotices(OGameWindow* g)
    : banner(g, kCentreX, kCentreY), poleMark(g), catchMark(g), game(g) {}

bool PlayNotices::followHero() {
    const GameField* field =
        game->world.playState == OGameWindow::gameOver ? nullptr : game->world.field.get();
    const Grubler* hero = game->world.field ? game->world.field->hero : nullptr;
    const bool pole = poleMark.follow(field, hero);
    return catchMark.follow(field, hero) || pole;
}

PlayNotices::~PlayNotices() {
    if (gameOverShadow && isLiveGraph(gameOverShadow)) gameOverShadow->release();
    if (skillCaption && isLiveGraph(skillCaption)) skillCaption->release();
}

bool PlayNotices::showSkill() {
    static const char* const names[] = {N_("Novice"), N_("Expert"), N_("Master")};
    const int skill = gameValues.skill;
    const char* name = skill >= 0 && skill < 3 ? tr(names[skill]) : "";
    if (skillCaption && isLiveGraph(skillCaption) && skillCaption->getText() == std::string(name))
        return false;
    if (!skillCaption || !isLiveGraph(skillCaption)) {
        skillCaption = new OText(name);
        game->addGraph(skillCaption);
    } else {
        skillCaption->setText(name);
    }
    // A long name in another language is drawn smaller, so that it stays inside the panel.
    FontRecord font;
    font.weight = 700;
    font.colour = kSkillInk;
    for (font.height = kLargestSkillFont; font.height >= kSmallestSkillFont; --font.height) {
        skillCaption->setFont(font);
        if (skillCaption->width <= kSkillRoom) break;
    }
    // Right of the level's two digits, on the middle line of their niche.
    skillCaption->moveTo(kSkillX,
                         std::floor(gamelayout::kLevelNicheMiddleY - skillCaption->height / 2),
                         gamelayout::kHudDepth);
    return true;
}

bool PlayNotices::showGameOver() {
    OText* text = game->gameOverText;
    if (!text || text->window != game) return banner.hide();
    FontRecord font = text->font;
    if (font.height != kGameOverHeight) {
        font.height = kGameOverHeight;
        font.weight = 700;
        font.colour = kGold;
        text->setFont(font);
    }
    const std::string score = tr("Final score: %d", game->world.score);
    bool changed = banner.show({line(score, kFinalScoreHeight), line(tr("F2: new game"))}, true,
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
    gameOverShadow->moveTo(x + kGameOverShadowOffset, y + kGameOverShadowOffset,
                           kGameOverShadowDepth);
    return changed;
}

bool PlayNotices::refresh() {
    // Nothing of a notice shows beside or through a dialog over the game.
    const bool covered = game->suspended();
    bool changed = banner.setHidden(covered);
    changed = showSkill() || changed;
    changed = followHero() || changed;
    for (OText* t : {game->gameOverText, gameOverShadow}) {
        if (t && isLiveGraph(t) && t->visible == covered) {
            t->setVisible(!covered);
            changed = true;
        }
    }
    return showNotice() || changed;
}

bool PlayNotices::showFieldNotice(const std::string& heading, const std::string& detail) {
    // The notice of a level on screen stands in the empty rock below its lowest floor, so that
    // it hides no floor and no actor.
    const GameField* field = game->world.field;
    const int fieldBottom = field ? field->cellY(0) + kFloorBelowWalkway : kCentreY;
    const int room = kPlayBottom - fieldBottom;
    if (!field || room >= kRoomForPlate) {
        banner.place(kCentreX, field ? fieldBottom + room / 2 : kCentreY);
        return banner.show({title(heading), line(detail)}, false);
    }
    banner.place(kCentreX, fieldBottom + room / 2, 2);
    return banner.show({{heading + " \x97 " + detail, Banner::kSlimHeight, kGold}}, false);
}

bool PlayNotices::showNotice() {
    banner.place(kCentreX, kCentreY);
    if (game->world.pendingCommand == GameServices::noCommand) losingLife = false;
    const bool levelWon = game->world.pendingCommand != GameServices::noCommand && !losingLife;
    if (!levelWon) countStart = -1;
    if (game->world.playState != OGameWindow::gameOver && gameOverShadow) {
        if (isLiveGraph(gameOverShadow)) gameOverShadow->release();
        gameOverShadow = nullptr;
    }

    if (game->world.playState == OGameWindow::gameOver) return showGameOver();
    if (levelWon) {
        if (game->world.pendingCommand != GameServices::nextLevelCommand)
            return showFieldNotice(tr("Level complete"), tr("That was the last level"));
        // The bonus nextLevel adds: half a point per whole second left.
        const int fps = std::max(game->frameRate(), 1);
        const int bonus = game->world.levelTimer > fps ? (game->world.levelTimer / fps) / 2 : 0;
        if (countStart < 0) countStart = std::max(game->world.commandDelay, 1);
        // Counted up over the first three quarters of the frozen second, then held.
        const double done = double(countStart - game->world.commandDelay) / (countStart * 0.75);
        shownBonus = static_cast<int>(std::lround(bonus * std::min(done, 1.0)));
        return showFieldNotice(tr("Level complete"), tr("Time bonus: +%d", shownBonus));
    }
    if (game->world.pendingCommand != GameServices::noCommand) return banner.hide();
    if (game->world.playState == OGameWindow::paused)
        return banner.show(
            {title(std::string(tr("Paused")) + " \x97 " + tr("press an arrow key to go on"),
                   Banner::kPlateTitleHeight)},
            true);
    if (game->world.playState == OGameWindow::ready && game->world.field)
        return showFieldNotice(tr("Level %d", gameSpace->currentLevel + 1),
                               tr("Press an arrow key to start"));
    return banner.hide();
}

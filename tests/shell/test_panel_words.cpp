// The words of the game window's panel: the captions stand where the panel keeps room for
// them, and the key legend shows the keys the player chose, on caps wide enough for their
// names, with nothing past the plate's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/OClip.h"
#include "shell/Game.h"
#include "shell/GameLayout.h"
#include "shell/Settings.h"
#include "ui/Otext.h"

namespace {

namespace vk = platform::vk;
using namespace gamelayout;

class PanelWordsTest : public shelltest::GameTest {
  public:
    void TearDown() override {
        Settings::current().keys.restoreDefaults();
        GameTest::TearDown();
    }
    // The visible texts of the game window whose middle lies inside the box.
    std::vector<OText*> textsIn(double left, double top, double right, double bottom) {
        std::vector<OText*> found;
        for (OGraph* g : win->objects()) {
            auto* t = dynamic_cast<OText*>(g);
            if (!t || !t->visible) continue;
            const double cx = t->x + t->width / 2, cy = t->y + t->height / 2;
            if (cx >= left && cx < right && cy >= top && cy < bottom) found.push_back(t);
        }
        return found;
    }
    // The legend's texts, from the top row down and left to right.
    std::string legend() {
        std::string out;
        auto texts = textsIn(498, 514, 582, 586);
        auto row = [](const OText* t) { return int((t->y + t->height / 2 - 514) / kKeyLegendRow); };
        std::sort(texts.begin(), texts.end(), [&](OText* a, OText* b) {
            return row(a) != row(b) ? row(a) < row(b) : a->x < b->x;
        });
        for (OText* t : texts) {
            EXPECT_GE(t->x, 498) << t->getText();
            EXPECT_LE(t->x + t->width, kKeyLegendRight) << t->getText();
            out += std::string(out.empty() ? "" : " ") + t->getText();
        }
        return out;
    }
    // How many key caps the legend shows; every one inside the plate.
    int caps() {
        int n = 0;
        for (OGraph* g : win->objects())
            if (auto* c = dynamic_cast<OClip*>(g);
                c && c->x >= 498 && c->x < 582 && c->y >= 514 && c->y < 586) {
                EXPECT_LE(c->x + c->width, 582);
                ++n;
            }
        return n;
    }
};

TEST_F(PanelWordsTest, TheCaptionsStandBesideWhatTheyName) {
    openGame();
    for (const auto& [word, at] :
         {std::pair{"LIVES", kLivesCaption}, std::pair{"SCORE", kScoreCaption},
          std::pair{"LEVEL", kLevelCaption}}) {
        SCOPED_TRACE(word);
        const auto found = textsIn(at.x - 2, at.y - 2, at.x + 2, at.y + 2);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(std::string(found[0]->getText()), word);
        EXPECT_GT(found[0]->outline, 0);
    }
    const auto score =
        textsIn(kScoreCaption.x - 2, kScoreCaption.y - 2, kScoreCaption.x + 2, kScoreCaption.y + 2);
    ASSERT_FALSE(score.empty());
    EXPECT_LE(score[0]->x + score[0]->width, kScore.x - 4) << "clear of the digits";
}

TEST_F(PanelWordsTest, TheLegendShowsThePlayersKeys) {
    openGame();
    // The arrows are pictures; the letters of dig and fill are written on their caps.
    EXPECT_EQ(legend(), "walk climb D dig F fill");
    EXPECT_EQ(caps(), 6);

    KeyBindings keys;
    std::string refusal;
    ASSERT_TRUE(keys.bind(KeyAction::walkLeft, 0, 'A', refusal));
    ASSERT_TRUE(keys.bind(KeyAction::fill, 1, 'H', refusal)) << refusal;
    ASSERT_TRUE(keys.bind(KeyAction::fill, 0, 'G', refusal)) << refusal;
    ASSERT_TRUE(keys.bind(KeyAction::dig, 0, vk::Space, refusal)) << refusal;
    win->useKeys(keys);
    EXPECT_EQ(legend(), "A walk climb Space dig G fill");
    EXPECT_EQ(caps(), 6);

    // Names too long for the plate beside the word: the caps stay whole, the word goes.
    ASSERT_TRUE(keys.bind(KeyAction::walkLeft, 0, 33, refusal)) << refusal;   // PageUp
    ASSERT_TRUE(keys.bind(KeyAction::walkRight, 0, 34, refusal)) << refusal;  // PageDown
    win->useKeys(keys);
    const std::string shown = legend();
    EXPECT_EQ(shown.rfind("PageUp PageDown", 0), 0u) << shown;
    EXPECT_NE(shown.find("climb Space dig G fill"), std::string::npos) << shown;
}

}  // namespace

// The end of a level: it is won when the last mortal monster has gone and the
// last star has been taken, whichever comes last, and only then.
#include <gtest/gtest.h>

#include "actors/Cup.h"
#include "actors/Diamond.h"
#include "actors/Monster.h"
#include "actors/UnvulnerableMonster.h"
#include "tests/world/WorldTestSupport.h"
#include "world/GameSpace.h"

namespace {

template <class T>
T* first(const std::vector<Widget*>& widgets) {
    for (Widget* w : widgets)
        if (auto* t = dynamic_cast<T*>(w)) return t;
    return nullptr;
}

Monster* firstMortal(const std::vector<Monster*>& monsters) {
    for (Monster* m : monsters)
        if (m->isMortal()) return m;
    return nullptr;
}

class LevelEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two levels: winning the first one asks for the next.
        space.levels[0] = {new GameField, new GameField};
        gameSpace = &space;
    }
    void TearDown() override {
        if (field) field->clear();
        gameSpace = nullptr;
    }
    void build(const std::vector<std::string>& rows) {
        field = parsedField(rows);
        field->build();
        currentField = field.get();
    }

    FakeServices services;
    SoundLog sounds;
    GameSpace space;
    std::unique_ptr<GameField> field;
};

TEST_F(LevelEnd, TheMonsterFirstThenTheStar) {
    build({"M 1   d 7 ", "----------", "          ", "----------"});
    field->removeMonster(firstMortal(field->monsters));
    EXPECT_TRUE(services.commands.empty()) << "a star is still lying about";
    ASSERT_EQ(field->monsters.size(), 1u);  // the fire monster never has to go
    field->removeWidget(first<Diamond>(field->widgets));
    EXPECT_EQ(services.commands, (std::vector<std::pair<int, int>>{{1, 100}}));
    EXPECT_EQ(space.currentLevel, 1);
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"endLevel"});
}

TEST_F(LevelEnd, TheStarFirstThenTheMonster) {
    build({"M 1 4 d d ", "----------", "          ", "----------"});
    field->removeWidget(first<Diamond>(field->widgets));
    field->removeWidget(first<Diamond>(field->widgets));
    field->removeMonster(firstMortal(field->monsters));
    EXPECT_TRUE(services.commands.empty()) << "a dwarf is still alive";
    field->removeMonster(firstMortal(field->monsters));
    EXPECT_EQ(services.commands.size(), 1u);
}

TEST_F(LevelEnd, OnlyTheFireMonsterAndAStar) {
    build({"M   7 d c ", "----------", "          ", "----------"});
    // A taken cup waits in the reserve and does not count.
    Cup* cup = first<Cup>(field->widgets);
    field->removeWidget(cup);
    EXPECT_TRUE(services.commands.empty());
    EXPECT_EQ(field->reserveWidgets, (std::vector<Widget*>{cup}));
    field->removeWidget(first<Diamond>(field->widgets));
    EXPECT_EQ(services.commands.size(), 1u);
}

TEST_F(LevelEnd, TheLastLevelEndsTheGameAndIsWonOnce) {
    space.currentLevel = 1;
    build({"M     d c ", "----------", "          ", "----------"});
    field->removeWidget(first<Diamond>(field->widgets));
    EXPECT_EQ(services.commands, (std::vector<std::pair<int, int>>{{2, 100}}));
    EXPECT_EQ(sounds.take(), std::vector<std::string>{"endGame"});
    // Whatever else happens before the game window moves on, the level is not won
    // again.
    field->removeWidget(first<Cup>(field->widgets));
    EXPECT_EQ(services.commands.size(), 1u);
    EXPECT_EQ(space.currentLevel, 2);
}

}  // namespace

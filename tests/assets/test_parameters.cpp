// The parameter text and level section of Params.dat: every key the game reads is there with
// the right kind, every action animates frames that its clip has, the tuning keeps the game
// playable, and the level fields come in complete groups of three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/assets/support_content.h"

namespace {

using content::clip;
using content::params;

const ParameterStore& store() {
    return params().store;
}

// Ticks of one cycle at the game's tick rate, rounded as the game rounds them.
int ticks(int time) {
    double v = store().getInt("Game:fps") * time * 0.01;
    double whole = std::floor(v);
    return int(whole) + (v - whole > 0.5 ? 1 : 0);
}

void expectSkillValue(const std::string& path) {
    SCOPED_TRACE(path);
    ParameterType t = store().typeOf(path);
    ASSERT_TRUE(t == kParamInt || t == kParamIntVector) << "neither an integer nor a vector";
    if (t == kParamIntVector) {
        EXPECT_EQ(store().getIntVector(path).size(), 3u);
    }
}

TEST(Parameters, GameWideKeysAreIntegers) {
    for (const char* path :
         {"Game:fps", "Game:widgetAppearTime", "ForceScreen:initialValue",
          "ForceScreen:expenceTime", "Sandwich:forceAddition", "Diamond:forceAddition",
          "Cup:forceAddition", "Ghost:forceAddition", "Cup:relaxTime", "Heart:relaxTime"}) {
        EXPECT_EQ(store().typeOf(path), kParamInt) << path;
    }
    EXPECT_GT(store().getInt("Game:fps"), 0);
    EXPECT_GT(store().getInt("Game:widgetAppearTime"), 0);
    int initial = store().getInt("ForceScreen:initialValue");
    EXPECT_TRUE(initial > 0 && initial <= 100) << initial;
}

TEST(Parameters, EveryClassHasItsCost) {
    for (const char* n : {"SimpleMonster", "MutableMonster", "UnvulnerableMonster", "Sandwich",
                          "Diamond", "Cup", "Heart", "Ghost"}) {
        expectSkillValue(std::string(n) + ":cost");
    }
}

struct Action {
    const char* key;
    int minFrames;
};

// Checks one action store: frames within the clips, a time per skill, a tick for every frame.
void expectAction(const std::string& path, int minFrames, const std::vector<ClipData>& clips) {
    SCOPED_TRACE(path);
    const IntVector& frames = store().getIntVector(path + ":frames");
    EXPECT_GE(int(frames.size()), minFrames);
    for (const ClipData& c : clips) {
        for (int f : frames) {
            EXPECT_TRUE(f >= 0 && f < int(c.frames.size())) << "frame " << f;
        }
    }
    expectSkillValue(path + ":time");
    for (int skill = 0; skill < 3; ++skill) {
        int t = getSkillValue(store(), path + ":time", skill);
        // Every frame of the list gets at least one tick (fewer ticks would skip frames).
        EXPECT_GE(ticks(t), int(frames.size())) << "skill " << skill;
    }
}

TEST(Parameters, HeroActionsAnimateHisClip) {
    // Steps and stand-ups fire on list positions 0 and 2; dig and fill strokes on position 3,
    // which must not be the last (the last frame's event comes twice per cycle).
    const Action actions[] = {
        {"stepRight", 3},   {"stepLeft", 3},      {"turnToRight", 1},  {"turnToLeft", 1},
        {"stepUp", 1},      {"digRight", 5},      {"digLeft", 5},      {"fillRight", 5},
        {"fillLeft", 5},    {"fallDownRight", 1}, {"fallDownLeft", 1}, {"standUpRight", 3},
        {"standUpLeft", 3}, {"dieRight1", 1},     {"dieLeft1", 1},     {"dieRight2", 1},
        {"dieLeft2", 1},    {"dieRight3", 1},     {"dieLeft3", 1},
    };
    std::vector<ClipData> hero = {clip("Grubler")};
    for (const Action& a : actions) {
        expectAction(std::string("Grubler:actions:") + a.key, a.minFrames, hero);
    }
}

TEST(Parameters, MonsterActionsAndPosesAnimateEveryColour) {
    const Action actions[] = {
        {"stepRight", 1},      {"stepLeft", 1},       {"turnToRight", 1},    {"turnToLeft", 1},
        {"stepUp", 1},         {"stepDown", 1},       {"hangInHoleLeft", 1}, {"hangInHoleRight", 1},
        {"fallDownLeft1", 1},  {"fallDownLeft2", 1},  {"fallDownLeft3", 1},  {"fallDownRight1", 1},
        {"fallDownRight2", 1}, {"fallDownRight3", 1}, {"standUpLeft", 3},    {"standUpRight", 3},
        {"dieLeft", 1},        {"dieRight", 1},
    };
    struct Kind {
        const char* name;
        std::vector<const char*> clips;
    };
    const Kind kinds[] = {
        {"SimpleMonster", {"SimpleMonster1", "SimpleMonster2", "SimpleMonster3"}},
        {"MutableMonster", {"MutableMonster1", "MutableMonster2", "MutableMonster3"}},
        {"UnvulnerableMonster", {"UnvulnerableMonster"}},
    };
    for (const Kind& k : kinds) {
        std::vector<ClipData> clips;
        for (const char* c : k.clips) clips.push_back(clip(c));
        for (const Action& a : actions) {
            expectAction(std::string(k.name) + ":actions:" + a.key, a.minFrames, clips);
        }
        for (const char* pose : {"standRight", "standLeft", "standBack", "standFace"}) {
            std::string path = std::string(k.name) + ":poses:" + pose;
            ASSERT_EQ(store().typeOf(path), kParamInt) << path;
            for (const ClipData& c : clips) {
                EXPECT_LT(store().getInt(path), int(c.frames.size()));
            }
        }
    }
}

TEST(Parameters, WidgetAnimationsAnimateTheirClips) {
    expectAction("Cup:actions:steam", 1, {clip("Cup")});
    expectAction("Heart:actions:tick", 1, {clip("Heart")});
    for (const char* a : {"appearance", "standOnPlace", "stepRight", "stepLeft"}) {
        expectAction(std::string("Ghost:actions:") + a, 1, {clip("Ghost")});
    }
}

// The duration of an action, in hundredths of a second.
int time(const std::string& action, int skill) {
    return getSkillValue(store(), action + ":time", skill);
}

TEST(Parameters, TuningKeepsTheGamePlayable) {
    for (int skill = 0; skill < 3; ++skill) {
        SCOPED_TRACE(skill);
        int heroStep = time("Grubler:actions:stepRight", skill);
        // The hero crosses a floor of 28 cells in a few seconds.
        double crossing = 28 * heroStep / 100.0;
        EXPECT_TRUE(crossing >= 3 && crossing <= 7) << crossing << " s";
        // A hole at full strength (three strokes) takes about a second and a half.
        double hole = 3 * time("Grubler:actions:digRight", skill) / 100.0;
        EXPECT_TRUE(hole >= 1.0 && hole <= 2.0) << hole << " s";
        // Three fill strokes leave time to spare within the five seconds a monster hangs.
        EXPECT_LE(3 * time("Grubler:actions:fillRight", skill), 250);
        // The hero outruns every monster; blobs are the slowest, the fire monster is quickest.
        int simple = time("SimpleMonster:actions:stepRight", skill);
        int dwarf = time("MutableMonster:actions:stepRight", skill);
        int fire = time("UnvulnerableMonster:actions:stepRight", skill);
        EXPECT_GT(fire, heroStep);
        EXPECT_GT(simple, dwarf);
        EXPECT_GE(dwarf, fire);
        // Left and right are the same speed.
        EXPECT_EQ(time("SimpleMonster:actions:stepLeft", skill), simple);
        EXPECT_EQ(time("MutableMonster:actions:stepLeft", skill), dwarf);
        EXPECT_EQ(time("UnvulnerableMonster:actions:stepLeft", skill), fire);
        EXPECT_EQ(time("Grubler:actions:stepLeft", skill), heroStep);
    }
    // The bottle empties over a few minutes.
    int empty = store().getInt("ForceScreen:expenceTime");
    EXPECT_TRUE(empty >= 120 && empty <= 300) << empty;
}

TEST(Levels, FieldsComeInCompleteGroupsOfThree) {
    // The level section as the game reads it: comment lines and fields until another line.
    const std::vector<std::string>& lines = params().levelLines;
    size_t i = 0;
    int fields = 0;
    while (i < lines.size()) {
        const std::string& l = lines[i];
        if (l.rfind("//", 0) == 0) {
            ++i;
            continue;
        }
        if (l.rfind(":::", 0) != 0) break;
        ++fields;
        ++i;
        while (i < lines.size() && lines[i].rfind(":::", 0) != 0) ++i;
        ++i;  // the closing line
    }
    // Nothing after the point where the game stops reading: an empty line would lose levels.
    int openingsLeft = 0;
    for (size_t j = i; j < lines.size(); ++j) openingsLeft += lines[j].rfind(":::", 0) == 0;
    EXPECT_EQ(openingsLeft, 0) << "fields after line " << i << " of the level section are lost";
    EXPECT_GT(fields, 0);
    EXPECT_EQ(fields % 3, 0) << fields << " fields";
}

}  // namespace

// The pad as the game's keys: which key each button and stick direction holds in the game and
// in a dialog, and when keys held by more than one source go up.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/PadMapper.h"
#include "engine/platform/Platform.h"

namespace {

using platform::PadAxis;
using platform::PadButton;
using platform::PadKey;
using platform::PadMapper;
namespace vk = platform::vk;

PadKey down(int code, int ch = 0) {
    return {code, true, ch};
}
PadKey up(int code) {
    return {code, false, 0};
}

TEST(PadMapperTest, EachButtonHoldsItsKey) {
    struct Case {
        PadButton button;
        int game;    // the key in the game, 0 for none
        int dialog;  // the key in a dialog
    };
    const Case cases[] = {
        {PadButton::up, vk::Up, vk::Tab},
        {PadButton::down, vk::Down, vk::Tab},
        {PadButton::left, vk::Left, vk::Tab},
        {PadButton::right, vk::Right, vk::Tab},
        {PadButton::a, 'D', vk::Return},
        {PadButton::x, 'D', 0},
        {PadButton::b, 'F', vk::Escape},
        {PadButton::start, vk::Pause, vk::Return},
        {PadButton::back, vk::F2, vk::Escape},
        {PadButton::y, 0, 0},
        {PadButton::guide, 0, 0},
        {PadButton::leftShoulder, 0, 0},
    };
    for (const Case& c : cases) {
        for (bool dialog : {false, true}) {
            PadMapper pad;
            const int code = dialog ? c.dialog : c.game;
            const bool types = code == vk::Tab || code == vk::Return || code == vk::Escape;
            const auto pressed = pad.button(0, c.button, true, dialog);
            const auto released = pad.button(0, c.button, false, dialog);
            if (code == 0) {
                EXPECT_TRUE(pressed.empty() && released.empty()) << int(c.button);
                continue;
            }
            EXPECT_EQ(pressed, std::vector<PadKey>{down(code, types ? code : 0)})
                << int(c.button) << " dialog " << dialog;
            EXPECT_EQ(released, std::vector<PadKey>{up(code)}) << int(c.button);
        }
    }
}

TEST(PadMapperTest, SticksLeanPastAThresholdAndComeBackPastAnother) {
    PadMapper pad;
    using V = std::vector<PadKey>;
    EXPECT_EQ(pad.axis(0, PadAxis::leftX, 10000, false), V{}) << "a slight lean does nothing";
    EXPECT_EQ(pad.axis(0, PadAxis::leftX, PadMapper::kPressAt, false), V{down(vk::Right)});
    EXPECT_EQ(pad.axis(0, PadAxis::leftX, 10000, false), V{}) << "still held above release";
    EXPECT_EQ(pad.axis(0, PadAxis::leftX, -32768, false), (V{up(vk::Right), down(vk::Left)}))
        << "a flick to the other side lets go first";
    EXPECT_EQ(pad.axis(0, PadAxis::leftX, 0, false), V{up(vk::Left)});
    EXPECT_EQ(pad.axis(0, PadAxis::leftY, 32767, false), V{down(vk::Down)});
    EXPECT_EQ(pad.axis(0, PadAxis::leftY, -20000, false), (V{up(vk::Down), down(vk::Up)}));
}

TEST(PadMapperTest, AKeyHeldTwiceGoesUpWithItsLastHolder) {
    PadMapper pad;
    using V = std::vector<PadKey>;
    EXPECT_EQ(pad.button(0, PadButton::left, true, false), V{down(vk::Left)});
    EXPECT_EQ(pad.axis(0, PadAxis::leftX, -30000, false), V{}) << "already down";
    EXPECT_EQ(pad.button(1, PadButton::left, true, false), V{}) << "a second pad, too";
    EXPECT_EQ(pad.button(0, PadButton::left, false, false), V{});
    EXPECT_EQ(pad.unplug(1), V{});
    EXPECT_EQ(pad.axis(0, PadAxis::leftX, 0, false), V{up(vk::Left)});
    EXPECT_EQ(pad.button(0, PadButton::left, false, false), V{}) << "a release without a press";

    // A and X both dig; unplugging the pad lets go of everything it held.
    EXPECT_EQ(pad.button(0, PadButton::a, true, false), V{down('D')});
    EXPECT_EQ(pad.button(0, PadButton::x, true, false), V{});
    EXPECT_EQ(pad.button(0, PadButton::up, true, false), V{down(vk::Up)});
    const V gone = pad.unplug(0);
    EXPECT_EQ(gone.size(), 2u);
    EXPECT_NE(std::find(gone.begin(), gone.end(), up('D')), gone.end());
    EXPECT_NE(std::find(gone.begin(), gone.end(), up(vk::Up)), gone.end());

    // A press in the game and its release in a dialog still release the game's key.
    EXPECT_EQ(pad.button(0, PadButton::b, true, false), V{down('F')});
    EXPECT_EQ(pad.button(0, PadButton::b, false, true), V{up('F')});
}

}  // namespace

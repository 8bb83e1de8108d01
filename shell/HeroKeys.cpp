#include "shell/HeroKeys.h"

#include "engine/platform/Platform.h"
#include "world/TickCommand.h"

uint8_t heroIntentOfKey(int vkCode) {
    switch (vkCode) {
        case platform::vk::Left:
            return TickCommand::kWalkLeft;
        case platform::vk::Right:
            return TickCommand::kWalkRight;
        case platform::vk::Up:
            return TickCommand::kClimbUp;
        case platform::vk::Down:
            return TickCommand::kClimbDown;
        case 'D':
        case platform::vk::Control:
            return TickCommand::kDig;
        case 'F':
        case platform::vk::Space:
            return TickCommand::kFill;
        default:
            return TickCommand::kNone;
    }
}

const std::vector<int>& heroKeys() {
    static const std::vector<int> keys = {'D',
                                          platform::vk::Control,
                                          'F',
                                          platform::vk::Space,
                                          platform::vk::Right,
                                          platform::vk::Left,
                                          platform::vk::Up,
                                          platform::vk::Down};
    return keys;
}

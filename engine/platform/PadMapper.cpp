/*
 * Turns button changes and stick positions into key-downs and key-ups. Both reduce to a numbered
 * source that goes through press and release, which share two maps: the key each held source
 * pressed, and how many sources hold each key. The key is chosen once, at the press, and release
 * looks it up, so a dialog opening or closing in between cannot leave a key stuck.
 */
#include "engine/platform/PadMapper.h"

#include "engine/platform/Platform.h"

namespace platform {

namespace {

// Stick directions are sources after the buttons: leftX-, leftX+, leftY-, leftY+.
constexpr int kStickBase = 100;
// Gives 100 and 101 for leftX, 102 and 103 for leftY, clear of the button values.
int stickSource(PadAxis axis, bool positive) {
    return kStickBase + int(axis) * 2 + (positive ? 1 : 0);
}

int charFor(int code) {
    return code == vk::Return || code == vk::Escape || code == vk::Tab ? code : 0;
}

}  // namespace

int PadMapper::keyFor(int source, bool dialog) {
    PadButton b = PadButton(source);
    if (source >= kStickBase) {
        // The order must match stickSource: source 102, leftY negative, takes index 2, up.
        static constexpr PadButton sticks[] = {PadButton::left, PadButton::right, PadButton::up,
                                               PadButton::down};
        b = sticks[source - kStickBase];
    }
    if (dialog) {
        switch (b) {
            case PadButton::up:
            case PadButton::down:
            case PadButton::left:
            case PadButton::right:
                return vk::Tab;
            case PadButton::a:
            case PadButton::start:
                return vk::Return;
            case PadButton::b:
            case PadButton::back:
                return vk::Escape;
            default:
                return 0;
        }
    }
    switch (b) {
        case PadButton::up:
            return vk::Up;
        case PadButton::down:
            return vk::Down;
        case PadButton::left:
            return vk::Left;
        case PadButton::right:
            return vk::Right;
        case PadButton::a:
        case PadButton::x:
            return 'D';
        case PadButton::b:
            return 'F';
        case PadButton::start:
            return vk::Pause;
        case PadButton::back:
            return vk::F2;
        default:
            return 0;
    }
}

void PadMapper::press(int pad, int source, bool dialog, std::vector<PadKey>& out) {
    const auto key = std::make_pair(pad, source);
    // A stick reports many values while it leans; only the first past the threshold may press.
    if (held_.count(key)) return;
    const int code = keyFor(source, dialog);
    // Unmapped buttons are never recorded, so their release finds nothing and sends nothing.
    if (code == 0) return;
    held_[key] = code;
    // In a dialog every press counts (each d-pad press moves the focus once more); in the
    // game a key already held by another source stays down.
    if (holders_[code]++ == 0 || dialog) out.push_back({code, true, charFor(code)});
}

void PadMapper::release(int pad, int source, std::vector<PadKey>& out) {
    auto it = held_.find(std::make_pair(pad, source));
    if (it == held_.end()) return;
    const int code = it->second;
    held_.erase(it);
    // With d-pad left and stick left both held the count is 2; letting go of one leaves 1 and
    // sends no key-up.
    if (--holders_[code] == 0) {
        holders_.erase(code);
        out.push_back({code, false, 0});
    }
}

std::vector<PadKey> PadMapper::button(int pad, PadButton button, bool down, bool dialog) {
    std::vector<PadKey> out;
    if (down)
        press(pad, int(button), dialog, out);
    else
        release(pad, int(button), out);
    return out;
}

std::vector<PadKey> PadMapper::axis(int pad, PadAxis axis, int value, bool dialog) {
    std::vector<PadKey> out;
    const int neg = stickSource(axis, false), pos = stickSource(axis, true);
    // Release first, so that a stick flicked from one side to the other lets go of the
    // first direction before the second goes down.
    if (value > -kReleaseAt) release(pad, neg, out);
    // Between the two thresholds nothing changes on that side: at 10000 a held right stays held,
    // but a new one is not pressed, so a trembling stick does not chatter.
    if (value < kReleaseAt) release(pad, pos, out);
    if (value <= -kPressAt) press(pad, neg, dialog, out);
    if (value >= kPressAt) press(pad, pos, dialog, out);
    return out;
}

std::vector<PadKey> PadMapper::unplug(int pad) {
    std::vector<PadKey> out;
    // The sources are gathered first because release erases from held_, which would invalidate the
    // loop's iterator.
    std::vector<int> sources;
    for (const auto& [key, code] : held_)
        if (key.first == pad) sources.push_back(key.second);
    for (int s : sources) release(pad, s, out);
    return out;
}

}  // namespace platform

/*
 * Turns close and quit requests into queued messages and tracks two separate kinds of key state.
 * `held_` records which codes are down and is atomic, so it can be read without a lock; the remap
 * tables and the record of remapped presses share `remapMutex_`. The derived desktop supplies the
 * queue and takesInput().
 */
#include "engine/platform/DesktopRules.h"

namespace platform {

void DesktopRules::requestClose(WindowId w) {
    Message m;
    m.type = MessageType::Close;
    m.window = w;
    postMessage(m);
}

void DesktopRules::postQuit(int exitCode) {
    Message m;
    m.type = MessageType::Quit;
    m.code = exitCode;
    postMessage(m);
}

bool DesktopRules::keyHeld(int vkCode) {
    // Index 0 and anything past 255 read as not held, so a bad code never reaches the array.
    return vkCode > 0 && vkCode < int(held_.size()) && held_[size_t(vkCode)].load();
}

bool DesktopRules::deliverable(const Message& m) {
    return !isInputMessage(m.type) || takesInput(m.window);
}

void DesktopRules::setKeyRemap(WindowId w, std::map<int, int> table) {
    std::lock_guard<std::mutex> lock(remapMutex_);
    if (table.empty()) {
        remaps_.erase(w);
    } else {
        remaps_[w] = std::move(table);
    }
}

// With a table of 65 to 37, pressing 65 returns 37 and stores that pair. If the table is then
// replaced or another window gets the release, 65 still comes up as 37, so no key is left stuck
// down.
int DesktopRules::remapKey(WindowId w, int vkCode, bool down) {
    std::lock_guard<std::mutex> lock(remapMutex_);
    if (!down) {
        // A key released goes up as what it went down as, whichever window has it now.
        if (auto it = pressedAs_.find(vkCode); it != pressedAs_.end()) {
            const int as = it->second;
            pressedAs_.erase(it);
            return as;
        }
        return vkCode;
    }
    // A key held down repeats as what its press became.
    if (auto it = pressedAs_.find(vkCode); it != pressedAs_.end()) return it->second;
    int as = vkCode;
    if (auto table = remaps_.find(w); table != remaps_.end()) {
        if (auto it = table->second.find(vkCode); it != table->second.end()) as = it->second;
    }
    // Only changed keys are stored. A key mapped to 0 is stored too, so its release is also
    // returned as 0.
    if (as != vkCode) pressedAs_[vkCode] = as;
    return as;
}

void DesktopRules::keyChanged(int vkCode, bool down) {
    if (vkCode > 0 && vkCode < int(held_.size())) held_[size_t(vkCode)] = down;
}

void DesktopRules::keyChanged(const Message& m) {
    switch (m.type) {
        case MessageType::KeyDown:
        case MessageType::MouseDown:
            keyChanged(m.code, true);
            break;
        case MessageType::KeyUp:
        case MessageType::MouseUp:
            keyChanged(m.code, false);
            break;
        default:
            break;
    }
}

std::vector<Message> DesktopRules::closeEveryWindow(const std::vector<WindowId>& oldestFirst,
                                                    int code) {
    std::vector<Message> out;
    // Walked backwards: windows 1, 2, 3 are asked to close as 3, 2, 1.
    for (auto it = oldestFirst.rbegin(); it != oldestFirst.rend(); ++it) {
        Message m;
        m.type = MessageType::Close;
        m.window = *it;
        m.code = code;
        out.push_back(m);
    }
    if (out.empty()) {
        Message quit;
        quit.type = MessageType::Quit;
        out.push_back(quit);
    }
    return out;
}

}  // namespace platform

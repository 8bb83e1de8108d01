#include "engine/platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

std::unique_ptr<Backend>& slot() {
    static std::unique_ptr<Backend> installed;
    return installed;
}

}  // namespace

namespace {

Backend& installed() {
    std::unique_ptr<Backend>& b = slot();
    if (!b) {
        // Reaching the desktop before a backend is installed is a programming error; fail
        // loudly rather than crash somewhere later on a null pointer.
        std::fputs("grubler: no platform backend installed\n", stderr);
        std::abort();
    }
    return *b;
}

}  // namespace

ClockPort& clockPort() {
    return installed().clock();
}
SoundPort& soundPort() {
    return installed().sound();
}
WindowPort& windowPort() {
    return installed().windowing();
}
VideoPort& videoPort() {
    return installed().video();
}
MessagePort& messagePort() {
    return installed().messages();
}
InputPort& inputPort() {
    return installed().input();
}
DesktopPort& desktopPort() {
    return installed().desktop();
}
FilesPort& filesPort() {
    return installed().files();
}

bool isInputMessage(MessageType t) {
    switch (t) {
        case MessageType::KeyDown:
        case MessageType::KeyUp:
        case MessageType::Char:
        case MessageType::MouseMove:
        case MessageType::MouseDown:
        case MessageType::MouseUp:
            return true;
        default:
            return false;
    }
}

bool hasBackend() {
    return slot() != nullptr;
}

void install(std::unique_ptr<Backend> b) {
    // The old backend goes first so that two SDL backends never coexist.
    slot().reset();
    slot() = std::move(b);
}

namespace {
std::function<void()>& lostHandler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void setDisplayLostHandler(std::function<void()> lastWords) {
    lostHandler() = std::move(lastWords);
}

void runDisplayLostHandler() {
    if (lostHandler()) lostHandler()();
}

std::recursive_mutex& engineLock() {
    // Never destroyed: the tick thread may still hold it while statics are torn down.
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

}  // namespace platform

#include "engine/PlayerNotice.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/platform/Platform.h"

namespace {

struct Notices {
    std::mutex mutex;
    bool inGame = false;
    std::deque<std::string> waiting;
};

Notices& notices() {
    static Notices n;
    return n;
}

}  // namespace

void tellPlayer(const std::string& sentence) {
    Notices& n = notices();
    {
        std::lock_guard<std::mutex> lock(n.mutex);
        if (n.inGame) {
            std::fprintf(stderr, "grubler: %s\n", sentence.c_str());
            std::fflush(stderr);
            n.waiting.push_back(sentence);
            return;
        }
    }
    // The box writes the line on standard error itself.
    if (platform::hasBackend()) {
        platform::backend().messageBox(sentence, "Grubler");
        return;
    }
    std::fprintf(stderr, "grubler: %s\n", sentence.c_str());
    std::fflush(stderr);
}

void takeNoticesInGame(bool taken) {
    Notices& n = notices();
    std::lock_guard<std::mutex> lock(n.mutex);
    n.inGame = taken;
    if (!taken) n.waiting.clear();
}

bool nextPlayerNotice(std::string& sentence) {
    Notices& n = notices();
    std::lock_guard<std::mutex> lock(n.mutex);
    if (n.waiting.empty()) return false;
    sentence = std::move(n.waiting.front());
    n.waiting.pop_front();
    return true;
}

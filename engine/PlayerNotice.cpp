/*
 * Routes each sentence by one mutex-guarded flag: queued for the game window while it is set, else
 * handed to the desktop's box, with standard error as the fallback when there is no backend.
 */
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

void tellPlayer(const std::string& sentence, const std::string& folder) {
    Notices& n = notices();
    bool inGame;
    {
        // Flag and queue change under one lock, so no sentence is queued after
        // takeNoticesInGame(false) has emptied the list. The lock ends before the box or the
        // write, which therefore hold up no other thread.
        std::lock_guard<std::mutex> lock(n.mutex);
        inGame = n.inGame;
        if (inGame) n.waiting.push_back(sentence);
    }
    const std::string line = folder.empty() ? sentence : sentence + " (in " + folder + ")";
    // The desktop's box writes its text on standard error itself.
    if (!inGame && platform::hasBackend()) {
        platform::desktopPort().messageBox(line, "Grubler");
        return;
    }
    std::fprintf(stderr, "grubler: %s\n", line.c_str());
    std::fflush(stderr);
}

void logPlayerNotice(const std::string& sentence, const std::string& folder) {
    const std::string line = folder.empty() ? sentence : sentence + " (in " + folder + ")";
    std::fprintf(stderr, "grubler: %s\n", line.c_str());
    std::fflush(stderr);
}

void takeNoticesInGame(bool taken) {
    Notices& n = notices();
    std::lock_guard<std::mutex> lock(n.mutex);
    n.inGame = taken;
    // Sentences not yet shown are dropped here; tellPlayer already wrote them to standard error.
    if (!taken) n.waiting.clear();
}

bool nextPlayerNotice(std::string& sentence) {
    Notices& n = notices();
    std::lock_guard<std::mutex> lock(n.mutex);
    // On an empty list the caller's string stays unchanged.
    if (n.waiting.empty()) return false;
    sentence = std::move(n.waiting.front());
    n.waiting.pop_front();
    return true;
}

#include "ui/WebLinks.h"

#include "engine/platform/Platform.h"
#include "ui/OWndMessage.h"

#ifndef GRUBLER_MORE_GAMES_SITE
#define GRUBLER_MORE_GAMES_SITE ""
#endif
#ifndef GRUBLER_RESULTS_SITE
#define GRUBLER_RESULTS_SITE ""
#endif

namespace {

std::string& moreGamesSite() {
    static std::string site = GRUBLER_MORE_GAMES_SITE;
    return site;
}

std::string& resultsSiteSetting() {
    static std::string site = GRUBLER_RESULTS_SITE;
    return site;
}

// A site given with a closing '/' still gives one '/' before the page.
std::string withoutTrailingSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string moreGamesAddress() {
    const std::string site = withoutTrailingSlash(moreGamesSite());
    return site.empty() ? std::string() : site + "/games.html?r=grb";
}

std::string resultsSite() {
    return resultsSiteSetting();
}

void setWebSites(const std::string& moreGames, const std::string& results) {
    moreGamesSite() = moreGames;
    resultsSiteSetting() = results;
}

void openWebPage(const std::string& address, const std::string& what, OWindow* over) {
    if (!platform::hasBackend()) return;
    if (address.empty()) {
        showMessage(over, "This copy of the game has no web address for " + what + ".");
        return;
    }
    // Whether the browser shows the page is not ours to know; that none could be started is.
    if (!platform::backend().openUrl(address))
        showMessage(over, "No web browser could be started to show " + what + ".");
}

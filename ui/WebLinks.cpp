#include "ui/WebLinks.h"

#include "engine/Words.h"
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

// The sentence with its "%1" replaced by the name of the page.
std::string withName(std::string sentence, const std::string& name) {
    const auto at = sentence.find("%1");
    if (at != std::string::npos) sentence.replace(at, 2, name);
    return sentence;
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
        showMessage(over, withName(tr("This copy of the game has no web address for %1."), what));
        return;
    }
    // Whether the browser shows the page is not ours to know; that none could be started is.
    if (!platform::desktopPort().openUrl(address))
        showMessage(over, withName(tr("No web browser could be started to show %1."), what));
}

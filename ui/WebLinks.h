#pragma once
// The game's two web pages, more games and the published results. Their sites are chosen
// when the game is built (GRUBLER_MORE_GAMES_SITE, GRUBLER_RESULTS_SITE; see the README) and
// are empty unless a maintainer sets them: then the buttons open nothing and say so.

#include <string>

class OWindow;

// The more-games page: the site followed by "/games.html?r=grb"; empty when no site is set.
std::string moreGamesAddress();
// The site the results are published to, as it was set (the score window adds its page and
// query); empty when none is set.
std::string resultsSite();
// Replaces the built-in sites (tests; an empty string means none).
void setWebSites(const std::string& moreGames, const std::string& results);

// Opens `address` in the player's browser. With no address, or when no browser can be
// started, the player is told so in one line naming `what` ("More Games"), in a message over
// the window `over` (the desktop's message box when there is none).
void openWebPage(const std::string& address, const std::string& what, OWindow* over);

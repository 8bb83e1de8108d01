#pragma once
// The language the game speaks: the player's own where a catalogue of the game's words exists
// for it (German, French, Spanish), else English. The desktop's choice is read from LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG; the settings may override it. A language works even when the
// desktop has no locale of that name installed.

#include <string>

namespace platform {

// Picks the language and the folder of the catalogues (<folder>/<code>/LC_MESSAGES/grubler.mo).
// `chosen` is a code from the settings ("de"), or "" to follow the desktop. Call once at start,
// before any window; calling again switches language for the words looked up afterwards.
void startLanguage(const std::string& chosen, const std::string& catalogueFolder);
// The player's words for an English text of the game, in UTF-8; the English text itself when
// the catalogue lacks it or no language was started.
const char* translateUtf8(const char* english);
// The code of the language the catalogues are asked in first ("de", "en" ...).
std::string languageCode();

}  // namespace platform

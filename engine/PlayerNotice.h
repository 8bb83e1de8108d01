#pragma once
// Telling the player, in a sentence, about something that went wrong with the game's own files
// while the game goes on (a score table that could not be read and was kept aside, a result
// that could not be stored). Every such sentence goes through here.

#include <string>

// Shows the sentence to the player in a message box (whose text also goes to standard error);
// without a desktop only the line on standard error.
void tellPlayer(const std::string& sentence);

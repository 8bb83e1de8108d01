#pragma once
// Telling the player, in a sentence, about something that went wrong with the game's own files
// while the game goes on (a saved game or a score table that could not be read and was kept
// aside, a result that could not be stored). Every such sentence goes through here.

#include <string>

// Tells the player the sentence. It goes to standard error as one line at once; while a game
// window takes the notices (takeNoticesInGame) it waits there to be shown in the game's own
// message window when the game next has the player's attention, else it is shown in the
// desktop's message box.
// `folder`, when given, is where the files the sentence names by their names are: the line
// on standard error gives it too, the window keeps to the sentence.
void tellPlayer(const std::string& sentence, const std::string& folder = std::string());

// Writes the sentence to standard error only, as tellPlayer does, for a sentence the caller
// shows in a window of its own.
void logPlayerNotice(const std::string& sentence, const std::string& folder = std::string());

// Whether a game window shows the notices itself (it says so while it is open).
void takeNoticesInGame(bool taken);

// The oldest sentence not yet shown, taken off the list; false when there is none.
bool nextPlayerNotice(std::string& sentence);

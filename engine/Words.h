#pragma once
// The game's words in the player's language. Every text the player reads is written in the
// code in English and passed through tr(); a text in a table is marked with N_() where it is
// written and passed through tr() where it is shown. The catalogues (po/*.po) hold the other
// languages; the words come back in the game's single-byte Windows-1252, as the text layer
// draws them.

// Marks a text for the catalogues without looking it up (for tables of texts).
#define N_(text) text

// The player's words for the English `text`, in Windows-1252. The pointer stays valid for
// the whole run. The text itself when there is no translation.
const char* tr(const char* text);

#include <string>

// The player's words for the English `text` as a terminal shows them: UTF-8, as the
// catalogues hold them (for --help and the messages on stderr). Valid for the whole run.
const char* trUtf8(const char* text);

// tr(text) with its "%d" replaced by the number: "Final score: %d".
std::string tr(const char* text, long number);

#pragma once
// The marks the game window puts over the play area (the pole's chevrons, the burst over the
// monster that caught the hero) are clips of the game's data shown as one still frame.

class OClip;
class OWindow;

// Loads the clip file at `path` (a data path, "CLP\\PoleMark.clp"), stopped at `frame`, and
// adds it to `window`; nullptr, with nothing left behind, when the file does not load.
OClip* loadMarkClip(OWindow* window, const char* path, int frame);

#pragma once
// The look every dialog of the game shares: a wooden rim around the whole window, so that it
// stands out from the game behind it, buttons that sound when the pointer comes and clicks,
// and still label clips for headings.

#include <cstdint>

class OButton;
class OWindow;

// The colours of the rim from the outside in (0x00RRGGBB as the back buffer holds them): a
// dark outer line, the wood, a dark inner line.
inline constexpr uint32_t dialogRimOuter = 0x1c1612;
inline constexpr uint32_t dialogRimWood = 0x8b623a;
inline constexpr uint32_t dialogRimInner = 0x463424;
// How far the rim reaches into the window from each edge.
inline constexpr int dialogRimWidth = 5;

// Frames the whole of `window` with the rim, behind everything else the window shows.
void addDialogRim(OWindow* window);

// A focusable button from `clip` (frames 0, 1, 2) with the "over" sound on hover and click,
// and the picture's word on it in the player's language; the caller places it and adds it to
// its window.
OButton* makeDialogButton(const char* clip);

// A label clip at (x, y) of `window`, stopped on its first frame, with its word written on it
// in the player's language; one that cannot be read adds nothing.
void addDialogLabel(OWindow* window, const char* clip, double x, double y);
// A label clip centred across `window` at height y, stopped on its first frame.
void addDialogHeading(OWindow* window, const char* clip, double y);

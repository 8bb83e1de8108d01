#pragma once
// The keys that steer the hero and what each asks of him: the arrows walk and climb, D and
// Ctrl dig, F and Space fill.

#include <cstdint>
#include <vector>

// The hero's intent (a TickCommand::Intent) a key asks for; TickCommand::kNone for a key
// that does not steer the hero.
uint8_t heroIntentOfKey(int vkCode);
// Every key that steers the hero, in the order a held key is looked at.
const std::vector<int>& heroKeys();

#pragma once
// Playability checks of one built level: what the parser accepts but a player could not win.

#include <string>
#include <vector>

class GameField;

// The widest field the 800-pixel game screen shows whole.
constexpr int kMaxFloorLength = 28;

// The problems of a field, one sentence each; empty when it is fine. The field must be
// parsed; the lint builds it and clears it again.
std::vector<std::string> lintField(GameField& field);

/*
 * Keeps the moves in one growing list and steps an index through it, so moves already made stay
 * stored until clear.
 */
#include "actors/Route.h"

void Route::add(int move, int count) {
    // A zero or negative count adds nothing.
    for (int i = 0; i < count; ++i) moves.push_back(static_cast<uint8_t>(move));
}

void Route::clear() {
    moves.clear();
    readPos = 0;
}

int Route::next() {
    if (readPos >= moves.size()) return kNone;
    return moves[readPos++];
}

bool Route::hasMore() const {
    return readPos < moves.size();
}

std::vector<uint8_t> Route::remaining() const {
    return std::vector<uint8_t>(moves.begin() + static_cast<std::ptrdiff_t>(readPos), moves.end());
}

#pragma once
// The ranges the game's parameters must keep so that no rate, time, cost or strength can
// overflow a count or ask for more memory than a machine has. Params.dat is checked against
// them as soon as it is read; a value outside its range stops the start with the key named.

#include <cstdint>
#include <string>

class ParameterStore;

// One range: a key path ("Game:fps"), or with a leading '*' a last key anywhere in the tree
// ("*time" is every action's time).
struct ParameterRange {
    const char* key;
    int32_t lowest;
    int32_t highest;
};

// Throws GameFieldException "Error: 'Value <v> is outside <lo> to <hi>'; key '<path>' (line
// <n>)" for the first integer (or element of an integer vector) of `store` outside its range,
// the value as it was written. Keys that are missing are left to the code that reads them.
void checkParameterRanges(const ParameterStore& store);

// The ranges checkParameterRanges applies, for the documentation and the tests.
const ParameterRange* parameterRanges(std::size_t& count);

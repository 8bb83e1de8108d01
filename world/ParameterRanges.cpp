#include "world/ParameterRanges.h"

#include <functional>

#include "data/GameFieldException.h"
#include "data/ParameterStore.h"

namespace {

// Times are hundredths of a second and turned into game ticks with "Game:fps": at the highest
// rate, the longest action is 12000 ticks of its scenario.
constexpr ParameterRange kRanges[] = {
    {"Game:fps", 1, 200},                   // game ticks per second
    {"Game:widgetAppearTime", 0, 3600},     // seconds
    {"ForceScreen:initialValue", 0, 100},   // per cent
    {"ForceScreen:expenceTime", 1, 86400},  // seconds for a full bottle to run dry
    {"*time", 0, 6000},                     // an action's cycle, up to a minute
    {"*relaxTime", 0, 36000},               // a widget's rest, up to an hour
    {"*cost", 0, 100000},                   // points of one monster or widget
    {"*forceAddition", -100, 100},          // per cent of the strength meter
};

const ParameterRange* rangeFor(const std::string& path, const std::string& key) {
    for (const ParameterRange& r : kRanges) {
        if (r.key[0] == '*' ? key == r.key + 1 : path == r.key) return &r;
    }
    return nullptr;
}

void check(const ParameterRange& range, const std::string& path, int32_t value) {
    if (value >= range.lowest && value <= range.highest) return;
    throw GameFieldException("Error: 'Value " + std::to_string(value) + " is outside " +
                             std::to_string(range.lowest) + " to " + std::to_string(range.highest) +
                             "'; key '" + path + "'");
}

void walk(const ParameterStore& store, const std::string& prefix) {
    store.forEachEntry([&prefix](const std::string& key, const Parameter& value) {
        const std::string path = prefix.empty() ? key : prefix + ParameterStore::SEP + key;
        if (value.isStore()) {
            walk(value.storeValue(), path);
            return;
        }
        const ParameterRange* range = rangeFor(path, key);
        if (!range) return;
        if (value.isInt()) check(*range, path, value.intValue());
        if (value.isIntVector()) {
            for (int32_t element : value.intVectorValue()) check(*range, path, element);
        }
    });
}

}  // namespace

void checkParameterRanges(const ParameterStore& store) {
    walk(store, "");
}

const ParameterRange* parameterRanges(std::size_t& count) {
    count = sizeof kRanges / sizeof kRanges[0];
    return kRanges;
}

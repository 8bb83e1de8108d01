#include "world/ParameterRanges.h"

#include <functional>
#include <vector>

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

void check(const ParameterRange& range, const ParameterStore& section, const std::string& key,
           const Parameter& value, int32_t number, const std::string& written) {
    if (number >= range.lowest && number <= range.highest) return;
    std::string message = "Error: 'Value " + written + " is outside " +
                          std::to_string(range.lowest) + " to " + std::to_string(range.highest) +
                          "'; key '" + section.keyPath(key) + "'";
    if (value.line() > 0) message += " (line " + std::to_string(value.line()) + ")";
    throw GameFieldException(std::move(message));
}

// Visits every value of the tree one section at a time from a list of sections still to see,
// so that the depth of the text costs no stack; each value's path is built only for the few
// keys that have a range.
void walk(const ParameterStore& root) {
    std::vector<const ParameterStore*> pending{&root};
    while (!pending.empty()) {
        const ParameterStore* section = pending.back();
        pending.pop_back();
        section->forEachEntry([&](const std::string& key, const Parameter& value) {
            if (value.isStore()) {
                pending.push_back(&value.storeValue());
                return;
            }
            if (!value.isInt() && !value.isIntVector()) return;
            const ParameterRange* range = rangeFor(section->keyPath(key), key);
            if (!range) return;
            if (value.isInt())
                check(*range, *section, key, value, value.intValue(), value.writtenInt());
            if (value.isIntVector()) {
                const IntVector& elements = value.intVectorValue();
                for (std::size_t i = 0; i < elements.size(); ++i)
                    check(*range, *section, key, value, elements[i], value.writtenElement(i));
            }
        });
    }
}

}  // namespace

void checkParameterRanges(const ParameterStore& store) {
    walk(store);
}

const ParameterRange* parameterRanges(std::size_t& count) {
    count = sizeof kRanges / sizeof kRanges[0];
    return kRanges;
}

/*
 * Turns a list of frames and a cycle time into one entry per game tick, then plays those entries
 * on a clip. Events and sounds are set first, compile copies them into the ticks, start rewinds,
 * and advance plays one entry per call. Copies share the recipe until one of them changes it,
 * while progress, end event and movement belong to each scenario.
 */
#include "actors/Scenario.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "actors/ActorSupport.h"
#include "data/GameFieldException.h"
#include "data/ParameterStore.h"
#include "world/ClipState.h"

namespace {

// num / den rounded to the nearest integer, halves toward zero; den must be positive.
// Exact in integers, so tick counts and offsets never suffer from binary fractions.
long long nearestRatio(long long num, long long den) {
    // Division truncates toward zero, so the remainder has the sign of num and decides the
    // correction: 7/2 stays 3 because a half does not count, while -8/3 goes from -2 to -3.
    long long q = num / den;
    long long r = num % den;
    if (2 * std::llabs(r) > den) q += (num < 0) ? -1 : 1;
    return q;
}

std::string dataError(const std::string& what, const std::string& key) {
    return "Error: '" + what + "'; key '" + key + "'";
}

}  // namespace

int nearestHalfDown(double v) {
    double whole = std::trunc(v);
    double fraction = v - whole;
    if (v >= 0) return static_cast<int>(whole) + (fraction > 0.5 ? 1 : 0);
    return static_cast<int>(whole) - (fraction < -0.5 ? 1 : 0);
}

Scenario::Scenario(ClipState* clip, int dx, int dy, const std::string& keyPath, bool repeat)
    : clip(clip), dx(dx), dy(dy), repeat(repeat), recipe_(std::make_shared<Recipe>()) {
    recipe_->name = keyPath;
    const ParameterStore& store = globalParameterStore().getStore(keyPath);
    const IntVector& list = store.getIntVector("frames");
    recipe_->frames.assign(list.begin(), list.end());
    time = getSkillValue(store, "time", actors::skill());
    if (recipe_->frames.empty()) throw GameFieldException(dataError("Empty frame list", keyPath));
    // One slot per frame, so that compile can index events and sounds with the frame's own index.
    recipe_->frameEvents.assign(recipe_->frames.size(), -1);
    recipe_->frameSounds.assign(recipe_->frames.size(), std::string());
}

Scenario::Scenario(ClipState* clip, int dx, int dy, const std::string& keyPath, bool repeat,
                   std::vector<int> frameList, int cycleTime)
    : clip(clip),
      time(cycleTime),
      dx(dx),
      dy(dy),
      repeat(repeat),
      recipe_(std::make_shared<Recipe>()) {
    recipe_->name = keyPath;
    recipe_->frames = std::move(frameList);
    if (recipe_->frames.empty()) throw GameFieldException(dataError("Empty frame list", keyPath));
    recipe_->frameEvents.assign(recipe_->frames.size(), -1);
    recipe_->frameSounds.assign(recipe_->frames.size(), std::string());
}

Scenario::Recipe& Scenario::ownRecipe() {
    // Copies the recipe on the first change, so other scenarios sharing it keep their events,
    // sounds and ticks.
    if (recipe_.use_count() > 1) recipe_ = std::make_shared<Recipe>(*recipe_);
    return *recipe_;
}

// A frame event reaches the ticks only through compile, so set it before compiling; the end event
// is read directly by advance and works at once.
void Scenario::setFrameEvent(int index, int code) {
    if (index == kEndEventIndex) {
        endEvent = code;
    } else if (index >= 0 && index < static_cast<int>(recipe_->frameEvents.size())) {
        ownRecipe().frameEvents[index] = code;
    }
}

void Scenario::setFrameSound(int index, const std::string& sound) {
    if (index >= 0 && index < static_cast<int>(recipe_->frameSounds.size()))
        ownRecipe().frameSounds[index] = sound;
}

void Scenario::compile() {
    compile(actors::ticksPerSecond());
}

void Scenario::compile(int ticksPerSecond) {
    Recipe& recipe = ownRecipe();
    const std::vector<int>& frames = recipe.frames;
    std::vector<Tick>& ticks = recipe.ticks;
    ticks.clear();
    // At 25 ticks per second a time of 50 gives 1250/100 = 12.5, hence 12 ticks. The 1LL factor
    // widens the product before it can overflow an int.
    const long long count =
        (time > 0 && ticksPerSecond > 0) ? nearestRatio(1LL * ticksPerSecond * time, 100) : 0;
    if (count < 1)
        throw GameFieldException(dataError("The action gives no game tick", recipe.name));
    const long long n = static_cast<long long>(frames.size());
    // With 12 ticks each one adds 20 translucency. Above 240 ticks the step is 0, which advance
    // skips.
    const int fadeStep = fade ? static_cast<int>(240 / count) : -1;
    long long placed = 0;
    long long px = 0, py = 0;
    ticks.reserve(static_cast<size_t>(count));
    for (long long i = 0; i < count; ++i) {
        // Rounds the total distance so far, not each step, so errors never add up: dx 10 over 4
        // ticks reaches 2, 5, 7 and 10, giving steps of 2, 3, 2 and 3.
        long long x = nearestRatio(1LL * dx * (i + 1), count);
        long long y = nearestRatio(1LL * dy * (i + 1), count);
        Tick t;
        t.fadeStep = fadeStep;
        // Frames are spread evenly: frame k shows on tick nearest(k * count / n).
        if (placed < n && i == nearestRatio(placed * count, n)) {
            // For 3 frames over 8 ticks, the frames start on ticks 0, 3 and 5; the ticks between
            // keep frame -1, so the clip holds its picture.
            t.frame = frames[placed];
            t.event = recipe.frameEvents[placed];
            t.sound = recipe.frameSounds[placed];
            ++placed;
        }
        if (i == count - 1) {
            t.frame = frames.back();
            t.event = recipe.frameEvents.back();
            x = dx;
            y = dy;
        }
        t.dx = static_cast<int>(x - px);
        t.dy = static_cast<int>(y - py);
        px = x;
        py = y;
        ticks.push_back(std::move(t));
    }
}

void Scenario::start() {
    tickIndex = 0;
    running = true;
    // Also cancels an earlier finishAtEnd, so a restarted repeating scenario loops again.
    stopAtEnd = !repeat;
}

void Scenario::finishAtEnd() {
    stopAtEnd = true;
}

int Scenario::advance(int& event) {
    event = -1;
    const std::vector<Tick>& ticks = recipe_->ticks;
    if (!running || ticks.empty()) return kIdle;
    // The end is noticed one call after the last tick: 12 ticks play on 12 calls and the 13th
    // reports kEnded. A looping scenario instead plays its first tick again in that same call.
    if (tickIndex >= static_cast<int>(ticks.size())) {
        event = endEvent;
        if (stopAtEnd) {
            running = false;
            return kEnded;
        }
        tickIndex = 0;
    }
    const Tick& t = ticks[tickIndex++];
    if (clip) {
        if (t.dx != 0 || t.dy != 0) clip->moveBy(t.dx, t.dy, 0);
        if (t.fadeStep > 0) clip->setTranslucency(clip->translucency + t.fadeStep);
        if (t.frame >= 0) clip->playToFrameAndStop(t.frame, true);
    }
    if (!t.sound.empty()) actors::play(t.sound);
    // An event on the tick replaces an end event set above when a loop wraps around.
    if (t.event != -1) event = t.event;
    // tickIndex has already moved on, so 1 means that the first tick was just played.
    return tickIndex == 1 ? kCycleStarted : kPlayed;
}

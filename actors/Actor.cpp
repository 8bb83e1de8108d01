/*
 * Plays scenarios on an actor's sprite one after another and passes what they report to the
 * virtual onEvent. queueScenario starts a scenario or lines it up, tick advances the current one
 * and brings the next forward when it ends, and finishScenarios or abortScenarios empties the
 * line. The scenarios live in ownedScenarios; currentScenario and scenarioQueue are plain pointers
 * into it, so a copy has to translate them with counterpart.
 */
#include "actors/Actor.h"

#include <cstdlib>

#include "actors/ActorSupport.h"
#include "actors/Scenario.h"

Actor::Actor(int floor, int position) : floor(floor), position(position) {}

Actor::Actor(const Actor& other)
    : floor(other.floor),
      position(other.position),
      clip(other.clip),
      killThreshold(other.killThreshold),
      cost(other.cost),
      centreX(other.centreX),
      centreY(other.centreY),
      ownedScenarios(other.ownedScenarios) {
    // The copied scenarios still point at the original's sprite here and would animate it instead
    // of the copy's.
    for (Scenario& mine : ownedScenarios)
        if (mine.clip == &other.clip) mine.clip = &clip;
    currentScenario = counterpart(other, other.currentScenario);
    scenarioQueue.reserve(other.scenarioQueue.size());
    for (const Scenario* s : other.scenarioQueue) scenarioQueue.push_back(counterpart(other, s));
}

// Maps by place: a scenario at index 2 of the original gives index 2 here. ownerSlot is tried
// first and believed only if the address there matches; otherwise the list is searched. A scenario
// the original does not own gives nullptr.
Scenario* Actor::counterpart(const Actor& original, const Scenario* scenario) {
    if (!scenario) return nullptr;
    const size_t slot = size_t(scenario->ownerSlot);
    if (scenario->ownerSlot >= 0 && slot < original.ownedScenarios.size() &&
        slot < ownedScenarios.size() && &original.ownedScenarios[slot] == scenario)
        return &ownedScenarios[slot];
    for (size_t i = 0; i < original.ownedScenarios.size() && i < ownedScenarios.size(); ++i)
        if (&original.ownedScenarios[i] == scenario) return &ownedScenarios[i];
    return nullptr;
}

void Actor::aimAt(const Actor&, const std::function<Cell*(const Cell*)>&) {}

Actor::~Actor() {
    currentScenario = nullptr;
    scenarioQueue.clear();
    ownedScenarios.clear();
}

void Actor::tick(uint32_t) {
    // Kept in a local because onEvent may replace currentScenario; the cases below compare the
    // two.
    Scenario* scenario = currentScenario;
    if (!scenario) {
        refreshCentre();
        return;
    }
    int event = -1;
    const int status = scenario->advance(event);
    refreshCentre();
    if (event >= 0) onEvent(scenario, event);
    switch (status) {
        case Scenario::kCycleStarted:
            onEvent(scenario, kEventCycleStarted);
            break;
        case Scenario::kIdle:
            if (currentScenario == scenario) currentScenario = nullptr;
            break;
        case Scenario::kEnded:
            if (currentScenario != scenario) break;  // the event handler moved on already
            if (scenarioQueue.empty()) {
                currentScenario = nullptr;
                onEvent(scenario, kEventScenarioEnded);  // may delete this actor: nothing after
            } else {
                Scenario* next = scenarioQueue.front();
                scenarioQueue.erase(scenarioQueue.begin());
                currentScenario = next;
                next->start();
                // With more waiting, this one must end after its cycle too, or a repeating
                // scenario would block the line.
                if (!scenarioQueue.empty()) next->finishAtEnd();
            }
            break;
        default:
            break;
    }
}

void Actor::onEvent(Scenario*, int) {}

const char* Actor::name() const {
    return nullptr;
}

std::string Actor::actionKey(const std::string& action) const {
    const char* prefix = name();
    return std::string(prefix ? prefix : "") + ":actions:" + action;
}

void Actor::readCost() {
    const char* prefix = name();
    cost = actors::skillParam(std::string(prefix ? prefix : "") + ":cost");
}

void Actor::queueScenario(Scenario* scenario) {
    if (!scenario) return;
    if (!currentScenario) {
        currentScenario = scenario;
        scenario->start();
    } else {
        currentScenario->finishAtEnd();
        scenarioQueue.push_back(scenario);
    }
}

void Actor::finishScenarios() {
    scenarioQueue.clear();
    if (currentScenario) currentScenario->finishAtEnd();
}

void Actor::abortScenarios() {
    scenarioQueue.clear();
    if (currentScenario) currentScenario->running = false;
    currentScenario = nullptr;
}

void Actor::hideSprite() {
    actors::detachSprite(clip);
}

void Actor::refreshCentre() {
    if (!clip.exists()) return;
    centreX = ClipState::wholePixels(clip.x + clip.width() / 2);
    centreY = ClipState::wholePixels(clip.y + clip.height() / 2);
}

bool Actor::touches(const Actor& other) const {
    constexpr int kTouchDistance = 14;
    // Both limits are inclusive: offsets of 14 and 14 touch, 15 and 0 do not.
    return std::abs(centreX - other.centreX) <= kTouchDistance &&
           std::abs(centreY - other.centreY) <= kTouchDistance;
}

Scenario* Actor::own(std::unique_ptr<Scenario> scenario) {
    // The index is taken before the append, so the first scenario gets slot 0. Appending to a
    // deque leaves references to its elements valid, which keeps the pointers returned earlier
    // usable.
    scenario->ownerSlot = static_cast<int>(ownedScenarios.size());
    ownedScenarios.push_back(std::move(*scenario));
    return &ownedScenarios.back();
}

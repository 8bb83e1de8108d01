/*
 * Runs a game tick by tick: step() counts the tick, hands the player's intents to the hero, then
 * handles requests, a delayed command or the play itself. A won level or a lost life only
 * schedules a command, which a later tick runs while the actors stand still. The actors and cells
 * reach services, random numbers and the level through process-wide state, so the main operations
 * enter the world first, and the outermost one restores that state's services and random source
 * when it leaves.
 */
#include "world/World.h"

#include <algorithm>
#include <climits>

#include "actors/Grubler.h"
#include "data/GameFieldException.h"
#include "world/GameField.h"
#include "world/GameSpace.h"

World::~World() {
    uninstall();
}

// Holds the world entered for one scope, so that leave() runs even when a command throws.
class World::Entered {
  public:
    explicit Entered(World& world) : world_(world), before_(world.enter()) {}
    ~Entered() { world_.leave(before_); }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

  private:
    World& world_;
    Context before_;
};

World::Context World::enter() {
    Context before;
    // A nested entry changes nothing and returns an empty context, which leave() ignores because
    // the depth is still above zero.
    if (depth_++ > 0) return before;
    linked_ = installedGameServices() == this;
    if (linked_) {
        // The game's world: its level is the process's current one, as a started level is.
        if (gameSpace) currentLevel = gameSpace->currentLevel;
        before.apart = playApart(nullptr);
        currentField = field.get();
        heroObject = field ? field->hero : nullptr;
    } else {
        // Any other world is played apart: nothing of the process changes.
        before.apart = playApart(&field);
    }
    before.services = setSteppingServices(this);
    before.random = setSteppingRandom(&random);
    return before;
}

void World::leave(const Context& before) {
    if (--depth_ > 0) return;
    setSteppingServices(before.services);
    setSteppingRandom(before.random);
    playApart(before.apart);
    // A level index changed during the step is written back to the level set here; until then only
    // the world's own member holds it.
    if (linked_ && gameSpace) gameSpace->currentLevel = currentLevel;
}

int World::levelIndex() const {
    // Between steps the installed world's index lives in the level set; during a step the member
    // is the current one.
    if (depth_ == 0 && gameSpace && installedGameServices() == this) return gameSpace->currentLevel;
    return currentLevel;
}

void World::install() {
    setGameServices(this);
    useWorldRandom(&random);
}

void World::uninstall() {
    if (gameServices() == this) setGameServices(nullptr);
    if (&worldRandom() == &random) useWorldRandom(nullptr);
}

// The tick is counted before anything moves, so the intents and the play see the same clock().
World::Ran World::step(const TickCommand& command) {
    Entered in(*this);
    countTick();
    takeIntents(command);
    return advance(command);
}

uint32_t World::clock() const {
    // Milliseconds of game time: 100 ticks at 50 a second make 2000. The product is taken in 64
    // bits, as ticks times 1000 can outgrow 32.
    const uint64_t rate = tickRate > 0 ? static_cast<uint64_t>(tickRate) : 50u;
    return static_cast<uint32_t>(uint64_t(ticks) * 1000u / rate);
}

namespace {

WorldEvent eventOf(WorldEvent::Kind kind) {
    WorldEvent event;
    event.kind = kind;
    return event;
}

// The hero's operations for each intent, pressed and let go of, in the order a tick takes them.
struct HeroControl {
    uint8_t intent;
    void (Grubler::*press)();
    void (Grubler::*release)();
};
const HeroControl heroControls[] = {
    {TickCommand::kWalkRight, &Grubler::moveRight, &Grubler::stopRight},
    {TickCommand::kWalkLeft, &Grubler::moveLeft, &Grubler::stopLeft},
    {TickCommand::kDig, &Grubler::startDig, &Grubler::stopDig},
    {TickCommand::kFill, &Grubler::startFill, &Grubler::stopFill},
    {TickCommand::kClimbUp, &Grubler::climbUp, &Grubler::holdUp},
    {TickCommand::kClimbDown, &Grubler::climbDown, &Grubler::holdDown},
};

}  // namespace

void World::takeIntents(const TickCommand& command) {
    Entered in(*this);
    held = command.held;
    Grubler* hero = heroInPlay();
    if (!hero) return;
    // A tap is pressed and released but no longer held. A key released and pressed again in one
    // tick is still held, so it is released first and ends pressed.
    const uint8_t tapped = command.pressed & command.released & ~command.held;
    for (const HeroControl& c : heroControls)
        if (command.released & ~tapped & c.intent) (hero->*c.release)();
    for (const HeroControl& c : heroControls)
        if (command.pressed & c.intent) (hero->*c.press)();
    for (const HeroControl& c : heroControls)
        if (tapped & c.intent) (hero->*c.release)();
}

World::Ran World::advance(const TickCommand& command) {
    Entered in(*this);
    request(command.request);
    answer(command.answer);
    if (pendingCommand != noCommand) {
        // The wait is counted in ticks: a delay of 50 lets 50 calls pass, and the command runs on
        // the 51st.
        if (commandDelay > 0) {
            --commandDelay;
            return Ran::commandWaits;
        }
        const int run = pendingCommand;
        // Cleared before the command runs, since scheduleCommand() throws while one is pending.
        pendingCommand = noCommand;
        if (run == nextLevelCommand)
            nextLevel();
        else if (run == finishGameCommand)
            finishGame();
        else
            throw GameFieldException("Unknown pendind Command");
        return Ran::commandRan;
    }
    if (playState != playing) return Ran::nothing;
    const uint32_t now = clock();
    if (levelTimer > 0) --levelTimer;
    strength.tick();
    if (Grubler* hero = heroInPlay()) hero->tick(now);
    if (field) {
        field->tick(now);
        // The sprites play their frames after the actors have moved.
        field->advanceClips(now);
    }
    return Ran::played;
}

bool World::playKey() {
    if (playState != ready && playState != paused) return false;
    playState = playing;
    return true;
}

bool World::pauseKey() {
    if (playState == paused) {
        playState = playing;
        return true;
    }
    if (playState == playing) {
        playState = paused;
        return true;
    }
    return false;
}

bool World::underWay() const {
    return playState != gameOver && (score > 0 || levelIndex() > 0);
}

void World::request(TickCommand::Request what) {
    Entered in(*this);
    // While a command waits, neither a pause nor a new game is accepted; a yes in answer() still
    // goes through.
    if (what == TickCommand::Request::kNone || pendingCommand != noCommand) return;
    if (what == TickCommand::Request::kPause) {
        pauseKey();
    } else if (what == TickCommand::Request::kNewGame) {
        if (underWay())
            report(eventOf(WorldEvent::Kind::askNewGame));
        else
            newGame();
    }
}

void World::answer(TickCommand::Answer what) {
    Entered in(*this);
    if (what == TickCommand::Answer::kYes) newGame();
}

void World::newGame() {
    Entered in(*this);
    // A finished game has already cleared its level in finishGame().
    if (playState != gameOver) clearLevel();
    playState = ready;
    // The pending command of the game just left, if any, is dropped with it.
    pendingCommand = noCommand;
    score = 0;
    // A new game starts with no points to fall back on and the full time for its first level.
    levelStartScore = 0;
    levelTimer = tickRate * kLevelSeconds;
    currentLevel = 0;
    level = 0;
    setLives(3);
    strength.setPercent(strengthInitial);
    startLevel(0);
    report(eventOf(WorldEvent::Kind::gameStarted));
}

void World::nextLevel() {
    Entered in(*this);
    // Half of the whole seconds left become points: 61 seconds give 30. After a lost life the
    // timer is 0, so a replay earns none.
    if (levelTimer > tickRate) addScore((levelTimer / tickRate) / 2);
    levelTimer = tickRate * kLevelSeconds;
    playState = ready;
    clearLevel();
    // levelCleared() has already moved currentLevel on, and lifeLost() leaves it alone, so the
    // same command serves the next level and a replay.
    level = currentLevel;
    if (!startLevel(level)) {
        // A skill with fewer levels than the first one has nothing more to play.
        field = nullptr;
        finishGame();
        return;
    }
    // Strength is only ever raised here; a hero with more than the initial share keeps it.
    if (strength.percent() < strengthInitial) strength.setPercent(strengthInitial);
    // Taken after the bonus, so a life lost on the new level does not cost those points.
    levelStartScore = score;
}

void World::finishGame() {
    Entered in(*this);
    playState = gameOver;
    clearLevel();
    WorldEvent over = eventOf(WorldEvent::Kind::gameOver);
    over.score = score;
    // The name entry is offered for a game that got anywhere.
    over.offerEntry = levelStartScore > 0;
    report(over);
    levelStartScore = 0;
}

bool World::startLevel(int index) {
    Entered in(*this);
    if (!gameSpace || skillLevel < 0 || skillLevel > 2) return false;
    auto& list = gameSpace->levels[skillLevel];
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    // The level set keeps the levels' text; the world plays a level of its own built from it.
    field = list[static_cast<size_t>(index)]->unbuiltCopy();
    level = index;
    currentLevel = index;
    field->build();
    field->start();
    WorldEvent started = eventOf(WorldEvent::Kind::levelStarted);
    started.level = index;
    report(started);
    return true;
}

void World::clearLevel() {
    Entered in(*this);
    if (field) field->clear();
}

void World::freshLevel(uint32_t seed) {
    Entered in(*this);
    clearLevel();
    score = 0;
    levelStartScore = 0;
    setLives(3);
    strength.setPercent(strengthInitial);
    strength.restartCountdown();
    // Seeded before the level is built and started, so that any number drawn there already follows
    // the seed.
    random.seed(seed);
    startLevel(currentLevel);
    playState = ready;
}

std::vector<WorldEvent> World::takeEvents() {
    std::vector<WorldEvent> taken;
    taken.swap(events_);
    return taken;
}

void World::resumeFrom(const World& other) {
    if (&other == this) return;
    const uint32_t clockNow = ticks;
    // The assignment below would overwrite the clock and the events not yet taken, so both are set
    // aside: time runs on and no event is lost.
    std::vector<WorldEvent> pending = std::move(events_);
    *this = other;
    ticks = clockNow;
    events_ = std::move(pending);
    if (installedGameServices() == this) {
        // The game's world: its level (a copy of the other's) is the process's current one.
        if (gameSpace) gameSpace->currentLevel = currentLevel;
        currentField = field.get();
        heroObject = field ? field->hero : nullptr;
    }
}

void World::addScore(int points) {
    // Wide, so that no cost from the parameters can wrap the score round.
    score =
        static_cast<int>(std::clamp(1LL * score + points, 0LL, static_cast<long long>(INT_MAX)));
}

void World::scheduleCommand(int command, int percent) {
    if (pendingCommand != noCommand)
        throw GameFieldException("Previous pendind Command is not executed yet");
    pendingCommand = command;
    commandDelay = percent * tickRate / 100;
    // lifeLost() reports its own event and raises the flag, so that only a cleared level counts as
    // won.
    if (!losingLife_) report(eventOf(WorldEvent::Kind::levelWon));
}

// Takes back the points won on this level, then schedules a replay, or the end of the game when no
// life is left.
void World::lifeLost() {
    score = levelStartScore;
    setLives(livesLeft - 1);
    levelTimer = 0;
    report(eventOf(WorldEvent::Kind::lifeLost));
    losingLife_ = true;
    // The flag must drop even when a command is already pending and scheduling throws, or the next
    // win would go unreported.
    try {
        scheduleCommand(livesLeft == 0 ? finishGameCommand : nextLevelCommand, 100);
    } catch (...) {
        losingLife_ = false;
        throw;
    }
    losingLife_ = false;
}

void World::levelCleared() {
    Entered in(*this);
    currentLevel += 1;
    // The first skill's list sets the length of the game: with 30 levels, clearing index 29 makes
    // currentLevel 30 and ends it. A shorter skill ends in nextLevel() instead.
    const int count = gameSpace ? static_cast<int>(gameSpace->levels[0].size()) : 0;
    if (currentLevel < count) {
        sound("endLevel");
        scheduleCommand(nextLevelCommand, 100);
    } else {
        sound("endGame");
        scheduleCommand(finishGameCommand, 100);
    }
}

void World::setLives(int n) {
    livesLeft = n < 0 ? 0 : n > 3 ? 3 : n;
}

void World::sound(const std::string& name) {
    WorldEvent made = eventOf(WorldEvent::Kind::sound);
    made.name = name;
    report(std::move(made));
}

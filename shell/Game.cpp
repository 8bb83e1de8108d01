#include "shell/Game.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>

#include "actors/Grubler.h"
#include "data/GameFieldException.h"
#include "data/ParameterStore.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/OClip.h"
#include "engine/OWindowSetup.h"
#include "engine/PlayerNotice.h"
#include "engine/Words.h"
#include "engine/platform/Platform.h"
#include "scores/Wndscores.h"
#include "shell/DigitalScreen.h"
#include "shell/ForceScreen.h"
#include "shell/GameLayout.h"
#include "shell/HeroKeys.h"
#include "shell/LevelSetChoice.h"
#include "shell/LivesScreen.h"
#include "shell/OWndHelp.h"
#include "shell/OWndLevelChoice.h"
#include "shell/OWndNewGame.h"
#include "shell/Options.h"
#include "shell/PlayNotices.h"
#include "shell/SavedGame.h"
#include "shell/Settings.h"
#include "shell/SoundNotice.h"
#include "shell/Wndintro.h"
#include "ui/OButton.h"
#include "ui/OWndMessage.h"
#include "ui/Otext.h"
#include "ui/Sound.h"
#include "ui/WebLinks.h"
#include "ui/Wndyesno.h"
#include "ui/WorldView.h"
#include "world/ClipLibrary.h"
#include "world/GameField.h"
#include "world/GameSpace.h"
#include "world/LevelPack.h"
#include "world/WorldRandom.h"
#include "world/WorldSound.h"

OGameWindow* gameWindowObject = nullptr;

namespace {

constexpr int levelSeconds = 180;

// Takes the values of a saved game into the game, keeping them to what this level set can
// play: a file from elsewhere naming a skill or level that does not exist starts at the
// first level of Novice.
void applySavedGame(const SavedGame& saved) {
    gameValues.skill = saved.skill;
    gameValues.soundOn = saved.soundOn != 0;
    gameValues.directSoundOn = saved.directSoundOn != 0;
    gameValues.autosave = saved.autosave != 0;
    int level = saved.levelIndex;
    bool known = saved.skill >= 0 && saved.skill <= 2 && level >= 0 &&
                 level < static_cast<int>(gameSpace->levels[saved.skill].size());
    // A score no game can reach (or a negative one) only comes from a foreign file; taking it
    // would let the next points overflow.
    constexpr int kMostPoints = 999'999'999;
    int score = saved.levelStartScore >= 0 && saved.levelStartScore <= kMostPoints
                    ? saved.levelStartScore
                    : 0;
    if (!known) {
        gameValues.skill = 0;
        level = 0;
        score = 0;
    }
    gameSpace->currentLevel = level;
    gameValues.score = score;
    gameValues.levelStartScore = score;
    // A game always resumes with one to three lives.
    gameValues.lives = saved.lives >= 1 && saved.lives <= 3 && level > 0 ? saved.lives : 3;
}

}  // namespace

namespace {

// The game window that shows the player's notices (tellPlayer) over itself, if one does.
OGameWindow* noticesShownBy = nullptr;

}  // namespace

std::string OGameWindow::savedGamePath() {
    return savedFilePath("state.dat");
}

OGameWindow::OGameWindow() : OWindow(nullptr) {}

namespace {

// Without a game window the world's sounds go straight to the sound player.
void playWorldSoundsAtOnce() {
    setWorldSoundOutput([](const std::string& name) { playSound(name); });
}

}  // namespace

OGameWindow::~OGameWindow() {
    if (gameServices() == this) setGameServices(nullptr);
    if (gameWindowObject == this) {
        gameWindowObject = nullptr;
        playWorldSoundsAtOnce();
    }
    if (noticesShownBy == this) {
        noticesShownBy = nullptr;
        takeNoticesInGame(false);
    }
}

bool OGameWindow::open() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    lastErrorText() = "Could not read clip";
    // A window that fails to open has no game to save: closing it must not write defaults
    // over the player's state.dat.
    this->saved = true;
    playState = ready;
    pendingCommand = noCommand;
    yesNoEventSource = noDialog;

    gameKeys = {
        platform::vk::Right, platform::vk::Left,   platform::vk::Up, platform::vk::Down, 'D', 'F',
        platform::vk::Space, platform::vk::Control};

    gameOverText = new OText(tr("GAME OVER"));
    FontRecord font;
    font.height = 25;
    font.colour = 0xffffff;
    gameOverText->setFont(font);
    gameOverText->moveTo(gamelayout::kGameOver.x, gamelayout::kGameOver.y, 0);

    if (OClip* face = clipByName("Face")) {
        background = static_cast<OClip*>(face->clone());
        background->moveTo(0, 0, 1000);
        background->playToFrameAndStop(0, true);
        addGraph(background);
    }
    compose(false);
    buttons.make(this);

    if (!gameSpace) {
        lastErrorText() = "Could not load data";
        return false;
    }
    // From here on the game shows what goes wrong with its files over itself.
    noticesShownBy = this;
    takeNoticesInGame(true);
    SavedGame saved;
    std::string unreadable;
    bool loaded = saved.load(savedGamePath(), &unreadable);
    if (!unreadable.empty())
        tellPlayer(SavedGame::describeUnreadable(savedGamePath(), unreadable), saveDirectory());
    if (loaded) {
        applySavedGame(saved);
    } else {
        // No saved game: autosave stays on, unless the file says the player turned it off.
        gameValues.autosave = saved.autosave != 0;
        gameValues.directSoundOn = directSoundSupported();
    }
    if (gameValues.directSoundOn) {
        startDirectSound();
        if (gameValues.directSoundOn) bindDirectSound(this);
    }

    int skill = gameValues.skill;
    if (gameSpace->levels[skill].empty()) {
        lastErrorText() = "Params.dat holds no levels";
        return false;
    }

    setDragArea(0, 0, 800, 20);
    worldRandom().seed(platform::clockPort().nowMs());
    setPacePercent(Settings::goodSpeed(Settings::current().speed) ? Settings::current().speed
                                                                  : 100);
    chooseStart();
    slowestSpeed = pacePercent();

    ParameterStore& params = globalParameterStore();
    setFrameRate(params.getInt("Game:fps"));
    if (frameRate() < 1) setFrameRate(1);
    gameValues.ticksPerSecond = frameRate();

    setGameServices(this);
    gameWindowObject = this;
    // The world's sounds are played with the picture of the tick that made them.
    setWorldSoundOutput([this](const std::string& name) { sounds_.push_back(name); });

    // The score and the level counters inside their niches of the bottom panel.
    using namespace gamelayout;
    scoreCounter = std::make_unique<DigitalScreen>(this, kScore.x, kScore.y, kScoreDigits,
                                                   kDigitSpacing, gameValues.score);
    levelCounter = std::make_unique<DigitalScreen>(this, kLevel.x, kLevel.y, kLevelDigits,
                                                   kDigitSpacing, gameSpace->currentLevel + 1);
    livesDisplay = std::make_unique<LivesScreen>(this, kLives.x, kLives.y, gameValues.lives);
    strengthInitial = params.getInt("ForceScreen:initialValue");
    if (!strengthMeter) {
        strengthMeter = std::make_unique<ForceScreen>(this, kStrengthBottle.x, kStrengthBottle.y);
        strength = Strength(strengthMeter->maximum, strengthInitial,
                            params.getInt("ForceScreen:expenceTime"), frameRate());
    }
    strength.restartCountdown();

    notices = std::make_unique<PlayNotices>(this);
    soundNotice = std::make_unique<SoundNotice>(this);
    if (!worldView) worldView = std::make_unique<WorldView>(this);
    if (!startLevel(gameSpace->currentLevel)) return false;
    levelTimer = frameRate() * levelSeconds;
    showNotices();
    this->saved = false;
    if (!OWindow::open()) return false;
    useKeys(Settings::current().keys);
    return true;
}

void OGameWindow::useKeys(const KeyBindings& keys) {
    // The player's keys become the game's own before the window reads them, so the rules,
    // a recording and the demo only ever see the game's keys.
    if (windowId()) platform::inputPort().setKeyRemap(windowId(), keys.remapTable());
}

bool OGameWindow::startLevel(int index) {
    auto& list = gameSpace->levels[gameValues.skill];
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    currentField = list[index];
    currentField->build();
    currentField->start();
    if (worldView) worldView->show(currentField);
    showBackdrop(index);
    return true;
}

void OGameWindow::showBackdrop(int index) {
    const int group = std::min(index / 6, 5);
    if (!background || group == backdropGroup) return;
    OClip* prototype = clipByName(group == 0 ? "Face" : "Face" + std::to_string(group + 1));
    if (!prototype) return;
    removeGraph(background);
    background->release();
    background = static_cast<OClip*>(prototype->clone());
    background->moveTo(0, 0, 1000);
    background->playToFrameAndStop(0, true);
    addGraph(background);
    backdropGroup = group;
    compose(true);
}

void OGameWindow::clearLevel() {
    if (currentField) currentField->clear();
    if (worldView) worldView->show(nullptr);
}

void OGameWindow::saveGame() {
    if (saved || !savesGame) return;
    saved = true;
    SavedGame out;
    out.skill = gameValues.skill;
    out.soundOn = gameValues.soundOn ? 1 : 0;
    out.directSoundOn = gameValues.directSoundOn ? 1 : 0;
    out.autosave = gameValues.autosave ? 1 : 0;
    out.setPosition(gameSpace ? gameSpace->currentLevel : 0, gameValues.levelStartScore, lives(),
                    playState == gameOver);
    const std::string failed = SavedGame::describeWrite(savedGamePath(), out.save(savedGamePath()));
    if (!failed.empty()) reportEndingFailure(failed);
}

bool OGameWindow::closeContents() {
    demo.stop();
    saveGame();
    // The level's actors and the HUD release their own sprites before the window lets go
    // of whatever is left.
    clearLevel();
    currentField = nullptr;
    worldView.reset();
    notices.reset();
    soundNotice.reset();
    scoreCounter.reset();
    levelCounter.reset();
    livesDisplay.reset();
    strengthMeter.reset();
    if (gameOverText && isLiveGraph(gameOverText) && !gameOverText->window) gameOverText->release();
    gameOverText = nullptr;
    background = nullptr;
    buttons.forget();
    if (gameServices() == this) setGameServices(nullptr);
    if (gameWindowObject == this) {
        gameWindowObject = nullptr;
        playWorldSoundsAtOnce();
    }
    return OWindow::closeContents();
}

void OGameWindow::handleMessage(const platform::Message& msg) {
    // A click or the focus going away ends a running demo; the click does nothing else.
    const bool click = msg.type == platform::MessageType::MouseDown;
    if (click || msg.type == platform::MessageType::FocusLost) {
        if (demo.interrupt() && click) return;
    }
    if (msg.type == platform::MessageType::FocusLost && playState == playing) {
        playState = paused;
        showNotices();
    }
    OWindow::handleMessage(msg);
}

void OGameWindow::setSuspended(bool s) {
    OWindow::setSuspended(s);
    showNotices();
}

void OGameWindow::showNotices() {
    if (notices && notices->refresh()) compose(false);
}

uint32_t OGameWindow::clipClock() const {
    const uint64_t ticksPerSecond = gameValues.ticksPerSecond > 0 ? gameValues.ticksPerSecond : 50;
    return uint32_t(uint64_t(worldTicks) * 1000u / ticksPerSecond);
}

void OGameWindow::tick(uint32_t) {
    ++worldTicks;
    // The screen stays awake while a level is played, and may sleep when the game waits.
    platform::desktopPort().setScreenSaverAllowed(playState != playing || closed());
    if (soundNotice && soundNotice->tick(clipClock())) compose(false);
    // The demo plays its keys into the command of this tick.
    if (demo.tick()) return;
    TickCommand command = gathered_;
    gathered_ = TickCommand{};
    for (int key : heroKeys())
        if (keyHeld(key)) command.held |= heroIntentOfKey(key);
    step(command);
    if (worldView) worldView->show(currentField);
    refreshHud();
}

namespace {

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

// Tells the hero what the command's intents ask of him.
void actOnIntents(Grubler& hero, const TickCommand& command) {
    const uint8_t tapped = command.pressed & command.released & ~command.held;
    for (const HeroControl& c : heroControls)
        if (command.released & ~tapped & c.intent) (hero.*c.release)();
    for (const HeroControl& c : heroControls)
        if (command.pressed & c.intent) (hero.*c.press)();
    for (const HeroControl& c : heroControls)
        if (tapped & c.intent) (hero.*c.release)();
}

}  // namespace

void OGameWindow::step(const TickCommand& command) {
    stepping_ = command;
    if (heroObject) actOnIntents(*heroObject, command);
    if (command.answer != TickCommand::Answer::kNone) actOnAnswer(command.answer);
    const uint32_t now = clipClock();
    if (std::string notice; !closed() && nextPlayerNotice(notice)) {
        // Something went wrong with the game's files (a saved game or a score table kept
        // aside): said over the game, one sentence at a time.
        showMessage(this, notice);
        return;
    }
    if (std::string requested; takeLevelSetRequest(requested) && !closed()) {
        if (requested != chosenLevelPack()) {
            // The game left is kept in its own set's saved game; the chosen set starts afresh.
            saveGame();
            clearLevel();
            currentField = nullptr;
            chooseLevelPack(requested);
            try {
                loadChosenLevels(*gameSpace);
            } catch (const GameFieldException& e) {
                levelPackProblem() = e.message();
            }
            saved = false;
            newGame();
        }
    }
    if (!levelPackProblem().empty() && !closed()) {
        // A pack that did not read: the shipped levels are in play; say why, once.
        const std::string problem = levelPackProblem();
        levelPackProblem().clear();
        std::string words =
            tr("The level pack could not be read: %1. The game goes on with its "
               "own levels.");
        if (const size_t at = words.find("%1"); at != std::string::npos)
            words.replace(at, 2, problem);
        showMessage(this, words);
        return;
    }
    if (pendingCommand != noCommand) {
        if (commandDelay > 0) {
            --commandDelay;
            showNotices();
            return;
        }
        int cmd = pendingCommand;
        pendingCommand = noCommand;
        if (cmd == nextLevelCommand)
            nextLevel();
        else if (cmd == finishGameCommand)
            finishGame();
        else
            throw GameFieldException("Unknown pendind Command");
        if (notices) notices->refresh();
        compose(false);
        return;
    }
    if (playState != playing) return;
    if (levelTimer > 0) --levelTimer;
    strength.tick();
    if (heroObject) heroObject->tick(now);
    if (currentField) currentField->tick(now);
    // The sprites play their frames after the actors have moved, as the window used to tick
    // them; the picture follows.
    if (currentField && !closed()) currentField->advanceClips(now);
    if (worldView) worldView->show(currentField);
    if (notices) notices->followHero();
    OWindow::tick(now);
}

void OGameWindow::actOnAnswer(TickCommand::Answer answer) {
    // The question the answer belongs to is the one the game opened last.
    const YesNoSource source = yesNoEventSource;
    yesNoEventSource = noDialog;
    const bool yes = answer == TickCommand::Answer::kYes;
    switch (source) {
        case quitQuestion:
            if (yes) postClose();
            break;
        case optionsDialog:
        case newGameQuestion:
            if (yes) newGame();
            break;
        case nameEntryDialog:
            // A stored result is shown in the score table at once.
            if (yes) wakeFor(scoresAfterEntry);
            break;
        case helpPage:
        case noDialog:  // a window that asks nothing (the scores, a notice)
            break;
        default:
            throw GameFieldException("Unknown yesNoEventSource");
    }
}

void OGameWindow::wakeFor(bool& flag) {
    flag = true;
    platform::Message wake;
    wake.type = platform::MessageType::MouseMove;
    wake.window = windowId();
    platform::messagePort().postMessage(wake);
}

void OGameWindow::mouseMove(int x, int y) {
    if (scoresAfterEntry) {
        scoresAfterEntry = false;
        std::optional<StoredResult> stored;
        stored.swap(lastStoredResult());
        openScoreWindow(this, std::move(stored), scoreTablePath());
    }
    if (nameEntryPending) {
        nameEntryPending = false;
        yesNoEventSource = nameEntryDialog;
        if (!openNameEntry(this, nameEntryScore, nameEntryTable, answerHandler()))
            yesNoEventSource = noDialog;
    }
    OWindow::mouseMove(x, y);
}

void OGameWindow::keyDown(int code, int x, int y) {
    if (!demo.feeding() && demo.interrupt()) return;
    if (code == kMuteKey && !muteHeld) {
        // M switches the "Sound On" option at any moment and says what it now is.
        muteHeld = true;
        gameValues.soundOn = !gameValues.soundOn;
        if (soundNotice) soundNotice->show(gameValues.soundOn);
        compose(false);
    }
    if (pendingCommand != noCommand) return;
    // Pause, P and Escape pause a game being played and go on with a paused one.
    const bool pauseKey =
        code == platform::vk::Pause || code == 'P' || code == platform::vk::Escape;
    bool resumed = false;
    if ((playState == ready || playState == paused) && gameKeys.count(code)) {
        playState = playing;
    } else if (playState == paused && pauseKey) {
        playState = playing;
        resumed = true;
    }
    if (playState == playing && pauseKey) {
        if (!resumed) playState = paused;
    } else if (playState == playing && heroObject) {
        gathered_.pressed |= heroIntentOfKey(code);
    }
    if (code == platform::vk::F2) {
        // A game with points or past its first level is not thrown away without asking.
        const bool underWay =
            playState != gameOver && (gameValues.score > 0 || gameSpace->currentLevel > 0);
        if (underWay) {
            openModal<OWndNewGame>(316, 185, newGameQuestion);
        } else {
            newGame();
        }
    }
    if (code == platform::vk::F1) openHelp();
    if (code == platform::vk::F3 && playState != playing) {
        // The levels to play: the game's own or one of the player's packs.
        const std::string packs = levelPacksFolder(shippedSaveDirectory());
        openDialog(makeDialog<OWndLevelChoice>(this, 420, OWndLevelChoice::heightFor(packs), packs,
                                               chosenLevelPack()));
    }
    refreshHud();
    showNotices();
    OWindow::keyDown(code, x, y);
}

void OGameWindow::keyUp(int code, int x, int y) {
    if (code == kMuteKey) muteHeld = false;
    if (demo.running() && !demo.feeding()) return;
    if (pendingCommand != noCommand) return;
    if (playState == playing && heroObject) gathered_.released |= heroIntentOfKey(code);
    OWindow::keyUp(code, x, y);
}

void OGameWindow::command(const void* source, uint16_t code) {
    if (pendingCommand != noCommand || code != OControl::clicked) return;
    switch (buttons.which(source)) {
        case GameButtons::help:
            openHelp();
            break;
        case GameButtons::down:
            if (playState == playing) playState = paused;
            showNotices();
            setRestored(false);
            break;
        case GameButtons::close:
            openQuitQuestion();
            break;
        case GameButtons::newTop:
        case GameButtons::newBottom:
            newGame();
            break;
        case GameButtons::options:
            openOptions();
            break;
        case GameButtons::scores:
            openScores();
            break;
        case GameButtons::moreGames:
            openWebPage(moreGamesAddress(), tr("More Games"), this);
            break;
        case GameButtons::blank:
        case GameButtons::count:
        case GameButtons::none:
            break;
    }
}

void OGameWindow::openQuitQuestion() {
    openModal<OWndQuit>(316, 185, quitQuestion);
}

void OGameWindow::openHelp() {
    openModal<OWndHelp>(780, 580, helpPage);
}

void OGameWindow::openOptions() {
    openModal<OOptionsWindow>(OOptionsWindow::width, OOptionsWindow::height, optionsDialog);
}

void OGameWindow::openScores() {
    openScoreWindow(this, std::nullopt, scoreTablePath());
}

void OGameWindow::setSpeed(int percent) {
    setPacePercent(Settings::goodSpeed(percent) ? percent : 100);
    slowestSpeed = std::min(slowestSpeed, pacePercent());
}

std::string OGameWindow::scoreTablePath() const {
    return slowestSpeed < 100 ? TScoresTable::slowPath() : TScoresTable::defaultPath();
}

void OGameWindow::addScore(int points) {
    // Wide, so that no cost from the parameters can wrap the score round.
    gameValues.score = static_cast<int>(
        std::clamp(1LL * gameValues.score + points, 0LL, static_cast<long long>(INT_MAX)));
    if (scoreCounter) scoreCounter->show(gameValues.score);
}

void OGameWindow::scheduleCommand(int cmd, int percent) {
    if (pendingCommand != noCommand)
        throw GameFieldException("Previous pendind Command is not executed yet");
    pendingCommand = cmd;
    commandDelay = percent * frameRate() / 100;
}

void OGameWindow::lifeLost() {
    gameValues.score = gameValues.levelStartScore;
    addScore(0);
    setLives(lives() - 1);
    levelTimer = 0;
    if (notices) notices->lifeLost();
    scheduleCommand(lives() == 0 ? finishGameCommand : nextLevelCommand, 100);
}

int OGameWindow::skill() const {
    return gameValues.skill;
}

bool OGameWindow::intentHeld(uint8_t intent) const {
    return (stepping_.held & intent) != 0;
}

bool OGameWindow::keyHeld(int vkCode) const {
    if (demo.running()) return demo.keyHeld(vkCode);
    return platform::hasBackend() && platform::inputPort().keyHeld(vkCode);
}

int OGameWindow::lives() const {
    return gameValues.lives;
}

void OGameWindow::setLives(int n) {
    gameValues.lives = n < 0 ? 0 : n > 3 ? 3 : n;
}

int OGameWindow::strengthPercent() const {
    return strength.percent();
}

void OGameWindow::addStrengthPercent(int p) {
    strength.addPercent(p);
}

void OGameWindow::refreshHud() {
    for (const std::string& name : sounds_) playSound(name);
    sounds_.clear();
    if (strengthMeter) strengthMeter->show(strength);
    if (livesDisplay && livesDisplay->lives != gameValues.lives)
        livesDisplay->setLives(gameValues.lives);
}

void OGameWindow::newGame() {
    if (playState == gameOver)
        removeGraph(gameOverText);
    else
        clearLevel();
    playState = ready;
    // The pending command of the game just left, if any, is dropped with it.
    pendingCommand = noCommand;
    gameValues.score = 0;
    // A new game starts with no points to fall back on and the full time for its first level.
    gameValues.levelStartScore = 0;
    levelTimer = frameRate() * levelSeconds;
    addScore(0);
    // The new game is played at the pace of now.
    slowestSpeed = pacePercent();
    gameSpace->currentLevel = 0;
    levelCounter->show(1);
    setLives(3);
    strength.setPercent(strengthInitial);
    startLevel(0);
    if (notices) notices->refresh();
    compose(false);
}

void OGameWindow::nextLevel() {
    if (levelTimer > frameRate()) addScore((levelTimer / frameRate()) / 2);
    levelTimer = frameRate() * levelSeconds;
    playState = ready;
    clearLevel();
    levelCounter->show(gameSpace->currentLevel + 1);
    if (!startLevel(gameSpace->currentLevel)) {
        // A skill with fewer levels than the first one has nothing more to play.
        currentField = nullptr;
        finishGame();
        return;
    }
    if (strength.percent() < strengthInitial) strength.setPercent(strengthInitial);
    gameValues.levelStartScore = gameValues.score;
}

void OGameWindow::finishGame() {
    playState = gameOver;
    clearLevel();
    addGraph(gameOverText);
    if (gameValues.levelStartScore > 0) {
        // The name entry keeps these points even if a new game starts before it opens.
        nameEntryScore = gameValues.score;
        nameEntryTable = scoreTablePath();
        wakeFor(nameEntryPending);
    }
    gameValues.levelStartScore = 0;
}

ProgramWindows gameProgramWindows() {
    ProgramWindows windows;
    windows.makeIntro = []() -> OWindow* { return new OWndIntro(); };
    windows.introResult = [](const OWindow& intro) {
        return static_cast<const OWndIntro&>(intro).resultCode;
    };
    windows.makeGame = []() -> OWindow* { return new OGameWindow(); };
    return windows;
}

#include "shell/Game.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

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

// Takes the values of a saved game into the game, keeping them to what this level set can
// play: a file from elsewhere naming a skill or level that does not exist starts at the
// first level of Novice.
void applySavedGame(const SavedGame& saved, World& world) {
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
    world.score = score;
    world.levelStartScore = score;
    // A game always resumes with one to three lives.
    world.livesLeft = saved.lives >= 1 && saved.lives <= 3 && level > 0 ? saved.lives : 3;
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
    world.uninstall();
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
    lastErrorText() = tr("Could not read clip");
    // A window that fails to open has no game to save: closing it must not write defaults
    // over the player's state.dat.
    this->saved = true;
    world = World();
    // From here on the rules ask this game's world, and draw from its chance.
    world.install();
    yesNoEventSource = noDialog;

    gameKeys = {
        platform::vk::Right, platform::vk::Left,   platform::vk::Up, platform::vk::Down, 'D', 'F',
        platform::vk::Space, platform::vk::Control};

    gameOverText = new OText(tr("GAME OVER"));
    FontRecord font;
    font.height = 25;
    font.colour = 0xffffff;
    gameOverText->setFont(font);
    gameOverText->moveTo(gamelayout::kGameOver.x, gamelayout::kGameOver.y, gamelayout::kHudDepth);

    if (OClip* face = clipByName("Face")) {
        background = static_cast<OClip*>(face->clone());
        background->moveTo(0, 0, gamelayout::kBackgroundDepth);
        background->playToFrameAndStop(0, true);
        addGraph(background);
    }
    compose(false);
    buttons.make(this);
    panelWords.make(this, Settings::current().keys);

    if (!gameSpace) {
        lastErrorText() = tr("Could not load data");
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
        applySavedGame(saved, world);
    } else {
        // No saved game: autosave stays on, unless the file says the player turned it off.
        gameValues.autosave = saved.autosave != 0;
        gameValues.directSoundOn = directSoundSupported();
    }
    if (gameValues.directSoundOn) {
        startDirectSound();
        if (gameValues.directSoundOn) bindDirectSound(this);
    }

    if (gameSpace->levels[gameValues.skill].empty()) {
        lastErrorText() = tr("Params.dat holds no levels");
        return false;
    }

    setDragArea(0, 0, 800, 20);
    worldRandom().seed(platform::clockPort().nowMs());
    setPacePercent(Settings::goodSpeed(Settings::current().speed) ? Settings::current().speed
                                                                  : 100);
    chooseStart();
    slowestSpeed = pacePercent();
    world.skillLevel = gameValues.skill;
    world.level = gameSpace->currentLevel;

    ParameterStore& params = globalParameterStore();
    setFrameRate(params.getInt("Game:fps"));
    if (frameRate() < 1) setFrameRate(1);
    gameValues.ticksPerSecond = frameRate();
    world.tickRate = frameRate();

    // This window shows the level: its sprites play on the world's clock.
    world.onScreen = true;
    gameWindowObject = this;

    // The score and the level counters inside their niches of the bottom panel.
    using namespace gamelayout;
    scoreCounter = std::make_unique<DigitalScreen>(this, kScore.x, kScore.y, kScoreDigits,
                                                   kDigitSpacing, world.score);
    levelCounter = std::make_unique<DigitalScreen>(this, kLevel.x, kLevel.y, kLevelDigits,
                                                   kDigitSpacing, world.level + 1);
    livesDisplay = std::make_unique<LivesScreen>(this, kLives.x, kLives.y, world.livesLeft);
    world.strengthInitial = params.getInt("ForceScreen:initialValue");
    if (!strengthMeter) {
        strengthMeter = std::make_unique<ForceScreen>(this, kStrengthBottle.x, kStrengthBottle.y);
        // One unit of strength is one pixel of the bottle's liquid.
        world.strength = Strength(strengthMeter->maximum, world.strengthInitial,
                                  params.getInt("ForceScreen:expenceTime"), frameRate());
    }
    world.strength.restartCountdown();

    notices = std::make_unique<PlayNotices>(this);
    soundNotice = std::make_unique<SoundNotice>(this);
    if (!worldView) worldView = std::make_unique<WorldView>(this);
    const bool started = world.startLevel(gameSpace->currentLevel);
    showWorldEvents();
    if (!started) return false;
    world.levelTimer = frameRate() * World::kLevelSeconds;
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
    panelWords.showKeys(keys);
}

void OGameWindow::showBackdrop(int index) {
    const int group = std::min(index / 6, 5);
    if (!background || group == backdropGroup) return;
    const std::string name = group == 0 ? "Face" : "Face" + std::to_string(group + 1);
    if (!scriptByName(name)) return;  // no such background: the one shown stays
    // The background shown goes before the next one is read, so that two are never held.
    removeGraph(background);
    background->release();
    background = nullptr;
    releaseUnusedClips();
    OClip* prototype = clipByName(name);
    if (!prototype) return;
    background = static_cast<OClip*>(prototype->clone());
    background->moveTo(0, 0, gamelayout::kBackgroundDepth);
    background->playToFrameAndStop(0, true);
    addGraph(background);
    backdropGroup = group;
    compose(true);
}

void OGameWindow::saveGame() {
    if (saved || !savesGame) return;
    saved = true;
    SavedGame out;
    out.skill = gameValues.skill;
    out.soundOn = gameValues.soundOn ? 1 : 0;
    out.directSoundOn = gameValues.directSoundOn ? 1 : 0;
    out.autosave = gameValues.autosave ? 1 : 0;
    out.setPosition(gameSpace ? gameSpace->currentLevel : 0, world.levelStartScore, world.livesLeft,
                    world.playState == World::gameOver);
    const std::string failed = SavedGame::describeWrite(savedGamePath(), out.save(savedGamePath()));
    if (!failed.empty()) reportEndingFailure(failed);
}

bool OGameWindow::closeContents() {
    demo.stop();
    saveGame();
    // The level's actors and the HUD release their own sprites before the window lets go
    // of whatever is left.
    world.clearLevel();
    world.field = nullptr;
    world.takeEvents();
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
    panelWords.forget();
    world.uninstall();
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
    if (msg.type == platform::MessageType::FocusLost && world.playState == World::playing) {
        world.pauseKey();
        showNotices();
    }
    OWindow::handleMessage(msg);
}

void OGameWindow::setSuspended(bool s) {
    OWindow::setSuspended(s);
    showNotices();
}

void OGameWindow::showNotices() {
    // The screen is composed only when refresh reports a change.
    if (notices && notices->refresh()) compose(false);
}

void OGameWindow::tick(uint32_t) {
    world.countTick();
    // The screen stays awake while a level is played, and may sleep when the game waits.
    platform::desktopPort().setScreenSaverAllowed(world.playState != World::playing || closed());
    if (soundNotice && soundNotice->tick(clipClock())) compose(false);
    // The demo plays its keys into the command of this tick.
    if (demo.tick()) return;
    TickCommand command = gathered_;
    gathered_ = TickCommand{};
    for (int key : heroKeys())
        if (keyHeld(key)) command.held |= heroIntentOfKey(key);
    step(command);
    if (worldView) worldView->show(world.field);
    refreshHud();
}

void OGameWindow::step(const TickCommand& command) {
    lastCommand_ = command;
    world.takeIntents(command);
    if (command.answer != TickCommand::Answer::kNone) actOnAnswer(command.answer);
    const uint32_t now = clipClock();
    if (std::string notice; !closed() && nextPlayerNotice(notice)) {
        // Something went wrong with the game's files (a saved game or a score table kept
        // aside): said over the game, one sentence at a time.
        showMessage(this, notice);
        return;
    }
    if (std::optional<std::string> chosen = std::exchange(levelSetChosen_, std::nullopt);
        chosen && !closed()) {
        const std::string& requested = *chosen;
        if (requested != chosenLevelPack()) {
            // The game left is kept in its own set's saved game; the chosen set starts afresh.
            saveGame();
            world.clearLevel();
            world.field = nullptr;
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
    // The answer has been taken above, by the question it belongs to.
    TickCommand rest = command;
    rest.answer = TickCommand::Answer::kNone;
    const World::Ran ran = world.advance(rest);
    showWorldEvents();
    switch (ran) {
        case World::Ran::nothing:
            break;
        case World::Ran::commandWaits:
            showNotices();
            break;
        case World::Ran::commandRan:
            showCounters();
            if (notices) notices->refresh();
            compose(false);
            break;
        case World::Ran::played:
            showCounters();
            // The picture follows the sprites, which played their frames after the actors.
            if (worldView) worldView->show(world.field);
            if (notices) notices->followHero();
            OWindow::tick(now);
            break;
    }
}

void OGameWindow::showWorldEvents() {
    for (WorldEvent& event : world.takeEvents()) {
        switch (event.kind) {
            case WorldEvent::Kind::sound:
                // Played with the picture of the tick that made it.
                sounds_.push_back(std::move(event.name));
                break;
            case WorldEvent::Kind::lifeLost:
                if (notices) notices->lifeLost();
                break;
            case WorldEvent::Kind::levelStarted:
                if (worldView) {
                    // The pictures of the monsters of the level left go before this
                    // level's are read.
                    worldView->show(nullptr);
                    releaseUnusedClips();
                    worldView->show(world.field);
                }
                showBackdrop(event.level);
                break;
            case WorldEvent::Kind::gameStarted:
                if (gameOverText && isLiveGraph(gameOverText) && gameOverText->window)
                    removeGraph(gameOverText);
                // The new game's counters, strength and lives are in its first picture.
                showCounters();
                showMeters();
                if (notices) notices->refresh();
                compose(false);
                break;
            case WorldEvent::Kind::gameOver:
                // The level has gone from the picture.
                if (worldView) worldView->show(world.field);
                if (gameOverText) addGraph(gameOverText);
                if (event.offerEntry) {
                    // The name entry keeps these points even if a new game starts before it
                    // opens.
                    nameEntryScore = event.score;
                    nameEntryTable = scoreTablePath();
                    wakeFor(nameEntryPending);
                }
                break;
            case WorldEvent::Kind::askNewGame:
                openModal<OWndNewGame>(316, 185, newGameQuestion);
                break;
            case WorldEvent::Kind::levelWon:
                break;
        }
    }
}

const char* OGameWindow::questionName(YesNoSource source) {
    switch (source) {
        case quitQuestion:
            return "quit";
        case nameEntryDialog:
            return "name";
        case optionsDialog:
            return "options";
        case helpPage:
            return "help";
        case newGameQuestion:
            return "newgame";
        case noDialog:
            break;
    }
    return "";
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
            // Yes starts a new game, at the skill and the pace chosen by now.
            if (yes) {
                world.skillLevel = gameValues.skill;
                slowestSpeed = pacePercent();
            }
            world.answer(answer);
            showWorldEvents();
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
    if (world.pendingCommand != noCommand) return;
    // Pause, P and Escape pause a game being played and go on with a paused one.
    const bool pauseKey =
        code == platform::vk::Pause || code == 'P' || code == platform::vk::Escape;
    if (gameKeys.count(code))
        world.playKey();
    else if (pauseKey)
        world.request(TickCommand::Request::kPause);
    if (world.playState == World::playing && !pauseKey && world.field && world.field->hero)
        gathered_.pressed |= heroIntentOfKey(code);
    if (code == platform::vk::F2) {
        // A game with points or past its first level is not thrown away without asking.
        if (!world.underWay()) {
            world.skillLevel = gameValues.skill;
            slowestSpeed = pacePercent();
        }
        world.request(TickCommand::Request::kNewGame);
        showWorldEvents();
    }
    if (code == platform::vk::F1) openHelp();
    if (code == platform::vk::F3 && world.playState != World::playing) {
        // The levels to play: the game's own or one of the player's packs.
        const std::string packs = levelPacksFolder(shippedSaveDirectory());
        auto* choice = makeDialog<OWndLevelChoice>(this, 420, OWndLevelChoice::heightFor(packs),
                                                   packs, chosenLevelPack());
        if (choice)
            choice->whenChosen = [this](const std::string& folder) { levelSetChosen_ = folder; };
        openDialog(choice);
    }
    refreshHud();
    showNotices();
    OWindow::keyDown(code, x, y);
}

void OGameWindow::keyUp(int code, int x, int y) {
    if (code == kMuteKey) muteHeld = false;
    if (demo.running() && !demo.feeding()) return;
    if (world.pendingCommand != noCommand) return;
    if (world.playState == World::playing && world.field && world.field->hero)
        gathered_.released |= heroIntentOfKey(code);
    OWindow::keyUp(code, x, y);
}

void OGameWindow::command(const ControlEvent& event) {
    if (world.pendingCommand != noCommand || event.code != OControl::clicked) return;
    switch (buttons.which(event)) {
        case GameButtons::help:
            openHelp();
            break;
        case GameButtons::down:
            if (world.playState == World::playing) world.pauseKey();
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
            openWebPage(moreGamesAddress(), tr("the More Games page"), this);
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

bool OGameWindow::keyHeld(int vkCode) const {
    if (demo.running()) return demo.keyHeld(vkCode);
    return platform::hasBackend() && platform::inputPort().keyHeld(vkCode);
}

void OGameWindow::refreshHud() {
    showWorldEvents();
    for (const std::string& name : sounds_) playSound(name);
    sounds_.clear();
    showCounters();
    showMeters();
}

void OGameWindow::showMeters() {
    if (strengthMeter) strengthMeter->show(world.strength);
    if (livesDisplay && livesDisplay->lives != world.livesLeft)
        livesDisplay->setLives(world.livesLeft);
}

void OGameWindow::showCounters() {
    if (scoreCounter && scoreCounter->value != world.score) scoreCounter->show(world.score);
    if (levelCounter && levelCounter->value != world.level + 1) levelCounter->show(world.level + 1);
}

void OGameWindow::newGame() {
    world.skillLevel = gameValues.skill;
    // The new game is played at the pace of now.
    slowestSpeed = pacePercent();
    world.newGame();
    showWorldEvents();
}

void OGameWindow::nextLevel() {
    world.nextLevel();
    showWorldEvents();
}

void OGameWindow::finishGame() {
    world.finishGame();
    showWorldEvents();
}

ProgramWindows gameProgramWindows() {
    ProgramWindows windows;
    windows.makeIntro = []() -> OWindow* { return new OWndIntro(); };
    windows.introResult = [](const OWindow& intro) {
        // The cast relies on being given a window that makeIntro created.
        return static_cast<const OWndIntro&>(intro).resultCode;
    };
    windows.makeGame = []() -> OWindow* { return new OGameWindow(); };
    return windows;
}

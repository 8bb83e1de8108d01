#pragma once
// The game window: the program's 800 x 600 main window. It holds the game (a World) and is its
// input and its view: it turns the player's keys into the command of each tick, steps the
// world by it, and brings the counters, the lives, the strength meter, the notices and GAME
// OVER up to date with the world and plays the sounds it reported.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/OWindow.h"
#include "shell/Demo.h"
#include "shell/GameButtons.h"
#include "shell/PanelWords.h"
#include "ui/OpenDialog.h"
#include "world/GameServices.h"
#include "world/TickCommand.h"
#include "world/World.h"

class DigitalScreen;
class ForceScreen;
class LivesScreen;
class OClip;
class OText;
class KeyBindings;
class PlayNotices;
class SoundNotice;
class WorldView;

class OGameWindow : public OWindow {
  public:
    // The play states and the pending commands of the world, by their names here too.
    using PlayState = World::PlayState;
    static constexpr PlayState ready = World::ready;
    static constexpr PlayState playing = World::playing;
    static constexpr PlayState gameOver = World::gameOver;
    static constexpr PlayState paused = World::paused;
    static constexpr int noCommand = GameServices::noCommand;
    static constexpr int nextLevelCommand = GameServices::nextLevelCommand;
    static constexpr int finishGameCommand = GameServices::finishGameCommand;

    // Makes the system window from windowSetup(); open() builds the contents.
    OGameWindow();
    ~OGameWindow() override;

    // --- Window operations ------------------------------------------------------------
    // Loads the saved game, builds the screen and the level to play and waits in `ready`.
    // False (with the reason in lastErrorText) when the level cannot be shown.
    bool open() override;
    // Saves the game (state.dat), then releases everything shown.
    bool closeContents() override;
    // Losing the keyboard focus pauses a game being played.
    void handleMessage(const platform::Message& msg) override;
    // One tick of the game with the command the player's input (or the demo) gathered since
    // the last tick (step), then the HUD brought up to date (refreshHud).
    void tick(uint32_t now) override;
    // One tick of the game with the player's command for it: the world's clock has moved on;
    // the hero takes the command's intents, the game window's own business comes first (a
    // notice to show, another level set, a dialog's answer), then the world runs its tick
    // (World::advance) and the window shows what it did.
    void step(const TickCommand& command);
    // The command the last tick was stepped with (what a recording notes).
    const TickCommand& lastCommand() const { return lastCommand_; }
    void mouseMove(int x, int y) override;
    // Game keys start or resume play; arrows, D/Ctrl, F/Space steer the hero; Pause, P and
    // Escape pause and resume; F2 starts a new game. Nothing reacts while a command is
    // pending.
    void keyDown(int code, int x, int y) override;
    void keyUp(int code, int x, int y) override;
    void command(const ControlEvent& event) override;
    // While a dialog stands over the game the play area's notices are taken off the screen.
    void setSuspended(bool s) override;

    // The world's clock: every tick of the game counts one tick period, however late it came.
    uint32_t clipClock() const override { return world.clock(); }
    // While the demo plays, the keys it holds; else the keyboard's.
    virtual bool keyHeld(int vkCode) const;
    // Reads the keyboard with the player's keys from now on (see KeyBindings).
    void useKeys(const KeyBindings& keys);

    // --- The view -------------------------------------------------------------------------
    // Acts on what the world reported since (the sounds are kept for refreshHud), then
    // brings the score and level counters, the strength meter and the lives display up to
    // date with the world and plays the sounds.
    void refreshHud();
    // Brings the play area's notice up to date with the play state, composing if it changed.
    void showNotices();

    // --- Game flow ----------------------------------------------------------------------
    // A fresh game at the first level of the chosen skill (gameValues.skill), waiting for a
    // game key.
    void newGame();
    // The world's nextLevel and finishGame, shown.
    void nextLevel();
    void finishGame();

    // The options over the game; a changed and kept skill starts a new game once it closes.
    void openOptions();
    // The score window with the best results of the skill being played, from the score
    // table of the game's pace (scoreTablePath).
    void openScores();

    // Plays on at `percent` of the full pace (100, 75 or 50; anything else is the full pace):
    // the ticks come that much further apart while the world counts them as always.
    void setSpeed(int percent);
    // Where the results of the game being played go: table.dat, or table-slow.dat when any
    // of it was played at a slower pace.
    std::string scoreTablePath() const;

    // Where the saved game is kept: state.dat in the save directory (empty: nowhere).
    static std::string savedGamePath();

    // --- Dialogs ---------------------------------------------------------------------------
    // Which dialog is open, so that its answer is acted on once it has closed
    // (`yesNoEventSource`).
    enum YesNoSource : uint8_t {
        noDialog = 0,
        quitQuestion = 1,     // "Are you sure?": yes ends the game
        nameEntryDialog = 2,  // the name for a new best result
        optionsDialog = 3,    // OK starts a new game
        helpPage = 5,
        newGameQuestion = 6,  // "Start a new game?" after F2
    };
    // The name a recording gives the answer to `source` ("quit", "name", "options", "help",
    // "newgame"); empty for none (the scores or a notice: nothing the game acts on).
    static const char* questionName(YesNoSource source);
    // Opens a modal window of w x h over the game, which stands still until it closes; its
    // answer goes into the command of the next tick, which acts on it as the answer to
    // `source` (yesNoEventSource).
    template <class Dialog>
    Dialog* openModal(int w, int h, YesNoSource source) {
        auto* dialog = makeDialog<Dialog>(this, w, h);
        if (!dialog) return nullptr;
        yesNoEventSource = source;
        if (!openQuestion(dialog, answerHandler())) {
            yesNoEventSource = noDialog;
            return nullptr;
        }
        return dialog;
    }
    // The answer of the question that has just closed, waiting for the command of the next
    // tick (kNone: none is waiting).
    TickCommand::Answer answerWaiting() const { return gathered_.answer; }
    // "Are you sure?": OK saves the game and ends the program.
    void openQuitQuestion();
    // The help page.
    void openHelp();

    // --- Fields ---------------------------------------------------------------------------
    World world;  // the game: its rules and all the state that decides it
    std::set<int> gameKeys;
    YesNoSource yesNoEventSource = noDialog;  // which dialog is open
    bool nameEntryPending = false;
    bool scoresAfterEntry = false;  // the score window opens at the next mouse move
    int nameEntryScore = 0;         // the points of the game that ended, for the name entry
    std::string nameEntryTable;     // and the score table they go to
    int slowestSpeed = 100;         // the slowest pace (per cent) the game has been played at
    OText* gameOverText = nullptr;
    OClip* background = nullptr;
    int backdropGroup = 0;  // the group of six levels whose background is shown
    std::unique_ptr<DigitalScreen> scoreCounter;
    std::unique_ptr<DigitalScreen> levelCounter;
    std::unique_ptr<LivesScreen> livesDisplay;
    std::unique_ptr<ForceScreen> strengthMeter;
    std::unique_ptr<WorldView> worldView;  // the level's sprites on this window
    GameButtons buttons;
    PanelWords panelWords;  // the panel's captions and the legend of the player's keys
    std::unique_ptr<PlayNotices> notices;      // paused, waiting for a key, level won, GAME OVER
    std::unique_ptr<SoundNotice> soundNotice;  // "Sound On" or "Sound Off" after the M key
    static constexpr int kMuteKey = 'M';
    bool muteHeld = false;  // M is down: its repeats switch nothing
    Demo demo{this};        // the stored game of the level, played when the level waits long

  protected:
    // Called by open() once the saved game is read and the world seeded, before the HUD and
    // the first level are made: a replay puts its own skill, level, seed and pace
    // (pacePercent, the player's speed setting until then) in place here.
    virtual void chooseStart() {}
    // Whether closing the window writes state.dat; a replay leaves the player's game alone.
    bool savesGame = true;
    // The answer the next tick's command brings, in place of one given so far: the closing
    // question's, or a replay's recorded one.
    void answerWith(TickCommand::Answer answer) { gathered_.answer = answer; }
    // What a question the game opens does with its answer: it waits for the next tick.
    std::function<void(DialogAnswer)> answerHandler() {
        return [this](DialogAnswer answer) {
            answerWith(answer == DialogAnswer::yes ? TickCommand::Answer::kYes
                                                   : TickCommand::Answer::kNo);
        };
    }

  private:
    // Shows the background of the group of six levels that the level (0-based) belongs to:
    // "Face" for the first, "Face2" to "Face6" deeper down (the last one for every level past
    // them); the one shown stays when the data has no clip for the group.
    void showBackdrop(int index);
    void saveGame();
    // Acts on the events the world reported since the last call: the backdrop of a level
    // started, GAME OVER shown and the name entry offered, the notices told of a life lost;
    // the sounds wait for refreshHud.
    void showWorldEvents();
    // The score and level counters brought up to date with the world: before every picture
    // of a tick that may have changed them.
    void showCounters();
    // The strength meter and the lives display brought up to date with the world.
    void showMeters();
    // Acts on the answer a tick's command brings to the question the game opened last:
    // quit closes the window, the options and "Start a new game?" hand it to the world
    // (yes starts a new game), a stored name opens the score table; an unknown question
    // throws.
    void actOnAnswer(TickCommand::Answer answer);
    // Sets `flag` and posts a mouse move to this window, whose handler opens the window the
    // flag asks for on the thread that handles the window's messages.
    void wakeFor(bool& flag);
    bool saved = false;
    // The hero's intents the player's keys asked for since the last tick, and the answer of
    // a question closed since; `held` unused.
    TickCommand gathered_;
    // The command the last tick was stepped with.
    TickCommand lastCommand_;
    // The sounds the world reported since the last tick was presented, in order.
    std::vector<std::string> sounds_;
    // The level set the player took in the level choice (F3), for the next tick.
    std::optional<std::string> levelSetChosen_;
};

// The game window of the process while it is open, else nullptr.
extern OGameWindow* gameWindowObject;

struct ProgramWindows;
// The windows start-up shows: the intro that loads the data, how far it got, then the game.
ProgramWindows gameProgramWindows();

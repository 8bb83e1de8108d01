#pragma once
// The game window playing a recorded game: it starts at the recording's skill, level, points
// and lives with its seed, hands the recorded input to the game at its ticks as if the player
// gave it (the hero's commands and the requests of the newest version as the game's own keys,
// the keys of the older ones as they are, the clicks on the game's buttons), answers each
// question the game asks with the recorded answer, and stops the world at the recorded end.
// A "REPLAY" marker tells the watcher what is shown. The watcher's own keys and clicks are
// ignored but Escape, which closes the window; nothing of the replayed game is saved and no
// result is entered in the score table.

#include <functional>
#include <memory>

#include "data/Recording.h"
#include "shell/Game.h"
#include "shell/RecordingNotes.h"

class Banner;

class OReplayWindow : public OGameWindow {
  public:
    // Plays `recording` (kept by the caller). A question the game asks stays on the screen for
    // a moment when `holdTicks` is above 0, so that the watcher sees it, and is answered at
    // once otherwise. After the recorded end the window shows the last moment, the world
    // standing still, for `holdTicks` more ticks, then closes.
    explicit OReplayWindow(const Recording& recording, int holdTicks = 0);
    ~OReplayWindow() override;

    // Called once, when the recorded end is reached (before the window closes).
    std::function<void(const OReplayWindow&)> whenFinished;

    // Puts the marker up once the game is on the screen.
    bool open() override;
    bool closeContents() override;
    void tick(uint32_t now) override;
    void keyDown(int code, int x, int y) override;
    void keyUp(int code, int x, int y) override;
    // The end of a game with points opens no name entry: a replay enters no result.
    void mouseMove(int x, int y) override;
    // A replay plays on when the window loses the focus; clicks are ignored like keys.
    void handleMessage(const platform::Message& msg) override;
    // The hero asks whether a key is still held: in a replay that is the recorded keys'
    // state (or the intents held by the recorded commands), never the keyboard's.
    bool keyHeld(int vkCode) const override;
    // At the recorded end the world stands still and nothing invites the watcher to play.
    void setSuspended(bool s) override;

    // Whether the recorded end has been reached, and what the game showed then.
    bool finished() const { return finished_; }
    const Recording::Outcome& outcome() const { return outcome_; }
    // Game ticks run so far.
    int ticksRun() const { return ticksRun_; }
    // The questions the replay showed, in order ("help", "newgame", ...), each with the
    // answer it was given. The "Are you sure?" that ended the recorded game is not shown.
    const std::vector<std::pair<std::string, int>>& questionsAnswered() const { return answered_; }
    // The marker's lines as shown now (empty before the window opens).
    std::vector<std::string> markerLines() const;
    // What the replay played, as a recording of the newest version: the start, the hero's
    // commands, requests, clicks and answers the game was given and, once the recorded end is
    // reached, that end and its outcome. A faithful replay of a recording of the newest
    // version plays that recording again; one of an older version plays it converted.
    const Recording& played() const { return played_; }

  protected:
    void chooseStart() override;
    // Hands the game every recorded key or command, request, click and answer due by now
    // (stamped with the ticks run so far), in the recorded order. It stops at a question the
    // game opens: that one is answered by the next ticks of the replay.
    void feedKeys();
    // The recorded keys handed on so far and which of them are held.
    KeyPlayback playback_;

  private:
    // The game as it stands: level reached, score, lives, and whether a level was won.
    Recording::Outcome currentOutcome() const;
    // A window the game opened over itself (a question, help, options, scores), or nullptr.
    OWindow* openQuestion() const;
    // While a question is open over the game: keeps its time on the screen, then closes it
    // with the recorded answer. True while one is open (the world stands still).
    bool answerQuestion();
    // The recorded answer to `question` at the current tick, taken from the ones to come.
    const Recording::Action* takeAnswer(const std::string& question);
    // One recorded click on a game button.
    void pressButton(const Recording::Action& a);
    // Notes the answer of the question closed last, once the input that came with it is
    // handed on: the recording window notes it as the game acts on it.
    void noteAnswer();
    // One key to the game window as the player's, noted in what was played.
    void sendKey(int code, bool down);
    // The hero's command of a tick as the game's keys: the intents pressed, then those let go.
    void sendCommand(const Recording::Command& c);
    // The recorded end is on the screen: the world stands still, the play area's invitation
    // to press a key is taken down (the marker says the game ends here).
    void showEnd();
    void showMarker();

    const Recording& recording_;
    int holdTicks_;
    int ticksRun_ = 0;
    int levelSeen_ = 0;
    bool won_ = false;
    bool finished_ = false;
    Recording::Outcome outcome_;
    size_t nextKey_ = 0, nextAction_ = 0, nextCommand_ = 0;
    uint8_t heldIntents_ = 0;  // held by the recorded commands (the newest version)
    Recording played_;
    RecordingNotes notes_{played_};
    std::vector<bool> taken_;  // answers taken out of order by the question they answer
    // The question open now: how long it stays, the answer it gets and the skill before it.
    bool questionOpen_ = false;
    bool closeAsked_ = false;
    int questionTicks_ = 0;
    YesNoSource questionSource_ = noDialog;
    int answer_ = 1;
    int answerSkill_ = -1;
    bool answerToNote_ = false;
    int skillBefore_ = 0;
    std::vector<std::pair<std::string, int>> answered_;
    std::unique_ptr<Banner> marker_;
};

#pragma once
// The game window playing a recorded game: it starts at the recording's skill, level, points
// and lives with its seed, hands the recorded keys and button clicks to the game at their
// ticks as if the player gave them, answers each question the game asks with the recorded
// answer, and stops the world at the recorded end. A "REPLAY" marker tells the watcher what
// is shown. The watcher's own keys and clicks are ignored but Escape, which closes the
// window; nothing of the replayed game is saved and no result is entered in the score table.

#include <functional>
#include <memory>

#include "data/Recording.h"
#include "shell/Game.h"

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
    // state, never the keyboard's.
    bool keyHeld(int vkCode) const override;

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

  protected:
    void chooseStart() override;
    // Hands the game every recorded key, click and answer due by now (stamped with the ticks
    // run so far), in the recorded order. It stops at a question the game opens: that one is
    // answered by the next ticks of the replay.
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
    void showMarker();

    const Recording& recording_;
    int holdTicks_;
    int ticksRun_ = 0;
    int levelSeen_ = 0;
    bool won_ = false;
    bool finished_ = false;
    Recording::Outcome outcome_;
    size_t nextKey_ = 0, nextAction_ = 0;
    std::vector<bool> taken_;  // answers taken out of order by the question they answer
    // The question open now: how long it stays, the answer it gets and the skill before it.
    bool questionOpen_ = false;
    bool closeAsked_ = false;
    int questionTicks_ = 0;
    YesNoSource questionSource_ = noDialog;
    int answer_ = 1;
    int answerSkill_ = -1;
    int skillBefore_ = 0;
    std::vector<std::pair<std::string, int>> answered_;
    std::unique_ptr<Banner> marker_;
};

#pragma once
// The game window of `grubler --record FILE`: a game played as usual whose hero's commands,
// requests (pause, new game, help, levels), clicks on the game's buttons and answers to its
// questions are noted with the game tick they came at (RecordingNotes). When the window
// closes the recording (skill, starting level, seed, the points and lives of a resumed game,
// the input and the outcome) is written to the file through a temporary file and a rename.

#include <string>

#include "data/Recording.h"
#include "shell/Game.h"
#include "shell/RecordingNotes.h"

class ORecordingWindow : public OGameWindow {
  public:
    explicit ORecordingWindow(std::string path);

    void tick(uint32_t now) override;
    void keyDown(int code, int x, int y) override;
    void keyUp(int code, int x, int y) override;
    // A click on one of the game's buttons is noted by the button's name.
    void command(const ControlEvent& event) override;
    // Losing the focus pauses a game being played: noted as the pause request, which does the
    // same.
    void handleMessage(const platform::Message& msg) override;
    // Writes the recording, then closes as the game does.
    bool closeContents() override;

    // The recording so far.
    const Recording& recording() const { return recording_; }
    // Whether the file was written, and why not.
    bool written() const { return written_; }
    const std::string& writeError() const { return writeError_; }

  protected:
    void chooseStart() override;

  private:
    // The answer of the question that has just closed, as the game is about to act on it.
    void noteAnswer();

    std::string path_;
    Recording recording_;
    RecordingNotes notes_{recording_};
    int ticksRun_ = 0;
    int levelSeen_ = 0;
    bool won_ = false;
    bool written_ = false;
    std::string writeError_;
};

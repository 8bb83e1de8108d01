#pragma once
// The game window of `grubler --record FILE`: a game played as usual whose keys are noted
// with the game tick they came at. When the window closes the recording (skill, starting
// level, seed, keys and the outcome) is written to the file through a temporary file and a
// rename.

#include <string>

#include "data/Recording.h"
#include "shell/Game.h"

class ORecordingWindow : public OGameWindow {
  public:
    explicit ORecordingWindow(std::string path);

    void tick(uint32_t now) override;
    void keyDown(int code, int x, int y) override;
    void keyUp(int code, int x, int y) override;
    // Losing the focus pauses a game being played: noted as the Pause key, which does the same.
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
    std::string path_;
    Recording recording_;
    int ticksRun_ = 0;
    int levelSeen_ = 0;
    bool won_ = false;
    bool written_ = false;
    std::string writeError_;
};

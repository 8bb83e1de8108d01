#pragma once
// The intro window: a small captionless window that shows one animated clip while the
// game's data loads behind it, one step per tick: the 26 prototype clips, then the
// parameters and levels, then the sounds. When it is done, or a step fails, it marks
// itself closed and start-up reads how far it got.

#include <cstdint>

#include "engine/OWindow.h"

class OClip;

class OWndIntro : public OWindow {
  public:
    // Stages of the loading, as start-up reads them from `resultCode`.
    static constexpr int32_t stageClips = 0;   // loading the clip library
    static constexpr int32_t stageParams = 1;  // loading Params.dat
    static constexpr int32_t stageSounds = 2;  // loading the sounds
    static constexpr int32_t stageDone = 3;    // everything is in; the next tick finishes
    static constexpr int32_t loaded = 100;     // finished: the game window can open

    // Makes the system window from windowSetup() (start-up asks for 400 x 400, captionless).
    OWndIntro();
    ~OWndIntro() override;

    // Shows "CLP\Intro.clp", read a frame at a time, with the game's motto written under its
    // name in the player's language; false when that clip cannot be read.
    bool open() override;
    bool closeContents() override;
    // One loading step, then the clip's animation. A failed step keeps its stage in
    // `resultCode`, its message in lastErrorText, and closes the intro.
    void tick(uint32_t now) override;
    // Keys and mouse buttons do nothing while the game loads.
    void keyDown(int code, int x, int y) override;

    OClip* introClip = nullptr;
    int32_t resultCode = 0;

  private:
    void finish();
    // The motto under the name, in front of the clip.
    void addMotto();
};

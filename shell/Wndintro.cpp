/*
 * Runs start-up's loading behind an animated clip by treating resultCode as a small state machine.
 * open() puts up the clip and motto and starts at the first stage; each tick() then does one piece
 * of loading and moves on only after that piece has succeeded. Success and failure both leave
 * through finish(), so the value left in resultCode is what tells them apart.
 */
#include "shell/Wndintro.h"

#include <cmath>
#include <mutex>

#include "data/GameFieldException.h"
#include "engine/DataPath.h"
#include "engine/Entry.h"
#include "engine/OStreamedClip.h"
#include "engine/Words.h"
#include "engine/platform/Platform.h"
#include "shell/LevelSetChoice.h"
#include "ui/Otext.h"
#include "ui/Sound.h"
#include "world/ClipLibrary.h"
#include "world/GameSpace.h"

OWndIntro::OWndIntro() : OWindow(nullptr) {}

OWndIntro::~OWndIntro() = default;

bool OWndIntro::open() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    introClip = new OStreamedClip();
    lastErrorText().clear();
    if (!introClip->load("CLP\\Intro.clp")) {
        lastErrorText() = fileLoadError("CLP\\Intro.clp");
        // The clip has not been attached to the window yet, so it must be released here.
        introClip->release();
        introClip = nullptr;
        return false;
    }
    introClip->moveTo(0, 0, 0);
    addGraph(introClip);
    addMotto();
    setDragArea(0, 0, 0, 0);
    resultCode = stageClips;
    // Set after attaching the clip, so that its own rate does not raise the window's.
    setFrameRate(25);
    return OWindow::open();
}

void OWndIntro::addMotto() {
    // Under the name, in front of the clip; narrowed to stay inside the frame.
    auto* motto = new OText(tr("dig, bury, collect"));
    FontRecord font;
    font.height = -18;
    font.weight = 700;
    font.colour = 0xA8D8F0;  // 0x00BBGGRR
    motto->setFont(font);
    motto->setOutline(2, motto->outlineColour);
    addGraph(motto);
    // Shrinking comes before moveTo because the centring below uses the final width.
    motto->shrinkToWidth(360);
    // Centres the text on (200, 132) in whole pixels: a width of 301 gives 49.5, rounded to 50.
    motto->moveTo(std::round(200 - motto->width / 2), std::round(132 - motto->height / 2), -1);
}

bool OWndIntro::closeContents() {
    introClip = nullptr;
    return OWindow::closeContents();
}

void OWndIntro::finish() {
    // The flag is set before the message is posted, so the loop that wakes up finds it already
    // set.
    markClosed();
    // Wakes start-up's message loop so that it sees the flag.
    platform::Message wake;
    wake.type = platform::MessageType::MouseMove;
    wake.window = windowId();
    platform::messagePort().postMessage(wake);
}

void OWndIntro::tick(uint32_t now) {
    // Without this, a tick arriving after a failure would try the failed stage again, and one
    // after success would post another wake-up.
    if (closed()) return;
    try {
        switch (resultCode) {
            case stageClips:
                // One clip per tick; the tick that finds none left only changes the stage.
                if (!loadNextClip()) resultCode = stageParams;
                break;
            case stageParams:
                if (!gameSpace) gameSpace = new GameSpace();
                loadChosenLevels(*gameSpace);
                resultCode = stageSounds;
                break;
            case stageSounds:
                loadSounds();
                resultCode = stageDone;
                break;
            default:
                resultCode = loaded;
                finish();
                break;
        }
    } catch (const GameFieldException& e) {
        // resultCode still names the failed stage, because each stage advances it only after its
        // load call returns.
        lastErrorText() = e.message();
        finish();
        return;
    }
    OWindow::tick(now);
}

void OWndIntro::keyDown(int, int, int) {}

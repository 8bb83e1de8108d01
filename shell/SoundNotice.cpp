#include "shell/SoundNotice.h"

#include "engine/Words.h"
#include "shell/GameLayout.h"

namespace {

// A little smaller than the notices' titles: it says something in passing.
constexpr int kTextHeight = 22;

}  // namespace

SoundNotice::SoundNotice(OWindow* window)
    : banner(window, gamelayout::kNoticeX, gamelayout::kSoundNoticeY) {}

void SoundNotice::show(bool soundOn) {
    banner.show({{tr(soundOn ? N_("Sound On") : N_("Sound Off")), kTextHeight, Banner::kGold}},
                false);
    starting = true;
}

bool SoundNotice::tick(uint32_t now) {
    if (starting) {
        shownAt = now;
        starting = false;
    }
    if (!banner.shown() || now - shownAt < kShownMs) return false;
    return banner.hide();
}

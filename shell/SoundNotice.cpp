#include "shell/SoundNotice.h"

#include "engine/Words.h"

namespace {

constexpr int kCentreX = 400, kCentreY = 96;  // high in the play area, clear of the banners

}  // namespace

SoundNotice::SoundNotice(OWindow* window) : banner(window, kCentreX, kCentreY) {}

void SoundNotice::show(bool soundOn) {
    banner.show({{tr(soundOn ? N_("Sound On") : N_("Sound Off")), 22, Banner::kGold}}, false);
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

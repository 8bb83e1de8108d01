/*
 * Edits the live settings while the window is up and undoes them from the copies open() took.
 * Clicks arrive in command(), which changes gameValues or Settings::current() straight away.
 * confirm() switches the mixed sound, may ask about the skill, and ends in finishConfirm();
 * cancel() and a close nobody answered go through restoreSettings(). The answered flag marks the
 * outcome as settled, and closeContents() hands the answer to the opener at the very end.
 */
#include "shell/Options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Words.h"
#include "engine/platform/Platform.h"
#include "shell/Game.h"
#include "shell/KeysPage.h"
#include "shell/OWndSkillChange.h"
#include "shell/Settings.h"
#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/OCheckbox.h"
#include "ui/OpenDialog.h"
#include "ui/Otext.h"
#include "ui/Sound.h"
#include "world/GameServices.h"
#include "world/GameSpace.h"

namespace {

constexpr uint32_t white = 0xffffff;

// A white caption of height 30 beside a box.
void addCaption(OWindow* w, const char* text, double x, double y) {
    addText(w, text, 30, white, x, y);
}

// The order is the skill number: gameValues.skill indexes this table and skillRadios alike.
const char* const skillNames[] = {N_("Novice"), N_("Expert"), N_("Master")};

// Whether a new game would throw away one under way: one with points or past its first level.
bool gameUnderWay(const OWindow* owner) {
    // An owner that is no game window gives null here, so a changed skill is then kept without a
    // question.
    const auto* game = dynamic_cast<const OGameWindow*>(owner);
    return game && gameSpace && game->world.underWay();
}

// The points of the game under way behind the options.
int gameScore(const OWindow* owner) {
    const auto* game = dynamic_cast<const OGameWindow*>(owner);
    return game ? game->world.score : 0;
}

OButton* templateButton(const char* path) {
    return new OButton("", path, 0, 1, 1, false);
}

// A box or radio built from copies of its two templates.
OCheckbox* makeBox(OWindow* w, OButton* const templates[2], const char* caption, double x, double y,
                   double captionDy, bool ticked) {
    // Each box gets its own copies, so the templates stay with the window for the next box until
    // closeContents releases them.
    auto* unticked = static_cast<OControl*>(templates[0]->clone());
    auto* tickedLook = static_cast<OControl*>(templates[1]->clone());
    auto* box = new OCheckbox(unticked, tickedLook, false, "CLP\\def_cbox.clp");
    box->setSounds("over", "over");
    box->moveTo(x, y, 0);
    w->addGraph(box);
    addCaption(w, caption, x + box->width + 14, y + captionDy);
    if (ticked) box->setState(1);
    return box;
}

}  // namespace

OOptionsWindow::OOptionsWindow(OWindow* owner) : OWindow(owner) {}

bool OOptionsWindow::open() {
    // The copies must be taken before any control exists that could change a setting. Resetting
    // answered and the answer makes a close without OK count as a cancel.
    savedSkill = gameValues.skill;
    savedSound = gameValues.soundOn;
    savedMix = gameValues.directSoundOn;
    savedAutosave = gameValues.autosave;
    answered = false;
    answer_.set(DialogAnswer::no);

    addDialogRim(this);

    // Made and measured first, because the other two are placed by its size: OK stands to its left
    // and Cancel above it.
    blankButton = new OButton("", "CLP\\btEmpty.clp", 0, 0, 0, false);
    okButton = makeDialogButton("CLP\\btOK.clp");
    cancelButton = makeDialogButton("CLP\\btCancel.clp");
    blankButton->moveTo(width - blankButton->width, height - blankButton->height, 0);
    okButton->moveTo(width - blankButton->width - okButton->width, height - okButton->height, 0);
    cancelButton->moveTo(width - cancelButton->width - 10,
                         height - blankButton->height - cancelButton->height, 0);
    addGraph(okButton);
    addGraph(cancelButton);
    addGraph(blankButton);
    compose(false);

    addDialogHeading(this, "CLP\\lbOptions.clp", 4);
    addDialogHeading(this, "CLP\\lbSkills.clp", 230);

    // These are not added to the window, so closeContents has to release them itself.
    boxTemplates[0] = templateButton("CLP\\CheckBox1.clp");
    boxTemplates[1] = templateButton("CLP\\CheckBox2.clp");
    radioTemplates[0] = templateButton("CLP\\RadioBtn1.clp");
    radioTemplates[1] = templateButton("CLP\\RadioBtn2.clp");

    soundBox = makeBox(this, boxTemplates, tr("Sound On"), 22, 46, -2, gameValues.soundOn);
    // The second output mixes every sound with the others instead of letting each new one
    // cut off the last.
    mixBox = makeBox(this, boxTemplates, tr("Mix sounds"), 22, 118, -2, gameValues.directSoundOn);
    autosaveBox = makeBox(this, boxTemplates, tr("AutoSave"), 22, 154, -2, gameValues.autosave);

    // The effects volume under Sound On: quieter, louder, and the loudness in per cent.
    savedVolume = Settings::current().volume;
    volumeDown = new OButton("-", "CLP\\CheckBox1.clp", 0, 1, 1, false);
    volumeUp = new OButton("+", "CLP\\CheckBox1.clp", 0, 1, 1, false);
    // The speed of the game under AutoSave, with the same small buttons.
    savedSpeed = Settings::goodSpeed(Settings::current().speed) ? Settings::current().speed : 100;
    speedDown = new OButton("-", "CLP\\CheckBox1.clp", 0, 1, 1, false);
    speedUp = new OButton("+", "CLP\\CheckBox1.clp", 0, 1, 1, false);
    for (OButton* b : {volumeDown, volumeUp, speedDown, speedUp}) {
        FontRecord font;
        font.height = 24;
        font.weight = 700;
        b->setFont(font);
        b->setSounds("over", "over");
        addGraph(b);
    }
    volumeDown->moveTo(22, 82, 0);
    volumeUp->moveTo(22 + volumeDown->width + 4, 82, 0);
    speedDown->moveTo(22, 190, 0);
    speedUp->moveTo(22 + speedDown->width + 4, 190, 0);
    volumeText = new OText("");
    speedText = new OText("");
    FontRecord font;
    font.height = 26;  // a size smaller than the boxes' captions: "Lautstärke 100 %" fits
    font.colour = white;
    volumeText->setFont(font);
    speedText->setFont(font);
    addGraph(volumeText);
    addGraph(speedText);
    // Both need their right-hand button already placed, since the text starts 14 pixels after its
    // right edge.
    showVolume();
    showSpeed();

    keysButton = makeBlankButton(tr("Keys"), 16, true);
    // On the line of OK, whose plaque ends 8 pixels above the bottom edge.
    keysButton->moveTo(12, height - keysButton->height - 8, 0);
    addGraph(keysButton);

    // A radio's index is its skill, so leftovers from an earlier opening would shift every index.
    skillRadios.clear();
    // The rows stand at 263, 293 and 323. A skill outside 0 to 2 leaves all three unticked.
    for (int i = 0; i < 3; ++i)
        skillRadios.push_back(makeBox(this, radioTemplates, tr(skillNames[i]), 23, 263 + 30 * i, -1,
                                      gameValues.skill == i));

    setFocus(okButton);
    return OWindow::open();
}

bool OOptionsWindow::closeContents() {
    // Must come before the controls go: restoring also rewrites the volume and speed texts.
    if (!answered) restoreSettings();
    for (OButton*& t : boxTemplates)
        if (isLiveGraph(t)) t->release();
    for (OButton*& t : radioTemplates)
        if (isLiveGraph(t)) t->release();
    boxTemplates[0] = boxTemplates[1] = radioTemplates[0] = radioTemplates[1] = nullptr;
    if (isLiveGraph(okButton)) okButton->release();
    if (isLiveGraph(cancelButton)) cancelButton->release();
    okButton = cancelButton = blankButton = nullptr;
    soundBox = mixBox = autosaveBox = nullptr;
    if (isLiveGraph(keysButton)) keysButton->release();
    // showVolume and showSpeed do nothing once their text is null, so a late call cannot reach a
    // released control.
    volumeDown = volumeUp = speedDown = speedUp = keysButton = nullptr;
    volumeText = speedText = nullptr;
    skillRadios.clear();
    // The result is held back so that the opener's handler runs last, with the contents closed and
    // the pointers cleared.
    const bool released = OWindow::closeContents();
    answer_.deliver();
    return released;
}

// The radio to untick is found through gameValues.skill, so this is read before the old value goes
// back. Opened at 0 with 2 chosen, radio 2 is cleared, the skill returns to 0 and radio 0 is
// ticked. The skill then equals savedSkill, which makes finishConfirm answer no.
void OOptionsWindow::keepOldSkill() {
    const int chosen = gameValues.skill;
    if (chosen >= 0 && chosen < int(skillRadios.size()) && isLiveGraph(skillRadios[size_t(chosen)]))
        skillRadios[size_t(chosen)]->setState(0);
    gameValues.skill = savedSkill;
    if (savedSkill >= 0 && savedSkill < int(skillRadios.size()) &&
        isLiveGraph(skillRadios[size_t(savedSkill)]))
        skillRadios[size_t(savedSkill)]->setState(1);
}

void OOptionsWindow::mouseMove(int x, int y) {
    OWindow::mouseMove(x, y);
}

void OOptionsWindow::keyDown(int code, int x, int y) {
    // While the question is open, Escape and Enter must not settle the window beneath it.
    if (skillAsked) return;
    // Escape still goes on to the controls; cancel has set answered by then, so command drops a
    // click that follows from it.
    if (code == platform::vk::Escape) cancel();
    if (code == platform::vk::Return) {
        // Not passed on: the focused button would answer the same key a second time, and a
        // second OK closes the window after the mixed sound failed to start.
        confirm();
        return;
    }
    OWindow::keyDown(code, x, y);
}

void OOptionsWindow::command(const ControlEvent& event) {
    // Once the answer stands or the question is open, clicks change nothing, so settings cannot
    // move after they were kept or restored.
    if (event.code != OControl::clicked || answered || skillAsked) return;
    if (isSender(event, soundBox)) {
        gameValues.soundOn = !gameValues.soundOn;
    } else if (isSender(event, mixBox)) {
        // Only the flag flips here; confirm compares it with savedMix and switches the output.
        gameValues.directSoundOn = !gameValues.directSoundOn;
    } else if (isSender(event, autosaveBox)) {
        gameValues.autosave = !gameValues.autosave;
    } else if (isSender(event, volumeDown) || isSender(event, volumeUp)) {
        const int step = isSender(event, volumeUp) ? 10 : -10;
        setVolume(Settings::current().volume + step);
    } else if (isSender(event, speedDown) || isSender(event, speedUp)) {
        // From 100 the minus button gives 75, then 50; a further click asks for 25, which setSpeed
        // holds at 50.
        setSpeed(Settings::current().speed + (isSender(event, speedUp) ? 25 : -25));
    } else if (isSender(event, keysButton)) {
        openKeysPage(this);
    } else if (isSender(event, okButton)) {
        confirm();
    } else if (isSender(event, cancelButton)) {
        cancel();
    } else {
        for (int i = 0; i < int(skillRadios.size()); ++i) {
            if (!isSender(event, skillRadios[size_t(i)])) continue;
            // The clicked radio ticks itself once this returns.
            int current = gameValues.skill;
            // The old radio is found by the old skill, so it is cleared before gameValues.skill
            // changes.
            if (current >= 0 && current < int(skillRadios.size()))
                skillRadios[size_t(current)]->setState(0);
            gameValues.skill = i;
        }
    }
}

void OOptionsWindow::confirm() {
    if (answered || skillAsked) return;
    // This comes first because a failed start keeps the window open, and by then nothing may have
    // been asked or answered.
    if (gameValues.directSoundOn != savedMix) {
        if (gameValues.directSoundOn) {
            startDirectSound();
            // A failed start shows as the flag being off again, hence the repeated tests. The flag
            // then equals savedMix, so the next OK skips this block and goes through.
            if (gameValues.directSoundOn && owner()) bindDirectSound(owner());
            if (!gameValues.directSoundOn) {
                // No mixing device: the box shows it, the window stays for another look.
                if (mixBox) mixBox->setState(0);
                return;
            }
        } else {
            stopDirectSound();
        }
    }
    // A true gameUnderWay also means gameSpace is not null, which the next lines rely on. The
    // level counts from 0 there, so a currentLevel of 4 is asked about as level 5.
    if (gameValues.skill != savedSkill && gameUnderWay(owner())) {
        // Asked here, before the window closes; the answer decides how it closes.
        const int level = gameSpace->currentLevel + 1;
        const std::string skill =
            gameValues.skill >= 0 && gameValues.skill < 3 ? tr(skillNames[gameValues.skill]) : "";
        skillAsked = openQuestion(
            makeDialog<OWndSkillChange>(this, OWndSkillChange::width, OWndSkillChange::height,
                                        skill, level, gameScore(owner())),
            [this](DialogAnswer answer) {
                skillAsked = false;
                // Anything but yes brings the old skill back. The options window closes either
                // way, with the other changes kept.
                if (answer != DialogAnswer::yes) keepOldSkill();
                finishConfirm();
            });
        // With the question open, its handler finishes the work. If it could not be opened, the
        // new skill is kept unasked.
        if (skillAsked) return;
    }
    finishConfirm();
}

void OOptionsWindow::finishConfirm() {
    // Compared afresh, because keepOldSkill may have put the skill back since confirm. The answer
    // and the flag must be set before the close: closeContents delivers the one and skips the
    // restore because of the other.
    answer_.set(gameValues.skill == savedSkill ? DialogAnswer::no : DialogAnswer::yes);
    answered = true;
    if (auto* game = dynamic_cast<OGameWindow*>(static_cast<OWindow*>(owner())))
        game->setSpeed(Settings::current().speed);
    // The file is written only when the volume or speed differs from its value at opening; the
    // settings in gameValues play no part in this test.
    if (Settings::current().volume != savedVolume || Settings::current().speed != savedSpeed)
        Settings::current().saveToFile();
    postClose();
}

void OOptionsWindow::cancel() {
    if (answered) return;
    // This also sets answered, so closeContents does not restore a second time.
    restoreSettings();
    postClose();
}

// The ticks of the boxes and radios stay as they are, since both callers are closing the window.
void OOptionsWindow::restoreSettings() {
    gameValues.skill = savedSkill;
    gameValues.soundOn = savedSound;
    gameValues.directSoundOn = savedMix;
    gameValues.autosave = savedAutosave;
    setVolume(savedVolume);
    setSpeed(savedSpeed);
    answer_.set(DialogAnswer::no);
    answered = true;
}

void OOptionsWindow::setVolume(int percent) {
    // Clamped first, then rounded down to a whole ten: 105 becomes 100, -10 becomes 0 and 85
    // becomes 80.
    percent = std::clamp(percent, 0, 100) / 10 * 10;
    Settings::current().volume = percent;
    // The sound port is told at once, so a change can be heard before OK; Cancel sends the old
    // volume the same way.
    platform::soundPort().setEffectsVolume(percent);
    showVolume();
}

void OOptionsWindow::showVolume() {
    if (!volumeText) return;
    const int percent = Settings::current().volume;
    // The per cent sign is joined on after formatting, outside the translated template: "Volume
    // 70" becomes "Volume 70 %".
    volumeText->setText((tr("Volume %d", percent) + " %").c_str());
    const double left = volumeUp ? volumeUp->x + volumeUp->width + 14 : 0;
    volumeText->moveTo(left, 82, 0);
}

void OOptionsWindow::setSpeed(int percent) {
    // Rounded down to a step of 25 after clamping, so 90 becomes 75 and 60 becomes 50. Only the
    // setting changes here; finishConfirm passes it to the game.
    Settings::current().speed = std::clamp(percent, 50, 100) / 25 * 25;
    showSpeed();
}

void OOptionsWindow::showSpeed() {
    // There is no text before open builds it or after closeContents clears it.
    if (!speedText) return;
    speedText->setText((tr("Speed %d", Settings::current().speed) + " %").c_str());
    const double left = speedUp ? speedUp->x + speedUp->width + 14 : 0;
    speedText->moveTo(left, 190, 0);
}

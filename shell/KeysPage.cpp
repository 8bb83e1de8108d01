#include "shell/KeysPage.h"

#include <map>

#include "engine/Words.h"
#include "engine/platform/Platform.h"
#include "shell/Game.h"
#include "shell/Settings.h"
#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/OpenDialog.h"
#include "ui/Otext.h"

namespace {

constexpr uint32_t kWhite = 0xffffff;
constexpr uint32_t kGold = 0x7AD2FF;   // 0x00BBGGRR
constexpr uint32_t kCream = 0xA8D8F0;  // the pad's column and the sentence
constexpr int kTop = 66, kRow = 36;
constexpr int kLabelX = 22, kFirstSlotX = 170, kSlotGap = 104, kPadX = 386;
// What F11 comes to the page as while a key is asked for: a code that no key of the keyboard
// has, so that the desktop's full-screen toggle (which F11 sets off) lets it through.
constexpr int kF11WhileAsking = 0x88;

// What a gamepad does for each action (the pad reads as the game's own keys).
constexpr const char* kPadButtons[] = {N_("D-pad, stick"),
                                       N_("D-pad, stick"),
                                       N_("D-pad, stick"),
                                       N_("D-pad, stick"),
                                       N_("A or X"),
                                       "B",
                                       "Start",
                                       "-"};

OButton* blankButton(OWindow* w, const std::string& label, double x, double y, bool focusable) {
    auto* b = makeBlankButton(label.c_str(), 15, focusable);
    b->moveTo(x, y, 0);
    w->addGraph(b);
    return b;
}

}  // namespace

OKeysPage::OKeysPage(OWindow* owner) : OWindow(owner) {}

bool OKeysPage::open() {
    keys = Settings::current().keys;
    asking = false;
    addDialogRim(this);

    auto* heading = addText(this, tr("Keys"), 30, kGold, 0, 6, 700);
    heading->moveTo((width - heading->width) / 2, 6, 0);
    // Each column's words end before the next column starts (written smaller if need be).
    const double padWidth = width - kPadX - 10;
    addText(this, tr("Key"), 18, kCream, kFirstSlotX + 4, kTop - 24)->shrinkToWidth(kSlotGap - 8);
    addText(this, tr("Second key"), 18, kCream, kFirstSlotX + kSlotGap + 4, kTop - 24)
        ->shrinkToWidth(kPadX - (kFirstSlotX + kSlotGap + 4) - 6);
    addText(this, tr("Gamepad"), 18, kCream, kPadX, kTop - 24)->shrinkToWidth(padWidth);
    for (int a = 0; a < KeyBindings::kActions; ++a) {
        const auto action = static_cast<KeyAction>(a);
        const double y = kTop + kRow * a;
        addText(this, tr(KeyBindings::actionLabel(action)), 22, kWhite, kLabelX, y + 4)
            ->shrinkToWidth(kFirstSlotX - kLabelX - 6);
        for (int s = 0; s < KeyBindings::kKeysPerAction; ++s)
            slots[a][s] = blankButton(this, "", kFirstSlotX + kSlotGap * s, y, false);
        addText(this, tr(kPadButtons[a]), 18, kCream, kPadX, y + 7)->shrinkToWidth(padWidth);
    }
    sentence = addText(this, "", 18, kCream, kLabelX, kTop + kRow * KeyBindings::kActions + 6);

    const double buttonsY = height - 32 - 12;
    defaultsButton = blankButton(this, tr("Game keys"), 12, buttonsY, true);
    cancelButton = blankButton(this, tr("Cancel"), width - 2 * 100 - 24, buttonsY, true);
    okButton = blankButton(this, tr("OK"), width - 100 - 12, buttonsY, true);
    showKeys();
    say(tr("Click a key to change it."));
    setFocus(okButton);
    return OWindow::open();
}

bool OKeysPage::closeContents() {
    takeFullScreenKey(false);
    for (auto& row : slots)
        for (OButton*& b : row) b = nullptr;
    for (OButton** b : {&defaultsButton, &okButton, &cancelButton}) {
        if (isLiveGraph(*b)) (*b)->release();
        *b = nullptr;
    }
    sentence = nullptr;
    return OWindow::closeContents();
}

void OKeysPage::keyDown(int code, int x, int y) {
    if (asking) {
        asking = false;
        takeFullScreenKey(false);
        if (code == kF11WhileAsking) code = KeyBindings::kF11;
        if (code == platform::vk::Escape) {
            say(tr("The key stays as it was."));
        } else if (code == platform::vk::Delete || code == platform::vk::Back) {
            if (keys.clear(askedAction, askedSlot)) {
                say("");
            } else {
                say(tr("Each action keeps one key at least."));
            }
        } else {
            std::string refusal;
            if (keys.bind(askedAction, askedSlot, code, refusal)) {
                say("");
            } else {
                say(refusal);
            }
        }
        showKeys();
        return;
    }
    if (code == platform::vk::Escape) {
        postClose();
        return;
    }
    if (code == platform::vk::Return) {
        confirm();
        return;
    }
    OWindow::keyDown(code, x, y);
}

void OKeysPage::command(const ControlEvent& event) {
    if (event.code != OControl::clicked) return;
    if (isSender(event, okButton)) {
        confirm();
    } else if (isSender(event, cancelButton)) {
        postClose();
    } else if (isSender(event, defaultsButton)) {
        keys.restoreDefaults();
        asking = false;
        takeFullScreenKey(false);
        showKeys();
        say(tr("The game's own keys are back."));
    } else {
        for (int a = 0; a < KeyBindings::kActions; ++a)
            for (int s = 0; s < KeyBindings::kKeysPerAction; ++s)
                if (isSender(event, slots[a][s])) askFor(static_cast<KeyAction>(a), s);
    }
}

void OKeysPage::askFor(KeyAction action, int slot) {
    asking = true;
    takeFullScreenKey(true);
    askedAction = action;
    askedSlot = slot;
    showKeys();
    std::string text = tr("Press the key for \"%1\" (Escape keeps it, Delete empties it).");
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, tr(KeyBindings::actionLabel(action)));
    say(text);
}

void OKeysPage::confirm() {
    Settings& settings = Settings::current();
    settings.keys = keys;
    settings.saveToFile();
    // The game window under Options reads the keyboard with the new keys from now on.
    for (OWindow* w = owner(); w; w = w->owner())
        if (auto* game = dynamic_cast<OGameWindow*>(w)) game->useKeys(keys);
    postClose();
}

void OKeysPage::showKeys() {
    for (int a = 0; a < KeyBindings::kActions; ++a)
        for (int s = 0; s < KeyBindings::kKeysPerAction; ++s) {
            OButton* b = slots[a][s];
            if (!b) continue;
            const bool asked = asking && a == static_cast<int>(askedAction) && s == askedSlot;
            const std::string name = KeyBindings::keyLabel(keys.key(static_cast<KeyAction>(a), s));
            b->setText(asked ? "?" : name.c_str());
        }
}

void OKeysPage::say(const std::string& text) {
    if (!sentence) return;
    // Each sentence starts at its full size and is written smaller when it is too long.
    FontRecord font = sentence->font;
    font.height = 18;
    sentence->setFont(font);
    sentence->setText(text.c_str());
    sentence->shrinkToWidth(width - 2 * kLabelX, 9);
}

void OKeysPage::takeFullScreenKey(bool take) {
    if (!windowId()) return;
    std::map<int, int> table;
    if (take) table[KeyBindings::kF11] = kF11WhileAsking;
    platform::inputPort().setKeyRemap(windowId(), table);
}

bool openKeysPage(OWindow* owner) {
    return openDialog(makeDialog<OKeysPage>(owner, OKeysPage::width, OKeysPage::height));
}

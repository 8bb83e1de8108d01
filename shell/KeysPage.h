#pragma once
// The Keys page, opened from Options: the two keys of each action (walk left and right, climb
// up and down, dig, fill, pause, full screen) with the gamepad's buttons beside them. Clicking
// a key asks for the new one; a key another action has, or one the game keeps, is refused with
// a sentence. "Game keys" puts the game's own keys back, OK keeps the choice (the game window
// reads the keyboard with it at once and the settings file keeps it), Cancel or Escape leaves
// the keys as they were.

#include <array>
#include <string>

#include "engine/OWindow.h"
#include "shell/KeyBindings.h"

class OButton;
class OText;

class OKeysPage : public OWindow {
  public:
    static constexpr int width = 500, height = 430;

    // A modal child of `owner` (the options window), from windowSetup().
    explicit OKeysPage(OWindow* owner);

    bool open() override;
    // A close that OK did not ask for leaves the keys as they were.
    bool closeContents() override;
    // While a key is asked for, the next key is the answer (F11 too: it switches full screen
    // only while no key is asked for): Escape keeps the old one, Delete or Backspace empties
    // the slot. Otherwise Escape cancels and Enter confirms.
    void keyDown(int code, int x, int y) override;
    void command(const ControlEvent& event) override;

    // Keeps the choice: the settings, the file and the game window's keyboard.
    void confirm();
    // Asks for the key of a slot (as clicking it does).
    void askFor(KeyAction action, int slot);

    // The keys as chosen on the page so far.
    KeyBindings keys;
    // The sentence under the table: what is asked, or why a key was refused.
    OText* sentence = nullptr;
    std::array<std::array<OButton*, KeyBindings::kKeysPerAction>, KeyBindings::kActions> slots{};
    OButton* defaultsButton = nullptr;
    OButton* okButton = nullptr;
    OButton* cancelButton = nullptr;

  private:
    // Writes every slot's key name and the sentence.
    void showKeys();
    void say(const std::string& text);
    // While a key is asked for, F11 comes to the page instead of switching full screen.
    void takeFullScreenKey(bool take);

    bool asking = false;
    KeyAction askedAction = KeyAction::walkLeft;
    int askedSlot = 0;
};

// Opens the Keys page over `owner`; false when it could not be opened.
bool openKeysPage(OWindow* owner);

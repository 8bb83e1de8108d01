#pragma once
// The keys the player walks, climbs, digs, fills, pauses and switches full screen with: two
// keys per action, chosen on the Keys page and kept in the settings file. The rules always
// see the game's own keys (the first default key of each action), so recordings and the
// demo play the same whatever the player chose: a chosen key is turned into its action's
// own key before the game window reads it.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// What a key can be chosen for.
enum class KeyAction { walkLeft, walkRight, climbUp, climbDown, dig, fill, pause, fullScreen };

class KeyBindings {
  public:
    static constexpr int kActions = 8;
    static constexpr int kKeysPerAction = 2;
    // The virtual-key code of F11, the full-screen key.
    static constexpr int kF11 = 122;

    // The game's own keys: Left, Right, Up, Down, D or Ctrl, F or Space, Pause or P, F11.
    KeyBindings();

    // The key in `slot` (0 or 1) of the action; 0 when the slot is empty.
    int key(KeyAction action, int slot) const;
    // Puts `vkCode` into the slot. A key another action already has, or one the game keeps
    // for itself (Escape, Enter, Tab, Alt, F1, F2, M), is refused: false, with a sentence for
    // the player in `refusal`. The key already in the other slot of the same action is moved
    // here (the two slots swap).
    bool bind(KeyAction action, int slot, int vkCode, std::string& refusal);
    // Empties the slot; an action keeps at least one key, so clearing its last one is refused.
    bool clear(KeyAction action, int slot);
    // Back to the game's own keys.
    void restoreDefaults();
    bool isDefault() const;

    // The action a key stands for, if any.
    std::optional<KeyAction> actionOf(int vkCode) const;
    // The key the rules know an action by.
    static int ruleKey(KeyAction action);
    // How the player's keys become the rules' keys: a chosen key maps to its action's rule
    // key, a game key that no action has any more maps to 0 (it does nothing). Keys that are
    // not listed pass unchanged. Empty when the keys are the defaults.
    std::map<int, int> remapTable() const;

    // The name the settings file and the Keys page use for a key ("Left", "Space", "D",
    // "F11", "Num 4"); "" for a code without a name.
    static std::string keyName(int vkCode);
    // The name the player reads on the Keys page, in the player's language ("Links" for Left
    // in German); "" for a code without a name.
    static std::string keyLabel(int vkCode);
    // The code of a key name (any case); 0 when the name is unknown.
    static int keyCode(std::string_view name);
    // The action's word in the settings file ("walk-left", "dig", "full-screen").
    static const char* actionKey(KeyAction action);
    // The action's label in English, as the Keys page shows it ("Walk left").
    static const char* actionLabel(KeyAction action);

    // Reads the keys of the settings file: `texts` holds each action's keys in the file's form
    // ("D, Ctrl"); an action that is not there keeps its game keys. Nothing when a name is
    // unknown, a key is reserved or has two actions, or an action is left without a key; then
    // `problem` says what is wrong, in the player's language and in UTF-8 (for standard error).
    static std::optional<KeyBindings> read(const std::map<KeyAction, std::string>& texts,
                                           std::string& problem);
    // The settings file's form of one action's keys.
    std::string format(KeyAction action) const;

    bool operator==(const KeyBindings&) const = default;

  private:
    std::array<std::array<int, kKeysPerAction>, kActions> keys_{};
};

#include "shell/KeyBindings.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/Words.h"
#include "engine/platform/Cp1252.h"
#include "engine/platform/Platform.h"

namespace {

namespace vk = platform::vk;

constexpr int kAlt = 18;
constexpr int kMuteKey = 'M';

struct NamedKey {
    int code;
    const char* name;
};

// Keys with a name of more than one character; letters and digits are their own names.
constexpr NamedKey kNamedKeys[] = {
    {vk::Left, "Left"},
    {vk::Right, "Right"},
    {vk::Up, "Up"},
    {vk::Down, "Down"},
    {vk::Space, "Space"},
    {vk::Control, "Ctrl"},
    {vk::Shift, "Shift"},
    {vk::Pause, "Pause"},
    {vk::Insert, "Insert"},
    {vk::Delete, "Delete"},
    {vk::Home, "Home"},
    {vk::End, "End"},
    {33, "PageUp"},
    {34, "PageDown"},
    {vk::Back, "Backspace"},
    {vk::Return, "Enter"},
    {vk::Escape, "Escape"},
    {vk::Tab, "Tab"},
    {kAlt, "Alt"},
    {0x6A, "Num *"},
    {0x6B, "Num +"},
    {0x6D, "Num -"},
    {0x6E, "Num ."},
    {0x6F, "Num /"},
    {0xBA, ";"},
    {0xBB, "="},
    {0xBC, ","},
    {0xBD, "-"},
    {0xBE, "."},
    {0xBF, "/"},
    {0xC0, "`"},
    {0xDB, "["},
    {0xDC, "\\"},
    {0xDD, "]"},
    {0xDE, "'"},
};

constexpr std::array<std::array<int, KeyBindings::kKeysPerAction>, KeyBindings::kActions>
    kDefaults = {{{vk::Left, 0},
                  {vk::Right, 0},
                  {vk::Up, 0},
                  {vk::Down, 0},
                  {'D', vk::Control},
                  {'F', vk::Space},
                  {vk::Pause, 'P'},
                  {KeyBindings::kF11, 0}}};

constexpr const char* kActionKeys[] = {"walk-left", "walk-right", "climb-up", "climb-down",
                                       "dig",       "fill",       "pause",    "full-screen"};
constexpr const char* kActionLabels[] = {N_("Walk left"),  N_("Walk right"), N_("Climb up"),
                                         N_("Climb down"), N_("Dig"),        N_("Fill"),
                                         N_("Pause"),      N_("Full screen")};

// What a key the game keeps for itself does, for the sentence that refuses it; null for a key
// the player may choose.
const char* reservedUse(int code) {
    switch (code) {
        case vk::Escape:
            return N_("Escape pauses and closes dialogs");
        case vk::Return:
            return N_("Enter confirms dialogs");
        case vk::Tab:
            return N_("Tab moves between buttons");
        case kAlt:
            return N_("Alt+Enter switches full screen");
        case vk::F1:
            return N_("F1 opens the help");
        case vk::F2:
            return N_("F2 starts a new game");
        case kMuteKey:
            return N_("M switches the sound on and off");
        default:
            return nullptr;
    }
}

// The text with its first `mark` replaced by `by`.
std::string replaced(std::string text, const char* mark, const std::string& by) {
    if (const size_t at = text.find(mark); at != std::string::npos)
        text.replace(at, std::string_view(mark).size(), by);
    return text;
}

int index(KeyAction action) {
    return static_cast<int>(action);
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

KeyBindings::KeyBindings() : keys_(kDefaults) {}

int KeyBindings::key(KeyAction action, int slot) const {
    if (slot < 0 || slot >= kKeysPerAction) return 0;
    return keys_[index(action)][slot];
}

bool KeyBindings::bind(KeyAction action, int slot, int vkCode, std::string& refusal) {
    refusal.clear();
    if (slot < 0 || slot >= kKeysPerAction) return false;
    const std::string name = keyName(vkCode);
    if (name.empty()) {
        refusal = tr("That key cannot be chosen.");
        return false;
    }
    if (const char* use = reservedUse(vkCode)) {
        refusal = std::string(tr(use)) + tr("; choose another key.");
        return false;
    }
    if (auto owner = actionOf(vkCode); owner && *owner != action) {
        refusal =
            replaced(replaced(tr("%1 is the key for \"%2\" already."), "%1", keyLabel(vkCode)),
                     "%2", tr(actionLabel(*owner)));
        return false;
    }
    auto& slots = keys_[index(action)];
    const int other = 1 - slot;
    if (slots[other] == vkCode) slots[other] = slots[slot];
    slots[slot] = vkCode;
    if (slots[0] == 0) std::swap(slots[0], slots[1]);
    return true;
}

bool KeyBindings::clear(KeyAction action, int slot) {
    if (slot < 0 || slot >= kKeysPerAction) return false;
    auto& slots = keys_[index(action)];
    if (slots[1 - slot] == 0) return false;
    slots[slot] = 0;
    if (slots[0] == 0) std::swap(slots[0], slots[1]);
    return true;
}

void KeyBindings::restoreDefaults() {
    keys_ = kDefaults;
}

bool KeyBindings::isDefault() const {
    return keys_ == kDefaults;
}

std::optional<KeyAction> KeyBindings::actionOf(int vkCode) const {
    if (vkCode == 0) return std::nullopt;
    for (int a = 0; a < kActions; ++a)
        for (int k : keys_[a])
            if (k == vkCode) return static_cast<KeyAction>(a);
    return std::nullopt;
}

int KeyBindings::ruleKey(KeyAction action) {
    return kDefaults[index(action)][0];
}

std::map<int, int> KeyBindings::remapTable() const {
    std::map<int, int> table;
    if (isDefault()) return table;
    // A game key that nobody chose does nothing any more; a chosen key becomes its rule key.
    for (const auto& slots : kDefaults)
        for (int k : slots)
            if (k && !actionOf(k)) table[k] = 0;
    // A game key kept for its own action stays itself (the rules read both of an action's
    // game keys); any other chosen key becomes the action's first game key.
    for (int a = 0; a < kActions; ++a)
        for (int k : keys_[a]) {
            const auto& own = kDefaults[a];
            if (k && std::find(own.begin(), own.end(), k) == own.end())
                table[k] = ruleKey(static_cast<KeyAction>(a));
        }
    return table;
}

std::string KeyBindings::keyName(int vkCode) {
    if ((vkCode >= 'A' && vkCode <= 'Z') || (vkCode >= '0' && vkCode <= '9'))
        return std::string(1, char(vkCode));
    if (vkCode >= vk::F1 && vkCode <= vk::F1 + 11) return "F" + std::to_string(vkCode - vk::F1 + 1);
    if (vkCode >= 0x60 && vkCode <= 0x69) return "Num " + std::to_string(vkCode - 0x60);
    for (const auto& k : kNamedKeys)
        if (k.code == vkCode) return k.name;
    return std::string();
}

int KeyBindings::keyCode(std::string_view name) {
    name = trim(name);
    if (name.empty() || name.size() > 12) return 0;
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (int code = 1; code < 256; ++code) {
        const std::string n = keyName(code);
        if (!n.empty() && same(n, name)) return code;
    }
    return 0;
}

std::string KeyBindings::keyLabel(int vkCode) {
    // The keys whose names are words; letters, digits and F keys read the same everywhere.
    static const NamedKey labels[] = {
        {vk::Left, N_("Left")},     {vk::Right, N_("Right")}, {vk::Up, N_("Up")},
        {vk::Down, N_("Down")},     {vk::Space, N_("Space")}, {vk::Control, N_("Ctrl")},
        {vk::Shift, N_("Shift")},   {vk::Pause, N_("Pause")}, {vk::Insert, N_("Insert")},
        {vk::Delete, N_("Delete")}, {vk::Home, N_("Home")},   {vk::End, N_("End")},
        {33, N_("PageUp")},         {34, N_("PageDown")},     {vk::Back, N_("Backspace")},
    };
    for (const auto& k : labels)
        if (k.code == vkCode) return tr(k.name);
    return keyName(vkCode);
}

const char* KeyBindings::actionKey(KeyAction action) {
    return kActionKeys[index(action)];
}

const char* KeyBindings::actionLabel(KeyAction action) {
    return kActionLabels[index(action)];
}

namespace {

// The codes of one action's keys in the file's form; false with the reason when a name is
// not a key or there are too many.
bool readCodes(std::string_view text, std::vector<int>& codes, std::string& problem) {
    text = trim(text);
    while (!text.empty()) {
        // A comma names the comma key when it stands alone between separators.
        size_t comma = text.find(',', text.front() == ',' ? 1 : 0);
        std::string_view part = trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : trim(text.substr(comma + 1));
        const int code = KeyBindings::keyCode(part);
        if (code == 0) {
            problem =
                replaced(trUtf8("\"%1\" is not a key"), "%1", std::string(part.substr(0, 20)));
            return false;
        }
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
    }
    if (codes.size() > KeyBindings::kKeysPerAction) {
        problem = trUtf8("more than two keys are given");
        return false;
    }
    return true;
}

}  // namespace

std::optional<KeyBindings> KeyBindings::read(const std::map<KeyAction, std::string>& texts,
                                             std::string& problem) {
    problem.clear();
    KeyBindings trial;
    for (auto& slots : trial.keys_) slots = {0, 0};
    auto place = [&](KeyAction action, const std::vector<int>& codes) {
        for (size_t slot = 0; slot < codes.size(); ++slot) {
            if (auto owner = trial.actionOf(codes[slot]); owner && *owner != action) {
                problem = replaced(replaced(replaced(trUtf8("%1 is the key of both \"%2\" and "
                                                            "\"%3\""),
                                                     "%1", keyName(codes[slot])),
                                            "%2", trUtf8(actionLabel(*owner))),
                                   "%3", trUtf8(actionLabel(action)));
                return false;
            }
            if (!trial.bind(action, int(slot), codes[slot], problem)) {
                // The Keys page's sentence, for the settings' report on standard error.
                problem = platform::cp1252ToUtf8(problem);
                return false;
            }
        }
        return true;
    };
    for (const auto& [action, text] : texts) {
        std::vector<int> codes;
        if (!readCodes(text, codes, problem)) return std::nullopt;
        if (codes.empty()) {
            problem = replaced(trUtf8("\"%1\" has no key"), "%1", actionKey(action));
            return std::nullopt;
        }
        if (!place(action, codes)) return std::nullopt;
    }
    for (int a = 0; a < kActions; ++a) {
        const auto action = static_cast<KeyAction>(a);
        if (texts.count(action)) continue;
        std::vector<int> codes;
        for (int k : kDefaults[a])
            if (k) codes.push_back(k);
        if (!place(action, codes)) return std::nullopt;
    }
    return trial;
}

std::string KeyBindings::format(KeyAction action) const {
    std::string out;
    for (int k : keys_[index(action)]) {
        if (!k) continue;
        if (!out.empty()) out += ", ";
        out += keyName(k);
    }
    return out;
}

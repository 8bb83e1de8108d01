#include "shell/PanelWords.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "engine/Words.h"
#include "engine/platform/Platform.h"
#include "shell/GameLayout.h"
#include "shell/KeyBindings.h"
#include "ui/Otext.h"

namespace {

// Colours (0x00BBGGRR) of the panel's captions and of the names on the key caps.
constexpr uint32_t kCaptionInk = 0xA8D8F0;
constexpr uint32_t kCapInk = 0x24202A;
// The captions stand in front of the panel's picture, the names in front of their caps.
constexpr double kCapDepth = 1, kWordDepth = 0;
// The key caps: frames 0 to 3 show the arrows (left, right, up, down), the frames after them
// are caps without a sign, narrowest first. Each picture has a pixel of room around its cap.
constexpr int kArrowFrames = 4, kCapRoom = 1, kCapHeight = 12;
// A row of two caps keeps this much room for them before its word.
constexpr int kTwoCapsWidth = 30, kCapGap = 2, kWordGap = 4;

// The first key of an action (its second when the first slot is empty).
int firstKey(const KeyBindings& keys, KeyAction action) {
    for (int slot = 0; slot < KeyBindings::kKeysPerAction; ++slot)
        if (const int k = keys.key(action, slot)) return k;
    return 0;
}

// The arrow frame of an arrow key; none for any other key.
std::optional<int> arrowFrame(int key) {
    namespace vk = platform::vk;
    if (key == vk::Left) return 0;
    if (key == vk::Right) return 1;
    if (key == vk::Up) return 2;
    if (key == vk::Down) return 3;
    return std::nullopt;
}

OText* addWords(OWindow* w, const std::string& words, int size, uint32_t colour, int outline) {
    auto* t = new OText(words.c_str());
    FontRecord font;
    font.height = -size;
    font.weight = 700;
    font.colour = colour;
    t->setFont(font);
    if (outline > 0) t->setOutline(outline, t->outlineColour);
    t->moveTo(0, 0, kWordDepth);
    w->addGraph(t);  // measured in the window's font from here on
    return t;
}

// Puts the text's middle on (cx, cy).
void centre(OText* t, double cx, double cy) {
    t->moveTo(std::round(cx - t->width / 2), std::round(cy - t->height / 2), t->z);
}

// One caption of the panel, centred on `at`, written smaller when it is wider than `width`.
void addCaption(OWindow* w, const char* english, int size, gamelayout::Spot at, int width) {
    OText* t = addWords(w, tr(english), size, kCaptionInk, 1);
    t->shrinkToWidth(width);
    centre(t, at.x, at.y);
}

// One key cap of the legend: its picture and, for a key that is no arrow, the key's name.
struct Cap {
    OClip* picture = nullptr;
    OText* name = nullptr;
    double width = 0;  // of the cap itself
};

}  // namespace

void PanelWords::make(OWindow* window, const KeyBindings& keys) {
    window_ = window;
    using namespace gamelayout;
    addCaption(window, N_("LIVES"), 12, kLivesCaption, kLivesCaptionWidth);
    addCaption(window, N_("SCORE"), 15, kScoreCaption, kCounterCaptionWidth);
    addCaption(window, N_("LEVEL"), 15, kLevelCaption, kCounterCaptionWidth);
    showKeys(keys);
}

void PanelWords::showKeys(const KeyBindings& keys) {
    if (!window_) return;
    for (OGraph* g : legend_)
        if (isLiveGraph(g)) g->release();
    legend_.clear();
    auto* caps = new OClip();
    if (!caps->load("CLP\\KeyCap.clp") || int(caps->frames.size()) <= kArrowFrames) {
        caps->release();
        return;
    }
    // A cap for `key` no wider than `room`: its arrow, or the narrowest cap its name fits on
    // (on the widest that there is room for, the name written smaller, when it fits on none).
    auto makeCap = [&](int key, double room) {
        Cap cap;
        int frame = 0;
        auto capWidth = [&](int f) { return caps->frames[size_t(f)]->width - 2 * kCapRoom; };
        if (const auto arrow = arrowFrame(key)) {
            frame = *arrow;
        } else {
            cap.name = addWords(window_, KeyBindings::keyLabel(key), 9, kCapInk, 0);
            legend_.push_back(cap.name);
            int widest = kArrowFrames;
            for (int f = kArrowFrames; f < int(caps->frames.size()); ++f)
                if (capWidth(f) <= room) widest = f;
            cap.name->shrinkToWidth(capWidth(widest) - 4, 6);
            frame = widest;
            for (int f = kArrowFrames; f < widest; ++f)
                if (capWidth(f) - 4 >= cap.name->width) {
                    frame = f;
                    break;
                }
        }
        cap.picture = static_cast<OClip*>(caps->clone());
        cap.picture->playToFrameAndStop(frame, true);
        cap.width = capWidth(frame);
        window_->addGraph(cap.picture);
        legend_.push_back(cap.picture);
        return cap;
    };
    auto put = [](const Cap& cap, double x, double y) {
        cap.picture->moveTo(x - kCapRoom, y - kCapRoom, kCapDepth);
        if (cap.name) centre(cap.name, x + cap.width / 2, y + kCapHeight / 2.0);
    };

    struct Row {
        KeyAction first;
        std::optional<KeyAction> second;
        const char* word;
    };
    const Row rows[] = {{KeyAction::walkLeft, KeyAction::walkRight, N_("walk")},
                        {KeyAction::climbUp, KeyAction::climbDown, N_("climb")},
                        {KeyAction::dig, std::nullopt, N_("dig")},
                        {KeyAction::fill, std::nullopt, N_("fill")}};
    using namespace gamelayout;
    double y = kKeyLegend.y;
    for (const Row& row : rows) {
        const double x = kKeyLegend.x;
        double end = x;
        const double room = kKeyLegendRight - x;
        const Cap a = makeCap(firstKey(keys, row.first), row.second ? (room - kCapGap) / 2 : room);
        if (row.second) {
            const Cap b = makeCap(firstKey(keys, *row.second), (room - kCapGap) / 2);
            put(a, x, y);
            put(b, x + a.width + kCapGap, y);
            end = x + a.width + kCapGap + b.width;
        } else {
            // A single cap stands in the middle of the room of two.
            const double left = x + std::max(0.0, (kTwoCapsWidth - a.width) / 2);
            put(a, left, y);
            end = left + a.width;
        }
        // The word starts where the words of the rows of two arrows start, or right of wider
        // caps; a word that does not fit is written smaller, and left out rather than cut.
        const double wordX = std::max<double>(x + kTwoCapsWidth + 4, end + kWordGap);
        OText* word = addWords(window_, tr(row.word), 10, kCaptionInk, 0);
        legend_.push_back(word);
        word->shrinkToWidth(kKeyLegendRight - wordX, 8);
        word->moveTo(wordX, std::round(y + kCapHeight / 2.0 - word->height / 2), word->z);
        if (wordX + word->width > kKeyLegendRight) word->setVisible(false);
        y += kKeyLegendRow;
    }
    caps->release();
}

void PanelWords::forget() {
    window_ = nullptr;
    legend_.clear();
}

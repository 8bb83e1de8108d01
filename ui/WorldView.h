#pragma once
// The picture of a level: one sprite on a window for every clip state of the level that is on
// the stage, kept up to date with it. The level's rules keep where each sprite stands and which
// frame it shows; this only shows that, and never changes the level.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class ClipState;
class GameField;
class OClip;
class OWindow;

class WorldView {
  public:
    // A view that draws on `window` (it must outlive the view, or the view must be cleared
    // before it closes).
    explicit WorldView(OWindow* window);
    // Takes every sprite off the window.
    ~WorldView();

    WorldView(const WorldView&) = delete;
    WorldView& operator=(const WorldView&) = delete;

    // Brings the window's sprites up to date with the level (nullptr: no level): new sprites
    // for clips that came on the stage, position, depth, frame, translucency and visibility
    // for the others, and away with the sprites of clips that left the stage or the level.
    void show(const GameField* field);
    // Takes every sprite off the window.
    void clear();
    // How many sprites it shows.
    size_t spriteCount() const { return sprites_.size(); }
    // The sprite shown for a clip state, or nullptr.
    OClip* spriteOf(const ClipState& clip) const;

  private:
    struct Sprite {
        OClip* clip = nullptr;
        uint64_t stageOrder = 0;  // the entrance it was made for
        bool seen = false;
    };
    // A copy of the clip's library clip that plays nothing by itself, or nullptr.
    static OClip* makeSprite(const ClipState& clip);
    // Puts the sprite where the state says and shows what it shows.
    static void follow(OClip& sprite, const ClipState& clip);
    void drop(Sprite& sprite);

    OWindow* window_;
    std::unordered_map<uint64_t, Sprite> sprites_;  // by the clip state's id
};

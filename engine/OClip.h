#pragma once
// A sprite: an ordered list of frames of which exactly one is shown at a time, played
// at its own frame rate. Each frame carries small command lists that make the clip
// stop, jump, play to a frame and stop, or dispose of itself. Clips are read from the
// game's clip files ("CLP\Name.clp"); clones share the frames' pixels.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/OGraph.h"

class OClip : public OGraph {
  public:
    // Frame command words.
    static constexpr int32_t cmdStop = 1, cmdRelease = 2, cmdGoTo = 3, cmdPlayToAndStop = 4;

    OClip();
    ~OClip() override;

    // --- Graph operations -------------------------------------------------------------
    // Releases every frame; the clip is then empty and draws nothing.
    void unload() override;
    // Keeps (or stops keeping) the clip and every frame with it.
    void setKeep(bool k) override;
    // Nests the clip and starts it over from its first frame.
    void setParent(OGraph* p) override;
    // Attaching re-enters the current frame and restarts the clip's clock.
    void attach(OWindow* w) override;
    // A copy that shares this clip's frames' pixels and starts on the same frame.
    OGraph* clone() override;
    bool moveTo(double nx, double ny, double nz) override;
    bool followParent(double dx, double dy, double dz) override;
    // Reads the clip file named the game's way ("CLP\Tile.clp"); false and an empty clip
    // when the file is missing or not a valid clip file.
    bool load(const char* path) override;
    // Reads a clip file from the stream's position to its end (offsets count from there).
    bool read(std::istream& in, int32_t size) override;
    // Shows the next frame when its time has come (at most one frame per tick).
    void tick(uint32_t now) override;
    // Idle while it has no frames, is stopped or belongs to no window (its tick then only
    // notes the time, and it does not move).
    bool idle() const override;
    void noteTick(uint32_t now) override;
    void draw(GraphRect& r) override;
    void setVisible(bool b) override;
    void setTranslucency(int32_t v) override;
    // Frames' changes reach the window only while the clip is shown.
    bool notifyChanged(OGraph* changed, uint8_t removal, GraphRect r) override;
    int32_t clipFrameRate() const override { return frameRate; }

    // Appends a frame (only the first one starts visible); the clip grows to cover it.
    virtual void addChild(OGraph* g);
    // Takes a frame out of the clip, hidden and detached.
    virtual void removeChild(OGraph* g);

    // --- Own operations -------------------------------------------------------------------
    // Reads a whole clip file image; what load and read use.
    bool readBytes(const uint8_t* data, size_t size);
    // Plays on from frame `index`: at once (`now`) or at the next advance. Restarts a
    // stopped clip even when the index is out of range.
    void goToFrame(int32_t index, bool now);
    // Plays on to frame `index` and stops there, without running that frame's commands.
    void playToFrameAndStop(int32_t index, bool now);
    // Runs the commands of the frame just entered (or the queued ones instead).
    void enterFrame();
    bool validFrame(int32_t index) const { return index >= 0 && size_t(index) < frames.size(); }

    // --- Pictures held only while shown -----------------------------------------------------
    // A clip loaded from a file lets go of its frames' pixels, keeping the frames, their sizes
    // and commands (copies made before keep theirs); false for a clip not read from a file.
    bool dropPictures();
    // Reads the pictures dropPictures let go of again from the clip's file, one at a time;
    // false, and still without them, when the file no longer holds them.
    bool readPictures();
    // Whether the frames hold their pixels (true unless dropPictures let go of them).
    bool picturesHeld() const { return !picturesDropped; }

    // --- Fields -------------------------------------------------------------------------------
    uint32_t lastTime = 0;       // of the last tick
    uint32_t lastFrameTime = 0;  // of the last frame change
    std::vector<GraphRef<OGraph>> frames;
    int32_t current = 0;         // the frame shown
    int32_t next = -1;           // the frame the next advance shows
    std::vector<int32_t> queue;  // commands that replace the next entered frame's own
    int32_t frameCount = 0;
    bool stopped = false;
    int32_t frameRate = 0;  // frames per second
    // Set by whoever keeps a pointer to this clip for its lifetime (a level's actors and
    // cells, the HUD): the dispose command then empties the clip, so the sprite goes away
    // while the object stays for its holder to release.
    bool held = false;

  private:
    // Where the clip was read from (the file as the game names it), and where the picture
    // of each frame lies in it (offset and size of its record), for readPictures.
    std::string sourcePath;
    std::vector<std::pair<size_t, int32_t>> frameRecords;
    bool picturesDropped = false;

  protected:
    // Hides frame `from` and shows frame `to` (either may be out of range: nothing to do
    // for that one). A clip that reads its frames late brings `to`'s pixels in here.
    virtual void switchFrame(int32_t from, int32_t to);
    // Makes `copy` a clone of this clip or group: shares the source, takes place, look and
    // rate, and gets a clone of every frame.
    void fillClone(OClip* copy);
    // Appends a live frame (or child) as it is: the container grows to hold it, takes on its
    // frame rate, nests it and attaches it to its own window.
    void adoptChild(OGraph* g);
    // Attaches the container and every frame (or child) to the window.
    void attachWithFrames(OWindow* w);
    // Lets every frame follow the container's absolute movement.
    void framesFollow(double dx, double dy, double dz);
};

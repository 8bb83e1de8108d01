#pragma once
// A clip that holds only the picture it shows: the file stays open and each frame's
// pixels are read from it just before that frame is shown, and dropped when the next one
// takes its place. For a long clip of large frames (the intro's twelve 400 x 400 pictures)
// this keeps one frame in memory instead of all of them; it plays exactly like a clip
// read whole (same frames, same times, same commands).

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ClipFile.h"
#include "engine/OClip.h"

class OBitmap;

class OStreamedClip : public OClip {
  public:
    OStreamedClip();
    ~OStreamedClip() override;

    // Checks the whole clip file named the game's way ("CLP\Intro.clp") and reads the
    // first frame's pixels only; false and an empty clip when it is missing or invalid.
    bool load(const char* path) override;
    // A stream has no place to come back to: refused (false, the clip left as it is).
    bool read(std::istream& in, int32_t size) override;
    // Releases every frame and closes the file.
    void unload() override;
    // Another clip reading the same file, on the frame this one shows; nullptr when the
    // file can no longer be read.
    OGraph* clone() override;

  protected:
    // Reads `to`'s pixels before it is shown and drops `from`'s once it is hidden.
    void switchFrame(int32_t from, int32_t to) override;

  private:
    // Reads frame `index`'s pixels into `frame` from the file; a frame whose bytes can no
    // longer be read draws nothing.
    void readFrame(OBitmap* frame, int32_t index);

    std::string path;                             // as the game names it, for clones
    std::ifstream file;                           // open while the clip has frames
    std::vector<clipfile::BitmapRecord> records;  // where each frame's picture is
};

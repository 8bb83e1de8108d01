#pragma once
// The clips artgen makes, by name: their frames, frame positions and frame commands, written
// as the game's clip files and as PNG contact sheets for looking at them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/artgen/Picture.h"

namespace artgen {

// Frame commands of the clip files.
constexpr int kCmdStop = 1;
constexpr int kCmdGoTo = 3;

struct ClipFrameDraft {
    int bitmap = 0;  // index into the clip's pictures
    double x = 0, y = 0, z = 0;
    std::vector<int32_t> commands;
};

struct ClipDraft {
    std::string name;
    float fps = 0;
    std::vector<std::unique_ptr<Picture>> pictures;
    std::vector<ClipFrameDraft> frames;

    // A new picture shown by a new frame at (0, 0) with the given commands.
    Picture& addFrame(int width, int height, std::vector<int32_t> commands = {kCmdStop});
    // A further frame that shows an earlier frame's picture again.
    void repeatFrame(int frame, std::vector<int32_t> commands = {kCmdStop});
};

class ClipBook {
  public:
    // A new, empty clip; the name is the file name without folder and extension.
    ClipDraft& add(const std::string& name, float fps = 0);
    const std::map<std::string, ClipDraft>& clips() const { return clips_; }

    // Writes every clip as <dir>/<name>.clp; false with a message on the first failure.
    bool writeClips(const std::string& dir, std::string& error) const;
    // Writes one PNG contact sheet per clip, every frame numbered.
    bool writeSheets(const std::string& dir, std::string& error) const;

  private:
    std::map<std::string, ClipDraft> clips_;
};

}  // namespace artgen

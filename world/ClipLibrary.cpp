#include "world/ClipLibrary.h"

#include <map>

#include "data/GameFieldException.h"
#include "engine/DataPath.h"
#include "engine/OClip.h"

namespace {

const char* const kClipNames[kClipCount] = {
    "Tile",
    "TileUnv",
    "TileUp",
    "TileDown",
    "Staircase1",
    "Staircase2",
    "Staircase3",
    "Grubler",
    "SimpleMonster1",
    "SimpleMonster2",
    "SimpleMonster3",
    "MutableMonster1",
    "MutableMonster2",
    "MutableMonster3",
    "UnvulnerableMonster",
    "BottleTop",
    "BottleBottom",
    "Liquid",
    "Face",
    "TileShadow",
    "Sandwich",
    "Heart",
    "Cup",
    "Diamond",
    "Ghost",
    "Digit",
    // The backgrounds of the deeper groups of six levels.
    "Face2",
    "Face3",
    "Face4",
    "Face5",
    "Face6",
};

// The prototypes by name; a name asked for but never loaded maps to nullptr. The clips
// live to the end of the program.
std::map<std::string, OClip*>& library() {
    static auto* clips = new std::map<std::string, OClip*>;
    return *clips;
}

int loadPosition = 0;

}  // namespace

bool loadNextClip() {
    if (loadPosition >= kClipCount) return false;
    const std::string path = std::string("CLP\\") + kClipNames[loadPosition] + ".clp";
    auto* clip = new OClip();
    if (!clip->load(path.c_str())) {
        clip->release();
        throw GameFieldException(fileLoadError(path));
    }
    clip->setKeep(true);
    library()[kClipNames[loadPosition]] = clip;
    ++loadPosition;
    return true;
}

OClip* clipByName(const std::string& name) {
    return library()[name];
}

int clipLoadPosition() {
    return loadPosition;
}

const char* clipNameAt(int i) {
    return i >= 0 && i < kClipCount ? kClipNames[i] : nullptr;
}

void registerClip(const std::string& name, OClip* clip) {
    if (clip) clip->setKeep(true);
    library()[name] = clip;
}

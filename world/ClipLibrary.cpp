#include "world/ClipLibrary.h"

#include <map>
#include <memory>
#include <vector>

#include "data/GameFieldException.h"
#include "engine/DataPath.h"
#include "engine/OClip.h"
#include "world/ClipScript.h"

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

// The clips only some levels show (the monsters and the backgrounds): large pictures that
// are held only while a level or a window shows them. Each is read whole at start-up like
// the others (so a broken file is found there), then keeps its frames, script and size but
// not its pixels; those are read again when a copy of it is wanted.
bool shownOnlySometimes(const std::string& name) {
    return name.rfind("SimpleMonster", 0) == 0 || name.rfind("MutableMonster", 0) == 0 ||
           name == "UnvulnerableMonster" || name.rfind("Face", 0) == 0;
}

// The prototype with its pictures. Throws GameFieldException "File '...' load error" when
// they must be read again and its file no longer holds them.
OClip* withPixels(const std::string& name, OClip* clip) {
    if (clip && isLiveGraph(clip) && !clip->picturesHeld() && !clip->readPictures())
        throw GameFieldException(fileLoadError("CLP\\" + name + ".clp"));
    return clip;
}

// The prototypes by name; a name asked for but never loaded maps to nullptr. The clips
// live to the end of the program.
std::map<std::string, OClip*>& library() {
    static auto* clips = new std::map<std::string, OClip*>;
    return *clips;
}

int loadPosition = 0;

// The scripts by name, and the prototype each was read from. Scripts are never freed: the
// sprites of a world keep pointing at theirs.
std::map<std::string, const ClipScript*>& scripts() {
    static auto* byName = new std::map<std::string, const ClipScript*>;
    return *byName;
}
std::map<const ClipScript*, OClip*>& sources() {
    static auto* bySource = new std::map<const ClipScript*, OClip*>;
    return *bySource;
}

// Reads what the rules need of a prototype.
const ClipScript* makeScript(const std::string& name, const OClip& clip) {
    auto* script = new ClipScript;
    script->name = name;
    script->frameRate = clip.frameRate;
    script->width = clip.width;
    script->height = clip.height;
    for (const GraphRef<OGraph>& frame : clip.frames)
        script->frameCommands.push_back(isLiveGraph(frame) ? frame->commands
                                                           : std::vector<int32_t>());
    script->x = clip.x;
    script->y = clip.y;
    script->z = clip.z;
    script->visible = clip.visible;
    script->translucency = clip.translucency;
    script->current = clip.current;
    script->next = clip.next;
    return script;
}

void enterScript(const std::string& name, OClip* clip) {
    if (!clip) {
        scripts()[name] = nullptr;
        return;
    }
    const ClipScript* script = makeScript(name, *clip);
    scripts()[name] = script;
    sources()[script] = clip;
}

}  // namespace

bool loadNextClip() {
    if (loadPosition >= kClipCount) return false;
    const std::string name = kClipNames[loadPosition];
    const std::string path = "CLP\\" + name + ".clp";
    auto* clip = new OClip();
    if (!clip->load(path.c_str())) {
        clip->release();
        throw GameFieldException(fileLoadError(path));
    }
    clip->setKeep(true);
    library()[name] = clip;
    enterScript(name, clip);
    if (shownOnlySometimes(name)) clip->dropPictures();
    ++loadPosition;
    return true;
}

OClip* clipByName(const std::string& name) {
    return withPixels(name, library()[name]);
}

void releaseUnusedClips() {
    for (int i = 0; i < loadPosition; ++i) {
        if (!shownOnlySometimes(kClipNames[i])) continue;
        auto it = library().find(kClipNames[i]);
        if (it == library().end() || !isLiveGraph(it->second)) continue;
        // A prototype is copied whole: without a copy, nothing shows its pictures.
        if (it->second->picturesHeld() && it->second->useCount < 1) it->second->dropPictures();
    }
}

const ClipScript* scriptByName(const std::string& name) {
    auto it = scripts().find(name);
    return it == scripts().end() ? nullptr : it->second;
}

OClip* clipOfScript(const ClipScript* script) {
    auto it = sources().find(script);
    if (it == sources().end() || !isLiveGraph(it->second)) return nullptr;
    return withPixels(script->name, it->second);
}

OClip* copyOfClip(const char* name) {
    OClip* prototype = clipByName(name);
    OClip* copy = prototype ? dynamic_cast<OClip*>(prototype->clone()) : nullptr;
    if (!copy) throw GameFieldException(std::string("Clip '") + name + "' is not loaded");
    copy->held = true;  // a frame that disposes of it empties it: its holder's pointer stays good
    return copy;
}

void releaseClipCopy(OClip* copy) {
    if (copy && isLiveGraph(copy)) copy->release();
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
    enterScript(name, clip);
}

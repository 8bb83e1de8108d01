#include "world/ClipLibrary.h"

#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "data/GameFieldException.h"
#include "engine/ClipFile.h"
#include "engine/DataPath.h"
#include "engine/OBitmap.h"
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
bool decodedWhenShown(const std::string& name) {
    return name.rfind("SimpleMonster", 0) == 0 || name.rfind("MutableMonster", 0) == 0 ||
           name == "UnvulnerableMonster" || name.rfind("Face", 0) == 0;
}

// Where the pixels of such a prototype lie in its file, and whether it holds them now.
struct ShownPixels {
    std::string path;                             // as the game names the file
    std::vector<clipfile::BitmapRecord> records;  // of each frame, in frame order
    bool held = true;
};
std::map<std::string, ShownPixels>& shownPixels() {
    static auto* byName = new std::map<std::string, ShownPixels>;
    return *byName;
}

// The bitmap whose pixels a frame of a prototype shows: the frame itself, or the frame it
// was copied from when several frames show one picture.
OBitmap* pictureOf(OGraph* frame) {
    auto* b = dynamic_cast<OBitmap*>(frame);
    if (b && isLiveGraph(b->source)) return dynamic_cast<OBitmap*>(b->source.get());
    return b;
}

// Lets go of the prototype's pixels (copies still showing them keep theirs).
void dropPixels(OClip& clip, ShownPixels& entry) {
    for (const GraphRef<OGraph>& frame : clip.frames) {
        if (!isLiveGraph(frame)) continue;
        if (OBitmap* p = pictureOf(frame)) p->pixels.reset();
        if (auto* b = dynamic_cast<OBitmap*>(frame.get())) b->pixels.reset();
    }
    entry.held = false;
}

// Reads the prototype's pixels again from its file, a picture at a time. Throws
// GameFieldException "File '...' load error" when the file no longer holds them.
void readPixels(OClip& clip, ShownPixels& entry) {
    if (entry.held) return;
    std::ifstream in(resolveDataPath(entry.path), std::ios::binary);
    std::map<size_t, std::shared_ptr<BitmapPixels>> byOffset;
    std::vector<std::shared_ptr<BitmapPixels>> pictures;
    for (const clipfile::BitmapRecord& rec : entry.records) {
        std::shared_ptr<BitmapPixels>& p = byOffset[rec.offset];
        if (!p) {
            OBitmap picture;
            in.clear();
            in.seekg(std::streamoff(rec.offset));
            if (!in || !picture.read(in, rec.size) || picture.width != rec.width ||
                picture.height != (rec.height < 0 ? -rec.height : rec.height))
                throw GameFieldException(fileLoadError(entry.path));
            p = picture.pixels;
        }
        pictures.push_back(p);
    }
    for (size_t i = 0; i < clip.frames.size() && i < pictures.size(); ++i) {
        if (!isLiveGraph(clip.frames[i])) continue;
        if (OBitmap* p = pictureOf(clip.frames[i])) p->pixels = pictures[i];
        if (auto* b = dynamic_cast<OBitmap*>(clip.frames[i].get())) b->pixels = pictures[i];
    }
    entry.held = true;
}

// The prototype of that name with its pixels, when it is one of the clips read when shown.
OClip* withPixels(const std::string& name, OClip* clip) {
    if (!clip) return clip;
    auto it = shownPixels().find(name);
    if (it != shownPixels().end()) readPixels(*clip, it->second);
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
    std::vector<uint8_t> bytes;
    clipfile::Layout layout;
    std::string error;
    if (!readWholeFile(resolveDataPath(path), bytes) ||
        !clip->readBytes(bytes.data(), bytes.size()) ||
        !clipfile::parse(bytes.data(), bytes.size(), layout, error)) {
        clip->release();
        throw GameFieldException(fileLoadError(path));
    }
    clip->setKeep(true);
    library()[name] = clip;
    enterScript(name, clip);
    if (decodedWhenShown(name) && layout.frames.size() == clip->frames.size()) {
        ShownPixels entry;
        entry.path = path;
        for (const clipfile::FrameEntry& f : layout.frames)
            entry.records.push_back(layout.bitmaps[size_t(f.bitmap)]);
        dropPixels(*clip, entry);
        shownPixels()[name] = std::move(entry);
    }
    ++loadPosition;
    return true;
}

OClip* clipByName(const std::string& name) {
    return withPixels(name, library()[name]);
}

void releaseUnusedClips() {
    for (auto& [name, entry] : shownPixels()) {
        auto it = library().find(name);
        if (!entry.held || it == library().end() || !isLiveGraph(it->second)) continue;
        // A prototype is copied whole: without a copy, nothing shows its pictures.
        if (it->second->useCount < 1) dropPixels(*it->second, entry);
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
    shownPixels().erase(name);
    if (clip) clip->setKeep(true);
    library()[name] = clip;
    enterScript(name, clip);
}

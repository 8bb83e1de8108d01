/*
 * Loads a clip, stops it on one frame and adds it to a window, releasing it on failure.
 */
#include "shell/MarkClip.h"

#include "engine/OClip.h"
#include "engine/OWindow.h"

OClip* loadMarkClip(OWindow* window, const char* path, int frame) {
    auto* clip = new OClip();
    if (!clip->load(path)) {
        clip->release();
        return nullptr;
    }
    clip->playToFrameAndStop(frame, true);
    window->addGraph(clip);
    return clip;
}

#include "ui/WorldView.h"

#include <algorithm>
#include <vector>

#include "engine/OClip.h"
#include "engine/OWindow.h"
#include "world/ClipLibrary.h"
#include "world/ClipState.h"
#include "world/GameField.h"

WorldView::WorldView(OWindow* window) : window_(window) {}

WorldView::~WorldView() {
    clear();
}

OClip* WorldView::spriteOf(const ClipState& clip) const {
    auto it = sprites_.find(clip.id);
    return it == sprites_.end() ? nullptr : it->second.clip;
}

OClip* WorldView::makeSprite(const ClipState& clip) {
    OClip* prototype = clipOfScript(clip.script);
    if (!prototype) return nullptr;
    auto* sprite = dynamic_cast<OClip*>(prototype->clone());
    if (!sprite) return nullptr;
    sprite->held = true;
    // The rules play the frames and run their commands; the picture only shows the frame
    // they chose, so the copy's frames command nothing and it never advances by itself.
    for (const GraphRef<OGraph>& frame : sprite->frames)
        if (isLiveGraph(frame)) frame->commands.clear();
    sprite->queue.clear();
    sprite->stopped = true;
    return sprite;
}

void WorldView::follow(OClip& sprite, const ClipState& clip) {
    if (sprite.x != clip.x || sprite.y != clip.y || sprite.z != clip.z)
        sprite.moveTo(clip.x, clip.y, clip.z);
    if (sprite.current != clip.current && sprite.validFrame(clip.current)) {
        sprite.goToFrame(clip.current, true);
    }
    sprite.stopped = true;
    if (sprite.translucency != clip.translucency) sprite.setTranslucency(clip.translucency);
    const bool shown = clip.visible && !clip.emptied;
    if (sprite.visible != shown) sprite.setVisible(shown);
}

void WorldView::drop(Sprite& sprite) {
    if (!isLiveGraph(sprite.clip)) return;
    if (window_ && sprite.clip->window) window_->removeGraph(sprite.clip);
    sprite.clip->release();
    sprite.clip = nullptr;
}

void WorldView::show(const GameField* field) {
    for (auto& [id, sprite] : sprites_) sprite.seen = false;
    // Clips that came on the stage since, in the order they came: a later one is drawn over
    // an earlier one of the same depth, as it would have been had it been added at once.
    std::vector<const ClipState*> entering;
    if (field) {
        field->visitClips([&](const ClipState& clip) {
            if (!clip.onStage || !clip.exists()) return;
            auto it = sprites_.find(clip.id);
            if (it == sprites_.end() || it->second.stageOrder != clip.stageOrder ||
                !isLiveGraph(it->second.clip)) {
                entering.push_back(&clip);
                return;
            }
            it->second.seen = true;
            follow(*it->second.clip, clip);
        });
    }
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        drop(it->second);
        it = sprites_.erase(it);
    }
    std::sort(entering.begin(), entering.end(),
              [](const ClipState* a, const ClipState* b) { return a->stageOrder < b->stageOrder; });
    for (const ClipState* clip : entering) {
        OClip* made = makeSprite(*clip);
        if (!made) continue;
        follow(*made, *clip);
        if (window_) window_->addGraph(made);
        sprites_[clip->id] = Sprite{made, clip->stageOrder, true};
    }
}

void WorldView::clear() {
    for (auto& [id, sprite] : sprites_) drop(sprite);
    sprites_.clear();
}

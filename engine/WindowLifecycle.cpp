/*
 * Moves a window's stage forward only, from Made or Open through TearingDown to Gone, and refuses
 * steps that come too late.
 */
#include "engine/WindowLifecycle.h"

bool WindowLifecycle::open() {
    if (stage_ != Stage::Made && stage_ != Stage::Open) return false;
    stage_ = Stage::Open;
    closed_ = false;
    return true;
}

void WindowLifecycle::contentsReleased() {
    if (stage_ == Stage::Made || stage_ == Stage::Open) stage_ = Stage::TearingDown;
    closing_ = true;
    closed_ = true;
}

bool WindowLifecycle::beginTeardown(bool& contentsAlreadyReleased) {
    if (stage_ == Stage::Gone) return false;
    // Read before the stage is overwritten: contentsReleased may already have set TearingDown.
    contentsAlreadyReleased = stage_ == Stage::TearingDown;
    stage_ = Stage::TearingDown;
    closing_ = true;
    return true;
}

bool WindowLifecycle::claimDeletion() {
    if (deletePending_) return false;
    deletePending_ = true;
    return true;
}

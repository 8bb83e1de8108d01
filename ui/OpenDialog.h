#pragma once
// Opening a modal window over another: the next window's client size is set, the window is
// made with its owner (which it suspends while it exists) and opened. One that cannot be made
// or opened is destroyed again at once, so nothing of it stays behind. A question is opened
// with what its owner does with the answer.

#include <utility>

#include "engine/OWindow.h"
#include "engine/OWindowSetup.h"
#include "engine/WindowRef.h"
#include "ui/DialogAnswer.h"

// Makes Dialog(owner, args...) with a client area of w x h logical pixels; nullptr when its
// system window could not be made.
template <class Dialog, class... Args>
Dialog* makeDialog(OWindow* owner, int w, int h, Args&&... args) {
    OWindowSetup& setup = windowSetup();
    setup.clientWidth = w;
    setup.clientHeight = h;
    auto* dialog = new Dialog(owner, std::forward<Args>(args)...);
    if (dialog->failed()) {
        dialog->destroy();
        return nullptr;
    }
    return dialog;
}

// Opens a window made by makeDialog; false, the window destroyed, when there is none or it
// cannot open.
inline bool openDialog(OWindow* dialog) {
    if (!dialog) return false;
    if (!dialog->open()) {
        dialog->destroy();
        return false;
    }
    return true;
}

// Opens a question made by makeDialog (a window with whenAnswered, such as OWndYesNo) whose
// answer is handed to `act` as the question closes, however it closes. `act` runs only while
// the owner is open and not closing itself: a window on its way out acts on no answer. False,
// the window destroyed and `act` never run, when there is none or it cannot open.
template <class Dialog, class Act>
bool openQuestion(Dialog* dialog, Act act) {
    if (!dialog) return false;
    const WindowRef<OWindow> opener = dialog->owner();
    dialog->whenAnswered([opener, act = std::move(act)](DialogAnswer answer) mutable {
        if (OWindow* w = opener.get(); w && !w->closing()) act(answer);
    });
    if (!dialog->open()) {
        dialog->whenAnswered(nullptr);
        dialog->destroy();
        return false;
    }
    return true;
}

/*
 * Runs a question from opening to answer. open() resets the answer and builds the content through
 * the virtual buildContent(). A button click or Escape goes through answer(), which records the
 * choice and posts the close; closeContents() or the destructor then delivers it to the bound
 * handler.
 */
#include "ui/Wndyesno.h"

#include <mutex>

#include "engine/Words.h"
#include "engine/platform/Platform.h"
#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/Olongtext.h"
#include "ui/Sound.h"
#include "world/GameServices.h"

OWndYesNo::OWndYesNo(OWindow* owner) : OWindow(owner) {}

OWndYesNo::~OWndYesNo() {
    answer_.deliver();
}

bool OWndYesNo::open() {
    std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
    // Set before the window is shown, so closing it without choosing a button delivers "no".
    answer_.set(DialogAnswer::no);
    if (gameValues.directSoundOn) bindDirectSound(this);
    addDialogRim(this);
    buildContent();
    setFrameRate(12);
    return OWindow::open();
}

bool OWndYesNo::closeContents() {
    // The base class releases the content first; the handler runs after that.
    const bool released = OWindow::closeContents();
    answer_.deliver();
    return released;
}

void OWndYesNo::answer(DialogAnswer value) {
    answer_.set(value);
    postClose();
}

void OWndYesNo::keyDown(int code, int x, int y) {
    // Escape does not return early: the base class still gets the key.
    if (code == platform::vk::Escape) answer(DialogAnswer::no);
    OWindow::keyDown(code, x, y);
}

void OWndYesNo::command(const ControlEvent& event) {
    if (event.code != OControl::clicked) return;
    if (isSender(event, firstButton))
        answer(DialogAnswer::yes);
    else if (isSender(event, secondButton))
        answer(DialogAnswer::no);
}

void OWndYesNo::buildContent() {}

double OWndYesNo::askQuestion(const char* firstClip, const char* secondClip, double top,
                              std::initializer_list<std::string> lines) {
    const double W = logicalWidth(), H = logicalHeight();
    firstButton = makeDialogButton(firstClip);
    secondButton = makeDialogButton(secondClip);
    // The buttons leave a gap of 20 pixels around the middle: with W 460 and a first button 100
    // wide, they start at x 120 and 240.
    firstButton->moveTo(W / 2 - firstButton->width - 10, H - firstButton->height - 10,
                        firstButton->z);
    secondButton->moveTo(W / 2 + 10, H - secondButton->height - 10, secondButton->z);
    addGraph(firstButton);
    addGraph(secondButton);
    setFocus(firstButton);

    OLongText text(this);
    text.y = int(top);
    text.alignment = OLongText::alignCentre;
    text.height = 28;
    text.colour = 0xffffff;
    // Each line in the player's language (the callers mark their texts with N_).
    for (const std::string& line : lines) text.addParagraph(tr(line.c_str()));
    return text.y;
}

void OWndQuit::buildContent() {
    askQuestion("CLP\\btOk.clp", "CLP\\btCancel.clp", 37, {N_("Are you sure?")});
}

/*
 * Shows a notice with one OK button as a dialog built on OWndYesNo, which OK ends through the same
 * answer path a question uses, and falls back to the desktop's message box when no dialog can be
 * opened.
 */
#include "ui/OWndMessage.h"

#include <cmath>
#include <utility>

#include "engine/platform/Platform.h"
#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/Olongtext.h"
#include "ui/OpenDialog.h"

OWndMessage::OWndMessage(OWindow* owner, std::string message)
    : OWndYesNo(owner), text(std::move(message)) {}

void OWndMessage::buildContent() {
    const double W = logicalWidth(), H = logicalHeight();
    firstButton = makeDialogButton("CLP\\btOk.clp");
    firstButton->moveTo(std::floor((W - firstButton->width) / 2), H - firstButton->height - 10,
                        firstButton->z);
    addGraph(firstButton);
    setFocus(firstButton);

    OLongText layout(this);
    // In a window 360 wide the lines run from 24 to 336, with the same margin on both sides.
    layout.left = layout.x = 24;
    layout.right = int(W) - 24;
    layout.y = 30;
    layout.alignment = OLongText::alignCentre;
    layout.height = 22;
    layout.colour = 0xffffff;
    layout.addParagraph(text.c_str());
}

void OWndMessage::command(const ControlEvent& event) {
    // No question was asked: the answer stays "no", so no opener reads it as a yes.
    if (event.code == OControl::clicked && isSender(event, firstButton)) answer(DialogAnswer::no);
}

void showMessage(OWindow* owner, const std::string& text) {
    // makeDialog may return nullptr; openDialog turns that into false, so both failures fall
    // through to the message box.
    if (owner && !owner->closed() &&
        openDialog(makeDialog<OWndMessage>(owner, OWndMessage::width, OWndMessage::height, text)))
        return;
    if (platform::hasBackend()) platform::desktopPort().messageBox(text, "Grubler");
}

/*
 * Asks for the pack's title in a text field and hands it over through whenTitled. OK and Enter
 * both end in take, which reports the text and then answers the dialog; other commands and keys go
 * to the base class.
 */
#include "editor/PackTitleDialog.h"

#include "editor/LevelDocument.h"
#include "engine/platform/Platform.h"
#include "ui/OEdit.h"

OWndPackTitle::OWndPackTitle(OWindow* owner, std::string title)
    : OWndYesNo(owner), title_(std::move(title)) {}

void OWndPackTitle::buildContent() {
    const double fieldY = askQuestion("CLP\\btOk.clp", "CLP\\btCancel.clp", 20,
                                      {"The title of the pack", "(empty: the folder's name)"});
    field = new OEdit(title_.c_str(), "CLP\\EditBox.clp", 0, 1, 2, true);
    field->maxLength = LevelDocument::kMaxTitleLength;
    FontRecord font;
    font.height = 15;
    font.weight = 400;
    font.colour = 0;
    field->setFont(font);
    field->setText(title_.c_str());
    field->moveTo((width - field->width) / 2, fieldY + 4, field->z);
    addGraph(field);
    // Typing at once replaces the title; Enter keeps it.
    setFocus(field);
    field->selectAll();
}

void OWndPackTitle::take() {
    // A null field means the title was already taken or the content is not built yet.
    if (closing() || !field) return;
    const std::string typed = field->getText();
    field = nullptr;  // taken once, however often OK is pressed before the window goes
    // The text was copied out of the field first, so it is reported before the dialog is answered.
    whenTitled(typed);
    answer(DialogAnswer::yes);
}

void OWndPackTitle::command(const ControlEvent& event) {
    if (event.code == OControl::clicked && isSender(event, firstButton)) {
        take();
        return;
    }
    OWndYesNo::command(event);
}

void OWndPackTitle::keyDown(int code, int x, int y) {
    // Enter counts as OK only while the text field has the focus; otherwise the base class decides
    // what it does.
    if (code == platform::vk::Return && field &&
        focusControl() == static_cast<OControlInput*>(field)) {
        take();
        return;
    }
    OWndYesNo::keyDown(code, x, y);
}

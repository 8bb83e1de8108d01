/*
 * Shows paragraphs above a single OK button and leaves opening, answering and closing to the
 * yes/no window; the text is kept as a member because open() writes it later, through
 * buildContent().
 */
#include "ui/Wndnotice.h"

#include <utility>

#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/Olongtext.h"
#include "ui/OpenDialog.h"

OWndNotice::OWndNotice(OWindow* owner, std::vector<std::string> paragraphs)
    : OWndYesNo(owner), paragraphs_(std::move(paragraphs)) {}

void OWndNotice::buildContent() {
    const double W = logicalWidth, H = logicalHeight;
    // Held as firstButton, so the inherited command() closes the notice when it is clicked.
    firstButton = makeDialogButton("CLP\\btOk.clp");
    firstButton->moveTo((W - firstButton->width) / 2, H - firstButton->height - 10, firstButton->z);
    addGraph(firstButton);
    setFocus(firstButton);
    OLongText text(this);
    text.y = 24;
    text.left = text.x = 20;
    text.right = int(W) - 20;
    text.alignment = OLongText::alignCentre;
    text.height = 18;
    text.colour = 0xffffff;
    for (const std::string& paragraph : paragraphs_) text.addParagraph(paragraph.c_str());
}

bool showNotice(OWindow* owner, std::vector<std::string> paragraphs) {
    return openDialog(makeDialog<OWndNotice>(owner, 460, 170, std::move(paragraphs)));
}

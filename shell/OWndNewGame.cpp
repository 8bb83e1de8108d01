#include "shell/OWndNewGame.h"

#include "ui/OButton.h"
#include "ui/Olongtext.h"

void OWndNewGame::buildContent() {
    const double W = logicalWidth, H = logicalHeight;
    firstButton = new OButton("", "CLP\\btOk.clp", 0, 1, 2, true);
    secondButton = new OButton("", "CLP\\btCancel.clp", 0, 1, 2, true);
    for (OButton* b : {firstButton, secondButton}) b->setSounds("over", "over");
    firstButton->moveTo(W / 2 - firstButton->width - 10, H - firstButton->height - 10,
                        firstButton->z);
    secondButton->moveTo(W / 2 + 10, H - secondButton->height - 10, secondButton->z);
    addGraph(firstButton);
    addGraph(secondButton);
    setFocus(firstButton);

    OLongText text(this);
    text.y = 37;
    text.alignment = OLongText::alignCentre;
    text.height = 28;
    text.colour = 0xffffff;
    text.addParagraph("Start a new game?");
}

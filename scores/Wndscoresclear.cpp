#include "scores/Wndscoresclear.h"

#include "ui/OButton.h"
#include "ui/Olongtext.h"

void OWndScoresClear::buildContent() {
    firstButton = new OButton("", "CLP\\btYes.clp", 0, 1, 2, true);
    secondButton = new OButton("", "CLP\\btNo.clp", 0, 1, 2, true);
    for (OButton* b : {firstButton, secondButton}) b->setSounds("over", "over");
    firstButton->moveTo(width / 2 - firstButton->width - 10, height - firstButton->height - 10,
                        firstButton->z);
    secondButton->moveTo(width / 2 + 10, height - secondButton->height - 10, secondButton->z);
    addGraph(firstButton);
    addGraph(secondButton);
    setFocus(firstButton);

    OLongText text(this);
    text.y = 25;
    text.alignment = OLongText::alignCentre;
    text.height = 28;
    text.colour = 0xffffff;
    text.addParagraph("All records will be deleted!");
    text.addParagraph("Are you sure?");
}

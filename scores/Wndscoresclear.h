#pragma once
// The question before the score window deletes the results of the skill being played:
// "All records will be deleted!" with Yes and No.

#include "ui/Wndyesno.h"

class OWndScoresClear : public OWndYesNo {
  public:
    // The window's logical size.
    static constexpr int width = 345, height = 180;

    // A modal child of the score window, sized by windowSetup().
    explicit OWndScoresClear(OWindow* owner) : OWndYesNo(owner) {}
    // Yes (focused) and No under the two centred lines of the question.
    void buildContent() override;
};

// The words the game writes on its worded pictures: on the middle of the plaque, lit while
// hovered, a pixel lower while pressed, smaller when too wide; and in every language of the
// catalogues each word fits its plaque.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "engine/Words.h"
#include "engine/platform/Language.h"
#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/Otext.h"
#include "ui/PlaqueWords.h"

namespace {

// Puts worded buttons and plaque words on win and compares them with the place and width that
// plaqueWordOf() gives for the same clip. makeWindow() must come before button(), which adds to
// win.
class PlaqueWordsTest : public uitest::UiTest {
  public:
    void TearDown() override {
        // A test can end with another language started, as the loop over the catalogues ends on
        // Spanish, so English is started again for the tests that follow.
        platform::startLanguage("en", GRUBLER_LOCALE_DIR);
        UiTest::TearDown();
    }
    OButton* button(const char* clip, int x = 100, int y = 100) {
        OButton* b = makeDialogButton(clip);
        b->moveTo(x, y, b->z);
        win->addGraph(b);
        return b;
    }
};

TEST_F(PlaqueWordsTest, AWordStandsOnItsPlaqueAndFitsIt) {
    makeWindow();
    OButton* ok = button("CLP\\btOK.clp");
    const PlaqueWord* word = plaqueWordOf("CLP\\btOk.clp");
    ASSERT_NE(word, nullptr) << "btOK and btOk are one picture";
    EXPECT_EQ(ok->getText(), "OK");
    // The middle of the label, not its left edge, is compared with cx, so the check holds for a
    // word of any width.
    EXPECT_NEAR(ok->label->x + ok->label->width / 2, word->cx, 1);
    EXPECT_NEAR(ok->label->y + ok->label->height / 2, word->cy, 1);
    EXPECT_LE(ok->label->y + ok->label->height, 32) << "on the plaque, clear of the room below";
    EXPECT_EQ(ok->label->font.colour, plaqueInk);
    EXPECT_GT(ok->label->outline, 0);
    // Taken before the pointer arrives, so the pressed and released positions are measured against
    // the button at rest.
    const double restY = ok->label->y;

    move(midX(ok), midY(ok));
    EXPECT_EQ(ok->label->font.colour, plaqueHoverInk);
    press(midX(ok), midY(ok));
    EXPECT_EQ(ok->label->y, restY + 1);
    release(midX(ok), midY(ok));
    EXPECT_EQ(ok->label->y, restY);

    const int size = ok->label->font.height;
    ok->setText("Abbrechen");
    EXPECT_LE(ok->label->width, word->maxWidth);
    // Font heights are negative here, so a smaller letter has the greater number: -12 is greater
    // than -16.
    EXPECT_GT(ok->label->font.height, size) << "written smaller (a negative height grows)";
    EXPECT_GE(ok->label->x, 0);

    EXPECT_EQ(plaqueWordOf("CLP\\CheckBox1.clp"), nullptr) << "a picture without a word";
}

TEST_F(PlaqueWordsTest, EveryLanguagesWordsFitTheirPlaques) {
    makeWindow(800, 600);
    const char* const clips[] = {
        "CLP\\BtnNew.clp",      "CLP\\BtnNew2.clp", "CLP\\BtnTop10.clp",  "CLP\\BtnSetup.clp",
        "CLP\\btMoreGames.clp", "CLP\\btOk.clp",    "CLP\\btCancel.clp",  "CLP\\btPlay.clp",
        "CLP\\btKeys.clp",      "CLP\\btBack.clp",  "CLP\\btYes.clp",     "CLP\\btNo.clp",
        "CLP\\btClose2.clp",    "CLP\\btClear.clp", "CLP\\btPublish.clp", "CLP\\lbOptions.clp",
        "CLP\\lbSkills.clp",    "CLP\\lbHelp.clp",  "CLP\\lbTop.clp"};
    // German is tried first because its word differs from the English key. Without the catalogues
    // the loop could not tell the languages apart, so the test stops.
    platform::startLanguage("de", GRUBLER_LOCALE_DIR);
    ASSERT_STREQ(tr("Cancel"), "Abbrechen") << "the catalogues are there";
    for (const char* language : {"en", "de", "fr", "es"}) {
        platform::startLanguage(language, GRUBLER_LOCALE_DIR);
        for (const char* clip : clips) {
            SCOPED_TRACE(std::string(language) + " " + clip);
            const PlaqueWord* word = plaqueWordOf(clip);
            ASSERT_NE(word, nullptr);
            // Placed at 0, 0 so that the word's x can be compared directly with cx.
            OText* written = addPlaqueWord(win, clip, 0, 0);
            ASSERT_NE(written, nullptr);
            EXPECT_LE(written->width, word->maxWidth);
            // A word centred on 50 with 80 allowed may begin at 50 - 40 = 10, less one pixel for
            // rounding.
            EXPECT_GE(written->x, word->cx - word->maxWidth / 2 - 1);
            EXPECT_GE(-written->font.height, 7) << "still readable";
            // Released before the next clip, so the 19 words in 4 languages do not pile up on the
            // window.
            written->release();
        }
    }
}

}  // namespace

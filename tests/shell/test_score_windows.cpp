// The name entry after a game with points, and the score window with its clear question and
// publishing, over the game window on the headless desktop with the shipped data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "data/DataFile.h"
#include "engine/platform/LocalDate.h"
#include "scores/ResultCode.h"
#include "scores/TScoresTable.h"
#include "scores/Wndscores.h"
#include "scores/Wndscoresclear.h"
#include "ui/OButton.h"
#include "ui/OEdit.h"
#include "ui/OWndMessage.h"
#include "ui/Otext.h"
#include "ui/WebLinks.h"

namespace {

namespace vk = platform::vk;

// Drives the name entry and the score window through the real game window and checks the results
// in the table files, the opened addresses and the messages shown. A typical test opens a game,
// loses the last life, delivers the queued mouse move to get the name entry, answers it, then
// ticks and delivers again to reach the score window. Direct calls into the game are made under
// the engine lock. gameValues.skill counts from 0, while the skill column in a table file counts
// from 1.
class ScoreWindowsTest : public shelltest::GameTest {
  public:
    std::string tablePath() const { return data.file("table.dat"); }
    // Returns the payload inside the envelope. Tests that care about the file's exact bytes read
    // it with an ifstream instead.
    std::string tableText() {
        std::string text;
        readDataFile(tablePath(), text);
        return text;
    }
    // Wraps the payload in a valid envelope. Each row is date, name, skill and score, separated by
    // TABs and ended by a newline. Tests that need a damaged table write raw bytes instead.
    void writeTable(const std::string& payload) { writeDataFile(tablePath(), payload); }

    // Loses the last life with `atStart` points at the level's start and `now` points now,
    // and waits out the frozen second: GAME OVER, and the mouse move that opens the name
    // entry is queued.
    void loseLastLife(int atStart, int nowPoints) {
        {
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            // One life left, so the single lifeLost() below ends the game.
            win->world.setLives(1);
            // This is the score that counts in the end: points earned since the level began are
            // lost with the last life, so (100, 160) ends at 100.
            win->world.levelStartScore = atStart;
            win->world.score = nowPoints;
            win->world.lifeLost();
        }
        ticks(win, 51);
        // A failed ASSERT leaves only this helper and the calling test runs on, which is why the
        // tests check the entry they get for themselves.
        ASSERT_EQ(win->world.playState, OGameWindow::gameOver);
    }
    OWndInsert* nameEntry() {
        // Handles the queued mouse move. The result is null when the game asked for no name.
        deliver();
        return top<OWndInsert>();
    }
    // The words of a window's texts, in the order added.
    static std::string wordsOf(OWindow* w) {
        std::string all;
        // Objects that are not texts are skipped, and the texts are joined with nothing between
        // them.
        for (OGraph* g : w->objects())
            if (auto* t = dynamic_cast<OText*>(g)) all += t->getText();
        return all;
    }
    OWndScores* openScores() {
        {
            std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
            win->openScores();
        }
        // The lock is released by now; the window is looked up only after the queued events are
        // handled.
        deliver();
        return top<OWndScores>();
    }
    // The score window's first tick over a table that could not be read: the player is
    // told in a message over it, which OK closes.
    void dismissUnreadableNotice(OWndScores* scores) {
        // The notice is also printed to stderr, so it is captured to keep it out of the test
        // output.
        testing::internal::CaptureStderr();
        ticks(scores, 1);
        testing::internal::GetCapturedStderr();
        // The message is on top only after the tick has raised it and the events are delivered.
        deliver();
        OWndMessage* message = top<OWndMessage>();
        ASSERT_TRUE(message);
        click(message, message->firstButton);
        deliver();
    }
    static std::vector<std::string> rows(OWndScores* w) {
        std::vector<std::string> out;
        // Stops before the element at index rows, which is the extra row for a result below the
        // ten. An unused row comes out as "|".
        for (int i = 0; i < OWndScores::rows; ++i)
            out.push_back(std::string(w->names[i]->getText()) + "|" + w->scores[i]->getText());
        return out;
    }
    static std::string today() {
        const platform::LocalDate d = platform::localDate();
        return dateText(d.year, d.month, d.day);
    }
};

TEST_F(ScoreWindowsTest, AGameWithPointsAsksForTheNameAndKeepsTheResult) {
    openGame();
    gameValues.skill = 1;
    loseLastLife(100, 160);
    // The 60 points won since the level began are gone.
    EXPECT_EQ(win->world.score, 100);
    WindowRef<OWndInsert> entry = nameEntry();
    ASSERT_TRUE(entry) << "the name entry opens at once";
    EXPECT_EQ(entry->logicalWidth(), 280);
    EXPECT_EQ(entry->logicalHeight(), 280);
    // Stays 2 while the entry waits for its answer and is back at 0 once the game has ticked over
    // that answer.
    EXPECT_EQ(win->yesNoEventSource, 2);
    std::string words = wordsOf(entry);
    // Without spaces the check does not depend on how the sentence is split into separate texts.
    std::erase(words, ' ');
    EXPECT_EQ(words, "Congratulation!Yourscoreis:100Enteryourname:");
    ASSERT_TRUE(entry->nameField);
    EXPECT_EQ(entry->nameField->getText(), "Anonymous");
    EXPECT_EQ(entry->focusControl(), static_cast<OControlInput*>(entry->nameField))
        << "typing goes to the name at once";
    int from = 0, to = 0;
    entry->nameField->selection(from, to);
    // The end is exclusive: "Anonymous" has nine characters, so 0 to 9 covers them all.
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(0, 9)) << "the offered name is selected";
    OButton* yes = entry->firstButton;
    // The window is 280 wide, so its centre is at 140. Yes ends at 130 and No starts at 150, ten
    // to each side.
    EXPECT_EQ(yes->x, 140 - yes->width - 10);
    EXPECT_EQ(entry->secondButton->x, 150);
    // The tolerance of 1 allows for rounding when the field's width is odd.
    EXPECT_NEAR(entry->nameField->x, (280 - entry->nameField->width) / 2, 1);

    type(entry, "  Bob");
    EXPECT_EQ(entry->nameField->getText(), "  Bob") << "typing replaced the offered name";
    click(entry, yes);
    EXPECT_FALSE(isLiveWindow(entry));
    // The spaces typed before the name are dropped in the table. Skill 1 in gameValues is written
    // as 2, and the score is the 100 from the level's start.
    EXPECT_EQ(tableText(), today() + "\tBob\t2\t100\n");
    EXPECT_EQ(lastNameEntered(), "Bob");
    // The entry is already closed, but the game acts on the answer and opens the score table only
    // on its next tick.
    ticks(win, 1);
    deliver();
    EXPECT_EQ(win->yesNoEventSource, 0);
    EXPECT_EQ(win->world.playState, OGameWindow::gameOver)
        << "the answer changes nothing in the game";

    // The score table follows, with the new result marked and the skill named.
    WindowRef<OWndScores> scores = top<OWndScores>();
    ASSERT_TRUE(scores) << "the score table opens after the name is kept";
    EXPECT_EQ(std::string(scores->skillCaption->getText()), "Expert");
    EXPECT_EQ(rows(scores)[0], "Bob|100");
    EXPECT_TRUE(scores->markBar->visible);
    // The new result is the only one of its skill, so the bar lies on the first row.
    EXPECT_EQ(scores->markBar->y, scores->names[0]->y);
    EXPECT_EQ(std::string(scores->names[OWndScores::rows]->getText()), "") << "no extra row";
}

// A game played at a slower speed, even for a while, keeps its result in the table of the
// slower games, of the same form, and leaves table.dat alone; a new game at the full speed
// goes back to table.dat.
TEST_F(ScoreWindowsTest, AResultAtASlowerSpeedGoesToTheSecondTable) {
    openGame();
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        // The speed is back at 100 before the game ends, yet the result still counts as slow: one
        // change below full speed decides it for the whole game.
        win->setSpeed(75);
        win->setSpeed(100);
    }
    loseLastLife(100, 160);
    WindowRef<OWndInsert> entry = nameEntry();
    ASSERT_TRUE(entry);
    type(entry, "Slow");
    click(entry, entry->firstButton);
    std::string slow;
    ASSERT_TRUE(readDataFile(data.file("table-slow.dat"), slow));
    EXPECT_EQ(slow, today() + "\tSlow\t1\t100\n");
    // The result went to the second table alone, and table.dat was not even created.
    EXPECT_FALSE(std::filesystem::exists(tablePath()));
    ticks(win, 1);
    deliver();
    WindowRef<OWndScores> scores = top<OWndScores>();
    ASSERT_TRUE(scores) << "the slower games' table follows the entry";
    EXPECT_EQ(rows(scores)[0], "Slow|100");
    tap(scores, vk::Escape);
    ASSERT_FALSE(isLiveWindow(scores));

    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        win->newGame();
    }
    scores = openScores();
    ASSERT_TRUE(scores);
    // newGame() clears the slow state, so the window reads table.dat again. That file does not
    // exist, hence the empty first row.
    EXPECT_EQ(scores->tablePath, tablePath()) << "a new game at the full speed";
    EXPECT_EQ(rows(scores)[0], "|");
}

TEST_F(ScoreWindowsTest, AResultOutsideTheTenIsMarkedInARowBelowThem) {
    std::string text;
    // Twelve results of skill 1, from 900 down to 889. A score of 50 therefore ranks thirteenth,
    // and the tenth row shows 900 - 9 = 891.
    for (int i = 0; i < 12; ++i)
        text += "d\tP" + std::to_string(i) + "\t1\t" + std::to_string(900 - i) + "\n";
    writeTable(text);
    openGame();
    loseLastLife(50, 50);
    WindowRef<OWndInsert> entry = nameEntry();
    ASSERT_TRUE(entry);
    type(entry, "Zed");
    tap(entry, vk::Return);
    ticks(win, 1);
    deliver();
    WindowRef<OWndScores> scores = top<OWndScores>();
    ASSERT_TRUE(scores);
    EXPECT_EQ(std::string(scores->skillCaption->getText()), "Novice");
    EXPECT_EQ(rows(scores)[9], "P9|891") << "the ten best stay as they are";
    // Only this extra row carries its rank in the text.
    EXPECT_EQ(std::string(scores->names[OWndScores::rows]->getText()), "13. Zed");
    EXPECT_EQ(std::string(scores->scores[OWndScores::rows]->getText()), "50");
    EXPECT_EQ(scores->markBar->y, scores->names[OWndScores::rows]->y);
    // Rows are 20 apart, so the extra row lies at least one full row below the tenth.
    EXPECT_GT(scores->names[OWndScores::rows]->y, scores->names[9]->y + 19);
}

TEST_F(ScoreWindowsTest, EnterInTheNameFieldKeepsTheName) {
    openGame();
    loseLastLife(300, 300);
    WindowRef<OWndInsert> entry = nameEntry();
    ASSERT_TRUE(entry);
    // The click ends the selection of the offered name, so the "!" is added to it. Typing without
    // the click would have replaced the name.
    click(entry, entry->nameField);
    type(entry, "!");
    tap(entry, vk::Return);
    EXPECT_FALSE(isLiveWindow(entry));
    EXPECT_EQ(tableText(), today() + "\tAnonymous!\t1\t300\n");
}

TEST_F(ScoreWindowsTest, NoAndEscapeKeepNothing) {
    // The No button, the Escape key and closing by the window manager must all count as the same
    // answer.
    const std::function<void(ScoreWindowsTest&, OWndInsert*)> ways[] = {
        [](ScoreWindowsTest& t, OWndInsert* e) { t.click(e, e->secondButton); },
        [](ScoreWindowsTest& t, OWndInsert* e) { t.tap(e, vk::Escape); },
        [](ScoreWindowsTest& t, OWndInsert* e) { t.closeByWindowManager(e); },
    };
    for (const auto& close : ways) {
        openGame();
        loseLastLife(100, 100);
        WindowRef<OWndInsert> entry = nameEntry();
        ASSERT_TRUE(entry);
        close(*this, entry);
        EXPECT_FALSE(isLiveWindow(entry));
        EXPECT_EQ(win->answerWaiting(), TickCommand::Answer::kNo);
        // cannotOpen here means that no table file was created.
        EXPECT_EQ(inspectDataFile(tablePath()).status, DataFileStatus::cannotOpen);
        // Each way of closing starts from a game of its own, so nothing of this one may stay open.
        closeAll();
    }
}

TEST_F(ScoreWindowsTest, ANewGameBeforeTheEntryOpensStillKeepsThePointsOfTheGameThatEnded) {
    openGame();
    loseLastLife(250, 400);
    {
        std::lock_guard<std::recursive_mutex> lock(platform::engineLock());
        // F2 starts a new game and sets the score to 0 while the entry is still only queued.
        win->keyDown(vk::F2, 0, 0);  // before the queued mouse move arrives
    }
    EXPECT_EQ(win->world.score, 0);
    WindowRef<OWndInsert> entry = nameEntry();
    ASSERT_TRUE(entry);
    // The entry holds the points of the game that ended, 250, and not the new game's 0.
    EXPECT_EQ(entry->score, 250);
    click(entry, entry->firstButton);
    EXPECT_EQ(tableText(), today() + "\tAnonymous\t1\t250\n");
}

TEST_F(ScoreWindowsTest, AGameWithoutPointsAsksNothingAndLeavesTheTableAlone) {
    // Without a table none is made.
    openGame();
    loseLastLife(0, 0);
    EXPECT_EQ(nameEntry(), nullptr);
    ticks(win, 10);
    EXPECT_FALSE(std::filesystem::exists(tablePath()));
    closeAll();

    // With one, it keeps its every byte.
    writeTable("d\tAnn\t1\t500\n");
    // Raw bytes are compared and not the payload, so a rewrite that kept the same rows but changed
    // the file would show too.
    std::ifstream in(tablePath(), std::ios::binary);
    const std::string before(std::istreambuf_iterator<char>(in), {});
    openGame();
    loseLastLife(0, 0);
    EXPECT_EQ(nameEntry(), nullptr);
    ticks(win, 10);
    std::ifstream after(tablePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
}

TEST_F(ScoreWindowsTest, TheFirstEntryOffersTheBestNameOfTheSkillThenTheLastOneEntered) {
    // Skill 2 has Second with 100 and Best with 500. Novice has more points but belongs to another
    // skill, so Best is offered.
    writeTable("d\tNovice\t1\t900\nd\tSecond\t2\t100\nd\tBest\t2\t500\n");
    openGame();
    gameValues.skill = 1;
    loseLastLife(100, 100);
    WindowRef<OWndInsert> entry = nameEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->nameField->getText(), "Best");
    click(entry, entry->nameField);
    // Four Backspaces, one for each letter of "Best".
    for (int i = 0; i < 4; ++i) tap(entry, vk::Back);
    type(entry, "Zoe");
    click(entry, entry->firstButton);
    closeAll();

    openGame();
    loseLastLife(100, 100);
    entry = nameEntry();
    ASSERT_TRUE(entry);
    // The last name entered now goes before the best one in the table, although Best still leads
    // with 500.
    EXPECT_EQ(entry->nameField->getText(), "Zoe");
}

TEST_F(ScoreWindowsTest, TheScoreWindowListsTheTenBestOfTheSkill) {
    std::string payload;
    // Each skill gets twelve scores starting at its number times 1000, so rows of another skill
    // would be easy to tell apart. For skill 2 they run from 2000 to 2011.
    for (int skill = 1; skill <= 3; ++skill)
        for (int i = 0; i < 12; ++i)
            payload += "d\tP" + std::to_string(skill) + "_" + std::to_string(i) + "\t" +
                       std::to_string(skill) + "\t" + std::to_string(skill * 1000 + i) + "\n";
    // Fifty wide letters cannot fit the name column, and the high score puts this row first, where
    // the cut is checked.
    payload += "d\t" + std::string(50, 'W') + "\t2\t99999\n";
    writeTable(payload);
    openGame();
    gameValues.skill = 1;
    WindowRef<OWndScores> scores = openScores();
    ASSERT_TRUE(scores);
    EXPECT_EQ(scores->logicalWidth(), 286);
    EXPECT_EQ(scores->logicalHeight(), 314);
    EXPECT_EQ(scores->frameRate(), 12);
    // The game stands still while the score window is open and runs again once it is closed.
    EXPECT_TRUE(win->suspended());
    EXPECT_EQ(scores->focusControl(), static_cast<OControlInput*>(scores->closeButton));
    EXPECT_EQ(scores->closeButton->x, 1);
    EXPECT_EQ(scores->clearButton->x, 286 - scores->clearButton->width - 1);
    // One pixel is left at the window's right edge and one between the two buttons, which makes
    // the 2.
    EXPECT_EQ(scores->publishButton->x,
              286 - scores->clearButton->width - scores->publishButton->width - 2);

    const std::vector<std::string> shown = rows(scores);
    const std::string longName = scores->names[0]->getText();
    // 0x85 is the ellipsis in the Windows-1252 code page, a single byte in these texts.
    EXPECT_EQ(longName.back(), '\x85') << "a long name ends in an ellipsis";
    EXPECT_LE(scores->names[0]->x + scores->names[0]->width, scores->scores[0]->x);
    EXPECT_EQ(shown[0], longName + "|99999");
    // The long name takes row 0, so row 1 is P2_11 with 2011 and row 9 is P2_3 with 2003.
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(shown[size_t(i)],
                  "P2_" + std::to_string(12 - i) + "|" + std::to_string(2012 - i));
    // The first row is at 51 and each further row 20 lower, so row 3 is at 111.
    EXPECT_EQ(scores->names[3]->y, 51 + 60);
    EXPECT_EQ(scores->scores[3]->x, 206);

    // Escape, Return and the close button each close the window, which is opened anew in between.
    tap(scores, vk::Escape);
    EXPECT_FALSE(isLiveWindow(scores));
    scores = openScores();
    tap(scores, vk::Return);
    EXPECT_FALSE(isLiveWindow(scores));
    scores = openScores();
    click(scores, scores->closeButton);
    EXPECT_FALSE(isLiveWindow(scores));
    EXPECT_FALSE(win->suspended());
}

TEST_F(ScoreWindowsTest, ClearDeletesTheSkillOnlyAfterYes) {
    writeTable("d\tA\t1\t10\nd\tB\t2\t20\nd\tC\t3\t30\nd\tD\t2\t40\n");
    // With a results page set, publishing has somewhere to go, so the last check shows that the
    // missing result is what stops it.
    setWebSites("", "https://results.example");
    openGame();
    gameValues.skill = 1;
    WindowRef<OWndScores> scores = openScores();
    ASSERT_TRUE(scores);

    click(scores, scores->clearButton);
    auto* question = top<OWndScoresClear>();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->logicalWidth(), 345);
    EXPECT_EQ(question->logicalHeight(), 180);
    EXPECT_EQ(wordsOf(question), "All records will be deleted! Are you sure? ");
    click(question, question->secondButton);
    // The score window picks up the answer on its own ticks and not at the click.
    ticks(scores, 2);
    EXPECT_EQ(rows(scores)[0], "D|40") << "No keeps them";

    click(scores, scores->clearButton);
    // The first question closed with its answer, so the new one has to be looked up again.
    question = top<OWndScoresClear>();
    ASSERT_TRUE(question);
    click(question, question->firstButton);
    ticks(scores, 2);
    for (const std::string& row : rows(scores)) EXPECT_EQ(row, "|");
    // Rows are written back with the higher score first: C with 30 now comes before A with 10, the
    // reverse of how they were put in.
    EXPECT_EQ(tableText(), "d\tC\t3\t30\nd\tA\t1\t10\n") << "the other skills stay";

    // What was just deleted is not sent either: the player is told there is nothing.
    click(scores, scores->publishButton);
    EXPECT_NE(top<OWndMessage>(), nullptr);
    EXPECT_TRUE(desk->openedUrls().empty() ||
                desk->openedUrls().back().find("results.example") == std::string::npos);
}

TEST_F(ScoreWindowsTest, PublishSendsTheBestResultOfTheSkill) {
    writeTable("d\tAnn\t2\t700\nd\tBob\t2\t1500\nd\tCid\t3\t9000\n");
    // The trailing slash is deliberate: the address expected below has only one slash before
    // cgi-bin.
    setWebSites("", "https://results.example/");
    openGame();
    gameValues.skill = 1;
    // Other addresses may have been opened before, so the test counts from here.
    const size_t before = desk->openedUrls().size();
    WindowRef<OWndScores> scores = openScores();
    click(scores, scores->publishButton);
    EXPECT_FALSE(isLiveWindow(scores));
    ASSERT_EQ(desk->openedUrls().size(), before + 1);
    // Bob's 1500 beats Ann's 700, and Cid's 9000 belongs to another skill. The encoded text puts
    // the score first, then skill and name, unlike a row of the table.
    EXPECT_EQ(desk->openedUrls().back(), "https://results.example/cgi-bin/gameres.pl?g=grb&e=" +
                                             resultcode::encode("1500\t2\tBob\tgrb\texe"));
}

TEST_F(ScoreWindowsTest, PublishWithoutAPageOrAResultOpensNothing) {
    writeTable("d\tBob\t2\t1500\n");
    openGame();
    const size_t urls = desk->openedUrls().size();
    const size_t boxes = desk->messageBoxes().size();

    gameValues.skill = 1;  // a result, but no results page in this build
    WindowRef<OWndScores> scores = openScores();
    click(scores, scores->publishButton);
    EXPECT_EQ(desk->openedUrls().size(), urls);
    EXPECT_EQ(desk->messageBoxes().size(), boxes) << "no desktop box during play";
    WindowRef<OWndMessage> message = top<OWndMessage>();
    ASSERT_TRUE(message) << "the player is told in the game's look";
    EXPECT_NE(message->text.find("results page"), std::string::npos) << message->text;
    click(message, message->firstButton);
    EXPECT_FALSE(isLiveWindow(message));
    // After a successful publish the score window closes; here it stays open under the message.
    EXPECT_TRUE(isLiveWindow(scores)) << "the table stays in view";
    click(scores, scores->closeButton);

    setWebSites("", "https://results.example");
    // Skill 2 is written as 3 in the table, and the only row there has a 2.
    gameValues.skill = 2;  // a page, but no result of the skill
    scores = openScores();
    click(scores, scores->publishButton);
    message = top<OWndMessage>();
    ASSERT_TRUE(message);
    EXPECT_NE(message->text.find("no Master result"), std::string::npos) << message->text;
    EXPECT_EQ(desk->openedUrls().size(), urls);
}

TEST_F(ScoreWindowsTest, ADamagedTableShowsNothingAndIsKeptUntilANewResult) {
    { std::ofstream(tablePath(), std::ios::binary) << "not a score table at all"; }
    openGame();
    WindowRef<OWndScores> scores = openScores();
    for (const std::string& row : rows(scores)) EXPECT_EQ(row, "|");
    // The notice must be closed first, since it lies over the score window whose Clear button is
    // needed next.
    dismissUnreadableNotice(scores);
    testing::internal::CaptureStdout();
    click(scores, scores->clearButton);
    click(top<OWndScoresClear>(), top<OWndScoresClear>()->firstButton);
    ticks(scores, 2);
    testing::internal::GetCapturedStdout();
    click(scores, scores->closeButton);
    // Even after Yes the file is still the damaged one: clearing has no rows it could read and
    // leaves it alone.
    EXPECT_EQ(inspectDataFile(tablePath()).status, DataFileStatus::malformed)
        << "clearing does not overwrite it";

    loseLastLife(100, 100);
    WindowRef<OWndInsert> entry = nameEntry();
    ASSERT_TRUE(entry);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    click(entry, entry->firstButton);
    testing::internal::GetCapturedStdout();
    const std::string said = testing::internal::GetCapturedStderr();
    // The new table begins with just this result.
    EXPECT_EQ(tableText(), today() + "\tAnonymous\t1\t100\n");
    std::ifstream bad(data.file("table.dat.bad"), std::ios::binary);
    // The raw bytes are the same as those written at the start, so the old file was set aside
    // unchanged.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), "not a score table at all");
    // The player is told what became of the old table, over the game once the entry is gone.
    const std::string told =
        "The score table table.dat could not be read: it is damaged. It was kept as "
        "table.dat.bad and a new table begun.";
    EXPECT_EQ(said, "grubler: " + told + " (in " + data.path.string() + ")\n");
    deliver();
    // The message comes on a game tick after the entry has closed, so events are delivered both
    // before and after it.
    ticks(win, 1);
    deliver();
    WindowRef<OWndMessage> message = top<OWndMessage>();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, told);
    click(message, message->firstButton);
    deliver();
    EXPECT_FALSE(isLiveWindow(message));
    ticks(win, 1);
    deliver();
    EXPECT_EQ(top<OWndMessage>(), nullptr) << "told once";
}

// Opening the score window over a table.dat that cannot be read tells the player why, once
// and over the score window, and leaves the file as it is; a good or missing table says
// nothing.
TEST_F(ScoreWindowsTest, OpeningOverAnUnreadableTableTellsThePlayerOnce) {
    const std::string keptUntil = ". The next result keeps it as table.dat.bad.";
    struct Case {
        const char* what;
        // Called inside the loop, after the previous case's table has been removed.
        std::function<void()> write;
        std::string told;  // "" for nothing
    };
    const std::vector<Case> cases = {
        {"damaged",
         [&] { std::ofstream(tablePath(), std::ios::binary) << "not a score table at all"; },
         "The score table table.dat could not be read: it is damaged" + keptUntil},
        {"another kind", [&] { writeTable("a letter, not results\n"); },
         "The score table table.dat is no score table" + keptUntil},
        {"too large",
         [&] {
             // Raw bytes, one more than the bound allows, so the reason given is the size and not
             // damage.
             std::ofstream(tablePath(), std::ios::binary)
                 << std::string(kMaxDataFileBytes + 1, 'x');
         },
         "The score table table.dat could not be read: it is larger than " +
             std::to_string(kMaxDataFileBytes) + " bytes" + keptUntil},
        {"a folder", [&] { std::filesystem::create_directory(tablePath()); },
         "The score table table.dat could not be read: it is not a regular file" + keptUntil},
        {"unreadable",
         [&] {
             writeTable("d\tAnn\t1\t400\n");
             std::filesystem::permissions(tablePath(), std::filesystem::perms::none);
         },
         "The score table table.dat could not be read: it cannot be read (Permission denied)" +
             keptUntil},
        {"good", [&] { writeTable("d\tAnn\t1\t400\n"); }, ""},
        {"missing", [] {}, ""},
    };
    openGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all rather than remove, because a case may have left a folder here.
        std::filesystem::remove_all(tablePath());
        c.write();
        std::string before;
        // Only a regular file that can be opened has contents to compare afterwards. For the
        // others the string stays empty.
        if (std::filesystem::is_regular_file(tablePath()) && c.what != std::string("unreadable")) {
            std::ifstream in(tablePath(), std::ios::binary);
            before.assign(std::istreambuf_iterator<char>(in), {});
        }
        const bool unreadable = std::string(c.what) == "unreadable";
        // Root passes this check whatever the mode, and the table would then simply be read.
        if (unreadable && ::access(tablePath().c_str(), R_OK) == 0) continue;  // run as root
        const std::string& told = c.told;
        WindowRef<OWndScores> scores = openScores();
        ASSERT_TRUE(scores);
        testing::internal::CaptureStderr();
        // Several ticks, so a notice repeated on each one would appear more than once in the
        // captured text.
        ticks(scores, 3);
        const std::string said = testing::internal::GetCapturedStderr();
        deliver();
        WindowRef<OWndMessage> message = top<OWndMessage>();
        if (told.empty()) {
            EXPECT_EQ(top<OWndMessage>(), nullptr);
            EXPECT_EQ(said, "");
        } else {
            ASSERT_TRUE(message);
            EXPECT_EQ(message->text, told);
            // An exact match, so the three ticks together printed this line once and nothing else.
            EXPECT_EQ(said, "grubler: " + told + " (in " + data.path.string() + ")\n");
            click(message, message->firstButton);
            deliver();
            EXPECT_FALSE(isLiveWindow(message));
            ticks(scores, 3);
            deliver();
            EXPECT_EQ(top<OWndMessage>(), nullptr) << "told once";
        }
        ASSERT_EQ(top<OWndScores>(), scores.get());
        tap(scores, vk::Escape);
        EXPECT_FALSE(isLiveWindow(scores));
        if (unreadable) {
            // The contents cannot be read here, so the unchanged mode is checked instead.
            EXPECT_EQ(
                std::filesystem::status(tablePath()).permissions() & std::filesystem::perms::all,
                std::filesystem::perms::none);
            // Gives the owner access again once the check is done.
            std::filesystem::permissions(tablePath(), std::filesystem::perms::owner_all);
        } else if (std::filesystem::is_regular_file(tablePath())) {
            std::ifstream in(tablePath(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before)
                << "the table is left as it is";
        }
        // Only looking at the table moves nothing; setting it aside waits for the next result.
        EXPECT_FALSE(std::filesystem::exists(data.file("table.dat.bad")));
    }
}

// A name of millions of characters (a table.dat within its size bound can hold one) is cut to
// the column without measuring it a character at a time, and the window answers at once.
TEST_F(ScoreWindowsTest, AHugeNameIsCutToTheColumn) {
    writeTable("d\t" + std::string(3900000, 'N') + "\t1\t500\nd\tAnn\t1\t400\n");
    openGame();
    WindowRef<OWndScores> scores = openScores();
    ASSERT_TRUE(scores);
    const std::string shown = scores->names[0]->getText();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), '\x85');
    // Apart from the ellipsis the text is an unbroken start of the long name.
    EXPECT_EQ(shown.substr(0, shown.size() - 1), std::string(shown.size() - 1, 'N'));
    EXPECT_LE(scores->names[0]->x + scores->names[0]->width, scores->scores[0]->x);
    // One more character would not fit.
    const std::string longer = std::string(shown.size(), 'N') + "\x85";
    // The room for a name is the distance between the two columns less a gap of 6.
    EXPECT_GT(scores->textWidth(longer.c_str(), scores->names[0]->font),
              int(scores->scores[0]->x - scores->names[0]->x) - 6);
    // The huge name does not disturb the row after it.
    EXPECT_EQ(rows(scores)[1], "Ann|400");
    tap(scores, vk::Escape);
    EXPECT_FALSE(isLiveWindow(scores));
}

}  // namespace

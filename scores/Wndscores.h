#pragma once
// The windows of the score table: the name entry after a game that ended with points, and
// the score window with the ten best results of the skill being played, where the player
// clears that skill's results or publishes the best one on the results page.

#include <optional>
#include <string>

#include "engine/OWindow.h"
#include "scores/ResultEntry.h"
#include "scores/TScoresTable.h"
#include "ui/Wndyesno.h"

class OBitmap;
class OButton;
class OEdit;
class OText;

// The name entry: "Congratulation!", the score, and a field with a name to keep it under.
class OWndInsert : public OWndYesNo {
  public:
    // The window's logical size.
    static constexpr int width = 280, height = 280;

    // A modal child of the game window for a game that ended with `score` points.
    OWndInsert(OWindow* owner, int score);

    // Yes (focused) and No, the congratulation with the score, and the name field holding
    // the last name entered, else the best name of the skill in the table, else "Anonymous".
    void buildContent() override;
    // Yes keeps the result in table.dat under the name and closes; No closes without it.
    void command(const ControlEvent& event) override;
    // Escape closes without keeping the result; Enter in the name field keeps it.
    void keyDown(int code, int x, int y) override;

    // Adds the result with today's date under the name in the field, answers yes and closes.
    void storeAndClose();

    // --- Fields -------------------------------------------------------------------------
    int score = 0;
    OEdit* nameField = nullptr;
    std::string tablePath;  // where the result goes (table.dat or table-slow.dat)
};

// The score window: the skill it lists, ten rows of name and score, and the Close, Publish
// and Clear buttons. Opened after a name entry it marks the result just stored: in its row
// among the ten, or in an extra row below them with its place when it did not make the ten.
class OWndScores : public OWindow {
  public:
    // The window's logical size.
    static constexpr int width = 286, height = 314;
    static constexpr int rows = 10;

    // A modal child of the game window, sized by windowSetup(); `marked` is the result to
    // mark, if any.
    explicit OWndScores(OWindow* owner, std::optional<StoredResult> marked = std::nullopt);

    // --- Window operations ------------------------------------------------------------
    // Builds the buttons, headings and rows and fills the rows from table.dat.
    bool open() override;
    bool closeContents() override;
    // On the first tick tells the player, in a message over the window, of a table that
    // could not be read.
    void tick(uint32_t now) override;
    // Enter and Escape close the window.
    void keyDown(int code, int x, int y) override;
    // Close closes, Clear asks before deleting (the skill's results go once the question
    // is answered yes), Publish sends the best result.
    void command(const ControlEvent& event) override;

    // --- Own operations ---------------------------------------------------------------
    // Shows the best results of the skill being played, from the best down.
    void fillRows();
    // Deletes the skill's results from table.dat and from the window.
    void clearSkill();
    // Opens the results page with the skill's best result and closes; with no result it
    // just closes, and with no results page set up the player is told so.
    void publish();

    // --- Fields -------------------------------------------------------------------------
    OButton* closeButton = nullptr;
    OButton* publishButton = nullptr;
    OButton* clearButton = nullptr;
    TScoresTable table;           // as read when the window opened (less what was cleared since)
    OText* names[rows + 1] = {};  // the ten rows and the extra row of a marked result
    OText* scores[rows + 1] = {};
    OText* skillCaption = nullptr;  // "Novice", "Expert" or "Master" under the heading
    OBitmap* markBar = nullptr;     // behind the marked row
    std::string tablePath;
    std::optional<StoredResult> marked;  // the result to mark, if any
    std::string unreadableNotice;        // what is wrong with the table, until it is shown
};

// Opens the name entry over the game window for a game that ended with `score` points; the
// result goes to the table at `tablePath` ("": table.dat). `whenAnswered` is told, as the
// entry closes, whether the result was stored (yes) or not.
bool openNameEntry(OWindow* gameWindow, int score, const std::string& tablePath = "",
                   PendingAnswer::Handler whenAnswered = nullptr);
// Opens the score window over the game window with the table at `tablePath` ("": table.dat),
// marking `marked` if it is given.
bool openScoreWindow(OWindow* gameWindow, std::optional<StoredResult> marked = std::nullopt,
                     const std::string& tablePath = "");

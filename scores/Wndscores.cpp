#include "scores/Wndscores.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/OBitmap.h"
#include "engine/PlayerNotice.h"
#include "engine/Words.h"
#include "engine/platform/LocalDate.h"
#include "engine/platform/Platform.h"
#include "scores/ResultCode.h"
#include "scores/ResultEntry.h"
#include "scores/Wndscoresclear.h"
#include "ui/DialogLook.h"
#include "ui/OButton.h"
#include "ui/OEdit.h"
#include "ui/OWndMessage.h"
#include "ui/OpenDialog.h"
#include "ui/Otext.h"
#include "ui/Sound.h"
#include "ui/WebLinks.h"
#include "world/GameServices.h"

namespace {

std::string skillText() {
    return std::to_string(gameValues.skill + 1);
}

// The words of the window (one place, so that they are easy to translate).
const char* skillName(int skill) {
    static const char* const names[] = {N_("Novice"), N_("Expert"), N_("Master")};
    return skill >= 0 && skill < 3 ? tr(names[skill]) : "";
}

// Text colours are 0x00BBGGRR, the bar 0x00RRGGBB as the back buffer holds it.
constexpr uint32_t kInk = 0x000000, kMarkInk = 0x081a7a, kMarkBar = 0xf2d48a;
constexpr uint32_t kSkillInk = 0xa0e6ff;
constexpr int kRowTop = 51, kRowStep = 20;
constexpr int kExtraRowTop = kRowTop + OWndScores::rows * kRowStep + 3;

// The text as it fits in `room` pixels of the window in the font: a longer one is cut and
// ends in an ellipsis. No character is narrower than a pixel, so at most `room` of them can
// fit: a name of millions of characters is cut to that many before anything is measured, and
// the longest piece that fits is then found in a few measurements.
std::string fitted(OWindow* w, const std::string& text, const FontRecord& font, int room) {
    if (room <= 0) return std::string();
    const std::size_t most = std::min(text.size(), static_cast<std::size_t>(room));
    if (most == text.size() && w->textWidth(text.c_str(), font) <= room) return text;
    const auto cutTo = [&](std::size_t n) { return text.substr(0, n) + "\x85"; };
    // The longest cut of 1 to `most` characters that fits with its ellipsis.
    std::size_t fits = 0, tooLong = most + 1;
    while (tooLong - fits > 1) {
        const std::size_t mid = fits + (tooLong - fits) / 2;
        if (w->textWidth(cutTo(mid).c_str(), font) <= room)
            fits = mid;
        else
            tooLong = mid;
    }
    return fits == 0 ? std::string() : cutTo(fits);
}

}  // namespace

// --- Name entry ----------------------------------------------------------------------------

OWndInsert::OWndInsert(OWindow* owner, int points)
    : OWndYesNo(owner), score(points), tablePath(TScoresTable::defaultPath()) {}

void OWndInsert::buildContent() {
    const double fieldY = askQuestion("CLP\\btYes.clp", "CLP\\btNo.clp", 25,
                                      {N_("Congratulation!"), N_("Your score is : "),
                                       std::to_string(score), N_("Enter your name:")});

    TScoresTable known;
    if (lastNameEntered().empty()) known.loadTable(tablePath);
    const std::string name = defaultPlayerName(known, gameValues.skill);

    nameField = new OEdit(name.c_str(), "CLP\\EditBox.clp", 0, 1, 2, true);
    FontRecord font;
    font.height = 15;
    font.weight = 400;
    font.colour = 0;
    nameField->setFont(font);
    nameField->moveTo((width - nameField->width) / 2, fieldY, nameField->z);
    addGraph(nameField);
    // Typing at once replaces the offered name; Enter keeps it.
    setFocus(nameField);
    nameField->selectAll();
}

void OWndInsert::command(const ControlEvent& event) {
    if (event.code == OControl::clicked && isSender(event, firstButton)) {
        storeAndClose();
        return;
    }
    OWndYesNo::command(event);
}

void OWndInsert::keyDown(int code, int x, int y) {
    // Enter in the name field keeps the name, as Yes does (elsewhere it presses the focused
    // button).
    if (code == platform::vk::Return && nameField &&
        focusControl() == static_cast<OControlInput*>(nameField)) {
        storeAndClose();
        return;
    }
    OWndYesNo::keyDown(code, x, y);
}

void OWndInsert::storeAndClose() {
    if (closing() || !nameField) return;
    const platform::LocalDate today = platform::localDate();
    lastStoredResult() = storeResult(tablePath, nameField->getText(), gameValues.skill, score,
                                     dateText(today.year, today.month, today.day));
    nameField = nullptr;  // stored once, however often Yes is pressed before the window goes
    answer(DialogAnswer::yes);
}

// --- Score window ------------------------------------------------------------------------------

OWndScores::OWndScores(OWindow* owner, std::optional<StoredResult> mark)
    : OWindow(owner), tablePath(TScoresTable::defaultPath()), marked(std::move(mark)) {}

bool OWndScores::open() {
    if (gameValues.directSoundOn) bindDirectSound(this);
    addDialogRim(this);

    closeButton = makeDialogButton("CLP\\btClose2.clp");
    clearButton = makeDialogButton("CLP\\btClear.clp");
    publishButton = makeDialogButton("CLP\\btPublish.clp");
    closeButton->moveTo(1, height - closeButton->height, closeButton->z);
    clearButton->moveTo(width - clearButton->width - 1, height - clearButton->height,
                        clearButton->z);
    publishButton->moveTo(width - clearButton->width - publishButton->width - 2,
                          height - publishButton->height, publishButton->z);
    addGraph(closeButton);
    addGraph(publishButton);
    addGraph(clearButton);
    setFocus(closeButton);
    compose(false);

    addDialogHeading(this, "CLP\\lbTop.clp", 7);
    addDialogLabel(this, "CLP\\lbTable.clp", 0, 47);

    // The skill the rows belong to, in the lower half of the heading.
    skillCaption = new OText(skillName(gameValues.skill));
    FontRecord caption;
    caption.height = 13;
    caption.weight = 700;
    caption.colour = kSkillInk;
    skillCaption->setFont(caption);
    addGraph(skillCaption);
    skillCaption->moveTo(std::floor((width - skillCaption->width) / 2), 29, 0);

    markBar = new OBitmap();
    markBar->create(width - 16, kRowStep, 24, 0);
    for (int py = 0; py < kRowStep; ++py)
        for (int px = 0; px < width - 16; ++px) markBar->setPixel(px, py, kMarkBar);
    markBar->colourKey = int32_t(kMarkBar ^ 0xffffff);
    markBar->setVisible(false);
    addGraph(markBar);

    FontRecord font;
    font.height = 20;
    font.weight = 400;
    font.colour = kInk;
    for (int i = 0; i <= rows; ++i) {
        names[i] = new OText("");
        scores[i] = new OText("");
        names[i]->setFont(font);
        scores[i]->setFont(font);
        const int y = i < rows ? kRowTop + kRowStep * i : kExtraRowTop;
        names[i]->moveTo(15, y, 0);
        scores[i]->moveTo(206, y, 0);
        addGraph(names[i]);
        addGraph(scores[i]);
    }

    // A table that could not be read shows no results; the player is told why once, unless
    // the name entry just told what became of it.
    unreadableNotice.clear();
    if (table.loadTable(tablePath) == TScoresTable::FileState::damaged && !marked)
        unreadableNotice = TScoresTable::describeUnreadable(tablePath);
    fillRows();

    setFrameRate(12);
    return OWindow::open();
}

void OWndScores::fillRows() {
    const bool marking = marked && marked->record.skill == skillText();
    const auto best = table.bestOfSkill(skillText(), marking ? table.records.size() : rows);
    // The marked result's place: the first of its score, name and date, as a new result is
    // listed before older equal ones; -1 when the table's rules did not keep it.
    int place = -1;
    if (marking) {
        for (size_t i = 0; i < best.size() && place < 0; ++i)
            if (best[i].first == marked->score && best[i].second == marked->record) place = int(i);
    }
    auto setRow = [&](int row, const std::string& name, const std::string& points, bool mark) {
        if (!isLiveGraph(names[row]) || !isLiveGraph(scores[row])) return;
        FontRecord font = names[row]->font;
        font.colour = mark ? kMarkInk : kInk;
        font.weight = mark ? 700 : 400;
        if (font.colour != names[row]->font.colour || font.weight != names[row]->font.weight) {
            names[row]->setFont(font);
            scores[row]->setFont(font);
        }
        // A long name ends before the score column.
        const int room = int(scores[row]->x - names[row]->x) - 6;
        names[row]->setText(fitted(this, name, font, room).c_str());
        scores[row]->setText(points.c_str());
        if (mark && isLiveGraph(markBar)) {
            markBar->moveTo(8, names[row]->y, markBar->z);
            markBar->setVisible(true);
        }
    };
    if (isLiveGraph(markBar)) markBar->setVisible(false);
    for (int i = 0; i < rows; ++i) {
        if (i < int(best.size()))
            setRow(i, best[size_t(i)].second.name, std::to_string(best[size_t(i)].first),
                   i == place);
        else
            setRow(i, "", "", false);
    }
    if (marking && (place < 0 || place >= rows)) {
        // Below the ten: the result with its place, or without one when it was not kept.
        const std::string name = place < 0 ? marked->record.name
                                           : std::to_string(place + 1) + ". " + marked->record.name;
        setRow(rows, name, std::to_string(marked->score), true);
    } else {
        setRow(rows, "", "", false);
    }
}

bool OWndScores::closeContents() {
    closeButton = publishButton = clearButton = nullptr;
    for (int i = 0; i <= rows; ++i) names[i] = scores[i] = nullptr;
    skillCaption = nullptr;
    markBar = nullptr;
    return OWindow::closeContents();
}

void OWndScores::tick(uint32_t now) {
    if (!unreadableNotice.empty() && !closed()) {
        const std::string notice = std::move(unreadableNotice);
        unreadableNotice.clear();
        logPlayerNotice(notice, std::filesystem::path(tablePath).parent_path().string());
        showMessage(this, notice);
    }
    OWindow::tick(now);
}

void OWndScores::clearSkill() {
    TScoresTable onDisk;
    // A damaged file shows no results and has none to clear: it stays for the player to
    // recover until a new result replaces it.
    if (onDisk.loadTable(tablePath) != TScoresTable::FileState::damaged) {
        onDisk.removeSkill(skillText());
        const std::string told =
            TScoresTable::describeWrite(tablePath, onDisk.saveTable(tablePath));
        if (!told.empty())
            tellPlayer(told, std::filesystem::path(tablePath).parent_path().string());
    }
    // What was deleted is not published either.
    table.removeSkill(skillText());
    marked.reset();
    fillRows();
}

void OWndScores::keyDown(int code, int x, int y) {
    if (code == platform::vk::Return || code == platform::vk::Escape) postClose();
    OWindow::keyDown(code, x, y);
}

void OWndScores::command(const ControlEvent& event) {
    if (event.code != OControl::clicked || closing()) return;
    if (isSender(event, closeButton)) {
        postClose();
    } else if (isSender(event, clearButton)) {
        openQuestion(
            makeDialog<OWndScoresClear>(this, OWndScoresClear::width, OWndScoresClear::height),
            [this](DialogAnswer answer) {
                if (answer == DialogAnswer::yes) clearSkill();
            });
    } else if (isSender(event, publishButton)) {
        publish();
    }
}

void OWndScores::publish() {
    const auto best = table.bestOfSkill(skillText(), 1);
    if (best.empty()) {
        // The player is told, and the empty table stays in view.
        std::string words = tr("There is no %1 result to publish yet.");
        if (const auto at = words.find("%1"); at != std::string::npos)
            words.replace(at, 2, skillName(gameValues.skill));
        showMessage(this, words);
        return;
    }
    const std::string site = resultsSite();
    if (site.empty()) {
        // Nothing opens; the player is told and may look at the table a while longer.
        openWebPage("", tr("the results page"), this);
        return;
    }
    const auto& [points, rec] = best.front();
    openWebPage(resultcode::address(site, resultcode::payload(points, rec.skill, rec.name)),
                tr("the results page"), this);
    postClose();
}

// --- Opening -------------------------------------------------------------------------------------

bool openNameEntry(OWindow* gameWindow, int score, const std::string& tablePath,
                   PendingAnswer::Handler whenAnswered) {
    auto* entry = makeDialog<OWndInsert>(gameWindow, OWndInsert::width, OWndInsert::height, score);
    if (entry && !tablePath.empty()) entry->tablePath = tablePath;
    return openQuestion(entry, [told = std::move(whenAnswered)](DialogAnswer answer) {
        if (told) told(answer);
    });
}

bool openScoreWindow(OWindow* gameWindow, std::optional<StoredResult> marked,
                     const std::string& tablePath) {
    auto* window = makeDialog<OWndScores>(gameWindow, OWndScores::width, OWndScores::height,
                                          std::move(marked));
    if (window && !tablePath.empty()) window->tablePath = tablePath;
    return openDialog(window);
}

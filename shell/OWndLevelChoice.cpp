/*
 * Lets the player pick a level set from a list kept as parallel vectors of folders, names and text
 * lines, with chosen_ indexing all three. The constructor fills folders and names, buildContent
 * makes a line for each name, and showChoice rewrites the lines after a move. Return and OK both
 * end in take.
 */
#include "shell/OWndLevelChoice.h"

#include <algorithm>

#include "engine/Words.h"
#include "engine/platform/Platform.h"
#include "ui/OButton.h"
#include "ui/Otext.h"
#include "world/LevelPack.h"

OWndLevelChoice::OWndLevelChoice(OWindow* owner, const std::string& packsFolder,
                                 const std::string& current)
    : OWndYesNo(owner) {
    folders_.push_back("");
    names_.push_back(tr("The game's own levels"));
    for (const std::string& folder : findLevelPacks(packsFolder)) {
        // The game's own levels already fill one entry, so at most seven packs are listed.
        if (static_cast<int>(folders_.size()) >= kMaxEntries) break;
        folders_.push_back(folder);
        names_.push_back(levelPackTitle(folder));
    }
    // Without a match chosen_ stays 0, the game's own levels.
    for (size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i] == current) chosen_ = static_cast<int>(i);
}

int OWndLevelChoice::heightFor(const std::string& packsFolder) {
    // Uses the constructor's limit: three packs need 130 + 26 * 4 = 234, seven or more need 338.
    const int packs = std::min<int>(kMaxEntries - 1, findLevelPacks(packsFolder).size());
    return 130 + 26 * (packs + 1);
}

void OWndLevelChoice::buildContent() {
    const double top =
        askQuestion("CLP\\btOk.clp", "CLP\\btCancel.clp", 16, {N_("Play which levels?")});
    for (size_t i = 0; i < names_.size(); ++i) {
        auto* line = new OText("");
        line->moveTo(40, top + 6 + 26 * static_cast<double>(i), 5);
        addGraph(line);
        lines_.push_back(line);
    }
    showChoice();
}

void OWndLevelChoice::showChoice() {
    for (size_t i = 0; i < lines_.size(); ++i) {
        FontRecord font;
        font.height = 20;
        const bool chosen = static_cast<int>(i) == chosen_;
        font.colour = chosen ? 0x40d0ff : 0xffffff;
        lines_[i]->setFont(font);
        lines_[i]->setText(((chosen ? "> " : "   ") + names_[i]).c_str());
    }
    compose(false);
}

void OWndLevelChoice::take() {
    // The folder is reported before the dialog is answered.
    whenChosen(folders_[static_cast<size_t>(chosen_)]);
    answer(DialogAnswer::yes);
}

void OWndLevelChoice::keyDown(int code, int x, int y) {
    const int count = static_cast<int>(folders_.size());
    if (code == platform::vk::Up || code == platform::vk::Down) {
        // Up adds count - 1 so the remainder never goes negative: with 4 entries, Up from 0 gives
        // 3 and Down from 3 gives 0.
        chosen_ = (chosen_ + (code == platform::vk::Up ? count - 1 : 1)) % count;
        showChoice();
        return;
    }
    if (code == platform::vk::Return) {
        take();
        return;
    }
    OWndYesNo::keyDown(code, x, y);
}

void OWndLevelChoice::command(const ControlEvent& event) {
    if (event.code == OControl::clicked && isSender(event, firstButton)) {
        take();
        return;
    }
    OWndYesNo::command(event);
}

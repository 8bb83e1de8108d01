/*
 * Fills a yes-or-no dialog with one question, OK and Cancel.
 */
#include "shell/OWndNewGame.h"

#include "engine/Words.h"

void OWndNewGame::buildContent() {
    askQuestion("CLP\\btOk.clp", "CLP\\btCancel.clp", 37, {N_("Start a new game?")});
}

/*
 * Fills the yes/no window with its one question and two buttons.
 */
#include "shell/OWndNewGame.h"

void OWndNewGame::buildContent() {
    askQuestion("CLP\\btOk.clp", "CLP\\btCancel.clp", 37, {"Start a new game?"});
}

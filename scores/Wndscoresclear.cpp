/*
 * Supplies the buttons and two lines that the inherited askQuestion lays out.
 */
#include "scores/Wndscoresclear.h"

#include "engine/Words.h"

void OWndScoresClear::buildContent() {
    askQuestion("CLP\\btYes.clp", "CLP\\btNo.clp", 25,
                {N_("All records will be deleted!"), N_("Are you sure?")});
}

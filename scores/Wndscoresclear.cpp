/*
 * Supplies the wording and button pictures for the score window's clear question.
 */
#include "scores/Wndscoresclear.h"

void OWndScoresClear::buildContent() {
    askQuestion("CLP\\btYes.clp", "CLP\\btNo.clp", 25,
                {"All records will be deleted!", "Are you sure?"});
}

#pragma once
// For tests that use the lobby's own controls: the quick help stays closed, as for a player who
// asked not to see it again (the guest's flag is stored and every later login keeps the box
// checked).
#include <QCheckBox>

#include "client/lobby/lobby_form.h"

inline void Quick_Help_Off(Tlobby_form1* lobby) {
    if (auto* box = lobby->findChild<QCheckBox*>(QStringLiteral("chkDontShowMeAgainQuickHelp"))) {
        box->setProperty("Tag", 1);
        box->setChecked(true);
    }
}

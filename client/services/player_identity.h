#pragma once
// Who plays, as every window reads it; the lobby's login sets it.
#include <QString>
#include <QStringList>

extern QString UserName;        // "GUEST" until a login is accepted
extern QString ScreenName;      // the name the server confirmed
extern QStringList Hand_Names;  // of the loaded language file
extern QString IconFile;        // the windows' icon

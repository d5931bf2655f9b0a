/*
 * Holds the player's identity shared across the program, starting as a guest.
 */
#include "client/services/player_identity.h"

QString UserName = QStringLiteral("GUEST");
QString ScreenName = QStringLiteral("GUEST");
QStringList Hand_Names;
QString IconFile;

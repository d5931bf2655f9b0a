#pragma once
// The process's settings, the player's identity and options, and the lobby's start values: one
// object made by the start and handed down to the lobby, its session and every window, so that
// two contexts in one process (two tests, two sessions) never share a value.
#include <QString>
#include <QStringList>

#include "client/services/config.h"
#include "client/services/game_options_record.h"

struct TClient_Context {
    // "files\Config.Dat", read by Load_Settings.
    TClient ClientConfig;
    TWebSettings WebSettings;
    TClientUrls ClientUrls;
    QString Lang = QStringLiteral("lang_en");
    QString GameAddress = kDefaultGameAddress;
    QString GamePort = QStringLiteral("9000");
    QString Signup_Domain = kDefaultSignupDomain;
    QString supportDomain = kDefaultSupportDomain;
    int Max_Tables = 2;
    int Max_Tournaments = 50;
    QString Currency_create = QStringLiteral("XJQ");
    bool Free_Version = false;
    QString SkinFile = QStringLiteral("picfiles.dat");
    QString Protocol_Version = QStringLiteral("5");  // the PROTOCOL setting
    QString QuickHelp_Delay;
    QString MainUrlToLikeShare;
    QString MainGpUrlToLikeShare;
    QStringList sMembershipNames;  // the sMembershipNames setting, split at blanks
    // Colours as the system's colour value: red + green * 256 + blue * 65536.
    int Color_row_a_0 = 0xFFFFFF;
    int Color_row_a_1 = 0xFFFFFF;
    int Color_msg_error = 0xFFFFFF;
    int Color1 = 0x814521;
    // A PEM file of certificate authorities trusted besides the system's roots (the Constants
    // key TrustedCertificates; a path relative to the program folder or absolute).
    QString TrustedCertificates;
    // The secure code the refer-a-friend request carries (the Web key ReferSecureCode): a
    // secret of the operator's site, never built in and never logged.
    QString ReferSecureCode;
    bool Config_Protected = false;  // the settings file was in its protected form
    int Previous_Run = 0;           // days since 30 December 1899

    // Who plays; the lobby's login sets it.
    QString UserName = QStringLiteral("GUEST");  // "GUEST" until a login is accepted
    QString ScreenName = QStringLiteral("GUEST");  // the name the server confirmed
    QStringList Hand_Names;                        // of the loaded language file
    QString IconFile;                              // the windows' icon

    // The options dialog's record, read from "files\settings.Dat" by Load_Game_Options.
    TGameOptions GameOptions = Default_Game_Options();

    // The lobby's start values.
    // Typed at the login; cleared once the login line is sent, never written anywhere.
    QString Password;
    qint64 TimeZone_Bias = 0;  // seconds: UTC minus local time
    QString AppPath;           // the program folder
    bool App_Closing = false;  // the program is ending
};

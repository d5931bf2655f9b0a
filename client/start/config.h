#pragma once
#include <QString>

// The Client section's record, read by every window.
struct TClient {
    QString Name = QStringLiteral("VZD");
    QString Designation = QStringLiteral("Morvelant");
    QString Back_Color = QStringLiteral("00FF00");
    QString Domain_name;
    QString Font_Color;
    QString Font_Name;
    QString Font_Size;
    QString FlatControls;
};

extern TClient ClientConfig;
extern QString Lang;
extern QString GameAddress;
extern QString GamePort;
extern QString Protocol_Version;  // the PROTOCOL setting
extern int Max_Tables;
extern int Max_Tournaments;
extern bool Free_Version;

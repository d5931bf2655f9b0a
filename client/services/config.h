#pragma once
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The records of "files\Config.Dat": Init_Client reads them into the client context, which every
// window reads afterwards.

// The Client section's record.
struct TClient {
    QString Name = QStringLiteral("VZD");
    QString Designation = QStringLiteral("Morvelant");
    QString Back_Color = QStringLiteral("00FF00");
    QString Domain_name;
    // Not read from the file (its font keys have no effect); empty leaves the font as it is.
    QString Font_Color;
    QString Font_Name;
    QString Font_Size;
    QString FlatControls;
};

// The pages of the URLs section, named after their keys.
struct TClientUrls {
    QString PageForgotPassword;
    QString PageRanksLink;
    QString PageSignupFacebookLink;
    QString PageGetCreditsLink;
    QString PageGetMembershipLink;
    QString PageMembersLink;
    QString PageAboutUsLink;
    QString PageStore;
    QString PageShareTourneyLink;
    QString PageAvatarsLink;
    QString PageRatingLink;
    QString PagePlayerLink;
    QString PageCashierLinkUserName;
    QString ClientCheckUsername;
    QString ClientCheckScreenname;
    QString PageSignup;
    QString ClientAccount;
};

// Built-in values for settings the file does not give: example addresses of our own.
inline const QString kDefaultDomainName = QStringLiteral("https://www.example.com");
inline const QString kDefaultSignupDomain = QStringLiteral("https://signup.example.com");
inline const QString kDefaultSupportDomain = QStringLiteral("https://support.example.com");
inline const QString kDefaultGameAddress = QStringLiteral("lobby.example.com");

// Settings of the operator's web side and of the social networks that are not keys the other
// sections know: the Web section of the settings file. The social networks' addresses default to
// the real services; the application's key and secret have no built-in value.
struct TWebSettings {
    QString Operator_Web_Host = QStringLiteral("www.morvelant.example");
    QString FacebookAppKey;
    QString FacebookAppSecret;
    QString FacebookSignupAppId;
    QString FacebookShareRedirect;
    QString GooglePlusPage;
    QString Site_Footer_Marker;
    QString Facebook_Site = QStringLiteral("https://www.facebook.com");
    QString Facebook_Graph = QStringLiteral("https://graph.facebook.com");
    // Where the authorisation returns; only this exact address is read for a token.
    QString Facebook_Redirect = QStringLiteral("https://www.facebook.com/connect/login_success.html");
    QString Twitter_Site = QStringLiteral("https://twitter.com");
    QString GooglePlus_Site = QStringLiteral("https://plus.google.com");
    QString Google_Api_Host = QStringLiteral("apis.google.com");
};

struct TClient_Context;

constexpr int Color_row_fixed = 9750214;
// The operator's upload folder ("https://" + Operator_Web_Host + "/images/tmpUpFFace/"): a
// picture posted to its "upload_file.php" is public at the folder + the upload's reply.
QString Upload_Folder(const TClient_Context& ctx);
// Makes the system's roots and the certificates of file the roots of every TLS connection;
// returns what went wrong.
QStringList Trust_Certificates(const QString& file);
// A step of the start after the settings are read: the roots of every TLS connection become the
// system's and those of TrustedCertificates. Returns what went wrong.
QStringList Install_Trusted_Roots(const TClient_Context& ctx);
// Six hexadecimal digits RRGGBB (either case) to the system's colour value; characters after
// the sixth are not read. ok is false, and the result 0, when the first six are not hexadecimal.
int Hex_To_Color(const QString& text, bool* ok = nullptr);

inline QColor To_QColor(int color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The date-time as a day count from 30 December 1899, rounded to the nearest whole day, half
// days to the even number.
int Rounded_Day(const QDateTime& when);

// Reads the settings file at path into the context's settings and writes it back with the new
// Last_run of now; the process's TLS roots are left alone (Install_Trusted_Roots). Returns what
// went wrong (for the message log); nothing stops the start.
QStringList Load_Settings(TClient_Context& ctx, const QString& path, const QDateTime& now);

// The language code that "files\cust_lang.txt" under folder chooses, or current.
QString Custom_Language(const QString& folder, const QString& current);

// Appends a note of the start road to the message log.
void Log_Start_Note(const QString& text);

// Readers of the settings above read them from the context.
#include "client/services/client_context.h"

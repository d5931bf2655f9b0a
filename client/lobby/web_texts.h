#pragma once
// The texts the web panels and shares build and read, free of widgets: share and like
// addresses (every value percent-encoded), the like box page, the sign-up page log read by key,
// the upload reply and the rank picture names.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// Facebook's share page of an address; empty when the text is no http or https address.
QString Facebook_Share_Address(const QString& site, const QString& appKey, const QString& url);
// The tweet page: a "#" tag gives a hashtag tweet of url, anything else a tweet to the handle.
QString Twitter_Share_Address(const QString& site, const QString& handleOrTag, const QString& text,
                              const QString& url);
QString GooglePlus_Share_Address(const QString& site, const QString& url);
// The like page's query: an address becomes its href; a window's query ("ogUrl=...&ogTitle=...")
// keeps its pairs, each encoded.
QString Like_Query_Of(const QString& urlOrQuery);
// The like box page: the operator's like page in a frame, over https.
QStringList Like_Box_Html(const QString& operatorHost, const QString& urlOrQuery);
// The like panel's width for a locale.
int Like_Panel_Width(const QString& locale);

// What the operator's sign-up page printed: its "[key] => value" lines and its user lines.
struct TSignup_Data {
    QString Access_Token;
    QString User_Id;
    QString Locale;
    QString User_Name;  // the element with id="login_fb"
};
// Reads trusted page lines by key, not by position: the access token and user id keys name the
// application id; "Username " and "FacebookID " lines give the name and id too.
TSignup_Data Read_Signup_Lines(const QStringList& lines, const QString& appId);
// A page log line that must not reach a file: a token line or an address with a token.
bool Holds_Token(const QString& line);

// The authorisation's answer at the redirect address: the token when the address is exactly the
// redirect address and its state matches.
std::optional<QString> Authorisation_Token(const QUrl& url, const QString& redirect,
                                           const QString& state);

// The authorisation's code at the redirect address, when its state matches (the PKCE road).
std::optional<QString> Authorisation_Code(const QUrl& url, const QString& redirect,
                                          const QString& state);
// A PKCE verifier's challenge (S256, base64url without padding).
QString Pkce_Challenge(const QString& verifier);

// The stored path of an upload reply: the text after "Stored in:", trimmed, when it is made of
// safe path characters (no "..", no leading "/").
std::optional<QString> Stored_Path(const QString& reply);
// The content type of a picture file from its first bytes; empty when it is no picture.
QString Picture_Content_Type(const QByteArray& head);

// A rank picture name the cache may use: letters, digits, "_", "-", "." and an image extension.
bool Plain_Picture_Name(const QString& name);

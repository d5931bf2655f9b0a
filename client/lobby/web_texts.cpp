/*
 * Pure text functions that keep nothing between calls except a few compiled patterns. Outgoing
 * addresses are built from a site without its trailing slashes and from percent-encoded values.
 * Incoming text is checked before it is handed on, and a refusal is an empty string, an empty
 * optional or false. In an authorisation the caller sends Pkce_Challenge of its verifier, then
 * passes the answer's address with the state it sent to Authorisation_Token and, failing that, to
 * Authorisation_Code.
 */
#include "client/lobby/web_texts.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// Letters, digits and "-._~" stay; the rest becomes UTF-8 percent codes, so "a&b" turns into
// "a%26b" and remains one value.
QString Enc(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// The paths added afterwards begin with a slash, so one left here would be doubled.
QString Trim_Slash(QString site) {
    while (site.endsWith(u'/')) site.chop(1);
    return site;
}

bool Is_Address(const QString& text) {
    return text.contains(QStringLiteral("http://")) || text.contains(QStringLiteral("https://"));
}

// The value after "=> " of a "[key] => value" line.
QString Arrow_Value(const QString& line) {
    // In "[locale] => en_US" the arrow is found at 9 and the value starts at 12. A line without an
    // arrow gives an empty value.
    const qsizetype at = line.indexOf(QStringLiteral("=> "));
    return at < 0 ? QString() : line.mid(at + 3).trimmed();
}

}  // namespace

QString Facebook_Share_Address(const QString& site, const QString& appKey, const QString& url) {
    if (!Is_Address(url)) return QString();
    return Trim_Slash(site) + QStringLiteral("/sharer/sharer.php?app_id=") + Enc(appKey) +
           QStringLiteral("&u=") + Enc(url.trimmed()) + QStringLiteral("&display=popup");
}

QString Twitter_Share_Address(const QString& site, const QString& handleOrTag, const QString& text,
                              const QString& url) {
    const bool tag = handleOrTag.startsWith(u'#');
    // The first character is dropped in both cases, so a handle must come with its sign: "@abc"
    // gives "abc", but "abc" gives "bc".
    const QString name = handleOrTag.mid(1).trimmed();
    QString q = tag ? QStringLiteral("button_hashtag=") + Enc(name) + QStringLiteral("&text=") +
                          Enc(text) + QStringLiteral("&url=") + Enc(url)
                    : QStringLiteral("screen_name=") + Enc(name) + QStringLiteral("&text=") +
                          Enc(text) + QStringLiteral("&related=") + Enc(name);
    return Trim_Slash(site) + QStringLiteral("/intent/tweet?") + q;
}

QString GooglePlus_Share_Address(const QString& site, const QString& url) {
    return Trim_Slash(site) + QStringLiteral("/share?url=") + Enc(url);
}

QString Like_Query_Of(const QString& urlOrQuery) {
    const QString text = urlOrQuery.trimmed();
    if (text.startsWith(QStringLiteral("http://")) || text.startsWith(QStringLiteral("https://")))
        return QStringLiteral("href=") + Enc(text);
    // A window's own query: every pair encoded again, so nothing unencoded reaches the frame.
    QStringList pairs;
    // Decoding first avoids encoding twice: "a%20b" is read as "a b" and written as "a%20b" again,
    // not as "a%2520b".
    for (const auto& [key, value] : QUrlQuery(text).queryItems(QUrl::FullyDecoded))
        pairs << Enc(key) + u'=' + Enc(value);
    return pairs.join(u'&');
}

QStringList Like_Box_Html(const QString& operatorHost, const QString& urlOrQuery) {
    // The address is escaped once more for HTML where it enters the frame's src attribute, so its
    // "&" becomes "&amp;" and a quote cannot end the attribute.
    const QString src = QStringLiteral("https://") + operatorHost + QStringLiteral("/like.php?") +
                        Like_Query_Of(urlOrQuery);
    return {QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                           "xmlns:fb=\"http://ogp.me/ns/fb#\" xml:lang=\"en\">"),
            QStringLiteral("<body leftmargin=\"0\" topmargin=\"0\" bgcolor=\"#282d31\" "
                           "style=\"border:none; overflow:hidden;\">"),
            QStringLiteral("<iframe src=\"") + src.toHtmlEscaped() + u'"',
            QStringLiteral(" scrolling=\"no\" frameborder=\"0\" style=\"border:none; "
                           "overflow:hidden; height:25px; \" allowTransparency=\"true\"></iframe>"),
            QStringLiteral("</body></html>")};
}

int Like_Panel_Width(const QString& locale) {
    // Tested first because "en_PI" also contains "en_" and would otherwise get 135. A locale such
    // as "es_ES", or an empty one, gets 140.
    if (locale == u"en_PI") return 160;
    if (locale.contains(QStringLiteral("en_"))) return 135;
    return 140;
}

TSignup_Data Read_Signup_Lines(const QStringList& lines, const QString& appId) {
    TSignup_Data d;
    const QString tokenKey = QStringLiteral("[fb_") + appId + QStringLiteral("_access_token]");
    const QString idKey = QStringLiteral("[fb_") + appId + QStringLiteral("_user_id]");
    QString userLineName, userLineId;
    // The user lines' second word, up to where the page's markup goes on.
    static const QRegularExpression userRe(
        QStringLiteral("\\A(Username|FacebookID) +([A-Za-z0-9_.@-]+)"));
    // A later line with the same key replaces the earlier value. "FacebookID 123<br>" gives "123",
    // since the pattern stops at the markup.
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(tokenKey)) {
            d.Access_Token = Arrow_Value(line);
        } else if (line.startsWith(idKey)) {
            d.User_Id = Arrow_Value(line);
        } else if (line.startsWith(QStringLiteral("[locale]"))) {
            d.Locale = Arrow_Value(line);
        } else if (const auto m = userRe.match(line); m.hasMatch()) {
            (m.captured(1) == u"Username" ? userLineName : userLineId) = m.captured(2);
        }
    }
    // The FacebookID line outranks the keyed user id, whichever came first.
    if (!userLineId.isEmpty()) d.User_Id = userLineId;
    // The page's login name: the last element marked id="login_fb".
    static const QRegularExpression nameRe(
        QStringLiteral("id=\"login_fb\"[^>]*>([^<]*)<"));
    // Searched from the end so the last element wins. The element must stand on one line up to the
    // "<" after its text.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch m = nameRe.match(lines[i]);
        if (m.hasMatch()) {
            d.User_Name = m.captured(1).trimmed();
            break;
        }
    }
    // The Username line is only a fallback. Afterwards a value with whitespace inside is emptied,
    // not shortened: "Ana Maria" leaves no name.
    if (d.User_Name.isEmpty()) d.User_Name = userLineName;
    // Words go into a protocol line: nothing but one word each.
    for (QString* w : {&d.Access_Token, &d.User_Id, &d.Locale, &d.User_Name})
        if (w->contains(QRegularExpression(QStringLiteral("\\s")))) w->clear();
    return d;
}

// Looks for the key's name, not for a token's value; Save_Page_Log checks the value itself.
bool Holds_Token(const QString& line) {
    return line.contains(QStringLiteral("access_token"), Qt::CaseInsensitive);
}

std::optional<QString> Authorisation_Token(const QUrl& url, const QString& redirect,
                                           const QString& state) {
    const QUrl expected(redirect);
    // An empty state is refused at once, because an answer without a state would otherwise compare
    // equal to it.
    if (state.isEmpty() || !expected.isValid()) return std::nullopt;
    if (url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) !=
        expected.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment))
        return std::nullopt;
    // The token comes in the fragment (or the query), with the state it was asked with.
    for (const QString& part : {url.fragment(QUrl::FullyEncoded), url.query(QUrl::FullyEncoded)}) {
        // The part is split while still encoded, so a "%26" inside a value does not start a new
        // pair. The first part holding a token decides: if its state is wrong, the other is not
        // tried.
        const QUrlQuery q(part);
        if (!q.hasQueryItem(QStringLiteral("access_token"))) continue;
        if (q.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state)
            return std::nullopt;
        const QString token = q.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
        if (token.isEmpty() || token.contains(QRegularExpression(QStringLiteral("\\s"))))
            return std::nullopt;
        return token;
    }
    return std::nullopt;
}

std::optional<QString> Authorisation_Code(const QUrl& url, const QString& redirect,
                                          const QString& state) {
    const QUrl expected(redirect);
    if (state.isEmpty() || !expected.isValid() ||
        url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) !=
            expected.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment))
        return std::nullopt;
    const QUrlQuery q(url.query(QUrl::FullyEncoded));
    const QString code = q.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // An answer that reports an error has no code and ends here, as does one with a missing or
    // different state.
    if (code.isEmpty() || q.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state)
        return std::nullopt;
    return code;
}

QString Pkce_Challenge(const QString& verifier) {
    // The 32 bytes of the hash make 44 base64 characters, the last a "=", so the challenge has 43.
    return QString::fromLatin1(
        QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

std::optional<QString> Stored_Path(const QString& reply) {
    const qsizetype at = reply.indexOf(QStringLiteral("Stored in:"));
    if (at < 0) return std::nullopt;
    // "Stored in:" is 10 characters long. The rest of the reply must be the path alone, since a
    // blank or line break inside it fails the pattern.
    const QString path = reply.mid(at + 10).trimmed();
    static const QRegularExpression safe(QStringLiteral("\\A[A-Za-z0-9_./-]+\\z"));
    // Whole segments are compared: "a/../b" is refused, while "a..b" passes.
    if (path.isEmpty() || !safe.match(path).hasMatch() || path.startsWith(u'/') ||
        path.split(u'/').contains(QStringLiteral("..")))
        return std::nullopt;
    return path;
}

QString Picture_Content_Type(const QByteArray& head) {
    // Only the leading bytes are compared, so a head shorter than a signature does not match it.
    if (head.startsWith("\x89PNG\r\n\x1a\n")) return QStringLiteral("image/png");
    if (head.startsWith("\xff\xd8\xff")) return QStringLiteral("image/jpeg");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return QStringLiteral("image/gif");
    if (head.startsWith("BM")) return QStringLiteral("image/bmp");
    return QString();
}

bool Plain_Picture_Name(const QString& name) {
    static const QRegularExpression re(QStringLiteral(
        "\\A[A-Za-z0-9_-][A-Za-z0-9_.-]*\\.(png|gif|jpg|jpeg|bmp)\\z"),
        QRegularExpression::CaseInsensitiveOption);
    // "Ace.PNG" passes and ".png" fails for want of a first character. "a..png" fits the pattern,
    // so the doubled dot needs its own test.
    return re.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}

/*
 * Fills the client context from the settings file, stamps the file with the day of this run, and
 * holds the steps of the start that build on those settings. Load_Settings comes first, since the
 * trusted roots and the upload folder are taken from the context it fills. Problems are collected
 * as note texts and returned instead of stopping anything, and Log_Start_Note can put such a text
 * in the message log. The state outside the context is the process-wide TLS configuration,
 * together with a flag that remembers whether it was replaced.
 */
#include "client/services/config.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <cmath>

#include "client/services/message_log.h"
#include "common/config_file.h"
#include "common/ini_file.h"
#include "platform/paths.h"

namespace {

const QString kClient = QStringLiteral("Client");
const QString kConstants = QStringLiteral("Constants");
const QString kColors = QStringLiteral("Colors");
const QString kUrls = QStringLiteral("URLs");

// Gives -1 for a character that is no hexadecimal digit, which lets the caller tell it from the
// digit 0.
int Hex_Digit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// A colour setting: a text that is not hexadecimal gives the setting's default.
int Read_Color(const IniFile& ini, const QString& key, const QString& def) {
    bool ok = false;
    // The default passed here serves an absent key; the one on the next line serves a key whose
    // text cannot be read as a colour.
    const int c = Hex_To_Color(ini.ReadString(kColors, key, def), &ok);
    return ok ? c : Hex_To_Color(def);
}

}  // namespace

// Puts red in the lowest byte, the reverse of the written order: "214581" gives 33 + 69 * 256 +
// 129 * 65536 = 0x814521, the context's initial Color1. A leading "#" fails at the first digit.
// Since 0 is also black, only ok tells a failure from a real colour.
int Hex_To_Color(const QString& text, bool* ok) {
    if (ok) *ok = false;
    if (text.size() < 6) return 0;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = Hex_Digit(text[2 * i]), lo = Hex_Digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return 0;
        rgb[i] = hi * 16 + lo;
    }
    if (ok) *ok = true;
    return rgb[0] + rgb[1] * 256 + rgb[2] * 65536;
}

int Rounded_Day(const QDateTime& when) {
    static const QDate epoch(1899, 12, 30);
    // Whole days plus the elapsed fraction of the day, 86400000 being the milliseconds in one. Any
    // time after noon therefore counts as the next day: 13:00 on day 45000 is 45000.54 and gives
    // 45001.
    const double days =
        double(epoch.daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
    // Floor, unlike a cast to int, keeps the fraction between 0 and 1 for dates before the epoch
    // too.
    const double whole = std::floor(days);
    const double part = days - whole;
    if (part > 0.5) return int(whole) + 1;
    if (part < 0.5) return int(whole);
    // Exactly noon goes to the even neighbour: 45000.5 gives 45000 and 45001.5 gives 45002.
    return std::fmod(whole, 2.0) == 0.0 ? int(whole) : int(whole) + 1;
}

// Works in three stages: parse the text, copy each key or its fallback into ctx, then store the
// new Last_run if the file qualifies. The context is complete before any writing, so a failed
// write costs only the date and adds a note.
QStringList Load_Settings(TClient_Context& ctx, const QString& path, const QDateTime& now) {
    QStringList notes;
    const ConfigText file = Read_Config_Text(path);
    ctx.Config_Protected = file.Protected;
    IniFile ini = IniFile::FromText(file.text);

    // Many fallbacks below repeat the initial values of the context's members, such as port "9000"
    // and 2 tables; a changed default has to be changed in both places.
    ctx.ClientConfig.Name = ini.ReadString(kClient, "Name", "VZD");
    ctx.ClientConfig.Designation = ini.ReadString(kClient, "Designation", "Morvelant");
    ctx.ClientConfig.Back_Color = ini.ReadString(kClient, "Back_Color", "00FF00");
    ctx.ClientConfig.Domain_name = ini.ReadString(kClient, "Domain_name", kDefaultDomainName);
    ctx.Lang = ini.ReadString(kClient, "Lang", "lang_en");
    ctx.GameAddress = ini.ReadString(kClient, "GameAddress", kDefaultGameAddress);
    ctx.GamePort = ini.ReadString(kClient, "GamePort", "9000");
    // Reads the same key as ClientConfig.Domain_name. The two fields differ only when the key is
    // absent, because each has its own fallback.
    ctx.Signup_Domain = ini.ReadString(kClient, "Domain_name", kDefaultSignupDomain);

    ctx.supportDomain = ini.ReadString(kConstants, "supportDomain", kDefaultSupportDomain);
    ctx.Max_Tables = ini.ReadInteger(kConstants, "Max_Tables", 2);
    ctx.Max_Tournaments = ini.ReadInteger(kConstants, "Max_Tournaments", 50);
    ctx.Currency_create = ini.ReadString(kConstants, "Currency_create", "XJQ");
    ctx.Free_Version = ini.ReadBool(kConstants, "FREE_VERSION", false);
    ctx.SkinFile = ini.ReadString(kConstants, "SkinFile", "picfiles.dat");
    ctx.Protocol_Version = ini.ReadString(kConstants, "PROTOCOL", "5");
    // Runs of blanks produce no empty names, and an absent key gives an empty list.
    ctx.sMembershipNames =
        ini.ReadString(kConstants, "sMembershipNames", "").split(u' ', Qt::SkipEmptyParts);
    ctx.QuickHelp_Delay = ini.ReadString(kConstants, "QuickHelp_Delay", "");
    ctx.MainUrlToLikeShare = ini.ReadString(kConstants, "MainUrlToLikeShare", "");
    ctx.MainGpUrlToLikeShare = ini.ReadString(kConstants, "MainGpUrlToLikeShare", "");
    ctx.TrustedCertificates = ini.ReadString(kConstants, "TrustedCertificates", "");
    ctx.ReferSecureCode = ini.ReadString(QStringLiteral("Web"), "ReferSecureCode", "");

    ctx.Color_row_a_0 = Read_Color(ini, "row_a_0", "ffffff");
    ctx.Color_row_a_1 = Read_Color(ini, "row_a_1", "ffffff");
    ctx.Color_msg_error = Read_Color(ini, "msg_error", "ffffff");
    ctx.Color1 = Read_Color(ini, "Color1", "214581");

    // An absent page key leaves its address empty, except for the three templates with %s places,
    // which have built-in texts.
    TClientUrls& u = ctx.ClientUrls;
    u.PageForgotPassword = ini.ReadString(kUrls, "PageForgotPassword", "");
    u.PageRanksLink = ini.ReadString(kUrls, "PageRanksLink", "");
    u.PageSignupFacebookLink = ini.ReadString(kUrls, "PageSignupFacebookLink", "");
    u.PageGetCreditsLink = ini.ReadString(kUrls, "PageGetCreditsLink", "");
    u.PageGetMembershipLink = ini.ReadString(kUrls, "PageGetMembershipLink", "");
    u.PageMembersLink = ini.ReadString(kUrls, "PageMembersLink", "");
    u.PageAboutUsLink = ini.ReadString(kUrls, "PageAboutUsLink", "");
    u.PageStore = ini.ReadString(kUrls, "PageStore", "");
    u.PageShareTourneyLink = ini.ReadString(kUrls, "PageShareTourneyLink", "");
    u.PageAvatarsLink = ini.ReadString(kUrls, "PageAvatarsLink", "");
    u.PageRatingLink = ini.ReadString(kUrls, "PageRatingLink", "");
    u.PagePlayerLink = ini.ReadString(kUrls, "PagePlayerLink", "");
    u.PageCashierLinkUserName = ini.ReadString(kUrls, "PageCashierLinkUserName",
                                               "%s/members/login.aspx?link=%s&username=%s");
    u.ClientCheckUsername = ini.ReadString(kUrls, "ClientCheckUsername",
                                           "%s/client/check_username.php?username=%s&sitecode=%s");
    u.ClientCheckScreenname = ini.ReadString(
        kUrls, "ClientCheckScreenname", "%s/client/check_screenname.php?screenname=%s&sitecode=%s");
    u.PageSignup = ini.ReadString(kUrls, "PageSignup", "");
    u.ClientAccount = ini.ReadString(kUrls, "ClientAccount", "");

    // A fresh record supplies the fallbacks, so loading again returns absent keys to their
    // built-in values and not to what ctx held before.
    const TWebSettings webDefaults;
    TWebSettings& web = ctx.WebSettings;
    const auto webKey = [&ini](const char* key, const QString& def) {
        return ini.ReadString(QStringLiteral("Web"), QLatin1StringView(key), def);
    };
// The member's name is turned into the key's text, so renaming a member of TWebSettings also
// renames the key looked up in the file.
#define ZENTAK_WEB_KEY(field) web.field = webKey(#field, webDefaults.field)
    ZENTAK_WEB_KEY(Operator_Web_Host);
    ZENTAK_WEB_KEY(FacebookAppKey);
    ZENTAK_WEB_KEY(FacebookAppSecret);
    ZENTAK_WEB_KEY(FacebookSignupAppId);
    ZENTAK_WEB_KEY(FacebookShareRedirect);
    ZENTAK_WEB_KEY(GooglePlusPage);
    ZENTAK_WEB_KEY(Site_Footer_Marker);
    ZENTAK_WEB_KEY(Facebook_Site);
    ZENTAK_WEB_KEY(Facebook_Graph);
    ZENTAK_WEB_KEY(Facebook_Redirect);
    ZENTAK_WEB_KEY(Twitter_Site);
    ZENTAK_WEB_KEY(GooglePlus_Site);
    ZENTAK_WEB_KEY(Google_Api_Host);
#undef ZENTAK_WEB_KEY

    // Must be read before the next line replaces the value in ini. Without the key, the previous
    // run is taken to be one day before now.
    ctx.Previous_Run = ini.ReadInteger(kClient, "Last_run", Rounded_Day(now.addDays(-1)));
    ini.WriteString(kClient, "Last_run", QString::number(Rounded_Day(now)));

    // Written back only when nothing of the file can be lost by it.
    const QString name = QDir::toNativeSeparators(path);
    // The original text is parsed again for the section test below, because ini has just been
    // given a Last_run under Client and would no longer show that the file held none.
    if (file.damaged) {
        notes << name + QStringLiteral(" is not rewritten: its header does not match its content");
    } else if (!IniFile::FromText(file.text).HasSections()) {
        notes << name + QStringLiteral(" is not rewritten: it holds no section");
    } else if (!file.Protected && !file.lossless) {
        // This test concerns plain files only; a protected one goes on to be written whatever its
        // lossless flag says.
        notes << name + QStringLiteral(" is not rewritten: its text is not valid in its encoding");
    } else {
        QString error;
        // The file keeps its form: a protected one is written protected again, from the text split
        // into lines, and a plain one in the encoding it was read with. The protected writer
        // reports failure by an empty result, the plain one by false.
        const bool ok =
            file.Protected
                ? !Write_Protected_Config(path, ini.Text().split(QStringLiteral("\r\n")), &error)
                       .isEmpty()
                : Write_Plain_Config(path, ini.Text(), file.encoding, &error);
        if (!ok)
            notes << QStringLiteral("Last_run not written to ") + name + QStringLiteral(": ") +
                         error;
    }
    return notes;
}

QString Upload_Folder(const TClient_Context& ctx) {
    return QStringLiteral("https://") + ctx.WebSettings.Operator_Web_Host +
           QStringLiteral("/images/tmpUpFFace/");
}

QStringList Install_Trusted_Roots(const TClient_Context& ctx) {
    return Trust_Certificates(ctx.TrustedCertificates);
}

QStringList Trust_Certificates(const QString& file) {
    // The system's roots are the base of every call, so a later settings file without the key
    // trusts only them again.
    static bool changed = false;
    // With no file named and nothing replaced so far, Qt's default configuration stays untouched.
    // After a replacement an empty name has to go through, to take the earlier extra certificates
    // out again.
    if (file.trimmed().isEmpty() && !changed) return {};
    QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
    QStringList notes;
    if (!file.trimmed().isEmpty()) {
        const QString name = file.trimmed();
        const QString path = QDir::isAbsolutePath(name) ? name : platform::ResolvePath(name);
        // A file that is missing or holds no PEM certificate gives an empty list. That adds a
        // note, and the system's roots are still installed alone.
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(path, QSsl::Pem);
        if (extra.isEmpty())
            notes << QStringLiteral("no certificate read from ") + QDir::toNativeSeparators(path);
        roots += extra;
    }
    // Starting from the present default keeps its other TLS options; only the list of authorities
    // is replaced. Sockets that already exist keep the configuration they have.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(roots);
    QSslConfiguration::setDefaultConfiguration(tls);
    changed = true;
    return notes;
}

// Only the first line counts, and the code is what follows its first "=": "lang=lang_de" chooses
// "lang_de". A file that cannot be opened, a line without "=" or a blank value leaves current in
// force.
QString Custom_Language(const QString& folder, const QString& current) {
    QFile f(platform::ResolvePath(QStringLiteral("files\\cust_lang.txt"), folder));
    if (!f.open(QIODevice::ReadOnly)) return current;
    const QString text = Decode_Text(f.readAll()).text;
    // Stops at either line-end character, so both Windows and Unix endings work, as does a file
    // without a line end.
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QString first = text.left(end);
    const qsizetype eq = first.indexOf(u'=');
    const QString value = eq < 0 ? QString() : first.mid(eq + 1);
    return value.trimmed().isEmpty() ? current : value;
}

void Log_Start_Note(const QString& text) {
    // Without a message log the note is dropped.
    if (!Message_Log()) return;
    // Date and time are taken from one reading of the clock, so they cannot disagree around
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale loc;
    Log_Add_Line(loc.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
                 loc.toString(now.time(), QLocale::LongFormat) + QStringLiteral(" !! ") + text);
}

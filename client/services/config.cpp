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

TClient ClientConfig;
TClientUrls ClientUrls;
TWebSettings WebSettings;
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
QString Protocol_Version = QStringLiteral("5");
QString QuickHelp_Delay;
QString MainUrlToLikeShare;
QString MainGpUrlToLikeShare;
QStringList sMembershipNames;
int Color_row_a_0 = 0xFFFFFF;
int Color_row_a_1 = 0xFFFFFF;
int Color_msg_error = 0xFFFFFF;
int Color1 = 0x814521;
bool Config_Protected = false;
int Previous_Run = 0;
QString TrustedCertificates;
QString ReferSecureCode;

namespace {

const QString kClient = QStringLiteral("Client");
const QString kConstants = QStringLiteral("Constants");
const QString kColors = QStringLiteral("Colors");
const QString kUrls = QStringLiteral("URLs");

int Hex_Digit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

// A colour setting: a text that is not hexadecimal gives the setting's default.
int Read_Color(const IniFile& ini, const QString& key, const QString& def) {
    bool ok = false;
    const int c = Hex_To_Color(ini.ReadString(kColors, key, def), &ok);
    return ok ? c : Hex_To_Color(def);
}

}  // namespace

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
    const double days =
        double(epoch.daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
    const double whole = std::floor(days);
    const double part = days - whole;
    if (part > 0.5) return int(whole) + 1;
    if (part < 0.5) return int(whole);
    return std::fmod(whole, 2.0) == 0.0 ? int(whole) : int(whole) + 1;
}

QStringList Load_Settings(const QString& path, const QDateTime& now) {
    QStringList notes;
    const ConfigText file = Read_Config_Text(path);
    Config_Protected = file.Protected;
    IniFile ini = IniFile::FromText(file.text);

    ClientConfig.Name = ini.ReadString(kClient, "Name", "VZD");
    ClientConfig.Designation = ini.ReadString(kClient, "Designation", "Morvelant");
    ClientConfig.Back_Color = ini.ReadString(kClient, "Back_Color", "00FF00");
    ClientConfig.Domain_name = ini.ReadString(kClient, "Domain_name", kDefaultDomainName);
    Lang = ini.ReadString(kClient, "Lang", "lang_en");
    GameAddress = ini.ReadString(kClient, "GameAddress", kDefaultGameAddress);
    GamePort = ini.ReadString(kClient, "GamePort", "9000");
    Signup_Domain = ini.ReadString(kClient, "Domain_name", kDefaultSignupDomain);

    supportDomain = ini.ReadString(kConstants, "supportDomain", kDefaultSupportDomain);
    Max_Tables = ini.ReadInteger(kConstants, "Max_Tables", 2);
    Max_Tournaments = ini.ReadInteger(kConstants, "Max_Tournaments", 50);
    Currency_create = ini.ReadString(kConstants, "Currency_create", "XJQ");
    Free_Version = ini.ReadBool(kConstants, "FREE_VERSION", false);
    SkinFile = ini.ReadString(kConstants, "SkinFile", "picfiles.dat");
    Protocol_Version = ini.ReadString(kConstants, "PROTOCOL", "5");
    sMembershipNames =
        ini.ReadString(kConstants, "sMembershipNames", "").split(u' ', Qt::SkipEmptyParts);
    QuickHelp_Delay = ini.ReadString(kConstants, "QuickHelp_Delay", "");
    MainUrlToLikeShare = ini.ReadString(kConstants, "MainUrlToLikeShare", "");
    MainGpUrlToLikeShare = ini.ReadString(kConstants, "MainGpUrlToLikeShare", "");
    TrustedCertificates = ini.ReadString(kConstants, "TrustedCertificates", "");
    ReferSecureCode = ini.ReadString(QStringLiteral("Web"), "ReferSecureCode", "");

    Color_row_a_0 = Read_Color(ini, "row_a_0", "ffffff");
    Color_row_a_1 = Read_Color(ini, "row_a_1", "ffffff");
    Color_msg_error = Read_Color(ini, "msg_error", "ffffff");
    Color1 = Read_Color(ini, "Color1", "214581");

    TClientUrls& u = ClientUrls;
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

    const TWebSettings webDefaults;
    TWebSettings& web = WebSettings;
    const auto webKey = [&ini](const char* key, const QString& def) {
        return ini.ReadString(QStringLiteral("Web"), QLatin1StringView(key), def);
    };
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

    Previous_Run = ini.ReadInteger(kClient, "Last_run", Rounded_Day(now.addDays(-1)));
    ini.WriteString(kClient, "Last_run", QString::number(Rounded_Day(now)));

    // Written back only when nothing of the file can be lost by it.
    const QString name = QDir::toNativeSeparators(path);
    if (file.damaged) {
        notes << name + QStringLiteral(" is not rewritten: its header does not match its content");
    } else if (!IniFile::FromText(file.text).HasSections()) {
        notes << name + QStringLiteral(" is not rewritten: it holds no section");
    } else if (!file.Protected && !file.lossless) {
        notes << name + QStringLiteral(" is not rewritten: its text is not valid in its encoding");
    } else {
        QString error;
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

QString Upload_Folder() {
    return QStringLiteral("https://") + WebSettings.Operator_Web_Host +
           QStringLiteral("/images/tmpUpFFace/");
}

QStringList Install_Trusted_Roots() {
    return Trust_Certificates(TrustedCertificates);
}

QStringList Trust_Certificates(const QString& file) {
    // The system's roots are the base of every call, so a later settings file without the key
    // trusts only them again.
    static bool changed = false;
    if (file.trimmed().isEmpty() && !changed) return {};
    QList<QSslCertificate> roots = QSslConfiguration::systemCaCertificates();
    QStringList notes;
    if (!file.trimmed().isEmpty()) {
        const QString name = file.trimmed();
        const QString path = QDir::isAbsolutePath(name) ? name : platform::ResolvePath(name);
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(path, QSsl::Pem);
        if (extra.isEmpty())
            notes << QStringLiteral("no certificate read from ") + QDir::toNativeSeparators(path);
        roots += extra;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(roots);
    QSslConfiguration::setDefaultConfiguration(tls);
    changed = true;
    return notes;
}

QString Custom_Language(const QString& folder, const QString& current) {
    QFile f(platform::ResolvePath(QStringLiteral("files\\cust_lang.txt"), folder));
    if (!f.open(QIODevice::ReadOnly)) return current;
    const QString text = Decode_Text(f.readAll()).text;
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const QString first = text.left(end);
    const qsizetype eq = first.indexOf(u'=');
    const QString value = eq < 0 ? QString() : first.mid(eq + 1);
    return value.trimmed().isEmpty() ? current : value;
}

void Log_Start_Note(const QString& text) {
    if (!Message_Log()) return;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale loc;
    Log_Add_Line(loc.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ") +
                 loc.toString(now.time(), QLocale::LongFormat) + QStringLiteral(" !! ") + text);
}

// The lobby's embedded pages: the news banner, the social sign-up panel with its page log and
// login step, the like entry with its authorisation in the popup browser, and the like box.
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QPushButton>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include "client/dialogs/like_panel.h"
#include "client/dialogs/refer_a_friend_form.h"
#include "client/dialogs/web_browser_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/web_texts.h"
#include "client/services/config.h"
#include "client/services/shared_routines.h"
#include "client/tournament/tournament_form.h"
#include "platform/http_download.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/web_view.h"

namespace {

const QString kStars56 = QString(56, u'*') + u' ';
const QString kStars57 = QString(57, u'*') + u' ';

// A port left out counts as 443 for https and 80 otherwise, so an https address with ":443" and
// the same one without it have one origin.
bool Same_Origin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == u"https" ? 443 : 80) == b.port(b.scheme() == u"https" ? 443 : 80);
}

// QUrl keeps schemes in lower case, so the exact comparison also accepts an address typed as
// "HTTP". Other schemes, such as file or javascript, are refused.
bool Web_Address(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https");
}

// Addresses in the log and on the console without their query or fragment: they may carry tokens.
QString Bare(const QUrl& url) {
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

// The body is tested first because a document may have none, and the script would then stop with
// an error.
const char kNoBorder[] =
    "if (document.body) { document.body.style.borderStyle = 'none';"
    " document.body.setAttribute('scroll', 'no'); document.body.style.overflow = 'hidden'; }";

// The search goes through nested children as well. A null object, an unknown name or a child of
// another type gives null, so callers test the result.
template <class T>
T* Child(QObject* o, const char* name) {
    return o ? o->findChild<T*>(QLatin1StringView(name)) : nullptr;
}

}  // namespace

// ----------------------------------------------------------------------------------------------
// News banner

void Tlobby_form1::Start_Web_Panels() {
    // A missing window or browser returns before the started flag is set, so a later call can
    // still load the banner.
    if (Web_Panels_Started || !Window || !Window->WebBrowser1) return;
    // The browser engine's start holds the event loop for a moment: it waits until the
    // servers' lines pause and every received line is handled (at most two minutes), so no
    // line or answer waits behind it.
    constexpr qint64 kQuietMs = 500, kLongestWaitMs = 120000;
    const qint64 now = Tick_Count();
    // The first request's time is kept through the retries, so the two-minute limit runs from that
    // request and not from the latest attempt. Zero means nobody has asked yet.
    if (Web_Start_Asked == 0) Web_Start_Asked = now;
    const bool busy = now - Session->Last_Socket_Read < kQuietMs || Session->Lines_Waiting();
    if (busy && now - Web_Start_Asked < kLongestWaitMs) {
        // The flag allows one pending retry at a time; further calls during the wait return
        // without adding timers. The retry clears it first, so it can queue the next one itself.
        if (!std::exchange(Web_Start_Queued, true))
            QTimer::singleShot(kQuietMs, this, [this] {
                Web_Start_Queued = false;
                Start_Web_Panels();
            });
        return;
    }
    // From here on later calls return at the top, whether or not the address below can be loaded.
    Web_Panels_Started = true;
    // An address already waiting in Banner_Next takes precedence over the default header page.
    const QUrl url = Banner_Next.isValid()
                         ? Banner_Next
                         : QUrl(Context().ClientConfig.Domain_name + QStringLiteral("/header/index.php"));
    if (!Web_Address(url)) return;
    Banner_Loaded = false;
    Window->WebBrowser1->Navigate(url);
}

// The answer is false in both cases: the banner view stays on its page, and an accepted click is
// opened outside it.
bool Tlobby_form1::WebBrowser1BeforeNavigate2(platform::TWebView*, const QUrl& url, bool mainFrame,
                                              bool userClick) {
    // The lobby's own load never comes here; a page's scripts cannot pass for it.
    // Only a page the player clicked goes to the default browser, and only a web address.
    if (mainFrame && userClick && Web_Address(url)) {
        Open_Web_Page(url.toString());
    } else {
        qInfo().noquote() << "banner: navigation cancelled" << Bare(url);
    }
    return false;
}

platform::TWebView* Tlobby_form1::WebBrowser1NewWindow2() {
    // A replaced popup browser goes; the new one only hands its first address on.
    if (BannerPopupBrowser) BannerPopupBrowser->deleteLater();
    // The view stays hidden because it exists just to learn the address the new window asks for.
    // Its handler may hold the bare pointer, since the handler is stored in the view itself.
    auto* popup = new platform::TWebView(this);
    popup->hide();
    popup->BeforeNavigate = [popup](const platform::TWebView::TNavigation& n) {
        // Windows open only from the player's gesture (the profile refuses scripted ones).
        if (n.Main_Frame && Web_Address(n.Url) && !popup->property("used").toBool()) {
            popup->setProperty("used", true);
            Open_Web_Page(n.Url.toString());
        } else {
            qInfo().noquote() << "banner window: navigation cancelled" << Bare(n.Url);
        }
        return false;
    };
    BannerPopupBrowser = popup;
    return popup;
}

void Tlobby_form1::WebBrowser1DocumentComplete(platform::TWebView* browser) {
    if (browser) browser->Run_Script(QString::fromLatin1(kNoBorder));
}

// ----------------------------------------------------------------------------------------------
// Social sign-up

namespace {

// Builds the panel's contents on the first call and finds the browser by its object name on later
// ones, so the layout and the connections are made once. Returns null when the form has no such
// panel.
platform::TWebView* Signup_Browser(Tlobby_form1* form) {
    QWidget* panel = Child<QWidget>(form, "spSkinPanelFacebook");
    if (!panel) return nullptr;
    if (auto* b = Child<platform::TWebView>(panel, "WebBrowser2")) return b;
    auto* box = new QVBoxLayout(panel);
    box->setContentsMargins(8, 4, 8, 15);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel(form->GetLangText(QStringLiteral("sLabelFacebookLogin")), panel);
    label->setObjectName(QStringLiteral("spSkinStdLabelFacebook"));
    label->setTextFormat(Qt::PlainText);
    top->addWidget(label, 1);
    auto* close = new QPushButton(QStringLiteral("X"), panel);
    close->setObjectName(QStringLiteral("ImageBtnCloseFacebook"));
    close->setFixedSize(22, 22);
    close->setCursor(Qt::PointingHandCursor);
    QObject::connect(close, &QPushButton::clicked, form,
                     [form] { form->ImageBtnCloseFacebookClick(); });
    top->addWidget(close);
    box->addLayout(top);
    auto* browser = new platform::TWebView(panel);
    browser->setObjectName(QStringLiteral("WebBrowser2"));
    box->addWidget(browser, 1);
    // The page's text and markup arrive through callbacks, by which time the browser may be gone.
    // The guarded pointer turns null then, and the reading ends.
    QPointer<platform::TWebView> guard(browser);
    // Frames inside the page load freely; only main-frame navigations are put to the form, which
    // watches for the return to the home address.
    browser->BeforeNavigate = [form](const platform::TWebView::TNavigation& n) {
        return !n.Main_Frame || form->WebBrowser2BeforeNavigate2(n.Url);
    };
    browser->NewWindow = [](const QUrl&) -> platform::TWebView* { return nullptr; };
    browser->DocumentComplete = [form, guard](const QUrl& url, bool) {
        if (!guard) return;
        // The text is fetched first and the markup inside its callback, so the form's handler runs
        // once with both. The address is the one captured at completion.
        guard->Page_Text([form, guard, url](const QString& text) {
            if (!guard) return;
            guard->Page_Html([form, url, text](const QString& html) {
                form->WebBrowser2DocumentComplete(url, text, html);
            });
        });
    };
    return browser;
}

}  // namespace

// Prepares the panel and loads the sign-up page without showing the panel here;
// WebBrowser2DocumentComplete shows it when a login page appears.
void Tlobby_form1::SignUp1Click() {
    QWidget* panel = Child<QWidget>(this, "spSkinPanelFacebook");
    platform::TWebView* browser = Signup_Browser(this);
    if (!panel || !browser) return;
    panel->resize(860, 550);
    // Centred across and a quarter of the spare height down: a lobby of 1260 by 950 puts the panel
    // at 200, 100.
    panel->move((width() - 860) / 2, (height() - 550) / 4);
    if (!Lobby_Activated) Sending_socket(QStringLiteral("POPUPINFO"));
    // The log, its page count and the done flag start afresh, so token lines of an earlier attempt
    // are not read as this one's.
    MemoDataFB.clear();
    MemoDataFB_Pages = 0;
    FBSignupDone = false;
    browser->Navigate(QUrl(Context().ClientConfig.Domain_name + Context().ClientUrls.PageSignupFacebookLink));
}

// The mark stays with the line: FBLoginClick reads marked lines only, while Save_Page_Log goes
// through both kinds.
void Tlobby_form1::Log_Page_Line(const QString& text, bool trusted) {
    MemoDataFB.append({text, trusted});
}

bool Tlobby_form1::WebBrowser2BeforeNavigate2(const QUrl& url) {
    // Only the exact home address, with its closing slash, is stopped. The same address with a
    // query or a path loads as usual.
    if (url.toString() != Context().ClientConfig.Domain_name + u'/') return true;
    // The sign-up page is done and sends the player home: the login step is due instead.
    FBSignup_LoginDue = true;
    Log_Page_Line(kStars56);
    Log_Page_Line(QStringLiteral(" Abortada carga de - ") + Bare(url));
    Log_Page_Line(kStars57);
    // The blank page is loaded from the event loop, after this navigation has been answered, not
    // from within it. Its completion gives WebBrowser2DocumentComplete the occasion to run the
    // login step now due. With the browser as context, the call is dropped if the browser is
    // destroyed first.
    if (auto* b = Child<platform::TWebView>(this, "WebBrowser2"))
        QTimer::singleShot(0, b, [b] { b->Navigate(QUrl(QStringLiteral("about:blank"))); });
    return false;
}

// Runs for each completed page: logs it under a numbered heading, shows or hides the panel by
// address, then scans the new lines for an error, token lines or a due login. FBSignupDone ends
// the scanning for later pages until SignUp1Click clears it.
void Tlobby_form1::WebBrowser2DocumentComplete(const QUrl& url, const QString& text,
                                               const QString& html) {
    QWidget* panel = Child<QWidget>(this, "spSkinPanelFacebook");
    const QString address = url.toString();
    const QString home = Context().ClientConfig.Domain_name + u'/';
    if (address.contains(QStringLiteral("/connect/xd_arbiter/")) && panel) panel->hide();
    // Only the operator's own pages may hand over the token lines.
    const bool trusted = Same_Origin(url, QUrl(Context().ClientConfig.Domain_name));
    ++MemoDataFB_Pages;
    Log_Page_Line(QString());
    Log_Page_Line(kStars56);
    Log_Page_Line(QString::number(MemoDataFB_Pages) + QStringLiteral(" - ") + Bare(url));
    Log_Page_Line(kStars57);
    Log_Page_Line(QString());
    // These two sizes bracket the lines of this page. Even an empty text splits into one empty
    // line, so the scan below has at least one step and a due login also runs on a blank page.
    const qsizetype before = MemoDataFB.size();
    for (const QString& line : text.split(u'\n')) Log_Page_Line(line, trusted);
    const qsizetype after = MemoDataFB.size();
    if (url.path().endsWith(QStringLiteral("/login.php")) && url.hasQuery() && panel) {
        // The social network asks for the player's credentials.
        panel->show();
        panel->raise();
    }
    if (!FBSignupDone) {
        const QString tokenKey =
            QStringLiteral("[fb_") + Context().WebSettings.FacebookSignupAppId + QStringLiteral("_access_token]");
        // Goes from the page's last line back to the blank line before its first. With an empty
        // log and three lines of text, before is 5 and after is 8, so i runs from 7 down to 4.
        // Lines appended during the scan lie beyond after and are not visited.
        for (qsizetype i = std::max<qsizetype>(after - 1, 0); i >= std::max<qsizetype>(before - 1, 0);
             --i) {
            // The text is copied because Log_Page_Line appends to the same list below, which may
            // move its elements.
            const QString line = MemoDataFB[i].Text;
            FBSignup_Error = line.contains(QStringLiteral("(error_signup_fb)"));
            // Setting the done flag at once keeps a second error line on the page from asking
            // again.
            if (FBSignup_Error && !FBSignupDone) {
                FBSignupDone = true;
                // The question waits for the event loop, because a modal dialog here would hold up
                // this handler in the middle of its scan.
                QTimer::singleShot(0, this, [this] {
                    const int answer = platform::ShowMessageDialog(
                        platform::DialogKind::Error, Context().ClientConfig.Designation,
                        GetLangText(QStringLiteral("SYourSignUpWithFBFailed2"))
                            .replace(QStringLiteral(".."), QStringLiteral("\n")),
                        {platform::kYes, platform::kNo}, this);
                    if (answer == platform::kYes)
                        Open_Web_Page(Context().ClientConfig.Domain_name + Context().ClientUrls.PageSignupFacebookLink);
                });
            }
            if ((line.contains(tokenKey) || line.contains(QStringLiteral("[locale]"))) && panel)
                panel->hide();
            // The due login does not depend on the line's content, so it runs at the first step of
            // the scan. Clearing the flag at the end keeps the remaining steps from repeating it.
            if (FBSignup_LoginDue) {
                Log_Page_Line(kStars56);
                Log_Page_Line(QStringLiteral(" Entrando a procedimiento de Login ..... "));
                Log_Page_Line(kStars57);
                if (panel) panel->hide();
                // The markup is logged before FBLoginClick because the login name is read from an
                // element's id, which the plain text does not contain.
                for (const QString& l : html.split(u'\n')) Log_Page_Line(l, trusted);
                if (FBFlag != u"1") FBLoginClick();
                FBSignupDone = true;
                // Saved after the login step, when FBAccessToken is known, so lines holding its
                // value under another name are left out too.
                Save_Page_Log();
                FBSignup_LoginDue = false;
            }
            if (address.trimmed().toUpper() == home.toUpper()) {
                // An empty marker is ruled out first, since every line contains the empty string.
                // Once the marker is seen, FBSite_Seen stays set for the remaining lines.
                if (!Context().WebSettings.Site_Footer_Marker.isEmpty() &&
                    line.contains(Context().WebSettings.Site_Footer_Marker))
                    FBSite_Seen = true;
                if (FBSite_Seen && !FBSignupDone) {
                    if (panel) panel->hide();
                    for (const QString& l : html.split(u'\n')) Log_Page_Line(l, trusted);
                    Save_Page_Log();
                    if (FBFlag != u"1") FBLoginClick();
                    FBSignupDone = true;
                }
            }
            if (i == 0) break;
        }
    }
    if (address.trimmed().toUpper() == home.toUpper() && panel) panel->hide();
}

// Turns the page log into a login: takes the trusted lines, lets Read_Signup_Lines pick the
// values, and sends LOGIN when both user id and token are there.
void Tlobby_form1::FBLoginClick() {
    FBUserId.clear();
    FBUserName.clear();
    FBAccessToken.clear();
    QStringList trusted;
    for (const TPage_Log_Line& l : MemoDataFB)
        if (l.Trusted) trusted << l.Text;
    const TSignup_Data d = Read_Signup_Lines(trusted, Context().WebSettings.FacebookSignupAppId);
    FBAccessToken = d.Access_Token;
    FBUserId = d.User_Id;
    FBUserName = d.User_Name;
    // The previous locale stays when the page printed none; Show_FBLike takes the panel width from
    // it.
    if (!d.Locale.isEmpty()) FBLocale = d.Locale;
    // Set before the values are tested: from here the page handler does not call this again, and
    // ImgLikeClick returns at its start.
    FBFlag = QStringLiteral("1");
    Log_Page_Line(kStars56);
    Log_Page_Line(QStringLiteral("FBUserID: ") + FBUserId);
    Log_Page_Line(kStars57);
    if (FBUserId.isEmpty() || FBAccessToken.isEmpty()) return;
    // The fields are parted by single blanks, so a blank inside a value would shift the ones after
    // it. Read_Signup_Lines therefore empties any id or token that contains whitespace.
    Session->Send_Login(QStringLiteral("LOGIN XXX ") + FBUserId + u' ' + Context().ClientConfig.Name + u' ' +
                        FBFlag.trimmed() + u' ' + FBAccessToken);
}

void Tlobby_form1::Save_Page_Log() {
    // QSaveFile writes to a temporary file and replaces the old log at commit, so a failed write
    // leaves the previous log whole.
    QSaveFile f(platform::ResolvePath(QStringLiteral("LogWebBrowser2.txt")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    for (const TPage_Log_Line& l : MemoDataFB) {
        // No token reaches the file.
        if (Holds_Token(l.Text) || (!FBAccessToken.isEmpty() && l.Text.contains(FBAccessToken)))
            continue;
        f.write(l.Text.toUtf8() + '\n');
    }
    f.commit();
}

void Tlobby_form1::ImageBtnCloseFacebookClick() {
    for (const char* name : {"spSkinPanelFacebook", "spSkinPanelWaitFacebook"})
        if (auto* p = Child<QWidget>(this, name)) p->hide();
}

// ----------------------------------------------------------------------------------------------
// Like entry and authorisation

void Tlobby_form1::ImgLikeClick(QWidget* sender) {
    // There are three outcomes from here: nothing after a sign-up login, the like box at once when
    // a token is held, or a new authorisation in the popup browser. The last one continues in
    // FBBrowserDocumentComplete.
    if (FBFlag == u"1") return;
    QWidget* owner = sender ? sender->window() : this;
    if (Context().WebSettings.FacebookAppKey.isEmpty()) {
        platform::ShowMessageDialog(
            platform::DialogKind::Information, Context().ClientConfig.Designation,
            QStringLiteral("Please provide a valid application ID for the client component"), {},
            this);
        return;
    }
    if (FBConnected && !FBAccessToken.isEmpty()) {
        // The lobby likes the main address; any other window uses the current share address.
        Show_FBLike(owner, owner == this ? Context().MainUrlToLikeShare : ShareUrlFb);
        return;
    }
    if (!frmWebBrowserF2) return;
    // Remembers that a share was wanted, so FB_Token_Received can go on with it once the
    // authorisation succeeds.
    if (FBLikeRequested) FBShare_Due = true;
    platform::TWebView* browser = frmWebBrowserF2->New_Browser();
    browser->DocumentComplete = [this, browser](const QUrl& url, bool) {
        FBBrowserDocumentComplete(browser, url);
    };
    frmWebBrowserF2->resize(860, 530);
    frmWebBrowserF2->setWindowTitle(GetLangText(QStringLiteral("sLabelFacebookLogin")));
    // The authorisation code road with PKCE: no secret leaves the client, and only the exact
    // redirect address with this state is read.
    FB_Auth_State = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Two identifiers of 32 hex digits give 64 characters, within the 43 to 128 that PKCE
    // requires.
    FB_Auth_Verifier = QUuid::createUuid().toString(QUuid::Id128) +
                       QUuid::createUuid().toString(QUuid::Id128);
    // Without the encoding, a "&" or "=" inside a value would be read as part of the query. The
    // challenge goes in as it is, because base64url uses only characters a query may hold.
    auto e = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QString site = Context().WebSettings.Facebook_Site;
    while (site.endsWith(u'/')) site.chop(1);
    const QString address = site + QStringLiteral("/dialog/oauth?client_id=") +
                            e(Context().WebSettings.FacebookAppKey) + QStringLiteral("&redirect_uri=") +
                            e(Context().WebSettings.Facebook_Redirect) +
                            QStringLiteral("&response_type=code&scope=public_profile&state=") +
                            e(FB_Auth_State) + QStringLiteral("&code_challenge=") +
                            Pkce_Challenge(FB_Auth_Verifier) +
                            QStringLiteral("&code_challenge_method=S256");
    browser->Navigate(QUrl(address));
    frmWebBrowserF2->show();
    frmWebBrowserF2->raise();
}

// Sees every page of the popup, the service's own login steps included; those match neither the
// share page nor the redirect address and pass without effect.
void Tlobby_form1::FBBrowserDocumentComplete(platform::TWebView* browser, const QUrl& url) {
    const QString address = url.toString();
    if (address.contains(QStringLiteral("sharer/sharer.php")) && frmWebBrowserF2) {
        frmWebBrowserF2->show();
        if (browser) browser->show();
        return;
    }
    // An empty state means no authorisation is pending, for instance when the redirect page
    // completes again after its answer was taken.
    if (FB_Auth_State.isEmpty()) return;
    const QUrl redirect(Context().WebSettings.Facebook_Redirect);
    // Query and fragment are left out of the comparison because they carry the answer itself.
    if (url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) !=
        redirect.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment))
        return;
    // A service without the code road answers with the token itself.
    if (const auto token = Authorisation_Token(url, Context().WebSettings.Facebook_Redirect, FB_Auth_State)) {
        FB_Token_Received(*token);
        return;
    }
    const std::optional<QString> code =
        Authorisation_Code(url, Context().WebSettings.Facebook_Redirect, FB_Auth_State);
    if (!code) {
        qInfo().noquote() << "authorisation answer refused:" << Bare(url);
        return;
    }
    // State and verifier are used up before the request goes out, so a second completion of the
    // redirect page cannot send the same code again.
    const QString verifier = std::exchange(FB_Auth_Verifier, QString());
    FB_Auth_State.clear();
    QString graph = Context().WebSettings.Facebook_Graph;
    while (graph.endsWith(u'/')) graph.chop(1);
    const QUrl exchange(graph + QStringLiteral("/oauth/access_token"));
    if (!platform::TWebView::Address_Allowed(exchange)) return;
    QNetworkRequest request(exchange);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    // After 30 seconds without progress the reply finishes with an error and takes the refusal
    // path below.
    request.setTransferTimeout(30000);
    auto e = [](const QString& v) { return QUrl::toPercentEncoding(v); };
    const QByteArray form = "client_id=" + e(Context().WebSettings.FacebookAppKey) + "&redirect_uri=" +
                            e(Context().WebSettings.Facebook_Redirect) + "&code=" + e(*code) +
                            "&code_verifier=" + e(verifier);
    QNetworkReply* reply = platform::Network().post(request, form);
    QPointer<Tlobby_form1> self(this);
    connect(reply, &QNetworkReply::finished, this, [self, reply] {
        reply->deleteLater();
        // An answer that is not a JSON object becomes an empty one, so its token is empty and the
        // check below refuses it.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QString token = answer.value(QStringLiteral("access_token")).toString();
        if (!self) return;
        if (reply->error() != QNetworkReply::NoError || token.isEmpty() ||
            token.contains(QRegularExpression(QStringLiteral("\\s")))) {
            qInfo().noquote() << "authorisation: no token from the exchange";
            return;
        }
        self->FB_Token_Received(token);
    });
}

// Both roads end here, with a token from the redirect address or from the code exchange. State and
// verifier are cleared, which closes the attempt.
void Tlobby_form1::FB_Token_Received(const QString& token) {
    FB_Auth_State.clear();
    FB_Auth_Verifier.clear();
    FBAccessToken = token;
    if (frmWebBrowserF2) frmWebBrowserF2->hide();
    // Must be set before the Show_FBLike calls, which would otherwise show the plain image instead
    // of the like box.
    FBConnected = true;
    Show_FBLike(this, QString());
    for (const auto& t : ListTournaments)
        if (t) Show_FBLike(t.data(), t->Like_Query);
    if (frmReferAFriend) frmReferAFriend->FB_Connected();
    // The mark is cleared before the call, so one authorisation continues at most one share.
    if (std::exchange(FBShare_Due, false)) ImgFbShareClick(nullptr);
}

void Tlobby_form1::Show_FBLike(QWidget* form, const QString& url) {
    // The lobby's own panel, or the one the window offers through its interface.
    TLike_Panel* panel = nullptr;
    // A null form counts as the lobby. A window that does not offer TLike_Window leaves the panel
    // null, and nothing is shown.
    if (!form || form == this)
        panel = Child<TLike_Panel>(this, "spSkinPanelFBLike");
    else if (auto* window = dynamic_cast<TLike_Window*>(form))
        panel = window->Like_Panel();
    if (!panel) return;
    // The image is made on the first call for a panel and kept for the next ones.
    if (!panel->Image()) panel->Set_Image(Make_Like_Image(panel));
    const int width = Like_Panel_Width(FBLocale);
    if (!FBConnected)
        panel->Show_Image(width);
    else
        Build_LikeBox(panel->Show_Box(width), url.isEmpty() ? Context().MainUrlToLikeShare : url);
}

void Tlobby_form1::Build_LikeBox(platform::TWebView* browser, const QString& url) {
    if (browser) browser->Load_Html(Like_Box_Html(Context().WebSettings.Operator_Web_Host, url).join(u'\n'));
}

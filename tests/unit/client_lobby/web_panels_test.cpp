// The lobby's web panels in process, with the real browser engine, against the test server's
// operator site and social-network stand-in on 127.0.0.1: the banner, the social sign-up, the
// like authorisation with a Facebook share, the lobby's share popup and the upload.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

#include "client/dialogs/share_form.h"
#include "client/dialogs/web_browser_form.h"
#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/web_texts.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/table/table_form.h"
#include "client/table/window_history_form.h"
#include "client/tournament/tournament_form.h"
#include "common/users_file.h"
#include "platform/file_dialogs.h"
#include "platform/paths.h"
#include "platform/web_view.h"
#include "page_answer.h"
#include "test_server_process.h"

// Stands for the system browser: records what the client hands it.
class Opener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void open(const QUrl& url) { Opened << url; }
};

namespace {

constexpr int kWait = 60000;  // the browser engine's first start is slow on a loaded machine

const char kGameSignup[] =
    "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore PROMOINFO\n"
    "expect PROTOCOL 4\n"
    "timeout 100\n"
    "match LOGIN XXX 1000123456 VZD 1 (?P<token>EAAT[0-9a-f]+)\n"
    "send ACCEPTED newplayer 77\n"
    "stay-open\n";
const char kQuietGame[] = "ignore .*\nstay-open\n";

class WebPanels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_web_panels";
        static char* argv[] = {name, nullptr};
        // Only 127.0.0.1; headless without a GPU; as root without the engine's sandbox.
        qputenv("ZENTAK_WEB_LOCAL_ONLY", "1");
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (!qApp) new QApplication(argc, argv);
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
    }

    void Start(const char* game, const char* list = kQuietList, const QStringList& more = {}) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        QDir().mkpath(root + "files");
        QDir().mkpath(root + "images");
        // The login dialog's sign-up picture, as the program folder holds it.
        QFile::copy(QStringLiteral(ZENTAK_CLIENT_DIR) + "/images/fb_login.png",
                    root + "images/fb_login.png");
        QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + "/lang_en.txt", root + "files/lang_en.txt");
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        // The operator's site over TLS, as the real one: the views trust its test CA only
        // through the client's setting.
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", list}, {"game", game}},
                                 {{"social", dir.path()}}, {"/gone/* status=404"},
                                 Test_Server::Https("op", dir.path(), dir.path() + "/tls") +
                                     QStringList{"--web-standin", "op=social"} + more));
        op = "https://localhost:" + QString::number(server.Port("op"));
        social = "http://127.0.0.1:" + QString::number(server.Port("social"));
        QFile config(root + "files/Config.Dat");
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(("[Client]\nLang=lang_en\nName=VZD\nDesignation=Morvelant\nDomain_name=" + op +
                      "\n\n[Constants]\nTrustedCertificates=" + server.Ca() +
                      "\nMainUrlToLikeShare=https://club.test/?a=1&b=2 3\n"
                      "MainGpUrlToLikeShare=https://club.test/g#ñ\n\n"
                      "[URLs]\nPageSignupFacebookLink=/signup_fb.php\n"
                      "PageShareTourneyLink=/tourney.php?id=\n\n"
                      "[Web]\nOperator_Web_Host=localhost:" +
                      QString::number(server.Port("op")) +
                      "\nFacebookAppKey=1234567890123456\nFacebookSignupAppId=123456789012345\n"
                      "Facebook_Site=" + social + "\nFacebook_Graph=" + social + "\nFacebook_Redirect=" + social +
                      "/connect/login_success.html\nTwitter_Site=" + social +
                      "\nGooglePlus_Site=" + social + "\n")
                         .toUtf8());
        config.close();
        QFile ipdev(root + "files/ipdev.txt");
        ASSERT_TRUE(ipdev.open(QIODevice::WriteOnly));
        ipdev.write("127.0.0.1," + QByteArray::number(server.Port("balancer")) + ",,\n");
        ipdev.close();
        platform::SetProgramFolder(root);
        QDir::setCurrent(root);
        QDesktopServices::setUrlHandler("http", &opener, "open");
        QDesktopServices::setUrlHandler("https", &opener, "open");
        frmLogs = new TfrmLogs;
        lobby_form1 = new Tlobby_form1;
        lobby_form1->FormCreate();
        login = new Tlogin;
        frmWebBrowserF2 = new TfrmWebBrowserF2;
        frmShareOnSocialNetworks = new TfrmShareOnSocialNetworks;
    }

    void TearDown() override {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
        delete frmShareOnSocialNetworks;
        frmShareOnSocialNetworks = nullptr;
        delete frmWebBrowserF2;
        frmWebBrowserF2 = nullptr;
        delete login;
        login = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }

    // The page text of a view, read again until it holds what is awaited.
    static bool Page_Shows(platform::TWebView* view, const QString& text) {
        return Page_Holds(view, &platform::TWebView::Page_Text, text, kWait);
    }

    // A click at the control's place in its window: a control under another one fails.
    static void Click_At(QWidget* control) {
        ASSERT_TRUE(control && control->isVisible());
        QWidget* top = control->window();
        const QPoint p = control->mapTo(top, control->rect().center());
        QWidget* hit = top->childAt(p);
        ASSERT_TRUE(hit == control || control->isAncestorOf(hit))
            << control->objectName().toStdString() << " is covered by "
            << (hit ? hit->objectName().toStdString() : "nothing");
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, p));
    }

    static void Click(platform::TWebView* view, QPoint at) {
        QWidget* target = view->View()->focusProxy() ? view->View()->focusProxy() : view->View();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }

    static void Run(platform::TWebView* view, const QString& script) {
        view->View()->page()->runJavaScript(script);
    }

    QStringList Social_Requests(const char* path) const {
        QStringList found;
        for (const QString& p : server.Requests("social"))
            if (p.startsWith(QLatin1StringView(path))) found << p;
        return found;
    }

    static QString Item(const QString& path, const char* key) {
        return QUrlQuery(QUrl(path).query(QUrl::FullyEncoded))
            .queryItemValue(QLatin1StringView(key), QUrl::FullyDecoded);
    }

    // The social network's login page in a view: the player types and sends the form.
    static bool Sign_In(platform::TWebView* view) {
        if (!Page_Shows(view, "Password")) return false;
        Run(view,
            "document.getElementById('email').value = 'p@club.test';"
            "document.getElementById('pass').value = 'secret';"
            "document.getElementById('login_form').submit();");
        return true;
    }

    QTemporaryDir dir;
    QString root, op, social;
    Test_Server server;
    Opener opener;
};

TEST_F(WebPanels, BannerShowsItsPageAndClicksOpenOutside) {
    ASSERT_NO_FATAL_FAILURE(Start(kQuietGame));
    platform::TWebView* banner = lobby_form1->Window->WebBrowser1;
    ASSERT_TRUE(Page_Shows(banner, "Spring series"));
    // The list request went out before the banner was asked for.
    EXPECT_TRUE(server.All("list").contains("LIST POKER 0 0"));

    Click(banner, QPoint(200, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.Opened.isEmpty(); }, kWait));
    EXPECT_EQ(opener.Opened.value(0).toString(), op + "/news.html");
    EXPECT_EQ(banner->Url().path(), "/header/index.php");

    // A link that opens a window goes to the default browser, once.
    Click(banner, QPoint(560, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.Opened.size() >= 2; }, kWait));
    EXPECT_EQ(opener.Opened.value(1).toString(), op + "/promo.html");
    EXPECT_EQ(banner->Url().path(), "/header/index.php");
    EXPECT_EQ(opener.Opened.size(), 2);
}

// A banner page of the operator's site with a script of its own.
void Write_Banner_Page(const QString& folder, const QString& name, const QString& script) {
    QFile page(folder + '/' + name);
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(("<!doctype html><html><body style='margin:0'>"
                "<a id='news' href='/news.html' style='display:block;width:600px;height:70px'>"
                "Hostile</a><a id='popup' href='/promo.html' target='_blank'>more</a>"
                "<form id='form' action='/news.html'></form><script>" +
                script + "</script></body></html>")
                   .toUtf8());
}

TEST_F(WebPanels, BannerScriptsOpenNothingAndARealClickOpensOnce) {
    ASSERT_NO_FATAL_FAILURE(Start(kQuietGame));
    platform::TWebView* banner = lobby_form1->Window->WebBrowser1;
    ASSERT_TRUE(Page_Shows(banner, "Spring series"));
    // Each road a script has to another page, tried again and again: the view shuts the page
    // out after its third try, and nothing reached the system browser.
    const char* tries[] = {
        "location = '/news.html'",
        "location.assign('/news.html')",
        "document.getElementById('form').submit()",
        "document.getElementById('news').click()",
    };
    int n = 0;
    for (const char* road : tries) {
        // A page of its own per road: the view never shows the last road's page as this one's.
        const QString name = QString("hostile%1.html").arg(n++);
        ASSERT_NO_FATAL_FAILURE(Write_Banner_Page(
            dir.path(), name, QString("setInterval(function () { %1; }, 150);").arg(road)));
        // Loaded by the program, as a promotion's banner is.
        banner->Navigate(QUrl(op + '/' + name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return banner->Url().path() == '/' + name; }, kWait))
            << road;
        ASSERT_TRUE(Page_Shows(banner, "Hostile")) << road;
        ASSERT_TRUE(QTest::qWaitFor([&] { return banner->Shut_Out(); }, kWait)) << road;
        EXPECT_EQ(opener.Opened, QList<QUrl>{}) << road;
        EXPECT_EQ(banner->Url().path(), '/' + name) << road;
    }

    // Loaded again, the page's player clicks its link: that opens, once; the tries its script
    // makes right after the click open nothing more.
    ASSERT_NO_FATAL_FAILURE(Write_Banner_Page(
        dir.path(), "clicked.html",
        "document.getElementById('news').addEventListener('click', function () {"
        "  setTimeout(function () { location = '/promo.html'; location.assign('/promo.html');"
        "    document.getElementById('form').submit(); }, 200); });"));
    banner->Navigate(QUrl(op + "/clicked.html"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner->Url().path() == "/clicked.html"; }, kWait));
    ASSERT_TRUE(Page_Shows(banner, "Hostile"));
    EXPECT_FALSE(banner->Shut_Out());
    Click(banner, QPoint(200, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner->Shut_Out(); }, kWait));
    EXPECT_EQ(opener.Opened, QList<QUrl>{QUrl(op + "/news.html")});
}

TEST_F(WebPanels, SocialSignupLogsInOnceAndLeavesNoToken) {
    ASSERT_NO_FATAL_FAILURE(Start(kGameSignup));
    // The player signs up from the login dialog of a lobby that is up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains("PROTOCOL 4"); }, kWait));
    login->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(login));
    auto* image = login->findChild<QLabel*>("ImgFBLogin");
    ASSERT_TRUE(image && image->isVisible());
    // Clicked on its picture, where the player sees it.
    ASSERT_FALSE(image->pixmap().isNull());
    QRect picture(QPoint(), image->pixmap().deviceIndependentSize().toSize());
    picture.moveCenter(image->contentsRect().center());
    ASSERT_TRUE(image->contentsRect().contains(picture));
    QTest::mouseClick(image, Qt::LeftButton, {}, picture.center());

    auto* panel = lobby_form1->findChild<QWidget*>("spSkinPanelFacebook");
    auto* browser = lobby_form1->findChild<platform::TWebView*>("WebBrowser2");
    ASSERT_TRUE(panel && browser);
    // The social network asks for the credentials in the panel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, kWait));
    ASSERT_TRUE(Sign_In(browser));

    const QRegularExpression loginLine("^LOGIN XXX 1000123456 VZD 1 EAAT[0-9a-f]+$");
    auto logins = [&] { return server.All("game").filter(loginLine); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(root + "LogWebBrowser2.txt"); }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logins().size() == 1; }, kWait))
        << server.All("game").join(" | ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lobby_form1->FBConnected; }, kWait));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(logins().size(), 1);

    const QString token = logins().first().section(' ', 5);
    ASSERT_TRUE(token.startsWith("EAAT"));
    EXPECT_EQ(lobby_form1->FBAccessToken, token);
    if (frmLogs) frmLogs->Save_Log(QDateTime::currentDateTime());
    EXPECT_FALSE(QFile::exists(root + "home.html"));
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains(token.toLatin1())) << f.fileName().toStdString();
    }
}

TEST_F(WebPanels, LobbyShareButtonSharesToEachNetwork) {
    ASSERT_NO_FATAL_FAILURE(Start(kQuietGame));
    QToolButton* button = lobby_form1->Window->ShareSocial_Button;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lobby_form1));
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    TfrmShareOnSocialNetworks* popup = frmShareOnSocialNetworks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, kWait));
    popup->CloseOnDeactivate = false;  // the offscreen platform moves the focus at will

    QTest::mouseClick(popup->ImgShareTw, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Social_Requests("/intent/tweet").isEmpty(); }, kWait));
    const QString tweet = Social_Requests("/intent/tweet").first();
    EXPECT_EQ(Item(tweet, "screen_name"), "ZentakPoker");
    EXPECT_EQ(Item(tweet, "related"), "ZentakPoker");
    EXPECT_EQ(Item(tweet, "text"), lobby_form1->GetLangText("sTextToTwitt"));

    QTest::mouseClick(popup->ImgShareGp, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Social_Requests("/share").isEmpty(); }, kWait));
    EXPECT_EQ(Item(Social_Requests("/share").first(), "url"), "https://club.test/g#ñ");

    // Facebook without a token: the authorisation first, then the share, once.
    QTest::mouseClick(popup->ImgShareFb, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frmWebBrowserF2->CurrentBrowser(); }, kWait));
    ASSERT_TRUE(Sign_In(frmWebBrowserF2->CurrentBrowser()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Social_Requests("/sharer/sharer.php").isEmpty(); },
                                kWait));
    EXPECT_TRUE(lobby_form1->FBConnected);
    const QString share = Social_Requests("/sharer/sharer.php").first();
    EXPECT_EQ(Item(share, "u"), "https://club.test/?a=1&b=2 3");
    EXPECT_EQ(Item(share, "app_id"), "1234567890123456");
    EXPECT_EQ(lobby_form1->ShareUrlFb, lobby_form1->Context().MainUrlToLikeShare);
    EXPECT_EQ(Social_Requests("/sharer/sharer.php").size(), 1);
    EXPECT_FALSE(lobby_form1->FBLikeRequested);
}

TEST_F(WebPanels, AuthorisationAnswerWithAnotherStateIsRefused) {
    ASSERT_NO_FATAL_FAILURE(Start(kQuietGame));
    auto* like = lobby_form1->findChild<QWidget*>("ImgLike");
    ASSERT_TRUE(like);
    lobby_form1->ImgLikeClick(like);
    platform::TWebView* browser = frmWebBrowserF2->CurrentBrowser();
    ASSERT_TRUE(browser);
    ASSERT_TRUE(Page_Shows(browser, "Password"));
    ASSERT_FALSE(lobby_form1->FB_Auth_State.isEmpty());
    browser->Navigate(QUrl(social + "/connect/login_success.html#access_token=EAATforged"
                                    "&expires_in=3600&state=forged"));
    ASSERT_TRUE(Page_Shows(browser, "Done"));
    EXPECT_FALSE(lobby_form1->FBConnected);
    EXPECT_TRUE(lobby_form1->FBAccessToken.isEmpty());
}

TEST_F(WebPanels, UploadNeedsAStoredPathIn2xx) {
    ASSERT_NO_FATAL_FAILURE(Start(kQuietGame));
    const QString picture = root + "hand.png";
    QImage(8, 8, QImage::Format_RGB32).save(picture, "PNG");
    const struct {
        QString url;
        const char* reply;
    } cases[] = {
        {op + "/images/tmpUpFFace/upload_file.php", "upload/hand.png"},
        {op + "/gone/upload_file.php", "Upload failed. "},
        {op + "/like.php", "Upload failed. "},
    };
    for (const auto& c : cases) {
        QString reply;
        bool done = false;
        lobby_form1->Upload_File(c.url, picture, [&](const QString& r) {
            reply = r;
            done = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, kWait)) << c.url.toStdString();
        EXPECT_EQ(reply, c.reply) << c.url.toStdString();
    }
}

TEST_F(WebPanels, RankPictureNamesThatLeaveTheFolderTouchNothing) {
    ASSERT_NO_FATAL_FAILURE(Start(kQuietGame));
    QLabel image;
    for (QString name : {QString("../../outside.png"), QString("..\\x.png"), QString("/etc/x.png")}) {
        lobby_form1->Load_RankImage(&image, name);
        EXPECT_TRUE(name.startsWith(root + "tempAvatarImages")) << name.toStdString();
        EXPECT_TRUE(name.endsWith("no_rank.png")) << name.toStdString();
    }
    QString null = "null";
    lobby_form1->Load_RankImage(&image, null);
    EXPECT_TRUE(null.endsWith("no_rank.png"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QString& p : server.Requests("op"))
                if (p.contains("no_rank.png")) return true;
            return false;
        },
        kWait));
    for (const QString& p : server.Requests("op")) EXPECT_FALSE(p.contains("outside")) << p.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(root).absoluteFilePath("../outside.png")));
}

// A lobby with a tournament whose card has no picture of its own.
const char kTournList[] =
    "ignore PONG .*\n"
    "on UPDATE .*\nreply TS ${now}\nreply #END\n"
    "on LIST t_poker\n"
    "reply TOTAL T_POKER 1\n"
    "reply CHANNEL T_POKER|FUN|5101|1000 100|WMNorthwind Deepstack|3|500|${t0+5400}|1|all|0\n"
    "reply TS ${now}\nreply #END\n"
    "match PROTOCOL (?P<protocol>\\d+)\n"
    "expect LIST POKER 0 0\n"
    "send TOTAL POKER 1\n"
    "send CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
    "send TS ${now}\nsend #END\n"
    "stay-open\n";
// The keep-alive is answered: on a loaded machine the test outlasts an unanswered PING.
const char kTournGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore PROMOINFO\n"
    "on TOURNINFO 5101\n"
    "reply TR 0 tournament info stats tourn_id=5101 cur_time=${now} start=${t0+5400} "
    "tourn_min_players=4 tourn_name=Northwind_Deepstack started=no tourn_img=(null)\n"
    "on TOURNJOIN (?P<slot>\\d+) 5101\n"
    "reply GR ${slot} tournament ok join 5101\n"
    "reply GR ${slot} tournament info tourn_name Northwind Deepstack\n"
    "reply GR ${slot} tournament info game Texas_Hold'em No_Limit\n"
    "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=1000 fee=100 "
    "max_players=500 min_players=10 config_stakes=10/20\n"
    "reply GR ${slot} tournament info pot pool=150000\n"
    "stay-open\n";

// The tournament card's header page: a click on it joins the tournament; the window's Share
// button offers the tournament to each network.
TEST_F(WebPanels, TournamentHeaderJoinsOnAClickAndTheWindowShares) {
    ASSERT_NO_FATAL_FAILURE(Start(kTournGame, kTournList));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(lobby_form1));
    Lobby_Window& w = *lobby_form1->Window;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.ViewGames->model()->rowCount() > 0; }, kWait));
    w.tabGames->setCurrentIndex(1);
    QTableView* grid = w.ViewTournaments;
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() == 1; }, kWait));
    const QRect row = grid->visualRect(grid->model()->index(0, TTourn_Data::NameOfTournament));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains("TOURNINFO 5101"); },
                                kWait));

    // The page shows our own "no picture" artwork, carried inside it.
    platform::TWebView* header = w.TournImage;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lobby_form1->TournImageHtml.isEmpty(); }, kWait));
    EXPECT_TRUE(lobby_form1->TournImageHtml.contains("no-image-tourn.png"));
    ASSERT_TRUE(Page_Holds(header, &platform::TWebView::Page_Html, "data:image/png;base64,", kWait));
    w.pcLobby->setCurrentWidget(w.pcLobby->findChild<QWidget*>("tabTournInfo"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return header->isVisible(); }, kWait));
    EXPECT_EQ(server.All("game").count("TOURNJOIN 0 5101"), 0);
    Click(header, QPoint(header->width() / 2, header->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains("TOURNJOIN 0 5101"); },
                                kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lobby_form1->TournamentExists(0); }, kWait));
    TfrmTournament* t = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->lTournNameValue->text() == "Northwind Deepstack"; },
                                kWait));

    // The window's Share: its texts, and its own address to Twitter. It is mapped at the end of
    // the turn of its line.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->isVisible(); }, kWait));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    ASSERT_TRUE(t->spSkinBtnShare->isEnabled());
    QTest::mouseClick(t->spSkinBtnShare, Qt::LeftButton);
    TfrmShareOnSocialNetworks* popup = frmShareOnSocialNetworks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, kWait));
    popup->CloseOnDeactivate = false;  // the offscreen platform moves the focus at will
    EXPECT_EQ(popup->windowTitle(), lobby_form1->GetLangText("sCaptionTournSociaNetworks"));
    EXPECT_EQ(popup->Tw_Handle, "#NorthwindDeepstack");
    EXPECT_TRUE(popup->Tw_Text.startsWith("ZentakPoker Tourney, ")) << popup->Tw_Text.toStdString();
    QTest::mouseClick(popup->ImgShareTw, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Social_Requests("/intent/tweet").isEmpty(); }, kWait));
    const QString tweet = Social_Requests("/intent/tweet").first();
    EXPECT_EQ(Item(tweet, "button_hashtag"), "NorthwindDeepstack");
    EXPECT_EQ(Item(tweet, "url"), op + "/tourney.php?id=5101");
    EXPECT_EQ(lobby_form1->ShareUrlTw, lobby_form1->Context().MainUrlToLikeShare);

    // The window's own like panel, filled by the lobby: the like image before a social login,
    // clicked at its place; after the login, the like box of this tournament.
    auto* like = t->findChild<QWidget*>("spSkinPanelFBLike");
    ASSERT_TRUE(like);
    ASSERT_TRUE(QTest::qWaitFor([&] { return like->isVisible(); }, kWait));
    EXPECT_EQ(like->size(), QSize(Like_Panel_Width(lobby_form1->FBLocale), 20));
    auto* image = like->findChild<QWidget*>("ImgLike");
    ASSERT_TRUE(image && image->isVisible());
    EXPECT_EQ(image->pos(), QPoint(0, 0));
    ASSERT_NO_FATAL_FAILURE(Click_At(image));
    ASSERT_TRUE(QTest::qWaitFor([] { return frmWebBrowserF2->CurrentBrowser(); }, kWait));
    ASSERT_TRUE(Sign_In(frmWebBrowserF2->CurrentBrowser()));
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->FBConnected; }, kWait));
    auto* box = like->findChild<platform::TWebView*>("WebBrowserFBLike");
    ASSERT_TRUE(box);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible(); }, kWait));
    EXPECT_TRUE(image->isHidden());
    EXPECT_EQ(like->size(), QSize(Like_Panel_Width(lobby_form1->FBLocale), 20));
    const auto liked = [&] {
        for (const QString& p : server.Requests("op"))
            if (p.startsWith("/like.php?") && Item(p, "ogTitle") == "Northwind Deepstack")
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(liked, kWait)) << server.Requests("op").join(' ').toStdString();
}

// One dealt table of the demo, and a game connection that answers the keep-alive.
const char kDealtList[] =
    "on PONG .*\n"
    "on (LIST POKER|UPDATE poker).*\n"
    "reply TOTAL POKER 1\n"
    "reply CHANNEL POKER|FUN|Jasperglen|10/20 NL|Texas Hold'em|8|2|39800|0|all\n"
    "reply TS ${now}\nreply #END\n"
    "stay-open\n";
const char kDealtGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\nignore INFO .*\nignore GUID .*\n"
    "ignore POPUPINFO\nignore PROMOINFO\nignore REQRESTGAMES.*\n"
    "expect PROTOCOL 4\nstay-open\n";

// A hand played by the dealer's bots at a watched table: the table's Last Hand, the picture
// saved and shared from the last-hand window, uploaded to the operator's site, and its public
// address tweeted from the share popup, each clicked at its place.
TEST_F(WebPanels, TheLastHandsPictureIsUploadedAndShared) {
    const QString scenarios =
        QStringLiteral(ZENTAK_TEST_SERVER).section('/', 0, -2) + "/scenarios/";
    ASSERT_NO_FATAL_FAILURE(Start(kDealtGame, kDealtList,
                                  {"--dealer", "game", "--tables", scenarios + "demo_list.txt",
                                   "--tables", scenarios + "demo_game.txt", "--seed", "5",
                                   "--bot-pause", "0", "--start-delay", "0"}));
    frmWindowHistory = new TfrmWindowHistory;
    lobby_form1->Context().Max_Tables = 4;
    lobby_form1->Context().ScreenName = "Marta";
    lobby_form1->show();
    QTableView* grid = lobby_form1->Window->ViewGames;
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model() && grid->model()->rowCount() == 1; },
                                kWait));
    const QModelIndex row = grid->model()->index(0, 1);
    grid->setCurrentIndex(row);
    const QPoint at = grid->visualRect(row).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
        kWait))
        << server.All("game").join(" | ").toStdString();
    TfrmTable* t = lobby_form1->ListTables[0];
    // A hand's end leaves its picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->Last_Hand_Picture.isNull(); }, kWait));

    Click_At(t->spSkinButtonLastHand);
    TfrmWindowHistory& w = *frmWindowHistory;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, kWait));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString saved = root + "LastHand.jpg";
    platform::ScriptFileNames({saved});
    // Saved, then shared at once: a later hand's end offers the save again.
    Click_At(w.btnSave);
    ASSERT_TRUE(QFile::exists(saved));
    Click_At(w.spSkinBtnShare);

    TfrmShareOnSocialNetworks* popup = frmShareOnSocialNetworks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, kWait));
    popup->CloseOnDeactivate = false;  // the offscreen platform moves the focus at will
    EXPECT_EQ(popup->windowTitle(), lobby_form1->GetLangText("sCaptionLastHSociaNetworks"));
    QFile stored(dir.path() + "/images/tmpUpFFace/upload/LastHand.jpg");
    QFile mine(saved);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly) && mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), mine.readAll());

    Click_At(popup->ImgShareTw);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !Social_Requests("/intent/tweet").isEmpty(); }, kWait));
    const QString tweet = Social_Requests("/intent/tweet").first();
    EXPECT_EQ(Item(tweet, "button_hashtag"), "ZentakPokerLastHand");
    EXPECT_EQ(Item(tweet, "url"), op + "/images/tmpUpFFace/upload/LastHand.jpg");
    EXPECT_TRUE(Item(tweet, "text").startsWith("ZentakPoker: LastHand Table Jasperglen_"))
        << Item(tweet, "text").toStdString();
    EXPECT_TRUE(Item(tweet, "text").contains(", Player: Marta, Game: "));

    // The popup stays while the last-hand window shows and goes when it closes.
    ASSERT_TRUE(popup->isVisible());
    w.close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, kWait));

    delete frmWindowHistory;
    frmWindowHistory = nullptr;
    lobby_form1->Context().ScreenName.clear();
}

// In the tests only 127.0.0.1 loads, and no file address ever: refused before the engine starts.
TEST_F(WebPanels, OutsideAndFileAddressesNeverLoad) {
    platform::TWebView view;
    for (const char* url : {"https://www.example.com/", "http://10.0.0.1/", "file:///etc/passwd"}) {
        view.Navigate(QUrl(url));
        EXPECT_FALSE(view.Engine_Started()) << url;
    }
    EXPECT_TRUE(platform::TWebView::Address_Allowed(QUrl("http://127.0.0.1:9/x")));
    EXPECT_TRUE(platform::TWebView::Address_Allowed(QUrl("about:blank")));
}

}  // namespace

#include "web_panels_test.moc"

// Promotions as the player meets them: the server's promotion lines through the running lobby's
// drain and dispatch, the popup they show as often as their frequency allows (on a stepped
// clock), its report at its close, the refer-a-friend button and form, and the form's request to
// the test server's web side over TLS.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

#include "client/dialogs/refer_a_friend_data_form.h"
#include "client/dialogs/refer_a_friend_form.h"
#include "client/dialogs/shape_button.h"
#include "client/dialogs/share_form.h"
#include "client/dialogs/web_browser_form.h"
#include "client/lobby/lobby_commands.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/lobby/promotions.h"
#include "client/services/logs_form.h"
#include "common/users_file.h"
#include "platform/application.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/web_view.h"
#include "page_answer.h"
#include "quick_help_off.h"
#include "test_server_process.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

class TBrowser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

const char kSecureCode[] = "Dm7kQ2pX";  // the test server's, in the client's settings
const char kLikeUrl[] = "https://club.test/promo?a=1&b=2";
const char kGpUrl[] = "https://club.test/g";
const char kGpPage[] = "https://plus.club.test/+Zentak";
constexpr int kWebWait = 60000;  // the browser engine's first start is slow on a loaded machine

// Every login is accepted, with the player id 42 for ann and 43 for anyone else. "NEXT n" from
// the client is answered by the promotion the test asks for, then "PING n": the PONG on the wire
// tells that the promotion line was handled.
const char kGameHeader[] =
    "ignore GUID .*\nignore UPBAL ALL\nignore INFO .*\nignore PONG .*\nignore PROMOUPDATE .*\n"
    "on LOGIN ann .*\nreply ACCEPTED ann 42\n"
    "on LOGIN (?P<user>\\S+) .*\nreply ACCEPTED ${user} 43\n"
    "on NEXT (?P<n>\\d+) (?P<line>.*)\nreply ${line}\nreply PING ${n}\n";

const char kPromo[] =
    "PROMODATA POPUP /images/promo/big.png /images/promo/logo.png Join_now 100,200,50 "
    "join_the_weekend_freeroll /freeroll.php weekend_freeroll weekend_freeroll M 3";

QImage Solid(QColor color, QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

class Promotions : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_promotions";
        static char* argv[] = {name, nullptr};
        // The banner and the shares load in the browser engine: only 127.0.0.1, no GPU, and
        // as root no sandbox.
        qputenv("ZENTAK_WEB_LOCAL_ONLY", "1");
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (!qApp) new QApplication(argc, argv);
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
        platform::ShowMessageDialog(platform::DialogKind::Information, QString(), QString());
    }

    void Start(const QString& gameSession, const QStringList& rules = {}) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        site = QDir(dir.path()).absolutePath() + "/site/";
        QDir().mkpath(root + "files");
        QDir().mkpath(site + "images/promo");
        Solid(Qt::yellow, {400, 300}).save(site + "images/promo/big.png");
        Solid(Qt::blue, {60, 40}).save(site + "images/promo/logo.png");
        Solid(Qt::green, {100, 52}).save(site + "images/promo/refer_up.png");
        Solid(Qt::darkGreen, {100, 52}).save(site + "images/promo/refer_down.png");
        Solid(Qt::magenta, {600, 70}).save(site + "images/promo/banner.png");
        QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + "/lang_en.txt", root + "files/lang_en.txt");
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        QStringList extra = Test_Server::Https("web", site, dir.path() + "/tls");
        for (const QString& r : rules) extra << "--http-rule" << r;
        extra << "--http-control" << dir.path() + "/rules";
        // The operator's pages (banner, like box) and the social network: the web stand-in.
        extra << "--web-standin" << "web=social";
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kQuietList},
                                  {"game", kGameHeader + gameSession}},
                                 {{"social", site}}, {}, extra));
        host = "localhost:" + QString::number(server.Port("web"));
        base = "https://" + host;
        social = "http://127.0.0.1:" + QString::number(server.Port("social"));
        QFile cfg(root + "files/Config.Dat");
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(("[Client]\nLang=lang_en\nName=VZD\nDomain_name=" + base +
                   "\n[Constants]\nTrustedCertificates=" + server.Ca() +
                   "\nMainUrlToLikeShare=" + kLikeUrl + "\nMainGpUrlToLikeShare=" + kGpUrl +
                   "\n[Web]\nOperator_Web_Host=" + host + "\nReferSecureCode=" + kSecureCode +
                   "\nFacebookAppKey=1234567890123456\nGooglePlusPage=" + kGpPage +
                   "\nFacebook_Site=" + social + "\nFacebook_Graph=" + social +
                   "\nFacebook_Redirect=" + social + "/connect/login_success.html" +
                   "\nTwitter_Site=" + social + "\nGooglePlus_Site=" + social + "\n")
                      .toUtf8());
        cfg.close();
        QFile ipdev(root + "files/ipdev.txt");
        ASSERT_TRUE(ipdev.open(QIODevice::WriteOnly));
        ipdev.write("127.0.0.1," + QByteArray::number(server.Port("balancer")) + ",,\n");
        ipdev.close();
        platform::SetProgramFolder(root);
        QDir::setCurrent(root);
        Promo_Clock = [this] { return now; };
        frmLogs = new TfrmLogs;
        lobby_form1 = new Tlobby_form1;
        lobby_form1->FormCreate();
        Quick_Help_Off(lobby_form1);
        frmReferAFriend = new TfrmReferAFriend;
        login = new Tlogin;
        frmReferAFriendData = new TfrmReferAFriendData;
        frmWebBrowserF2 = new TfrmWebBrowserF2;
        frmShareOnSocialNetworks = new TfrmShareOnSocialNetworks;
        lobby_form1->show();
        QDesktopServices::setUrlHandler("https", &browser, "open");
        QDesktopServices::setUrlHandler("http", &browser, "open");
    }

    void TearDown() override {
        QDir::setCurrent(QDir::tempPath());  // the client folder goes with the test
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        delete frmShareOnSocialNetworks;
        frmShareOnSocialNetworks = nullptr;
        delete frmWebBrowserF2;
        frmWebBrowserF2 = nullptr;
        delete frmReferAFriendData;
        frmReferAFriendData = nullptr;
        delete login;
        login = nullptr;
        delete frmReferAFriend;
        frmReferAFriend = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        Promo_Clock = [] { return QDateTime::currentDateTimeUtc(); };
        Popup_Data = Promo_Default = Promo_Special = TPromo_Record();
        Promo_Id.clear();
        Promo_Link.clear();
        ReferButton_Caption.clear();
        ReferButton_Color.clear();
        ReferButton_Link.clear();
    }

    void Wait_Login_Dialog() {
        ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 15000)) << Report();
        ASSERT_TRUE(Wait_Game("PROTOCOL 4")) << Report();
    }
    void Log_In(const QString& user) {
        QTest::keyClicks(login->Edit_username, user);
        QTest::keyClicks(login->Edit_password, "pw");
        QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lobby_form1->PlayerId != ""; }, 10000))
            << Report();
    }
    // The server sends line, then a PING whose answer says the line was handled.
    void Server_Sends(const QString& line) {
        const QString n = QString::number(++next);
        lobby_form1->Sending_socket("NEXT " + n + ' ' + line);
        ASSERT_TRUE(Wait_Game("PONG " + n)) << Report();
    }
    static void Click_At(QWidget* control, QPoint at = {}) {
        ASSERT_TRUE(control && control->isVisible());
        QWidget* top = control->window();
        const QPoint p = control->mapTo(top, at.isNull() ? control->rect().center() : at);
        QWidget* hit = top->childAt(p);
        ASSERT_TRUE(hit == control || control->isAncestorOf(hit))
            << control->objectName().toStdString() << " is covered by "
            << (hit ? hit->objectName().toStdString() : "nothing");
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, p));
    }
    bool Wait_Game(const QString& line, int ms = 10000) {
        return QTest::qWaitFor([&] { return server.All("game").contains(line); }, ms);
    }
    int Count_Game(const QString& prefix) {
        int n = 0;
        for (const QString& l : server.All("game")) n += l.startsWith(prefix);
        return n;
    }
    std::string Report() { return QJsonDocument(server.Report()).toJson().toStdString(); }
    QJsonArray Web_Requests() {
        return server.Report()["http"].toObject()["web"].toObject()["requests"].toArray();
    }
    template <typename T>
    T* Lobby_Child(const char* name) {
        return lobby_form1->findChild<T*>(QLatin1StringView(name));
    }

    // The requests a site of the test server had whose path starts with path.
    QStringList Requests_To(const char* site, const char* path) const {
        QStringList found;
        for (const QString& p : server.Requests(site))
            if (p.startsWith(QLatin1StringView(path))) found << p;
        return found;
    }
    static QString Item(const QString& path, const char* key) {
        return QUrlQuery(QUrl(path).query(QUrl::FullyEncoded))
            .queryItemValue(QLatin1StringView(key), QUrl::FullyDecoded);
    }
    // The text of a view's page, read again until it holds text.
    static bool Page_Shows(platform::TWebView* view, const QString& text) {
        return Page_Holds(view, &platform::TWebView::Page_Text, text, kWebWait);
    }

    QTemporaryDir dir;
    QString root, site, base, host, social;
    Test_Server server;
    TBrowser browser;
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    int next = 0;
};

}  // namespace

TEST(PromotionRecords, FieldsLinksAndKeys) {
    const QString web = "https://web.example/";
    auto words = [](const QString& line) { return (line + ' ').split(' '); };
    // Too short: dropped.
    EXPECT_FALSE(Read_Promo_Record(words("POPUPDATA a b c d e f g h i"), 1, web));
    const auto r = Read_Promo_Record(
        words("POPUPDATA p.png (null) Get_it 1,2,3 big_news /x.php the_title id7 W 2"), 1, web);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Body_Text, "Big news");
    EXPECT_EQ(r->Title_Text, "The title");
    EXPECT_EQ(r->Link_Text, "https://web.example/x.php");
    EXPECT_EQ(r->Button_Caption, "Get_it");
    EXPECT_EQ(r->Button_Target, "1,2,3");
    EXPECT_FALSE(r->Has_Logo());
    EXPECT_EQ(r->Id, "id7");
    EXPECT_EQ(r->Count, "2");
    // The refer-a-friend button makes the link the form's word; "wb" keeps no caption.
    const auto refer = Read_Promo_Record(
        words("PROMODATA POPUP p.png l.png Refer_a_Friend share x localhost t id M 3 default"), 2,
        web);
    ASSERT_TRUE(refer);
    EXPECT_EQ(refer->Link_Text, "Refer_a_Friend");
    EXPECT_EQ(refer->Kind, "default");
    EXPECT_TRUE(refer->Has_Logo());
    const auto like =
        Read_Promo_Record(words("POPUPDATA p.png l wb facebooklike x localhost t id D 1"), 1, web);
    EXPECT_TRUE(like->Button_Caption.isEmpty());
    EXPECT_EQ(like->Button_Target, "facebooklike");
    EXPECT_EQ(like->Link_Text, "");
    EXPECT_EQ(Promo_Link_Of(" http://a.example/p ", web), "http://a.example/p");

    // Registry keys: the escaping keeps every name inside its own key, and apart.
    const QStringList names = {"a/b", "a_b", "a\\b", "a%2Fb", "", "%"};
    QStringList keys;
    for (const QString& n : names) {
        keys << Promo_Key_Part(n);
        EXPECT_FALSE(keys.last().contains('\\') || keys.last().contains('/')) << n.toStdString();
    }
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), names.size());
    EXPECT_EQ(Promo_Key(" bob ", "x/1"), "\\SOFTWARE\\Zentak\\bob\\Promotions\\x%2F1");
    EXPECT_EQ(Banner_Address("https://w.example/", "a b.png", "https://w.example/p?q=1&r=2"),
              "https://w.example/header/index.php?promo_img=a%20b.png&promo_link="
              "https%3A%2F%2Fw.example%2Fp%3Fq%3D1%26r%3D2");
}

TEST(ReferRules, AddressesFiltersAndReplies) {
    const std::pair<const char*, bool> addresses[] = {
        {"ann@mail.example", true},   {"ann.lee@mail.example", true}, {"a@b.c", true},
        {"", false},                  {".ann@mail.example", false},  {"ann@mailexample", false},
        {"ann.@mail.example", false}, {"ann@.mail.example", false},  {"ann@mail..example", false},
        {"ann@mail.example.", false}, {"ann@b@mail.example", false}, {"annmail.example", false},
        {"a.b@c", false},             {"@mail.example", false},
    };
    for (const auto& [text, valid] : addresses) EXPECT_EQ(Is_Valid_Email(text), valid) << text;
    EXPECT_EQ(Refer_Filter("Ann (the \"best\") O'Hara@home", false), "Ann the best O'Harahome");
    EXPECT_EQ(Refer_Filter("ann o'hara@x.example;", true), "annohara@x.example");
    EXPECT_EQ(Refer_Forbidden.size(), 30);

    EXPECT_EQ(Refer_Data({{"Ann", "ann@x.example"}, {"Bo", "bo@y.example"}}),
              R"({"Sent1":{"Address":"ann@x.example","Name":"Ann"},)"
              R"("Sent2":{"Address":"bo@y.example","Name":"Bo"}})");
    // Results are read by their member, whatever the order; a missing one is a failure with a
    // reason.
    const auto results = Refer_Results(
        R"({"Sent2":{"Result":"error","Info":"Refused"},"Sent1":{"Result":"ok"}})", 3);
    ASSERT_TRUE(results);
    EXPECT_TRUE((*results)[0].Sent);
    EXPECT_EQ((*results)[0].Text, "Email sent successfuly");
    EXPECT_EQ((*results)[1].Text, "Failed: Refused");
    EXPECT_FALSE((*results)[2].Sent);
    EXPECT_TRUE((*results)[2].Text.startsWith("Failed: ") && (*results)[2].Text.size() > 9);
    EXPECT_FALSE(Refer_Results("Post failed.", 1));
}

TEST_F(Promotions, SpecialPopupFollowsItsFrequencyPerUser) {
    Start("stay-open\n");
    Wait_Login_Dialog();
    login->reject();
    // Shown: 1 when the popup came for this line, 0 when not. Each showing is closed.
    auto round = [&](int day) {
        now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).addDays(day);
        frmReferAFriend->hide();
        Server_Sends(kPromo);
        const bool shown = frmReferAFriend->isVisible();
        frmReferAFriend->close();
        return shown ? 1 : 0;
    };
    // Monthly, three times: days 0, 1 and 2 show, 3 and 30 do not, 31 starts the next month.
    const int days[] = {0, 1, 2, 3, 30, 31, 32};
    const int expected[] = {1, 1, 1, 0, 0, 1, 1};
    for (size_t i = 0; i < std::size(days); ++i) {
        EXPECT_EQ(round(days[i]), expected[i]) << "day " << days[i];}
    // Another user in the same run has a counter of its own.
    lobby_form1->login_menuClick();
    Log_In("bob");
    ASSERT_EQ(lobby_form1->Context().UserName, "bob");
    EXPECT_EQ(round(32) + round(32) + round(32) + round(32), 3);
    platform::TRegistry reg;
    EXPECT_TRUE(reg.KeyExists(Promo_Key("GUEST", "weekend_freeroll")));
    EXPECT_TRUE(reg.KeyExists(Promo_Key("bob", "weekend_freeroll")));
}

TEST_F(Promotions, PopupAtLoginShowsItsRecordAndReportsItsCloseOnce) {
    Start("on POPUPINFO\nreply " + QString(kPromo).replace("PROMODATA POPUP", "POPUPDATA") +
          "\nstay-open\n");
    Wait_Login_Dialog();
    // A guest who asks to log in before the lobby ever had the focus gets the start-up
    // promotion, decided at the login.
    login->reject();
    lobby_form1->Lobby_Activated = false;
    Click_At(lobby_form1->findChild<QWidget*>("Login_Button"));
    ASSERT_TRUE(Wait_Game("POPUPINFO")) << Report();
    Log_In("ann");
    ASSERT_TRUE(QTest::qWaitFor([] { return frmReferAFriend->isVisible(); }, 5000));
    TfrmReferAFriend& p = *frmReferAFriend;
    EXPECT_EQ(p.windowTitle(), "Weekend freeroll");
    EXPECT_EQ(p.LbReferText->text(), "Join the weekend freeroll");
    EXPECT_EQ(p.lbReferAFriend->text(), "Join now");
    EXPECT_TRUE(p.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(p.TimerClose->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.spSkinImageCompanyTable->pixmap().isNull(); },
                                10000));
    EXPECT_LE(p.spSkinImageCompanyTable->pixmap().width(), 321);  // fitted to its place
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.spSkinImageLogo->pixmap().isNull(); }, 10000));
    EXPECT_TRUE(p.spSkinImageLogo->isVisible());
    // The button's colour, and under the pointer four fifths of it.
    EXPECT_EQ(p.shpReferAFriend->property("shapeColor").value<QColor>(), QColor(100, 200, 50));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(p.lbReferAFriend, &enter);
    EXPECT_EQ(p.shpReferAFriend->property("shapeColor").value<QColor>(), QColor(80, 160, 40));
    // The button opens the promotion's link.
    Click_At(p.lbReferAFriend);
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl(base + "/freeroll.php")});

    // Hide this promotion, then lose the focus: the popup closes by itself and reports once.
    Click_At(p.CheckPromotion);
    ASSERT_TRUE(p.CheckPromotion->isChecked());
    p.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &p; }, 5000));
    lobby_form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.TimerClose->isActive(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.isHidden(); }, 15000));
    ASSERT_TRUE(Wait_Game("PROMOUPDATE 42 weekend_freeroll 0")) << Report();
    p.close();
    // One report a run: the next showing reports nothing (checked after a marker line).
    Server_Sends(QString(kPromo).replace("M 3", "M 9").replace("weekend_freeroll", "spring"));
    ASSERT_TRUE(p.isVisible());
    EXPECT_FALSE(p.CheckPromotion->isChecked());
    p.close();
    lobby_form1->Sending_socket("MARKER 1");
    ASSERT_TRUE(Wait_Game("MARKER 1")) << Report();
    EXPECT_EQ(Count_Game("PROMOUPDATE"), 1);
}

TEST_F(Promotions, PopupShowsServerWordsAsTextInItsTitleAndBody) {
    // ESC, BEL, a C1 control, a right-to-left override, a line separator and markup.
    const QString hostile = QString::fromUtf8("<b>evil</b>\x1b[31m\x07\xc2\x85\u202elive\u2028x");
    Start("on POPUPINFO\nreply " +
          QString(kPromo)
              .replace("PROMODATA POPUP", "POPUPDATA")
              .replace("join_the_weekend_freeroll", "join_" + hostile)
              .replace("weekend_freeroll weekend_freeroll", "title_" + hostile + " weekend_freeroll") +
          "\nstay-open\n");
    Wait_Login_Dialog();
    login->reject();
    lobby_form1->Lobby_Activated = false;
    Click_At(lobby_form1->findChild<QWidget*>("Login_Button"));
    ASSERT_TRUE(Wait_Game("POPUPINFO")) << Report();
    Log_In("ann");
    ASSERT_TRUE(QTest::qWaitFor([] { return frmReferAFriend->isVisible(); }, 5000));
    EXPECT_EQ(frmReferAFriend->windowTitle(), "Title <b>evil</b>[31mlive x");
    EXPECT_EQ(frmReferAFriend->LbReferText->text(), "Join <b>evil</b>[31mlive x");
    EXPECT_EQ(frmReferAFriend->LbReferText->textFormat(), Qt::PlainText);
    frmReferAFriend->close();
}

TEST_F(Promotions, GuestShowingDefaultsAndReferButton) {
    Start("on PROMOINFO\n"
          "reply " + QString(kPromo).replace("weekend_freeroll", "guest_promo") + "\n"
          "reply PROMODATA POPUP DEFAULT\n"
          "reply PROMODATA BUTTON Refer_a_Friend 200,100,50 Refer_a_Friend default\n"
          "reply PROMODATA BANNER promos/spring.php /images/promo/banner.png\n"
          "stay-open\n",
          // The button's picture comes after its line was handled, as under load.
          {"/images/promo/refer_up.png delay=1"});
    Wait_Login_Dialog();
    // The guest sees the promotion; its report waits for the player's id.
    ASSERT_TRUE(QTest::qWaitFor([] { return frmReferAFriend->isVisible(); }, 5000));
    EXPECT_EQ(frmReferAFriend->Shown_Id, "guest_promo");
    frmReferAFriend->close();
    // The banner: its page address, opened in the lobby's banner view.
    ASSERT_TRUE(QTest::qWaitFor([] { return !Banner_Url.isEmpty(); }, 5000));
    EXPECT_EQ(Banner_Url, base + "/header/index.php?promo_img=%2Fimages%2Fpromo%2Fbanner.png&"
                                 "promo_link=" +
                              QUrl::toPercentEncoding(base + "/promos/spring.php"));
    EXPECT_EQ(lobby_form1->Banner_Next, QUrl(Banner_Url));
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Web_Panels_Started; }, 150000));
    // The banner view loads the page, which shows the promotion's picture.
    platform::TWebView* banner = lobby_form1->Window->WebBrowser1;
    ASSERT_TRUE(Page_Holds(banner, &platform::TWebView::Page_Html, "src=\"/images/promo/banner.png\"",
                           kWebWait));
    EXPECT_EQ(banner->Url(), QUrl(Banner_Url));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !Requests_To("web", "/images/promo/banner.png").isEmpty(); }, kWebWait));
    // A default button waits for the login.
    EXPECT_FALSE(Lobby_Child<QWidget>("PnlReferAFriend")->isVisible());
    EXPECT_EQ(Count_Game("PROMOUPDATE"), 0);
    Log_In("ann");
    ASSERT_TRUE(Wait_Game("PROMOUPDATE 42 guest_promo 2")) << Report();

    // "DEFAULT" finds no default promotion before one came: nothing shows.
    Server_Sends("PROMODATA POPUP DEFAULT");
    EXPECT_FALSE(frmReferAFriend->isVisible());
    // A default record is kept without a showing; "DEFAULT" then shows it within its period.
    Server_Sends(QString(kPromo).replace("weekend_freeroll", "house") + " default");
    EXPECT_FALSE(frmReferAFriend->isVisible());
    Server_Sends("PROMODATA POPUP DEFAULT");
    ASSERT_TRUE(frmReferAFriend->isVisible());
    EXPECT_EQ(frmReferAFriend->Shown_Id, "house");
    frmReferAFriend->close();
    // After its period the default promotion no longer shows.
    now = now.addDays(31);
    Server_Sends("PROMODATA POPUP DEFAULT");
    EXPECT_FALSE(frmReferAFriend->isVisible());

    // The refer button: laid out at the login, it opens the refer-a-friend form.
    auto* shape = Lobby_Child<QWidget>("shpReferAFriend");
    auto* label = Lobby_Child<QLabel>("lbReferAFriend");
    ASSERT_TRUE(shape->isVisible());
    EXPECT_EQ(label->text(), "Refer a Friend");
    EXPECT_EQ(shape->property("shapeColor").value<QColor>(), QColor(200, 100, 50));
    Click_At(label);
    ASSERT_TRUE(QTest::qWaitFor([] { return frmReferAFriendData->isVisible(); }, 3000));
    EXPECT_TRUE(browser.urls.isEmpty());
    frmReferAFriendData->close();
    // The menu item opens it too.
    auto* item = Lobby_Child<QAction>("mnuReferAFriendData");
    ASSERT_TRUE(item->isVisible() && item->isEnabled());
    item->trigger();
    EXPECT_TRUE(frmReferAFriendData->isVisible());
    frmReferAFriendData->close();

    // A button with two pictures shows them; one that cannot be fetched falls back to the shape.
    Server_Sends("PROMODATA BUTTON " + base + "/images/promo/refer_up.png " + base +
                 "/images/promo/refer_down.png /refer.php");
    // The picture label is made when both pictures have come: it is looked for until then.
    QLabel* picture = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (picture = Lobby_Child<QLabel>("ImgReferAFriend")) && picture->isVisible(); },
        10000));
    EXPECT_FALSE(shape->isVisible());
    Click_At(picture);
    EXPECT_EQ(browser.urls.last(), QUrl(base + "/refer.php"));
    Server_Sends("PROMODATA BUTTON " + base + "/images/promo/missing.png " + base +
                 "/images/promo/refer_down.png /refer2.php");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shape->isVisible(); }, 10000));
    EXPECT_FALSE(picture->isVisible());
    EXPECT_EQ(label->text(), "Refer a friend");
    Click_At(label);
    EXPECT_EQ(browser.urls.last(), QUrl(base + "/refer2.php"));
}

TEST_F(Promotions, GuestsReferPictureShowsTheWaitAndStartsTheSocialSignUp) {
    Start("stay-open\n");
    // The wait panel's picture, as the program folder holds it.
    ASSERT_TRUE(QDir().mkpath(root + "images"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZENTAK_CLIENT_DIR) + "/images/loading.gif",
                            root + "images/loading.gif"));
    Wait_Login_Dialog();
    login->reject();
    Server_Sends("PROMODATA BUTTON " + base + "/images/promo/refer_up.png " + base +
                 "/images/promo/refer_down.png /refer.php");
    QLabel* picture = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (picture = Lobby_Child<QLabel>("ImgReferAFriend")) && picture->isVisible(); },
        kWebWait));
    // The quick help is on its way when the guest clicks.
    lobby_form1->Timer_QuickHelp2->start(60000);
    Click_At(picture);
    auto* wait = Lobby_Child<QWidget>("spSkinPanelWaitFacebook");
    ASSERT_TRUE(wait && wait->isVisible());
    auto* running = wait->findChild<QLabel*>("ImageWaitFacebook");
    ASSERT_TRUE(running && running->movie() && running->movie()->isValid());
    EXPECT_EQ(running->movie()->state(), QMovie::Running);
    EXPECT_FALSE(lobby_form1->Timer_QuickHelp2->isActive());
    EXPECT_FALSE(Lobby_Child<QWidget>("pnlQuickHelp")->isVisible());
    // The social sign-up's page is asked for; no page of the refer link is opened.
    EXPECT_TRUE(Lobby_Child<platform::TWebView>("WebBrowser2"));
    EXPECT_TRUE(browser.urls.isEmpty());
    EXPECT_FALSE(frmReferAFriendData->isVisible());
}

TEST_F(Promotions, ReferFormSendsTheFriendsAndLabelsEachRow) {
    Start("stay-open\n");
    Wait_Login_Dialog();
    Log_In("ann");
    Server_Sends("PROMODATA POPUP /images/promo/big.png (null) Refer_a_Friend none "
                 "invite_your_friends localhost refer_a_friend refer_2026 M 3");
    ASSERT_TRUE(frmReferAFriend->isVisible());
    Click_At(frmReferAFriend->lbReferAFriend);
    ASSERT_TRUE(QTest::qWaitFor([] { return frmReferAFriendData->isVisible(); }, 3000));
    TfrmReferAFriendData& f = *frmReferAFriendData;
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, 5000));

    // Typed keys are filtered: a name keeps a key above 126, an address drops it and blanks.
    auto add = [&](const QString& name, const QString& email) {
        f.edtRefer_Name->setFocus();
        QTest::keyClicks(f.edtRefer_Name, name);
        QTest::keyClicks(f.edtRefer_Email, email);
        Click_At(f.lbAddToList);
    };
    // QTest types ASCII only: the key above 126 is sent as the keyboard would.
    auto typeAccent = [](QWidget* edit) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString("\u00e9"));
        QApplication::sendEvent(edit, &press);
    };
    QTest::keyClicks(f.edtRefer_Name, "J(o)s");
    typeAccent(f.edtRefer_Name);
    QTest::keyClicks(f.edtRefer_Name, "@");
    EXPECT_EQ(f.edtRefer_Name->text(), QString("Jos\u00e9"));
    QTest::keyClicks(f.edtRefer_Email, "jo s");
    typeAccent(f.edtRefer_Email);
    QTest::keyClicks(f.edtRefer_Email, "@x.example");
    EXPECT_EQ(f.edtRefer_Email->text(), "jos@x.example");
    Click_At(f.lbAddToList);
    ASSERT_EQ(f.Rows(), 1);
    EXPECT_EQ(f.height(), 400);
    add("Ann", "ann@mail.example");
    add("Fred", "fail@mail.example");
    add("Bad", "bad@nodot");
    ASSERT_EQ(f.Rows(), 4);
    EXPECT_EQ(f.Row_ResultLabels[3]->text(), "XX- Incorrect format data -XX");

    Click_At(f.lbSendFriendsData);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Rows() == 2; }, 10000)) << Report();
    // The request: the exact form, the friends that were fit to send.
    // The server records a request once its reply is out: wait for the record.
    QJsonObject post;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& r : Web_Requests())
                if (r.toObject()["path"].toString() == "/actionsc/action-req.php")
                    post = r.toObject();
            return !post.isEmpty();
        },
        10000))
        << Report();
    const QJsonObject form = post["body"].toObject()["form"].toObject();
    EXPECT_EQ(post["method"].toString(), "POST");
    EXPECT_EQ(form["user_id"].toString(), "42");
    EXPECT_EQ(form["action"].toString(), "refer_a_friend");
    EXPECT_EQ(form["secure_code"].toString(), kSecureCode);
    EXPECT_EQ(QJsonDocument::fromJson(form["data"].toString().toUtf8()).object(),
              QJsonDocument::fromJson(QString(R"({"Sent1":{"Name":"Jos\u00e9","Address":"jos@x.example"},
                 "Sent2":{"Name":"Ann","Address":"ann@mail.example"},
                 "Sent3":{"Name":"Fred","Address":"fail@mail.example"}})")
                                          .toUtf8())
                  .object());
    // The mailed friends are gone; the refused and the bad ones stay, each with its reason.
    EXPECT_EQ(f.Row_EmailEdits[0]->text(), "fail@mail.example");
    EXPECT_EQ(f.Row_ResultLabels[0]->text(), "Failed: The mail server refused the address");
    EXPECT_EQ(f.Row_EmailEdits[1]->text(), "bad@nodot");
    EXPECT_EQ(f.lbReferResult->text(), "2 errors sending emails.");
    EXPECT_EQ(f.height(), 280 + 2 * 120);
    // The secret is never logged.
    for (int i = 0; i < frmLogs->Lines->Count(); ++i)
        EXPECT_FALSE(frmLogs->Lines->Line(i).contains(kSecureCode));

    // A failed request marks the rows it carried, with the error, and says so in a box.
    platform::TakeShownDialogs();
    f.Row_EmailEdits[1]->setText("bo@mail.example");
    QFile rules(dir.path() + "/rules");
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
    rules.write("/actionsc/* status=500\n");
    rules.close();
    Click_At(f.lbSendFriendsData);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.Row_ResultLabels[1]->text().startsWith("Failed"); },
                                10000));
    EXPECT_TRUE(f.Row_ResultLabels[1]->text().startsWith(
        "Failed: Error encountered during POST: HTTP status 5"))
        << f.Row_ResultLabels[1]->text().toStdString();
    EXPECT_EQ(f.Rows(), 2);
    ASSERT_TRUE(QTest::qWaitFor([] { return !platform::TakeShownDialogs().isEmpty(); }, 5000));
}

TEST_F(Promotions, ReferFormKeepsFiveFriendsAtMost) {
    Start("stay-open\n");
    Wait_Login_Dialog();
    Log_In("ann");
    lobby_form1->mnuReferAFriendDataClick();
    TfrmReferAFriendData& f = *frmReferAFriendData;
    ASSERT_TRUE(f.isVisible());
    // Send with no friend, then with only a bad one: nothing goes, and the form says so at once.
    const QString nothing = lobby_form1->GetLangText("sReferNothingToSend");
    ASSERT_FALSE(nothing.isEmpty());
    Click_At(f.lbSendFriendsData);
    EXPECT_TRUE(f.spSkinPnlReferResult->isVisible());
    EXPECT_EQ(f.lbReferResult->text(), nothing);
    QTest::keyClicks(f.edtRefer_Name, "Bad");
    QTest::keyClicks(f.edtRefer_Email, "bad@nodot");
    Click_At(f.lbAddToList);
    ASSERT_EQ(f.Rows(), 1);
    f.imgCloseReferResultClick();
    Click_At(f.lbSendFriendsData);
    EXPECT_EQ(f.lbReferResult->text(), nothing);
    EXPECT_FALSE(f.Sending);
    EXPECT_EQ(f.Row_ResultLabels[0]->text(), "XX- Incorrect format data -XX");
    for (const auto& r : Web_Requests())
        EXPECT_NE(r.toObject()["path"].toString(), "/actionsc/action-req.php");
    for (int i = 1; i < 5; ++i) {
        QTest::keyClicks(f.edtRefer_Name, "F" + QString::number(i));
        QTest::keyClicks(f.edtRefer_Email, "f" + QString::number(i) + "@mail.example");
        Click_At(f.lbAddToList);
    }
    EXPECT_EQ(f.Rows(), 5);
    // Every row stays inside the form, which stays inside the screen: the rows scroll.
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
    auto* rows = f.findChild<QScrollArea*>("scrPnlData");
    ASSERT_TRUE(rows);
    EXPECT_TRUE(f.rect().contains(rows->geometry()));
    // The row just added is in view.
    EXPECT_EQ(f.Row_EmailEdits[4]->visibleRegion().boundingRect(), f.Row_EmailEdits[4]->rect());
    for (int i = 0; i < 5; ++i) {
        // Scrolled to as the player would, the row is seen whole inside the form.
        QLineEdit* edit = f.Row_EmailEdits[i];
        rows->verticalScrollBar()->setValue(edit->y() + edit->height() -
                                            rows->viewport()->height());
        const QRect at(edit->mapTo(&f, QPoint(0, 0)), edit->size());
        EXPECT_TRUE(rows->geometry().contains(at)) << i;
        EXPECT_EQ(edit->visibleRegion().boundingRect(), edit->rect()) << i;
    }
    EXPECT_TRUE(f.spSkinPnlFriendsData->isHidden());
    EXPECT_TRUE(f.spSkinPnlReferResult->isVisible());
    EXPECT_TRUE(f.lbReferResult->text().startsWith("You can to refer no more than 5 friends"));
    EXPECT_FALSE(f.shAddToList->isEnabled());
    // Closing the form forgets the rows.
    f.close();
    EXPECT_EQ(f.Rows(), 0);
    EXPECT_EQ(f.height(), 280);
}

// The popup's share icon and like box by its mode, clicked at their places: each network's page
// gets what the promotion shares, a like entry logs in first and then shows the like box, and
// the popup closes with the lobby and reports its showing.
TEST_F(Promotions, ShareIconsAndLikeBoxShareThroughEachNetwork) {
    Start("stay-open\n");
    Wait_Login_Dialog();
    Log_In("ann");
    TfrmReferAFriend& p = *frmReferAFriend;
    // A promotion with no action button of its own ("wb"), in one of the popup's modes.
    auto show = [&](const char* id, const char* mode) {
        p.close();
        Server_Sends(QStringLiteral("PROMODATA POPUP /images/promo/big.png (null) wb %1 "
                                    "share_the_room localhost Share %2 D 9")
                         .arg(mode, id));
        ASSERT_TRUE(p.isVisible()) << id;
        EXPECT_TRUE(p.shpReferAFriend->isHidden() && p.lbReferAFriend->isHidden()) << id;
    };
    auto social_wait = [&](const char* path, int n) {
        return QTest::qWaitFor([&] { return Requests_To("social", path).size() >= n; }, kWebWait);
    };

    show("tw1", "twittertwitt");
    EXPECT_TRUE(p.spSkinPanelFBLike->isHidden());
    Click_At(p.ImgShareTourn);
    ASSERT_TRUE(social_wait("/intent/tweet", 1)) << Report();
    const QString tweet = Requests_To("social", "/intent/tweet").first();
    EXPECT_EQ(Item(tweet, "screen_name"), "ZentakPoker");
    EXPECT_EQ(Item(tweet, "text"), lobby_form1->GetLangText("sTextToTwitt"));

    show("gp1", "googleplusshare");
    Click_At(p.ImgShareTourn);
    ASSERT_TRUE(social_wait("/share", 1)) << Report();
    EXPECT_EQ(Item(Requests_To("social", "/share").first(), "url"), kGpPage);
    EXPECT_EQ(lobby_form1->ShareUrlGp, kGpUrl);  // back to the configured address

    // The like entry without a token: the social login, then the popup is back with its box.
    show("like1", "facebooklike");
    EXPECT_TRUE(p.ImgShareTourn->isHidden());
    ASSERT_TRUE(p.ImgLike && p.ImgLike->isVisible());
    Click_At(p.ImgLike);
    ASSERT_TRUE(QTest::qWaitFor([] { return frmWebBrowserF2->CurrentBrowser(); }, kWebWait));
    platform::TWebView* login_page = frmWebBrowserF2->CurrentBrowser();
    ASSERT_TRUE(Page_Shows(login_page, "Password"));
    login_page->View()->page()->runJavaScript(
        "document.getElementById('email').value = 'p@club.test';"
        "document.getElementById('pass').value = 'secret';"
        "document.getElementById('login_form').submit();");
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->FBConnected; }, kWebWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.isVisible(); }, kWebWait));
    auto* box = p.findChild<platform::TWebView*>("WebBrowserFBLike");
    ASSERT_TRUE(box && box->isVisible());
    EXPECT_TRUE(p.ImgLike->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Requests_To("web", "/like.php?").isEmpty(); },
                                kWebWait))
        << Report();

    // After the other networks' promotions, a Facebook share still shares on Facebook; with
    // the token it goes at once, with the promotion's address.
    show("fb1", "facebookshare");
    Click_At(p.ImgShareTourn);
    ASSERT_TRUE(social_wait("/sharer/sharer.php", 1)) << Report();
    const QString share = Requests_To("social", "/sharer/sharer.php").first();
    EXPECT_EQ(Item(share, "u"), kLikeUrl);
    EXPECT_EQ(Item(share, "app_id"), "1234567890123456");
    EXPECT_EQ(Requests_To("social", "/sharer/sharer.php").size(), 1);

    // Closing the lobby closes the popup; the run's one report was the first close's, before
    // the goodbye.
    show("last1", "twittertwitt");
    lobby_form1->close();
    EXPECT_FALSE(p.isVisible());
    ASSERT_TRUE(Wait_Game("QUIT leaving morvelant")) << Report();
    const QStringList sent = server.All("game");
    EXPECT_EQ(sent.filter(QRegularExpression("^PROMOUPDATE")), QStringList{"PROMOUPDATE 42 tw1 2"})
        << Report();
    EXPECT_LT(sent.indexOf("PROMOUPDATE 42 tw1 2"), sent.indexOf("QUIT leaving morvelant"));
}

#include "promotions_test.moc"

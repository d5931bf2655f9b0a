// The lobby's menus, account panel and the windows behind them, used as a player uses them:
// clicks at the controls' places in the running lobby, against the test server's game side and
// its web side over TLS (the run's test CA handed to the client through its settings).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "client/dialogs/about_form.h"
#include "client/dialogs/company_info_form.h"
#include "client/dialogs/equipment_form.h"
#include "client/dialogs/game_options_form.h"
#include "client/dialogs/refer_a_friend_form.h"
#include "client/dialogs/share_form.h"
#include "client/dialogs/sign_up_form.h"
#include "client/lobby/lobby_commands.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "common/users_file.h"
#include "platform/application.h"
#include "platform/message_dialogs.h"
#include "platform/paths.h"
#include "quick_help_off.h"
#include "test_server_process.h"

namespace {

class TBrowser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

const char kList[] =
    "ignore .*\n"
    "match PROTOCOL (?P<p>\\d+)\n"
    "expect LIST POKER 0 0\n"
    "send TOTAL POKER 1\n"
    "send CHANNEL POKER|FUN|Amberwood|0.05/0.10 NL|Texas Hold'em|6|3|185|0|all\n"
    "send TS 1700000001\n"
    "send #END\n"
    "stay-open\n";

// Every login is accepted with the player id 42.
const char kGameHeader[] =
    "ignore PING .*\nignore GUID .*\nignore POPUPINFO\nignore UPBAL ALL\nignore INFO .*\n"
    "on LOGIN (?P<user>\\S+) .*\nreply ACCEPTED ${user} 42\n"
    "match PROTOCOL 4\nexpect PROMOINFO\n";

QImage Solid(QColor color, QRect part = QRect()) {
    QImage image(40, 53, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(part.isNull() ? image.rect() : part, color);
    return image;
}

class LobbyMenus : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_lobby_menus";
        static char* argv[] = {name, nullptr};
        // The share popup's badge page starts the browser engine.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (!qApp) new QApplication(argc, argv);
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
        platform::ShowMessageDialog(platform::DialogKind::Information, QString(), QString());
    }

    // The client folder, the web site's pictures and the servers; web: the scheme of the
    // client's web base.
    void Start(const QString& gameSession, const QString& web = "https") {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        site = QDir(dir.path()).absolutePath() + "/site/";
        QDir().mkpath(root + "files");
        QDir().mkpath(site + "images/company");
        QDir().mkpath(site + "images/soldier");
        QDir().mkpath(site + "images/equipment");
        Solid(Qt::yellow).save(site + "images/company/falcons_table.png");
        // Layers 12, 3 and 3: the second 3 covers the left half, the 12 the top quarter.
        Solid(QColor(255, 0, 0), QRect(0, 0, 40, 13)).save(site + "images/soldier/top.png");
        Solid(QColor(0, 255, 0)).save(site + "images/soldier/under.png");
        Solid(QColor(0, 0, 255), QRect(0, 0, 20, 53)).save(site + "images/soldier/left.png");
        Solid(Qt::cyan).save(site + "images/equipment/helmet.png");
        for (const char* f : {"lang_en.txt", "Agreement.txt"})
            QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + '/' + f, root + "files/" + f);
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kList},
                                  {"game", kGameHeader + gameSession}},
                                 {}, {}, Test_Server::Https("web", site, dir.path() + "/tls")));
        base = web + "://localhost:" + QString::number(server.Port("web"));
        QFile cfg(root + "files/Config.Dat");
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(("[Client]\nLang=lang_en\nName=VZD\nDomain_name=" + base +
                   "\n[Constants]\nTrustedCertificates=" + server.Ca() +
                   "\n[URLs]\nPagePlayerLink=/player.php\nPageRanksLink=ranks.php\n"
                   "PageRatingLink=/rating.php\nPageAvatarsLink=/avatars.php\n"
                   "ClientAccount=/account.php?site=VZD\nPageStore=/store.php\n"
                   "PageAboutUsLink=/about.php\nPageSignup=%s/client/signup.php%s\n"
                   "PageGetCreditsLink=/credits.php\n[Web]\nOperator_Web_Host=localhost:" +
                   QString::number(server.Port("web")) + "\n")
                      .toUtf8());
        cfg.close();
        QFile ipdev(root + "files/ipdev.txt");
        ASSERT_TRUE(ipdev.open(QIODevice::WriteOnly));
        ipdev.write("127.0.0.1," + QByteArray::number(server.Port("balancer")) + ",,\n");
        ipdev.close();
        platform::SetProgramFolder(root);
        QDir::setCurrent(root);
        frmLogs = new TfrmLogs;
        lobby_form1 = new Tlobby_form1;
        lobby_form1->FormCreate();
        Quick_Help_Off(lobby_form1);
        login = new Tlogin;
        sign_up = new Tsign_up;
        game_options = new Tgame_options;
        frmAbout = new TfrmAbout;
        frmCompanyInfo = new TfrmCompanyInfo;
        frmVorlakEquipment = new TfrmVorlakEquipment;
        frmShareOnSocialNetworks = new TfrmShareOnSocialNetworks;
        lobby_form1->show();
        QDesktopServices::setUrlHandler("https", &browser, "open");
        QDesktopServices::setUrlHandler("http", &browser, "open");
    }

    void TearDown() override {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        delete frmShareOnSocialNetworks;
        frmShareOnSocialNetworks = nullptr;
        for (QWidget* w : std::initializer_list<QWidget*>{frmVorlakEquipment, frmCompanyInfo,
                                                          frmAbout, game_options, sign_up, login})
            delete w;
        frmVorlakEquipment = nullptr;
        frmCompanyInfo = nullptr;
        frmAbout = nullptr;
        game_options = nullptr;
        sign_up = nullptr;
        login = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }

    // Logs in through the login dialog the lobby shows at start.
    void Log_In(const QString& user) {
        ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 15000)) << Report();
        // Log In before the game session is up only makes the connection.
        ASSERT_TRUE(Wait_Game("PROMOINFO")) << Report();
        QTest::keyClicks(login->Edit_username, user);
        QTest::keyClicks(login->Edit_password, "pw");
        QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lobby_form1->Context().ScreenName == user; }, 10000)) << Report();
    }

    template <typename T>
    T* Child(const char* name) {
        return lobby_form1->findChild<T*>(QLatin1StringView(name));
    }
    // A left click where the control is seen in its window: whatever lies on top is hit.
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
    // Opens a menu of the menu bar by its title and clicks one of its items.
    void Menu_Click(const char* menuName, const char* itemName) {
        auto* bar = Child<QMenuBar>("spSkinMainMenuBar");
        auto* menu = Child<QMenu>(menuName);
        ASSERT_TRUE(bar && menu);
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000)) << menuName;
        Popup_Click(menu, itemName);
    }
    void Popup_Click(QMenu* menu, const char* itemName) {
        QAction* item = menu->findChild<QAction*>(QLatin1StringView(itemName));
        ASSERT_TRUE(item && item->isVisible() && item->isEnabled()) << itemName;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
    // The user menu runs its own loop while it is open: the item is clicked from inside it.
    void User_Menu_Click(const char* itemName) {
        auto* user = Child<QMenu>("pmMain");
        QTimer::singleShot(0, user, [this, user, itemName] {
            if (QTest::qWaitFor([&] { return user->isVisible(); }, 5000))
                Popup_Click(user, itemName);
            else
                user->close();
        });
        Click_At(Child<QToolButton>("btUser"));
    }
    bool Wait_Game(const QString& line, int ms = 10000) {
        return QTest::qWaitFor([&] { return server.All("game").contains(line); }, ms);
    }
    bool Wait_Url(const QString& url) {
        return QTest::qWaitFor([&] { return browser.urls.contains(QUrl(url)); }, 5000);
    }
    std::string Report() { return QJsonDocument(server.Report()).toJson().toStdString(); }
    QJsonArray Web_Requests() {
        return server.Report()["http"].toObject()["web"].toObject()["requests"].toArray();
    }

    QTemporaryDir dir;
    QString root, site, base;
    Test_Server server;
    TBrowser browser;
};

TEST_F(LobbyMenus, MenuItemsAndAccountPanelOpenTheirPagesAndLogoutEnds) {
    Start("stay-open\n");
    Log_In("ann");
    // The account panel: each control opens its page; the panel's free space the ranks.
    const std::pair<const char*, QString> pages[] = {
        {"LbPlayer", "/player.php"}, {"LbRank", "/ranks.php"},     {"ImgRank", "/ranks.php"},
        {"ImgStars", "/rating.php"}, {"ImageAvatar", "/avatars.php"},
    };
    for (const auto& [name, page] : pages) {
        browser.urls.clear();
        Click_At(Child<QWidget>(name));
        EXPECT_EQ(browser.urls, QList<QUrl>{QUrl(base + page)}) << name;
    }
    browser.urls.clear();
    QWidget* panel = Child<QWidget>("spSkinPanel2");
    Click_At(panel, QPoint(panel->width() - 3, panel->height() - 3));
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl(base + "/ranks.php")});

    // The account page from the main menu and from the user menu, with the encoded name.
    browser.urls.clear();
    Menu_Click("myaccount1", "myaccount_menu");
    ASSERT_TRUE(Wait_Url(base + "/account.php?site=VZD&username=ann"));
    auto* user = Child<QMenu>("pmMain");
    EXPECT_FALSE(user->findChild<QMenu*>("mnuMembership")->menuAction()->isVisible());
    User_Menu_Click("Mycount1");
    EXPECT_EQ(browser.urls.count(QUrl(base + "/account.php?site=VZD&username=ann")), 2);

    // The tour's menu item and tab are enabled (the tour's own test opens them).
    EXPECT_TRUE(Child<QAction>("mnuZentaktour")->isEnabled());
    EXPECT_TRUE(Child<QWidget>("shTakeaTourTab")->isEnabled());

    // Logout closes the lobby, which says goodbye to the server and ends the program.
    User_Menu_Click("mnuLogout");
    EXPECT_TRUE(Wait_Game("QUIT leaving morvelant")) << Report();
    EXPECT_TRUE(platform::TerminateRequested());
}

TEST_F(LobbyMenus, ReferButtonPlacedHoveredAndOpened) {
    Start("stay-open\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 15000)) << Report();
    login->reject();
    ReferButton_Caption = "Get_free_credits";
    ReferButton_Color = "200,100,50";
    ReferButton_Link = "/refer.php";
    lobby_form1->Layout_ReferAFriend();
    auto* shape = Child<QWidget>("shpReferAFriend");
    auto* label = Child<QLabel>("lbReferAFriend");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shape->isVisible(); }, 3000));
    EXPECT_EQ(label->text(), "Get free credits");
    EXPECT_EQ(shape->pos(), QPoint(10, 3));
    EXPECT_EQ(label->parentWidget(), shape->parentWidget());
    EXPECT_EQ(shape->property("shapeColor").value<QColor>(), QColor(200, 100, 50));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(shape, &enter);
    EXPECT_EQ(shape->property("shapeColor").value<QColor>(), QColor(160, 80, 40));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(shape, &leave);
    EXPECT_EQ(shape->property("shapeColor").value<QColor>(), QColor(200, 100, 50));
    Click_At(label);
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl(base + "/refer.php")});
    // A colour text that is no colour keeps the accent.
    ReferButton_Color = "300,x";
    ReferButton_Link = "Refer_a_Friend";
    lobby_form1->Layout_ReferAFriend();
    EXPECT_EQ(shape->property("shapeColor").value<QColor>(), Accent_Color);
    // Only web pages reach the browser.
    ReferButton_Link = "file:///etc/passwd";
    lobby_form1->Layout_ReferAFriend();
    browser.urls.clear();
    Click_At(label);
    EXPECT_TRUE(browser.urls.isEmpty());
    ReferButton_Caption.clear();
    ReferButton_Color.clear();
    ReferButton_Link.clear();
}

TEST(LobbyCommandRules, WebAddressesAndColours) {
    EXPECT_EQ(Join_Web_Address("https://a.example/", "/p.php"), "https://a.example/p.php");
    EXPECT_EQ(Join_Web_Address("https://a.example", "p.php"), "https://a.example/p.php");
    EXPECT_EQ(Join_Web_Address("https://a.example//", "//p.php"), "https://a.example/p.php");
    EXPECT_EQ(Join_Web_Address("https://a.example", "https://b.example/x"), "https://b.example/x");
    EXPECT_EQ(Hover_Color(QColor(72, 117, 27)), QColor(58, 94, 22));
    EXPECT_EQ(Parse_RGB_Text(" 1, 2 ,3"), QColor(1, 2, 3));
    for (const char* bad : {"", "1,2", "1,2,3,4", "256,0,0", "-1,0,0", "a,b,c"})
        EXPECT_FALSE(Parse_RGB_Text(bad).has_value()) << bad;
}

TEST_F(LobbyMenus, AboutShowsTheBuildAndItsLinks) {
    Start("stay-open\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 15000)) << Report();
    login->reject();
    lobby_form1->Version = "3.1.4.15";  // the test program is not the Lobby
    Menu_Click("Help2", "Contactus_menu");
    ASSERT_TRUE(QTest::qWaitFor([] { return frmAbout->isVisible(); }, 5000));
    EXPECT_EQ(frmAbout->windowModality(), Qt::WindowModal);
    EXPECT_EQ(frmAbout->parentWidget(), lobby_form1);
    EXPECT_EQ(frmAbout->LbVersion->text(), "3.1.4.15");
    // Modal to the lobby alone: a click on the lobby's window is held back, one on another
    // top-level window (as a table is) goes through.
    QPushButton table("a table");
    int tableClicks = 0;
    QObject::connect(&table, &QPushButton::clicked, [&] { ++tableClicks; });
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    QTest::mouseClick(table.windowHandle(), Qt::LeftButton, {}, table.rect().center());
    EXPECT_EQ(tableClicks, 1);
    QWidget* help = Child<QWidget>("Support_button");
    QTest::mouseClick(lobby_form1->windowHandle(), Qt::LeftButton, {},
                      help->mapTo(lobby_form1, help->rect().center()));
    EXPECT_TRUE(browser.urls.isEmpty());
    EXPECT_EQ(frmAbout->LbUpdated->text(), lobby_form1->VersionDate);
    EXPECT_EQ(frmAbout->Label6->text(), "Zentak Poker");
    for (int i = 0; i < 2; ++i) Click_At(frmAbout->LabelMoreInfo);
    EXPECT_EQ(browser.urls, QList<QUrl>(2, QUrl(base + "/about.php")));
    EXPECT_TRUE(frmAbout->LabelMoreInfo->styleSheet().contains("#b57edc"));
    Click_At(frmAbout->spSkinLinkImage3);
    EXPECT_EQ(browser.urls.last(), QUrl(base));
    Click_At(frmAbout->Button1);
    EXPECT_FALSE(frmAbout->isVisible());
}

TEST_F(LobbyMenus, CompanyWindowAfterItsRequest) {
    // Fields: 1 id, 2 role, 3 name, 4 picture, 5 the key of the request, 7 balance, 9 donated,
    // 10 table picture.
    Start("send COMPANY 17 owner red_falcons no_img c17 x 1250.00 x 80.50 falcons_table.png\n"
          "expect COMPANYINFO c17\n"
          "send COMPANY 17 owner red_falcons no_img c17 x 1300.00 x 90.00 falcons_table.png\n"
          "send COMPANYMEMBERS ann:o,bob:s,cy:,dee:z\n"
          "stay-open\n");
    Log_In("ann");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Child<QAction>("mnuCompanyInfo")->isVisible(); },
                                10000));
    EXPECT_EQ(Child<QLabel>("LabelCompanyName")->text(), "Company name: Red falcons");
    Menu_Click("myaccount1", "mnuCompanyInfo");
    ASSERT_TRUE(Wait_Game("COMPANYINFO c17")) << Report();
    ASSERT_TRUE(QTest::qWaitFor([] { return frmCompanyInfo->isVisible(); }, 5000));
    EXPECT_EQ(frmCompanyInfo->windowModality(), Qt::WindowModal);
    QListWidget* members = frmCompanyInfo->spSkinListBoxMembers;
    ASSERT_TRUE(QTest::qWaitFor([&] { return members->count() == 4; }, 10000)) << Report();
    EXPECT_TRUE(QTest::qWaitFor([] { return frmCompanyInfo->LbCompanyBalance->text() == "1300.00"; },
                                5000));
    EXPECT_EQ(frmCompanyInfo->LbCompanyName->text(), "Red falcons");
    EXPECT_EQ(frmCompanyInfo->LbDonatedBalance->text(), "90.00");
    EXPECT_EQ(frmCompanyInfo->LbCompanyNameCP->text(), "Company:");
    // No company picture, but the table picture from the web site.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return !frmCompanyInfo->spSkinImageCompanyTable->pixmap().isNull(); }, 10000));
    EXPECT_TRUE(frmCompanyInfo->spSkinImageCompany->pixmap().isNull());
    EXPECT_EQ(members->item(0)->text(), "ann (>>)");
    EXPECT_EQ(members->item(2)->text(), "cy");
    // Regular entries ($09FFDC) are drawn in the regular weight, the others bold.
    members->resize(200, 120);
    QImage drawn(members->viewport()->size(), QImage::Format_ARGB32);
    members->viewport()->render(&drawn);
    auto ink = [&](int row) {
        const QRect r = members->visualItemRect(members->item(row));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += QColor(drawn.pixel(x, y)) == To_QColor(members->item(row)->data(Qt::UserRole).toInt());
        return n;
    };
    members->item(1)->setText("cy (.)");  // the same text as row 3, in a bold colour
    members->item(3)->setText("cy (.)");
    members->item(3)->setData(Qt::UserRole, 0x09FFDC);
    members->viewport()->render(&drawn);
    EXPECT_GT(ink(1), ink(3));
    Click_At(frmCompanyInfo->Button1);
    EXPECT_FALSE(frmCompanyInfo->isVisible());
}

TEST_F(LobbyMenus, SignUpOverTlsLogsInWithTheNewAccount) {
    Start("stay-open\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 15000)) << Report();
    // The game session is up first: closing the login dialog while its connection is still
    // being made would start that connection again.
    ASSERT_TRUE(Wait_Game("PROMOINFO")) << Report();
    Click_At(login->lbNewAccount);
    ASSERT_TRUE(QTest::qWaitFor([] { return sign_up->isVisible(); }, 5000));
    EXPECT_FALSE(login->isVisible());
    EXPECT_EQ(sign_up->windowModality(), Qt::WindowModal);
    platform::TakeShownDialogs();

    // Availability: free in green, taken in red; typing again brings the neutral caption back.
    QTest::keyClicks(sign_up->Edit_username, "newbie");
    Click_At(sign_up->Check_Username_Button);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return sign_up->Check_Username_Button->text().simplified() == "newbie is available"; },
        10000))
        << Report();
    EXPECT_TRUE(sign_up->Check_Username_Button->styleSheet().contains("#48751b"));
    QTest::keyClicks(sign_up->Edit_ScreenName, "TakenStar");
    Click_At(sign_up->Check_ScreenName_Button);
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return sign_up->Check_ScreenName_Button->text().simplified() == "TakenStar is taken"; },
        10000));
    EXPECT_TRUE(sign_up->Check_ScreenName_Button->styleSheet().contains("#b3261e"));
    QTest::keyClick(sign_up->Edit_username, Qt::Key_Backspace);
    EXPECT_EQ(sign_up->Check_Username_Button->text().simplified(), "Check Username Availability");

    // Nothing is sent without the terms, with a blank field or different passwords.
    EXPECT_FALSE(sign_up->Button_submit->isEnabled());
    Click_At(sign_up->Check_Legal);
    EXPECT_TRUE(sign_up->Button_submit->isEnabled());
    Click_At(sign_up->Button_submit);
    EXPECT_EQ(platform::TakeShownDialogs(), QStringList{"All fields must be filled out"});
    EXPECT_EQ(sign_up->focusWidget(), sign_up->Edit_password);
    QTest::keyClicks(sign_up->Edit_password, "s&cret=1");
    QTest::keyClicks(sign_up->Edit_password2, "other");
    sign_up->Edit_ScreenName->setText("Bright Star");  // a blank inside: refused
    sign_up->Edit_email->setText("n@example.com");
    Click_At(sign_up->Button_submit);
    EXPECT_EQ(platform::TakeShownDialogs(), QStringList{"Spaces are not allowed"});
    sign_up->Edit_ScreenName->setText("Bright");
    Click_At(sign_up->Button_submit);
    EXPECT_EQ(platform::TakeShownDialogs(),
              QStringList{"The passwords you have entered do not match, please try again"});
    for (const QJsonValue& r : Web_Requests())
        EXPECT_NE(r.toObject()["method"].toString(), "POST");

    // A taken name: the server's message, nothing changes.
    sign_up->Edit_password2->setText("s&cret=1");
    sign_up->Edit_username->setText("takenname");
    Click_At(sign_up->Button_submit);
    ASSERT_TRUE(QTest::qWaitFor([] { return !sign_up->Busy(); }, 10000));
    EXPECT_EQ(platform::TakeShownDialogs(), QStringList{"That user name is taken, sorry"});
    EXPECT_TRUE(sign_up->Button_submit->isVisible());

    // Success: the typed values went encoded, the form locks and the lobby logs in with them.
    sign_up->Edit_username->setText("newbie");
    Click_At(sign_up->Button_submit);
    ASSERT_TRUE(Wait_Game("LOGIN newbie s&cret=1 VZD 0")) << Report();
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "newbie"; }, 10000)) << Report();
    EXPECT_TRUE(sign_up->isVisible());
    EXPECT_TRUE(sign_up->In_Success_State());
    EXPECT_TRUE(sign_up->Button_Play->isVisible());
    EXPECT_FALSE(sign_up->Button_submit->isVisible());
    EXPECT_FALSE(sign_up->Edit_username->isEnabled());
    EXPECT_EQ(sign_up->Memo2->toPlainText(), "Welcome Bright, your account is ready");
    const QJsonArray requests = Web_Requests();
    const QJsonObject form = requests.last().toObject()["body"].toObject()["form"].toObject();
    EXPECT_EQ(form["Password"].toString(), "s&cret=1");
    EXPECT_EQ(form["ScreenName"].toString(), "Bright");
    EXPECT_EQ(form["Pokername"].toString(), "VZD");
    Click_At(sign_up->Cashier_button);
    EXPECT_EQ(browser.urls.last(),
              QUrl(base + "/members/login.aspx?link=Cashier_button&username=newbie"));
    Click_At(sign_up->Button_Play);
    EXPECT_FALSE(sign_up->isVisible());
    EXPECT_FALSE(sign_up->In_Success_State());
}

TEST_F(LobbyMenus, SignUpWithAPlainHttpBaseSendsNothing) {
    Start("stay-open\n", "http");
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 15000)) << Report();
    // The game session is up first: closing the login dialog while its connection is still
    // being made would start that connection again.
    ASSERT_TRUE(Wait_Game("PROMOINFO")) << Report();
    Click_At(login->lbNewAccount);
    ASSERT_TRUE(QTest::qWaitFor([] { return sign_up->isVisible(); }, 5000));
    platform::TakeShownDialogs();
    QTest::keyClicks(sign_up->Edit_username, "newbie");
    Click_At(sign_up->Check_Username_Button);
    for (QLineEdit* e : {sign_up->Edit_password, sign_up->Edit_password2})
        e->setText("pw");
    sign_up->Edit_ScreenName->setText("Bright");
    sign_up->Edit_email->setText("n@example.com");
    Click_At(sign_up->Check_Legal);
    Click_At(sign_up->Button_submit);
    const QStringList said = platform::TakeShownDialogs();
    ASSERT_EQ(said.size(), 2);
    for (const QString& text : said) EXPECT_TRUE(text.contains("cannot sign up securely"));
    EXPECT_TRUE(Web_Requests().isEmpty());
    EXPECT_FALSE(sign_up->Busy());
}

TEST_F(LobbyMenus, EquipmentWindowFromTheServersLines) {
    const QString soldier = "send VORLAK_SOLDIER SOLDIER 1,/images/soldier/top.png,12|"
                            "2,/images/soldier/under.png,3|3,/images/soldier/left.png,3\n";
    const QString items =
        "send VORLAK_SOLDIER EQUIPMENT 7 iron_helmet 2 1 /images/equipment/helmet.png 300_pts\n"
        "send VORLAK_SOLDIER EQUIPMENT 9 leather_boots 5 0 /images/equipment/missing.png 80\n"
        "send VORLAK_SOLDIER EQUIPMENT END\n";
    Start(soldier + items +
          "expect SOLDIERREFRESH 42\n" + items +
          "expect SOLDIERUPDATE 42 2 7 0\n"
          "send VORLAK_SOLDIER EQUIPMENT 7 iron_helmet 2 0 /images/equipment/helmet.png 300_pts\n"
          "send VORLAK_SOLDIER EQUIPMENT END\n"
          "expect SOLDIERUPDATE 42 5 9 1\n"
          "stay-open\n");
    Log_In("ann");
    TfrmVorlakEquipment* eq = frmVorlakEquipment;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Child<QAction>("mnuVorlakEquipment")->isVisible(); },
                                10000));
    // Lines that came while the window was closed are kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return eq->Item_Lines.size() == 2; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !eq->Soldier_Picture.isNull(); }, 10000));
    // Layers 12, 3, 3 drawn 3, 3, 12: the 12 on top, the second 3 over the first.
    const QImage& fig = eq->Soldier_Picture;
    EXPECT_EQ(QColor(fig.pixel(300, 60)), QColor(255, 0, 0));  // the 12's top quarter
    EXPECT_EQ(QColor(fig.pixel(100, 300)), QColor(0, 0, 255));  // left: the second 3
    EXPECT_EQ(QColor(fig.pixel(300, 300)), QColor(0, 255, 0));  // right: the first 3
    EXPECT_EQ(QColor(fig.pixel(5, 2)), QColor(5, 5, 5));        // the top band

    Menu_Click("Options1", "mnuVorlakEquipment");
    ASSERT_TRUE(QTest::qWaitFor([&] { return eq->isVisible(); }, 5000));
    EXPECT_EQ(eq->windowModality(), Qt::WindowModal);
    EXPECT_LT(lobby_form1->windowOpacity(), 1.0);
    ASSERT_TRUE(Wait_Game("SOLDIERREFRESH 42")) << Report();
    ASSERT_TRUE(QTest::qWaitFor([&] { return eq->spSkinBtnShare->isVisible(); }, 10000));
    // The share uploads the figure under a file name of the screen name and the time, then
    // offers the picture's public address.
    ASSERT_TRUE(eq->spSkinBtnShare->isEnabled());
    Click_At(eq->spSkinBtnShare);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frmShareOnSocialNetworks->isVisible(); }, 10000))
        << Report();
    const QString shared = lobby_form1->ShareUrlTw;
    EXPECT_TRUE(QRegularExpression("^https://localhost:\\d+/images/tmpUpFFace/upload/"
                                   "ann_\\d\\d_\\d\\d_\\d{4}_\\d{6}\\.png$")
                    .match(shared)
                    .hasMatch())
        << shared.toStdString();
    EXPECT_EQ(lobby_form1->ShareUrlFb, shared);
    EXPECT_EQ(frmShareOnSocialNetworks->Tw_Handle, "#ZentakPokerEquipPlayer");
    EXPECT_FALSE(frmShareOnSocialNetworks->CloseOnDeactivate);
    EXPECT_TRUE(QFile::exists(site + "images/tmpUpFFace/upload/" +
                              shared.section(u'/', -1)));
    frmShareOnSocialNetworks->hide();
    ASSERT_EQ(eq->Item_Buttons.size(), 2);
    EXPECT_EQ(eq->Item_Buttons[0]->text(), "UnEquip");
    EXPECT_EQ(eq->Item_Buttons[1]->text(), "Equip");
    EXPECT_EQ(eq->findChild<QLabel*>("LbEquipName0")->text(), "Iron helmet");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !eq->Item_Pictures[0]->pixmap().isNull(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return eq->Item_Pictures[1]->text() == "Image not available"; }, 10000));

    // The refresh's answer (the same lines again) holds the pictures disabled while it comes:
    // the drag waits until its end is handled (logged as it is handled, in order).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int ends = 0;
            for (int i = 0; i < frmLogs->Lines->Count(); ++i)
                ends += frmLogs->Lines->Line(i).endsWith(" -> VORLAK_SOLDIER EQUIPMENT END");
            return ends == 2;
        },
        10000))
        << Report();
    // Dragging the helmet onto the figure takes it off; released over the list, nothing.
    QLabel* helmet = eq->Item_Pictures[0];
    ASSERT_TRUE(QTest::qWaitFor([&] { return helmet->isEnabled(); }, 5000));
    QTest::mousePress(helmet, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(helmet, QPoint(30, 12));
    QTest::mouseRelease(helmet, Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mousePress(helmet, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(-150, 40), helmet->mapToGlobal(QPointF(-150, 40)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(helmet, &move);
    EXPECT_NE(eq->findChild<QLabel*>("DragPicture"), nullptr);
    QTest::mouseRelease(helmet, Qt::LeftButton, {}, QPoint(-150, 40));
    ASSERT_TRUE(Wait_Game("SOLDIERUPDATE 42 2 7 0")) << Report();
    EXPECT_EQ(server.All("game").filter("SOLDIERUPDATE").size(), 1);
    // The answer turns its caption without a new row; the button sends the other way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return eq->Item_Buttons[0]->text() == "Equip"; }, 10000));
    EXPECT_EQ(eq->Item_Lines.size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return eq->Item_Buttons[1]->isEnabled(); }, 10000));
    Click_At(eq->Item_Buttons[1]);
    ASSERT_TRUE(Wait_Game("SOLDIERUPDATE 42 5 9 1")) << Report();
    Click_At(eq->skBtnClose);
    EXPECT_FALSE(eq->isVisible());
    EXPECT_EQ(lobby_form1->windowOpacity(), 1.0);
}

TEST(EquipmentLines, LayersNamesAndItems) {
    const QList<TSoldier_Layer> layers = Soldier_Layers("a,/x/12.png,12|b,/x/3a.png,3|c,/x/3b.png,3|");
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers[0].Picture, "/x/3a.png");
    EXPECT_EQ(layers[1].Picture, "/x/3b.png");
    EXPECT_EQ(layers[2].Picture, "/x/12.png");
    EXPECT_EQ(Equipment_Name("iron_helmet"), "Iron helmet");
    EXPECT_EQ(Equipment_Name("_x"), " x");
    TEquipment_Item item;
    EXPECT_TRUE(Equipment_Item_Of("VORLAK_SOLDIER EQUIPMENT 7 a 2 2 /p.png 5", item));
    EXPECT_FALSE(item.Worn);  // only "1" is worn
    EXPECT_FALSE(Equipment_Item_Of("VORLAK_SOLDIER EQUIPMENT", item));
}

TEST(SignUpReplies, ItemsAreFormDecodedAndSuccessIgnoresCase) {
    const auto items = Sign_Up_Reply_Items("result=SUCCESS&message=Hello+there%2C+a%3Db&&last");
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], (QPair<QString, QString>{"result", "SUCCESS"}));
    EXPECT_EQ(items[1].second, "Hello there, a=b");
    EXPECT_EQ(items[2], (QPair<QString, QString>{"last", ""}));
    EXPECT_TRUE(Sign_Up_Success("Success"));
    EXPECT_TRUE(Sign_Up_Success("SUCCESS"));
    EXPECT_FALSE(Sign_Up_Success("Successful"));
}

}  // namespace

#include "lobby_menus_test.moc"

// The new account's welcome box is a real box here: the promotion popup the login brings waits
// behind it, and shows once the player has closed it.
TEST_F(LobbyMenus, AfterASignUpTheWelcomeBoxComesBeforeThePromotionPopup) {
    QDir().mkpath(dir.path() + "/site/images/promo");
    QImage picture(200, 120, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    picture.save(dir.path() + "/site/images/promo/big.png");
    Start("send POPUPDATA /images/promo/big.png (null) Get_it 1,2,3 big_news /x.php the_title "
          "id7 D 5\nstay-open\n");
    frmReferAFriend = new TfrmReferAFriend;
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 15000)) << Report();
    ASSERT_TRUE(Wait_Game("PROMOINFO")) << Report();
    Click_At(login->lbNewAccount);
    ASSERT_TRUE(QTest::qWaitFor([] { return sign_up->isVisible(); }, 5000));
    sign_up->Edit_username->setText("newbie");
    for (QLineEdit* e : {sign_up->Edit_password, sign_up->Edit_password2}) e->setText("pw1");
    sign_up->Edit_ScreenName->setText("Bright");
    sign_up->Edit_email->setText("n@example.com");
    Click_At(sign_up->Check_Legal);
    // The popup comes with the first login of a lobby not yet activated, as the promotion tests
    // have it; the offscreen lobby was activated when it showed.
    lobby_form1->Lobby_Activated = false;

    // The box runs its own loop: a timer reads the screen from inside it and closes it once the
    // login's answer, which decides the popup, has been handled.
    bool boxSeen = false, loggedInUnderBox = false, popupOverBox = false;
    QTimer watch;
    QElapsedTimer shown;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || !box->text().startsWith("Welcome Bright")) continue;
            if (!boxSeen) shown.start();
            boxSeen = true;
            const bool answered = lobby_form1->PlayerId == "42";
            if (!answered && shown.elapsed() < 20000) return;
            loggedInUnderBox = answered;
            popupOverBox = frmReferAFriend->isVisible();
            box->button(QMessageBox::Ok)->click();
        }
    });
    watch.start(20);
    qunsetenv("ZENTAK_SCRIPTED_ANSWERS");
    Click_At(sign_up->Button_submit);
    const bool popup = QTest::qWaitFor([] { return frmReferAFriend->isVisible(); }, 20000);
    qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
    watch.stop();
    EXPECT_TRUE(boxSeen) << Report();
    EXPECT_TRUE(loggedInUnderBox) << Report();
    EXPECT_FALSE(popupOverBox);
    EXPECT_TRUE(popup) << Report();
    delete frmReferAFriend;
    frmReferAFriend = nullptr;
}

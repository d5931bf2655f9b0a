// The product tour as a player meets it: opened from the lobby's menu item and tab after a
// login, its pages and player from the test server's operator site over TLS, played by the real
// browser engine, its flags in the client folder's registry.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "client/dialogs/tour_form.h"
#include "client/dialogs/tour_time.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/logs_form.h"
#include "common/users_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/web_view.h"
#include "quick_help_off.h"
#include "test_server_process.h"

namespace {

constexpr int kWait = 60000;  // the browser engine's first start is slow on a loaded machine

const char kGame[] =
    "ignore PING .*\nignore GUID .*\nignore POPUPINFO\nignore UPBAL ALL\nignore INFO .*\n"
    "on LOGIN (?P<user>\\S+) .*\nreply ACCEPTED ${user} 42\n"
    "match PROTOCOL 4\nexpect PROMOINFO\nstay-open\n";

const char* const kPages[] = {"/tour/TopMenu/TopMenu.html", "/tour/SideMenu/SideMenu.html",
                              "/tour/PlayerDisplay/PlayerDisplay.html", "/tour/Grid/Grid.html"};

class Tour : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_tour";
        static char* argv[] = {name, nullptr};
        qputenv("ZENTAK_WEB_LOCAL_ONLY", "1");
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (!qApp) new QApplication(argc, argv);
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
    }

    // durations: the server's --tour-duration switches (seconds of video per page name).
    void Start(const QStringList& durations = {}) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        QDir().mkpath(root + "files");
        QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + "/lang_en.txt", root + "files/lang_en.txt");
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        QStringList extra = Test_Server::Https("op", dir.path(), dir.path() + "/tls") +
                            QStringList{"--web-standin", "op=social"};
        for (const QString& d : durations) extra << "--tour-duration" << d;
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}},
                                 {{"social", dir.path()}}, {}, extra));
        const QString host = "localhost:" + QString::number(server.Port("op"));
        base = "https://" + host;
        QFile cfg(root + "files/Config.Dat");
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(("[Client]\nLang=lang_en\nName=VZD\nDomain_name=" + base +
                   "\n[Constants]\nTrustedCertificates=" + server.Ca() +
                   "\n[Web]\nOperator_Web_Host=" + host + "\n")
                      .toUtf8());
        cfg.close();
        QFile ipdev(root + "files/ipdev.txt");
        ASSERT_TRUE(ipdev.open(QIODevice::WriteOnly));
        ipdev.write("127.0.0.1," + QByteArray::number(server.Port("balancer")) + ",,\n");
        ipdev.close();
        platform::SetProgramFolder(root);
        QDir::setCurrent(root);
        // In the program's order: the tour before the lobby.
        frmLogs = new TfrmLogs;
        frmTour = new TfrmTour;
        lobby_form1 = new Tlobby_form1;
        lobby_form1->FormCreate();
        Quick_Help_Off(lobby_form1);
        login = new Tlogin;
        lobby_form1->show();
    }

    void TearDown() override {
        delete login;
        login = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmTour;
        frmTour = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }

    void Log_In(const QString& user) {
        ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 15000)) << Report();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains("PROMOINFO"); },
                                    10000))
            << Report();
        QTest::keyClicks(login->Edit_username, user);
        QTest::keyClicks(login->Edit_password, "pw");
        QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return !lobby_form1->PlayerId.isEmpty(); }, 10000))
            << Report();
    }

    template <typename T>
    static T* Child(const char* name) {
        return lobby_form1->findChild<T*>(QLatin1StringView(name));
    }
    // A left click where the control is seen in its window: whatever lies on top is hit.
    static void Click_At(QWidget* control) {
        ASSERT_TRUE(control && control->isVisible()) << (control ? "hidden" : "missing");
        QWidget* top = control->window();
        const QPoint p = control->mapTo(top, control->rect().center());
        QWidget* hit = top->childAt(p);
        ASSERT_TRUE(hit == control || control->isAncestorOf(hit))
            << control->objectName().toStdString() << " is covered by "
            << (hit ? hit->objectName().toStdString() : "nothing");
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, p));
    }
    // The Help menu of the menu bar, then its tour item.
    void Open_From_Menu() {
        auto* bar = Child<QMenuBar>("spSkinMainMenuBar");
        auto* menu = Child<QMenu>("Help2");
        ASSERT_TRUE(bar && menu);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
        QAction* item = menu->findChild<QAction*>("mnuZentaktour");
        ASSERT_TRUE(item && item->isVisible() && item->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        ASSERT_TRUE(QTest::qWaitFor([] { return frmTour->isVisible(); }, 5000));
    }
    // Picks an item of the tour's list through its pop-up.
    static void Choose(int index) {
        QComboBox* combo = frmTour->spComboBoxTour;
        Click_At(combo);
        auto* view = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
        const QPoint at = view->visualRect(combo->model()->index(index, 0)).center();
        // The pop-up takes no release within a double-click time of its opening: the player
        // clicks again.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (view->isVisible()) {
                    QTest::mouseMove(view->viewport(), at);
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                }
                return !view->isVisible();
            },
            5000));
        ASSERT_EQ(combo->currentIndex(), index);
    }

    QString Flag(const QString& user, const QString& name) const {
        platform::TRegistry reg(root + "files/registry.ini");
        if (!reg.OpenKeyReadOnly("\\SOFTWARE\\Zentak\\" + platform::TRegistry::Key_Name(user) +
                                 "\\Tour"))
            return "missing";
        return reg.ValueExists(name) ? reg.ReadString(name) : "none";
    }
    bool Wait_Flag(const QString& user, const QString& name, const QString& value) const {
        return QTest::qWaitFor([&] { return Flag(user, name) == value; }, kWait);
    }
    // The tour pages the operator's site served, in order.
    QStringList Pages_Served() const {
        QStringList pages;
        for (const QString& p : server.Requests("op"))
            if (p.startsWith("/tour/") && !p.startsWith("/tour/player")) pages << p;
        return pages;
    }
    bool Shows_Page(int k) const {
        return QTest::qWaitFor(
            [&] {
                return frmTour->WebBrowser1->Url() == QUrl(base + kPages[k - 1]) &&
                       frmTour->lbActVideo->isVisible();
            },
            kWait);
    }
    std::string Report() const { return QJsonDocument(server.Report()).toJson().toStdString(); }

    QTemporaryDir dir;
    QString root, base;
    Test_Server server;
};

TEST_F(Tour, PlayingAllFromTheMenuWatchesEveryVideoAndStopsOfferingTheTour) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Log_In("ann"));
    // The login set the tour up for ann: offered, the lobby's tab shown.
    EXPECT_EQ(Flag("ann", "ShowAtStart"), "1");
    QWidget* tab = Child<QWidget>("spSkinPnlTakeaTourTab");
    EXPECT_TRUE(tab->isVisible());

    ASSERT_NO_FATAL_FAILURE(Open_From_Menu());
    EXPECT_EQ(frmTour->spComboBoxTour->currentIndex(), 0);  // all videos
    EXPECT_EQ(frmTour->spComboBoxTour->itemText(0), "All videos");
    EXPECT_EQ(frmTour->windowTitle(), "Zentak Tour - 1 - Top Menu");
    EXPECT_FALSE(frmTour->btnPrev->isEnabled());
    ASSERT_TRUE(Shows_Page(1)) << Report();
    // The label shows from the first reading: the player's own duration, never the design text.
    EXPECT_TRUE(QRegularExpression("^Time : \\d\\d:\\d\\d / 00:12$")
                    .match(frmTour->lbActVideo->text())
                    .hasMatch())
        << frmTour->lbActVideo->text().toStdString();

    // Each video plays to its end, is marked watched, and the next one starts by itself.
    for (int k = 1; k <= 4; ++k)
        ASSERT_TRUE(Wait_Flag("ann", "Video" + QString::number(k), "1")) << k << Report();
    ASSERT_TRUE(Wait_Flag("ann", "ShowAtStart", "0"));
    EXPECT_TRUE(frmTour->chkDontShowAgain->isChecked());
    EXPECT_FALSE(tab->isVisible());
    EXPECT_EQ(frmTour->Tour_Current, 4);
    EXPECT_EQ(frmTour->windowTitle(), "Zentak Tour - 4 - Grid");
    EXPECT_EQ(frmTour->btnSkip->text(), "Close");
    EXPECT_FALSE(frmTour->btnNext->isEnabled());
    EXPECT_TRUE(frmTour->btnPrev->isEnabled());
    EXPECT_TRUE(frmTour->lbActVideo->text().startsWith("Time : 00:12 / 00:12"))
        << frmTour->lbActVideo->text().toStdString();
    EXPECT_EQ(Pages_Served(), (QStringList{kPages[0], kPages[1], kPages[2], kPages[3]}));

    // The next login finds the tour off: the box checked and locked, the tab hidden.
    tab->show();
    lobby_form1->Tour_Setup();
    EXPECT_TRUE(frmTour->chkDontShowAgain->isChecked());
    EXPECT_FALSE(frmTour->chkDontShowAgain->isEnabled());
    EXPECT_FALSE(tab->isVisible());
    EXPECT_EQ(frmTour->Tour_Watched, (QStringList{"0", "1", "1", "1", "1"}));
}

TEST_F(Tour, OneChosenVideoStaysAndPrevNextAndSkipStepAndClose) {
    // The first video's player never gets ready: its end never comes.
    ASSERT_NO_FATAL_FAILURE(Start({"TopMenu=0"}));
    ASSERT_NO_FATAL_FAILURE(Log_In("bob"));
    QWidget* tab = Child<QWidget>("spSkinPnlTakeaTourTab");
    // The lobby's tab opens the tour as the menu item does.
    Click_At(Child<QWidget>("shTakeaTourTab"));
    ASSERT_TRUE(QTest::qWaitFor([] { return frmTour->isVisible(); }, 5000));
    ASSERT_TRUE(Shows_Page(1)) << Report();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return frmTour->lbActVideo->text() == "Time : 00:00 / 00:00"; }, kWait));
    EXPECT_EQ(Flag("bob", "Video1"), "none");  // a duration of 00:00 is no end

    // One video chosen: it plays to its end and the tour stays on it.
    ASSERT_NO_FATAL_FAILURE(Choose(2));
    EXPECT_EQ(frmTour->windowTitle(), "Zentak Tour - 2 - Side Menu");
    EXPECT_TRUE(frmTour->btnPrev->isEnabled());
    ASSERT_TRUE(Wait_Flag("bob", "Video2", "1")) << Report();
    EXPECT_FALSE(frmTour->Timer1.isActive());
    EXPECT_EQ(frmTour->Tour_Current, 2);
    EXPECT_EQ(frmTour->WebBrowser1->Url(), QUrl(base + kPages[1]));
    EXPECT_EQ(Flag("bob", "ShowAtStart"), "1");
    EXPECT_TRUE(tab->isVisible());

    // Next goes through the blank page to the third; Prev comes straight back.
    Click_At(frmTour->btnNext);
    EXPECT_EQ(frmTour->Tour_Current, 3);
    ASSERT_TRUE(Shows_Page(3)) << Report();
    Click_At(frmTour->btnPrev);
    ASSERT_TRUE(Shows_Page(2)) << Report();
    Click_At(frmTour->btnNext);
    ASSERT_TRUE(Shows_Page(3)) << Report();
    Click_At(frmTour->btnNext);
    EXPECT_EQ(frmTour->Tour_Current, 4);
    EXPECT_FALSE(frmTour->btnNext->isEnabled());
    EXPECT_EQ(frmTour->btnSkip->text(), "Close");
    ASSERT_TRUE(Shows_Page(4)) << Report();
    EXPECT_EQ(Pages_Served(), (QStringList{kPages[0], kPages[1], kPages[2], kPages[1],
                                           kPages[2], kPages[3]}));

    // Skip closes the tour and stops offering it; the closed tour plays nothing on.
    Click_At(frmTour->btnSkip);
    EXPECT_FALSE(frmTour->isVisible());
    EXPECT_EQ(Flag("bob", "ShowAtStart"), "0");
    EXPECT_FALSE(tab->isVisible());
    EXPECT_FALSE(frmTour->Timer1.isActive());
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return frmTour->WebBrowser1->Url() == QUrl("about:blank"); }, kWait));
}

// The end of a video is read from the numbers, not the texts.
TEST(TourTime, AVideoEndsWhenItsTimeReachesItsDuration) {
    const struct {
        const char *current, *duration;
        bool ended;
    } cases[] = {
        {"00:12", "00:12", true},   {"00:13", "00:12", true},  {"00:11", "00:12", false},
        {"00:00", "00:00", false},  {"05:00", "00:00", false}, {"9:59", "10:00", false},
        {"10:00", "9:59", true},    {"59:59", "1:00:00", false}, {"1:00:00", "59:59", true},
        {" 00:12 ", "00:12", true}, {"", "00:12", false},      {"00:12", "", false},
        {"ab:cd", "00:01", false},  {"-1:00", "00:01", false}, {"00:5", "00:05", true},
        {"00:012", "00:05", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tour_Video_Ended(c.current, c.duration), c.ended)
            << c.current << " / " << c.duration;
}

}  // namespace

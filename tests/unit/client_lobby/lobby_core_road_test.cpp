// The lobby as a player meets it, in process against the project's test server over real
// sockets: the login dialog at the first connect, the lists kept current by the update timer,
// the focused table's tabs, the tournament card and lock groups, joining from the grid, the
// chosen language, the settings' colours and the lobby's commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "client/dialogs/game_options_form.h"
#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/session/game_dispatch.h"
#include "client/table/table_form.h"
#include "common/users_file.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "quick_help_off.h"
#include "test_server_process.h"

namespace {

// Stands in for the shell's browser.
class TBrowser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};


// Two ring tables; the first UPDATE gets a changed row and a new time stamp.
const char kList[] =
    "on PONG .*\n"
    "on ECHO .*\n"
    "on UPDATE poker 1700000001\n"
    "reply TOTAL POKER 1\n"
    "reply CHANNEL POKER|FUN|Amberwood|0.05/0.10 NL|Texas Hold'em|8|1|240|0|all\n"
    "reply TS 1700000002\n"
    "reply #END\n"
    "on UPDATE poker 1700000002\n"
    "reply TS 1700000002\n"
    "reply #END\n"
    "on LIST t_poker\n"
    "reply TOTAL T_POKER 2\n"
    "reply CHANNEL T_POKER|FUN|5101|0 0|FSLantern Night Freeroll|214|1000|${t0+2700}|1|all|0\n"
    "reply CHANNEL T_POKER|CRD|5106|10000 500|EMVelvet Room|8|60|${t0+86400}|0|all|39\n"
    "reply TS 1700000100\n"
    "reply #END\n"
    "on UPDATE t_poker .*\n"
    "match PROTOCOL (?P<p>\\d+)\n"
    "expect LIST POKER 0 0\n"
    "send TOTAL POKER 2\n"
    "send CHANNEL POKER|FUN|Amberwood|0.05/0.10 NL|Texas Hold'em|6|3|185|0|all\n"
    "send CHANNEL POKER|FUN|Bluegill|0.10/0.25 NL|Texas Hold'em|9|0|640|3|all\n"
    "send TS 1700000001\n"
    "send #END\n"
    "stay-open\n";

const char kGameHeader[] =
    "ignore PING .*\nignore GUID .*\nignore POPUPINFO\nignore UPBAL ALL\nignore ECHO .*\n"
    "on INFO poker Amberwood\n"
    "reply GR 0 poker info Amberwood players Halvard,1175,1,Elio,980,1,\n"
    "reply GR 0 poker info Amberwood rules min_player=2 max_player=9 min_buyin=200 "
    "max_buyin=1000 watching=2\n"
    "reply GR 0 poker info Amberwood waiting 2 Pip,Bramble\n"
    "on INFO poker Bluegill\n"
    "reply GR 0 poker info Bluegill players Teodor,850,1,Ilse,2325,1,\n"
    "reply GR 0 poker info Bluegill rules min_player=2 max_player=6 min_buyin=500 "
    "max_buyin=2500 watching=9\n"
    "reply GR 0 poker info Bluegill waiting 1 Marisol\n"
    "on TOURNINFO (?P<id>\\d+)\n"
    "reply TR ${id} tournament info stats tourn_id=${id} tourn_name=Pot_Limit_Omaha "
    "tourn_min_players=9 cur_time=${now} start=${now+3600} tourn_img=(null)\n"
    "on JOIN (?P<slot>\\d) poker Bluegill\n"
    "reply GR ${slot} poker ok join\n"
    "on JOIN (?P<slot>\\d) poker Amberwood\n"
    "reply GR ${slot} CHNOTAVAIL\n"
    "match PROTOCOL 4\nexpect PROMOINFO\n";

class LobbyCoreRoad : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_lobby_core_road";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
    }

    // A client folder with the given settings, the server with the given game session, and
    // the lobby started the way the program starts it.
    void Start(const QByteArray& config, const QString& gameSession,
               const char* langFile = "lang_en.txt", bool guestQuickHelpHidden = false) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        QDir().mkpath(root + "files");
        QFile cfg(root + "files/Config.Dat");
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write(config);
        cfg.close();
        QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + '/' + langFile,
                    root + "files/" + langFile);
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        ASSERT_TRUE(server.Start(
            dir.path(),
            {{"balancer", kBalancer}, {"list", kList}, {"game", kGameHeader + gameSession}}));
        QFile ipdev(root + "files/ipdev.txt");
        ASSERT_TRUE(ipdev.open(QIODevice::WriteOnly));
        ipdev.write("127.0.0.1," + QByteArray::number(server.Port("balancer")) + ",,\n");
        ipdev.close();
        platform::SetProgramFolder(root);
        QDir::setCurrent(root);
        if (guestQuickHelpHidden) {
            platform::TRegistry reg;
            reg.RootKey = platform::TRegistry::HKEY_LOCAL_MACHINE;
            ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Zentak\\GUEST\\QuickHelp", true));
            reg.WriteString("ShowQuickAtStart", "0");
        }
        frmLogs = new TfrmLogs;
        lobby_form1 = new Tlobby_form1;
        lobby_form1->FormCreate();
        Quick_Help_Off(lobby_form1);
        login = new Tlogin;
        game_options = new Tgame_options;
    }

    void TearDown() override {
        delete game_options;
        game_options = nullptr;
        delete login;
        login = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }

    template <typename T>
    T* Child(const char* name) {
        return lobby_form1->findChild<T*>(QLatin1StringView(name));
    }
    bool Wait_Game(const QString& line, int ms = 10000) {
        return QTest::qWaitFor([&] { return server.All("game").contains(line); }, ms);
    }
    int Count_Game(const QString& line) { return int(server.All("game").count(line)); }
    // The rows come before the list's end, which shows the grid: both are waited for.
    bool Wait_List_Loaded() {
        return QTest::qWaitFor(
            [&] {
                return lobby_form1->JvData && lobby_form1->JvData->rowCount() == 2 &&
                       lobby_form1->Window->cxGridLobby->isVisible();
            },
            20000);
    }
    QTableView* Grid() { return lobby_form1->Window->ViewGames; }
    // The grid row showing a table.
    QRect Row_Rect(const QString& table) {
        const int row = lobby_form1->ViewGamesRows->View_Row(lobby_form1->JvData->Find(table));
        return Grid()->visualRect(Grid()->model()->index(row, TRing_Data::NameOfTable));
    }
    // A double click as the player makes it: press and release, then the second press.
    void Double_Click(const QString& table) {
        const QPoint at = Row_Rect(table).center();
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, at);
    }
    std::string Report() { return QJsonDocument(server.Report()).toJson().toStdString(); }

    QTemporaryDir dir;
    QString root;
    Test_Server server;
};

const QByteArray kConfig = "[Client]\nLang=lang_en\nName=VZD\n";

TEST_F(LobbyCoreRoad, GuestGetsTheLoginDialogAndLogsInThroughIt) {
    Start(kConfig,
          "expect LOGIN ann pw VZD 0\n"
          "send ACCEPTED ann 42\n"
          "send GR 0 tournament ulgames 42 lock=39 unlock=74 a=0 b=0 poker VZD\n"
          "skip-until REQRESTGAMES poker VZD 42 ann\n"
          "send GR 0 tournament ulgames 42 lock=39 unlock=74 a=0 b=0 poker VZD\n"
          "stay-open\n");
    // Shown by the first connect report, without any click.
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 10000)) << Report();
    ASSERT_TRUE(Wait_List_Loaded()) << Report();
    // The options wait while the dialog is open.
    QTest::mouseClick(Child<QToolButton>("btOptions"), Qt::LeftButton);
    EXPECT_FALSE(game_options->isVisible());

    QTest::keyClicks(login->Edit_username, "ann");
    QTest::keyClicks(login->Edit_password, "pw");
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 10000)) << Report();
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(Child<QWidget>("Login_Button")->isVisible());

    // The tournament tab asks for its list; new tournaments of a logged-in player send the
    // deferred request of the lock groups; the second lock line locks group 39.
    QTabBar* tabs = lobby_form1->Window->tabGames->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_TRUE(Wait_Game("REQRESTGAMES poker VZD 42 ann")) << Report();
    TTourn_Data* tourns = lobby_form1->JvTourData;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const int row = tourns->Find_Id("5106");
            return row >= 0 && tourns->Row(row).Locked == "Locked";
        },
        10000))
        << Report();
    EXPECT_EQ(tourns->Row(tourns->Find_Id("5101")).Locked, "Unlocked");
    EXPECT_EQ(lobby_form1->Session->Lists.Lock_Groups, (QStringList{"L", "39", "U", "74"}));

    // The focused tournament's card, from the "TR ... info stats" reply.
    TCard_Record* card = lobby_form1->Window->TournamentInfo;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->Value("TournGame").isEmpty(); }, 10000))
        << Report();
    EXPECT_EQ(card->Value("TournGame"), "Pot Limit Omaha");
    EXPECT_EQ(card->Value("TournminPlayer"), "9");
    EXPECT_EQ(card->Value("TournDataID"), lobby_form1->CardTournId);

    // Now the options open.
    QTest::mouseClick(Child<QToolButton>("btOptions"), Qt::LeftButton);
    EXPECT_TRUE(game_options->isVisible());
}

TEST_F(LobbyCoreRoad, LoginControlsOpenTheDialog) {
    Start(kConfig, "stay-open\n");
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 10000)) << Report();
    login->reject();
    // The Log in button, the menu item and the login shape each open it, not modally: the
    // seated tables keep answering meanwhile.
    int opened = 0;
    const auto check_open = [&] {
        if (login->isVisible() && !login->isModal()) ++opened;
        login->reject();
    };
    QTest::mouseClick(Child<QToolButton>("Login_Button"), Qt::LeftButton);
    check_open();
    Child<QAction>("login_menu")->trigger();
    check_open();
    QTest::mousePress(Child<QWidget>("shLogin2"), Qt::LeftButton);
    check_open();
    EXPECT_EQ(opened, 3);
    // The tour's menu item is there for guests too.
    EXPECT_TRUE(Child<QAction>("mnuZentaktour")->isEnabled());
    EXPECT_TRUE(Child<QWidget>("ShareSocial_Button")->isEnabled());
    // The support button and its menu item open the support site.
    TBrowser browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    lobby_form1->Context().supportDomain = "https://help.example/";
    QTest::mouseClick(Child<QToolButton>("Support_button"), Qt::LeftButton);
    Child<QAction>("Gamehelp_menu")->trigger();
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(browser.urls, QList<QUrl>(2, QUrl("https://help.example/")));
}

TEST_F(LobbyCoreRoad, ListsStayCurrentAndTheFocusedTableFillsItsTabs) {
    Start(kConfig, "stay-open\n");
    ASSERT_TRUE(Wait_List_Loaded()) << Report();
    login->reject();
    Lobby_Window& w = *lobby_form1->Window;
    EXPECT_TRUE(w.cxGridLobby->isVisible());

    // A row is focused after the first list: its players, rules and waiting list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Wating->rowCount() == 1; }, 10000)) << Report();
    EXPECT_EQ(lists::Current_Ring_Name(lobby_form1), "Bluegill");
    EXPECT_EQ(w.Players->Text(0, 0), "Teodor");
    EXPECT_EQ(w.Rules->Value("MaxPlayers"), "6");
    EXPECT_EQ(w.Rules->Value("MaxByin"), "25");
    EXPECT_EQ(w.Wating->Text(0, 1), "Marisol");

    // The update timer asks for the ring list's changes with its last time stamp, 5 s after
    // the first list; the changed row shows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.All("list").contains("UPDATE poker 1700000001"); }, 20000))
        << Report();
    TRing_Data* rings = lobby_form1->JvData;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rings->Row(rings->Find("Amberwood")).PlayersTable == 8; }, 10000));
    EXPECT_EQ(lobby_form1->Session->Lists.TS_Poker, "1700000002");
    // The tournament list was never asked for: the timer's next turn sends nothing.
    EXPECT_FALSE(server.All("list").join('\n').contains("t_poker"));
    // While the lobby is hidden the timer asks for nothing; shown again, it goes on with the
    // stamp of the last burst (the timer is quickened to keep the test short). Counted, as a
    // loaded machine may have reached the timer's next turn already.
    const auto updates = [&] { return server.All("list").filter("UPDATE poker").size(); };
    const auto latest = [&] { return server.All("list").count("UPDATE poker 1700000002"); };
    lobby_form1->Session->Timer_Update->setInterval(100);
    lobby_form1->hide();
    const qsizetype before = updates(), latestBefore = latest();
    // Three turns of a timer of the same pace started after the hide, then a mark on the list
    // connection: whatever the lobby's timer asked meanwhile reaches the server before it.
    int turns = 0;
    QTimer pace;
    pace.setInterval(lobby_form1->Session->Timer_Update->interval());
    QObject::connect(&pace, &QTimer::timeout, [&] { ++turns; });
    pace.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns >= 3; }, 10000));
    pace.stop();
    lobby_form1->Sending_list_socket("ECHO hidden");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.All("list").contains("ECHO hidden"); }, 10000));
    EXPECT_EQ(updates(), before);
    lobby_form1->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return latest() > latestBefore; }, 10000));
    lobby_form1->Session->Timer_Update->setInterval(5000);

    // What the player sees now (looked at by hand, not compared).
    QDir().mkpath(ZENTAK_TEST_ARTIFACTS);
    lobby_form1->grab().save(QStringLiteral(ZENTAK_TEST_ARTIFACTS) + "/lobby_core_road.png");

    // A click on another row asks for its tabs.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Row_Rect("Amberwood").center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Wating->rowCount() == 2; }, 10000)) << Report();
    EXPECT_EQ(w.Players->Text(0, 0), "Halvard");
    EXPECT_EQ(w.Rules->Value("MaxByin"), "10");
    EXPECT_EQ(w.Wating->Text(1, 1), "Bramble");

    // A double click joins it; the window carries the table's name, so a second double click
    // focuses it and sends nothing.
    Double_Click("Bluegill");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return lobby_form1->Get_TableIndex("Bluegill") >= 0; }, 10000))
        << Report();
    EXPECT_EQ(lobby_form1->MyRooms_Data->item(0)->text(), "Room #Bluegill");
    EXPECT_EQ(w.ViewMyRooms->model(), lobby_form1->MyRooms_Data);
    Double_Click("Bluegill");
    // A mark sent after the click arrives after anything the click sent.
    lobby_form1->Sending_socket("ECHO focused");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count_Game("ECHO focused") == 1; }, 10000));
    EXPECT_EQ(Count_Game("JOIN 0 poker Bluegill"), 1);
    EXPECT_EQ(lobby_form1->MyRooms_Data->rowCount(), 1);

    // A refused join leaves no pending name behind.
    Double_Click("Amberwood");
    ASSERT_TRUE(Wait_Game("JOIN 1 poker Amberwood")) << Report();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return lobby_form1->Session->Dispatch.Routing.No_Join_Pending(); }, 5000));
}

TEST_F(LobbyCoreRoad, LanguageColoursAndFreeVersionShow) {
    Start(
        "[Client]\nLang=lang_es\nName=VZD\nBack_Color=102030\n[Colors]\nrow_a_0=405060\n"
        "row_a_1=708090\n[Constants]\nFREE_VERSION=1\n",
        "stay-open\n", "lang_esp.txt", true);
    ASSERT_TRUE(Wait_List_Loaded()) << Report();
    Lobby_Window& w = *lobby_form1->Window;
    const auto header = [](QTableView* v, int c) {
        return v->model()->headerData(c, Qt::Horizontal).toString();
    };
    EXPECT_EQ(header(w.ViewGames, TRing_Data::NameOfTable), "Mesa");
    EXPECT_EQ(header(w.ViewPlayers, 0), "Nombre");
    EXPECT_EQ(header(w.ViewMyRooms, 0), lobby_form1->GetLangText("SRoomNo"));
    EXPECT_EQ(lobby_form1->GetLangText("SRoomNo"), QString::fromUtf8("Sala n.º"));
    // "&" is shown, not taken as a shortcut mark.
    EXPECT_EQ(w.tabGames->tabText(2), "SIT && GO");
    EXPECT_EQ(w.cxGridLobby->currentWidget(), w.ViewGames);
    // The guest's quick-help flag, read at creation.
    EXPECT_TRUE(Child<QCheckBox>("chkDontShowMeAgainQuickHelp")->isChecked());
    // The free version has no account menu.
    EXPECT_FALSE(Child<QMenu>("myaccount1")->menuAction()->isVisible());

    // The settings' row colours paint the players grid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Players->rowCount() == 2; }, 10000)) << Report();
    w.pcLobby->setCurrentIndex(0);
    QImage grid;
    int h = 0;
    // Painted once its page has been laid out: grabbed again until the first row shows.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            h = w.ViewPlayers->rowHeight(0);
            grid = w.ViewPlayers->viewport()->grab().toImage();
            return grid.pixelColor(grid.width() - 3, h / 2).name() == "#405060";
        },
        10000));
    EXPECT_EQ(grid.pixelColor(grid.width() - 3, h / 2).name(), "#405060");
    EXPECT_EQ(grid.pixelColor(grid.width() - 3, h + h / 2).name(), "#708090");
    // And the form's background.
    EXPECT_TRUE(lobby_form1->styleSheet().contains("#lobby_form1 { background: #102030; }"));
}

}  // namespace

#include "lobby_core_road_test.moc"

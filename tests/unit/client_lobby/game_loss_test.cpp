// The game connection lost while the list connection stays up, in-process against the test
// server over real sockets: a player seated at a table mid-hand is dropped to a guest, the table
// closes, the login dialog says why, and the login joins the table again once; a guest watching
// a table joins it again at once; a stalled link shows the reconnect dialog, never with the login.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/lobby/reconnect_dialog.h"
#include "client/services/logs_form.h"
#include "client/table/table_form.h"
#include "common/users_file.h"
#include "platform/paths.h"
#include "quick_help_off.h"
#include "test_server_process.h"

namespace {

const char kHeader[] = "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore UPBAL .*\n";
const char kPong[] = "on PING (?P<t>.*)\nreply PONG ${t}\n";

// The player logs in, joins Floodgate, is dealt in; the test's "ECHO ready" ends the session
// the way the case says.
QString Seated_Session(const char* end) {
    return QStringLiteral(
               "expect PROTOCOL 4\nexpect PROMOINFO\nexpect LOGIN ann pw VZD 0\n"
               "send ACCEPTED ann 42\nexpect JOIN 0 poker Floodgate\nseated 0 ann\n"
               "send GRB 0 poker start\nsend GRB 0 poker deal 2 xx\nexpect ECHO ready\n") +
           end + QStringLiteral("\n---\n");
}
// The next session: a guest's until the login, then the one join of the table.
const char kBack[] =
    "expect PROTOCOL 4\nexpect PROMOINFO\nexpect LOGIN ann pw VZD 0\nsend ACCEPTED ann 42\n"
    "expect JOIN 0 poker Floodgate\nexpect ECHO 5595lob\nexpect ECHO done\nstay-open\n";

class GameLoss : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test_game_loss";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
    }

    void Start(const QString& game) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        QDir().mkpath(root + "files");
        for (const char* file : {"Config.Dat", "lang_en.txt"})
            QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + '/' + file, root + "files/" + file);
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kQuietList}, {"game", game}}));
        QFile ipdev(root + "files/ipdev.txt");
        ASSERT_TRUE(ipdev.open(QIODevice::WriteOnly));
        ipdev.write("127.0.0.1," + QByteArray::number(server.Port("balancer")) + ",,\n");
        ipdev.close();
        platform::SetProgramFolder(root);
        oldCwd = QDir::currentPath();
        QDir::setCurrent(root);
        frmLogs = new TfrmLogs;
        lobby_form1 = new Tlobby_form1;
        lobby_form1->FormCreate();
        Quick_Help_Off(lobby_form1);
        login = new Tlogin(lobby_form1);
        ASSERT_TRUE(Wait([&] { return Got(0, "PROMOINFO"); })) << Report();
    }

    void TearDown() override {
        delete login;
        login = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        if (!oldCwd.isEmpty()) QDir::setCurrent(oldCwd);
    }

    bool Wait(const std::function<bool()>& done, int ms = 20000) {
        return QTest::qWaitFor(
            [&] {
                Both_Dialogs |= login && login->isVisible() && TfrmReconnectDialog::Instance() &&
                                TfrmReconnectDialog::Instance()->isVisible();
                return done();
            },
            ms);
    }
    bool Got(int connection, const char* line) {
        return server.Received("game", connection).contains(line);
    }
    std::string Report() { return QJsonDocument(server.Report()).toJson().toStdString(); }

    void Log_In() {
        login->show();
        login->Edit_username->clear();
        QTest::keyClicks(login->Edit_username, "ann");
        QTest::keyClicks(login->Edit_password, "pw");
        QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    }
    void Join_Floodgate() {
        lobby_form1->Join_buttonClick(
            0, Tlobby_form1::TJoin_Row{"Floodgate", "Texas Hold'em", "B1/B2", {}, {}, {}});
    }
    QPointer<TfrmTable> Open_Table() {
        if (!Wait([&] {
                return !lobby_form1->ListTables.isEmpty() && lobby_form1->ListTables[0] &&
                       lobby_form1->ListTables[0]->isVisible();
            }))
            return nullptr;
        return lobby_form1->ListTables[0];
    }
    // The seated player's session, up to the table dealt in.
    QPointer<TfrmTable> Seated() {
        Log_In();
        if (!Wait([&] { return lobby_form1->Context().UserName == u"ann" && lobby_form1->Logged_In; })) return nullptr;
        Join_Floodgate();
        QPointer<TfrmTable> table = Open_Table();
        if (table) lobby_form1->Sending_socket("ECHO ready");
        return table;
    }
    // After the loss: a guest, the table gone, the login dialog with its line; the login
    // then joins the table once.
    void Expect_Loss_Then_Rejoin(const QPointer<TfrmTable>& table) {
        ASSERT_TRUE(Wait([&] { return login->isVisible(); })) << Report();
        EXPECT_TRUE(login->lbConnectionLost->isVisible());
        EXPECT_EQ(login->lbConnectionLost->text(),
                  lobby_form1->GetLangText("SMessageYourConnectionHasBeen"));
        EXPECT_EQ(lobby_form1->Context().UserName, "GUEST");
        EXPECT_FALSE(lobby_form1->Logged_In);
        EXPECT_TRUE(table.isNull() || !table->isVisible());
        ASSERT_TRUE(Wait([&] { return Got(1, "PROMOINFO"); })) << Report();
        EXPECT_FALSE(Got(1, "LOGIN ann pw VZD 0"));

        Log_In();
        ASSERT_TRUE(Wait([&] { return Got(1, "ECHO 5595lob"); })) << Report();
        lobby_form1->Sending_socket("ECHO done");
        ASSERT_TRUE(Wait([&] { return Got(1, "ECHO done"); })) << Report();
        const QStringList after = server.Received("game", 1);
        EXPECT_EQ(after.filter(QRegularExpression("^JOIN ")),
                  QStringList{"JOIN 0 poker Floodgate"});
        EXPECT_TRUE(after.filter(QRegularExpression("^CLIENT ")).isEmpty()) << Report();
        EXPECT_FALSE(login->isVisible());
        EXPECT_FALSE(Both_Dialogs);
        EXPECT_TRUE(server.Scenario("game")["message"].toString().isEmpty()) << Report();
    }

    QTemporaryDir dir;
    QString root, oldCwd;
    Test_Server server;
    bool Both_Dialogs = false;
};

// The game server closes (FIN) or resets (RST) the connection mid-hand.
class GameClosed : public GameLoss, public testing::WithParamInterface<const char*> {};

TEST_P(GameClosed, WhileSeatedDropsToGuestAndRejoinsAfterTheLogin) {
    Start(QString(kHeader) + kPong + Seated_Session(GetParam()) + kBack);
    const QPointer<TfrmTable> table = Seated();
    ASSERT_TRUE(table) << Report();
    Expect_Loss_Then_Rejoin(table);
    EXPECT_EQ(TfrmReconnectDialog::Instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(FinAndRst, GameClosed, testing::Values("close", "reset"));

// A stalled link: the keep-alive's loss road opens the reconnect dialog; the tables close and
// restore the minimised lobby, and the login waits until the reconnect dialog has closed.
TEST_F(GameLoss, StalledLinkShowsTheReconnectDialogAloneThenTheLogin) {
    Start(QString(kHeader) + "ignore PING .*\n" + Seated_Session("stay-open") + kBack);
    const QPointer<TfrmTable> table = Seated();
    ASSERT_TRUE(table) << Report();
    ASSERT_TRUE(Wait([&] { return Got(0, "ECHO ready"); })) << Report();
    lobby_form1->WM_Hide_Lobby();
    lobby_form1->Session->Timer_connectionTimer();  // the PING
    lobby_form1->Session->Timer_connectionTimer();  // no PONG: lost
    ASSERT_NE(TfrmReconnectDialog::Instance(), nullptr);
    // The closed table restores the lobby; the new session comes up under the dialog.
    ASSERT_TRUE(Wait([&] { return !lobby_form1->isMinimized() && Got(1, "PROMOINFO"); }))
        << Report();
    EXPECT_FALSE(login->isVisible());
    ASSERT_TRUE(Wait([&] { return TfrmReconnectDialog::Instance() == nullptr; })) << Report();
    Expect_Loss_Then_Rejoin(table);
}

// A guest watching a table: the new session joins it again at once, with no login dialog.
TEST_F(GameLoss, GuestWatchingATableJoinsItAgainOnTheNewConnection) {
    Start(QString(kHeader) + kPong +
          "expect PROTOCOL 4\nexpect PROMOINFO\nexpect JOIN 0 poker Floodgate\nseated 0 Bob\n"
          "expect ECHO ready\nclose\n---\n"
          "expect PROTOCOL 4\nexpect PROMOINFO\nexpect JOIN 0 poker Floodgate\n"
          "expect ECHO 5595lob\nstay-open\n");
    Join_Floodgate();
    ASSERT_TRUE(Open_Table()) << Report();
    lobby_form1->Sending_socket("ECHO ready");
    ASSERT_TRUE(Wait([&] { return Got(1, "ECHO 5595lob"); })) << Report();
    EXPECT_FALSE(login->isVisible());
    EXPECT_TRUE(server.Scenario("game")["message"].toString().isEmpty()) << Report();
}

}  // namespace

// The whole road in-process, against the project's test server over real sockets: the start
// through the balancer, the login dialog typed in, the accepted login, the balance panel, and a
// table's buy-in request whose reply opens its buy-in panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/services/money.h"
#include "client/table/table_form.h"
#include "common/users_file.h"
#include "platform/paths.h"
#include "quick_help_off.h"
#include "test_server_process.h"

namespace {

// The amounts are whole hundredths: FUN=123456 is shown as 1234.56, and CRD=900000000000, too
// large for 32 bits, as 9000000000.00. The second UPBAL ALL is answered by FREEBAL with different
// amounts, so the checks can tell which of the two replies filled the balances.
const char kGame[] =
    "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
    // One session: moving the list connection to the list server leaves it up.
    "expect PROTOCOL 4\nexpect PROMOINFO\n"
    "expect LOGIN ann pw VZD 0\n"
    "send ACCEPTED ann 42\n"
    "expect UPBAL ALL\n"
    "send BALANCE FUN=123456 CRD=900000000000 PTS=5\n"
    "expect UPBAL ALL\n"
    "send FREEBAL FUN=1 CRD=2 PTS=3 XJQ=4500\n"
    "stay-open\n";

// Gives each test its own client folder, server and set of forms. The forms live in the client's
// globals, so a test must not leave them set for the next one.
class LoginRoad : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
        // are static rather than locals.
        static int argc = 1;
        static char name[] = "test_login_road";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
        qputenv("ZENTAK_SCRIPTED_ANSWERS", "ok");
    }

    // The order matters: the server must be running before ipdev.txt can name its port, and the
    // files and the program folder must be in place before the forms that work from them are
    // built.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Ends in a slash because file names are appended to it directly.
        root = QDir(dir.path()).absolutePath() + "/client/";
        QDir().mkpath(root + "files");
        for (const char* file : {"Config.Dat", "lang_en.txt"})
            QFile::copy(QStringLiteral(ZENTAK_ASSETS_FILES) + '/' + file, root + "files/" + file);
        // Starts with upd=1 so that the upd=0 found after the login shows the file was rewritten.
        ASSERT_TRUE(Write_Users_File(root + "files/users.dat", {"upd=1"}));
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}}));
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
    }

    // Deletes in the reverse order of creation and clears each global, so nothing can reach a form
    // that is gone.
    void TearDown() override {
        delete login;
        login = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
    }

    // The client is never handed this label; it finds it among the lobby's children by object
    // name. The lobby owns it and deletes it in TearDown.
    QLabel* Label(const char* name) {
        auto* l = new QLabel(lobby_form1);
        l->setObjectName(name);
        return l;
    }

    // Declared before the server, which works inside it, so the folder is removed only after the
    // server object is destroyed.
    QTemporaryDir dir;
    QString root;
    Test_Server server;
};

TEST_F(LoginRoad, TypedLoginAcceptedBalancesAndBuyinPanel) {
    QLabel* fun = Label("lbPlayerBalanceFun");
    QLabel* crd = Label("lbPlayerBalanceCrd");
    // The game script expects PROMOINFO before LOGIN, so the typing waits until that line has
    // arrived.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return server.Received("game", 0).contains("PROMOINFO"); }, 20000))
        << QJsonDocument(server.Report()).toJson().toStdString();

    login->show();
    QTest::keyClicks(login->Edit_username, "ann");
    QTest::keyClicks(login->Edit_password, "pw");
    login->lbRemmenber->setChecked(true);
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);

    // The balance follows ACCEPTED in the script, so once this amount is shown the login has been
    // handled too, and the checks below need no waits of their own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fun->text().endsWith("1234.56f"); }, 10000))
        << QJsonDocument(server.Report()).toJson().toStdString();
    EXPECT_EQ(crd->text(), lobby_form1->GetLangText("sCredits") + ": 9000000000.00c");
    EXPECT_TRUE(lobby_form1->windowTitle().startsWith("Zentak "));
    EXPECT_TRUE(lobby_form1->windowTitle().endsWith(" - ann"));
    EXPECT_EQ(lobby_form1->Context().UserName, "ann");
    EXPECT_EQ(lobby_form1->PlayerId, "42");
    EXPECT_FALSE(login->isVisible());
    QStringList users;
    ASSERT_TRUE(Read_Users_File(root + "files/users.dat", &users));
    // The ticked box stores the user name, and the exact comparison shows that the password is not
    // stored with it.
    EXPECT_EQ(users, (QStringList{"upd=0", "usr=ann"}));
    const QString log = frmLogs->MemoLog->toPlainText();
    EXPECT_TRUE(log.contains(" -> ACCEPTED ann 42"));
    // Not even a masked LOGIN line is in the log, while the server's answer to it is.
    EXPECT_FALSE(log.contains("LOGIN"));
    EXPECT_FALSE(log.contains("pw"));

    // A table waits for the balance: the reply opens its buy-in panel.
    auto* table = new TfrmTable;
    lobby_form1->ListTables.append(table);
    // The target is the table's position in ListTables, here the first and only entry.
    BuyinTarget = TBuyinTarget::Table(0);
    Buyin_Pending = true;
    lobby_form1->Sending_socket("UPBAL ALL");
    // The table window itself is never shown, so isVisible() would stay false for its panel;
    // isHidden() looks at the panel's own state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !table->Panel_buy->isHidden(); }, 10000));
    EXPECT_FALSE(Buyin_Pending);
    const TMoney* real = Money_Of(lobby_form1->Context().Currency_create);
    ASSERT_TRUE(real);
    // A currency the reply leaves out ends at -1. The reply names XJQ but not EUR, so the expected
    // value depends on which currency the lobby is set to.
    EXPECT_EQ(real->balance, lobby_form1->Context().Currency_create == "XJQ" ? 4500 : -1);
    EXPECT_EQ(Money_Of("FUN")->balance, 1);
    EXPECT_EQ(Money_Of("EUR")->balance, -1);
    EXPECT_TRUE(server.Scenario("game")["message"].toString().isEmpty())
        << server.Scenario("game")["message"].toString().toStdString();
}

}  // namespace

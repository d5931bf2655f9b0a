// The login dialog driven through its controls, the server's login results, the remembered
// name, the balance reply and the buy-in panel it opens.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "client/session/dispatch_words.h"
#include "common/users_file.h"
#include "platform/paths.h"
#include "tests/unit/client_lobby/dispatch_fixture.h"

namespace {

// Gives each test a program folder of its own in a temporary directory, so the users file that
// remembers the login name starts out absent and does not touch a real one.
class LoginTest : public DispatchTest {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so nothing gets written to
        // a wrong folder.
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + "/files");
        // Set before the base class builds its objects, so that whatever they look up in the
        // program folder already resolves to the temporary one.
        platform::SetProgramFolder(dir.path() + '/');
        DispatchTest::SetUp();
    }
    QString Users_Path() const { return dir.path() + "/files/users.dat"; }
    // Sends real key presses instead of calling setText, because setText would bypass the input
    // rules of the fields, such as the password field refusing blanks.
    void Type_Login(const QString& name, const QString& password) {
        login->Edit_username->clear();
        login->Edit_password->clear();
        QTest::keyClicks(login->Edit_username, name);
        QTest::keyClicks(login->Edit_password, password);
    }
    // Deleted from disk together with the fixture object, after TearDown has run.
    QTemporaryDir dir;
};

TEST_F(LoginTest, LogInSendsOneLoginLineAndNeverLogsIt) {
    // This name becomes the third argument of the LOGIN line.
    lobby_form1->Context().ClientConfig.Name = "VZD";
    login->show();
    EXPECT_FALSE(login->ImgBtn1->isEnabled());  // nothing typed yet
    Type_Login("  bob ", "se cret");            // the blank cannot be typed
    EXPECT_EQ(login->Edit_password->text(), "secret");
    ASSERT_TRUE(login->ImgBtn1->isEnabled());
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    QTest::keyClick(login->Edit_password, Qt::Key_Return);  // a second press while it is served
    // The outer blanks of the typed name are gone from the line. A blank inside a name is another
    // matter and is refused in the next test.
    EXPECT_TRUE(Wait_Sent("LOGIN bob secret VZD 0"));
    EXPECT_EQ(Sent().filter("LOGIN").size(), 1);
    EXPECT_EQ(lobby_form1->Context().UserName, "bob");
    EXPECT_EQ(Login_UserName, "bob");
    // Checks for the command word as well as the password, so the line may not be logged even in
    // part.
    EXPECT_FALSE(Log().contains("secret"));
    EXPECT_FALSE(Log().contains("LOGIN"));
}

TEST_F(LoginTest, BlankInsideTheNameIsRefusedAndNothingIsSent) {
    login->show();
    Type_Login("bo b", "pw");
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    EXPECT_EQ(platform::TakeShownDialogs(),
              QStringList{lobby->GetLangText("SYouTypedAWrongUsernameOrPassword")});
    EXPECT_EQ(login->Edit_username->text(), "");
    EXPECT_EQ(login->Edit_password->text(), "");
    // A refused name must not stay behind in the context, where a later connect could pick it up.
    EXPECT_EQ(lobby_form1->Context().UserName, "");
    EXPECT_EQ(lobby_form1->Context().Password, "");
    EXPECT_TRUE(Sent().filter("LOGIN").isEmpty());
}

TEST_F(LoginTest, LoginWhileTheConnectionIsDownWaitsForItsConnectReport) {
    // Pressing the button must then open a new connection first and hold the login back until that
    // one is up.
    lobby->Session->ClientGame->Disconnect(true);
    login->show();
    Type_Login("ann", "pw");
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    // Reading has to move to the new socket, and the recorded lines are cleared so that the order
    // check below starts with the first line of this connection.
    peer = server.nextPendingConnection();
    sent.clear();
    ASSERT_TRUE(Wait_Sent("LOGIN ann pw VZD 0"));
    // After the connect report's own lines, on the new connection.
    EXPECT_EQ(sent.mid(0, 3), (QStringList{"PROTOCOL 4", "PROMOINFO", "LOGIN ann pw VZD 0"}));
}

TEST_F(LoginTest, RememberedNameFillsTheDialog) {
    // The name sits in the line starting with usr= and holds a non-ASCII letter, which must
    // survive writing and reading.
    ASSERT_TRUE(Write_Users_File(Users_Path(), {"upd=0", "usr=Zoë"}));
    // Left over from an earlier use of the dialog; showing it must clear the password while it
    // fills in the name.
    login->Edit_password->setText("old");
    login->show();
    EXPECT_EQ(login->Edit_username->text(), "Zoë");
    EXPECT_TRUE(login->lbRemmenber->isChecked());
    EXPECT_EQ(login->Edit_password->text(), "");
    // The blank at the end is part of the expected title.
    EXPECT_EQ(login->windowTitle(), lobby->AppCaption + " - Login ");
}

TEST_F(LoginTest, AcceptedLoginRemembersTheTypedNameAndKeepsTheRestOfTheFile) {
    ASSERT_TRUE(Write_Users_File(Users_Path(), {"upd=0", "other=x"}));
    login->show();
    Type_Login("carl", "pw");
    login->lbRemmenber->setChecked(true);
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    // Handed directly to the handler, as if the server had sent it, so no waiting is needed before
    // the file is read.
    lobby->Traiter_List_Message("ACCEPTED carl 42");
    QStringList lines;
    ASSERT_TRUE(Read_Users_File(Users_Path(), &lines));
    // Lines already in the file keep their order and the new usr line goes to the end.
    EXPECT_EQ(lines, (QStringList{"upd=0", "other=x", "usr=carl"}));
    EXPECT_FALSE(login->isVisible());
    EXPECT_FALSE(QFile::exists(Users_Path() + ".tmp"));
}

TEST_F(LoginTest, AcceptedLoginSetsIdentityCaptionAndWindows) {
    // The lobby finds these controls by object name, so they must be its children and carry their
    // names before the accepting line arrives. As children they are also deleted by it.
    auto* player = new QLabel("Guest", lobby);
    player->setObjectName("LbPlayer");
    auto* loginButton = new QPushButton(lobby);
    loginButton->setObjectName("Login_Button");
    // The title shows just the first two parts of the version, giving 3.0.
    lobby->Version = "3.0.1.7";
    // The placeholder that table titles carry for a guest; accepting a login replaces it with the
    // player's name, as in Amberwood (dana).
    lobby->Word_user_enter = "user_enter";
    RecordingTable* full = Add_Table(0);
    // Two full tables that differ in one point: the player has no seat at the first and seat 2 at
    // the second. The waiting list button is offered at the first alone.
    full->Game().Seated_Count = full->Game().Max_Players = 6;
    full->setWindowTitle("Amberwood (user_enter)");
    RecordingTable* seated = Add_Table(1);
    seated->Game().Seated_Count = seated->Game().Max_Players = 6;
    seated->Game().My_Seat = 2;
    RecordingTournament* tourn = Add_Tournament(0, "T1");

    lobby->Traiter_List_Message("ACCEPTED dana 77");
    EXPECT_TRUE(Wait_Sent("UPBAL ALL"));
    EXPECT_EQ(lobby->windowTitle(), "Zentak 3.0 - dana");
    EXPECT_EQ(player->text(), "dana");
    EXPECT_EQ(lobby->PlayerId, "77");
    EXPECT_EQ(lobby_form1->Context().UserName, "dana");
    EXPECT_EQ(lobby_form1->Context().ScreenName, "dana");
    EXPECT_TRUE(loginButton->isHidden());
    EXPECT_FALSE(loginButton->isEnabled());
    EXPECT_EQ(full->windowTitle(), "Amberwood (dana)");
    // isHidden looks at the button's own state, so the check also holds while the window is not on
    // screen.
    EXPECT_FALSE(full->Waiting_List_button->isHidden());
    EXPECT_TRUE(seated->Waiting_List_button->isHidden());
    EXPECT_EQ(full->calls, QStringList{"accepted"});
    EXPECT_EQ(tourn->calls, QStringList{"accepted"});
    EXPECT_TRUE(tourn->Login_Button->isHidden());
}

TEST_F(LoginTest, RepeatedAcceptedIsDroppedUntilAnotherLine) {
    // PING is served before the gate and does not open it.
    for (const char* line :
         {"ACCEPTED eve 1", "ACCEPTED eve 1", "PING x", "ACCEPTED eve 1", "XYZ", "ACCEPTED eve 1"})
        lobby->Traiter_List_Message(line);
    Wait_Sent("PONG x");
    // The first line is served, the second is a repeat, the third still counts as one because PING
    // does not open the gate, and XYZ opens it for the fourth. Two served logins make two balance
    // requests.
    EXPECT_EQ(Sent().filter("UPBAL ALL").size(), 2);
}

TEST_F(LoginTest, RefusalsShowTheirTextAndMakeAGuestAgain) {
    // Pairs a server line with the language key of the text it must show. A reason that is not
    // recognised falls back to the wrong name or password text.
    struct Case {
        const char* line;
        const char* key;
    };
    for (const Case& c : {Case{"DENIED: login bob BANNED", "SThatAccountIsCurrentlyBanned"},
                          Case{"DENIED: Database down", "SDatabaseUnavailable"},
                          Case{"DENIED: wrong password", "SYouTypedAWrongUsernameOrPassword"},
                          // "FB" inside another word is no Facebook refusal.
                          Case{"DENIED: FBI agent", "SYouTypedAWrongUsernameOrPassword"}}) {
        // Each round starts from a logged-in state with the dialog hidden, since the refusal
        // before it left a guest and an open dialog. The tag starts at 1 so that the 0 checked
        // below must come from the refusal.
        lobby_form1->Context().UserName = lobby_form1->Context().ScreenName = "bob";
        lobby_form1->Context().Password = "pw";
        login->hide();
        login->ImgBtn1_Tag = 1;
        // Empties the record of dialogs, so the comparison below sees just the one for this line.
        platform::TakeShownDialogs();
        lobby->Traiter_List_Message(c.line);
        EXPECT_EQ(platform::TakeShownDialogs(), QStringList{lobby->GetLangText(c.key)}) << c.line;
        EXPECT_EQ(lobby_form1->Context().UserName, "GUEST");
        EXPECT_EQ(lobby_form1->Context().ScreenName, "GUEST");
        EXPECT_EQ(lobby_form1->Context().Password, "");
        EXPECT_EQ(login->ImgBtn1_Tag, 0);
        EXPECT_TRUE(login->isVisible()) << c.line;
        // A refusal also ends the session, so the next attempt needs a new connection.
        EXPECT_FALSE(lobby->Session->ClientGame->GetConnected());
    }
    EXPECT_EQ(login->Refusal_Count, 4);
}

// Walks through three refusals in a row: the first leads to a retry, the second marks the sign-up
// as failed, and the third shows the failure text.
TEST_F(LoginTest, FacebookRefusalRetriesTwiceOnTheNextConnection) {
    // These four values build the retry line: name, the user id in the place of the password, then
    // after the configured name the flag 1 and the token. A normal login ends with 0 and has no
    // token.
    lobby->FBUserName = "fbname";
    lobby->FBUserId = "1234";
    lobby->FBAccessToken = "tok";
    lobby->FBFlag = "1";
    lobby->Traiter_List_Message("DENIED: login FB");
    // The stored text marks its line break with two dots, which are replaced once before it is
    // shown.
    EXPECT_EQ(
        platform::TakeShownDialogs(),
        QStringList{Replace_First(lobby->GetLangText("SYouAreNotSignedUpWithFB"), "..", "\n")});
    // Unlike the other refusals, this one does not bring up the login dialog.
    EXPECT_FALSE(login->isVisible());
    // Not on the session the refusal ends: it has said all it will once it is closed.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return peer->state() == QAbstractSocket::UnconnectedState; }, 10000));
    // Read after the close, so that everything the old session sent is in before the absence of a
    // LOGIN line is checked.
    Read_Peer();
    EXPECT_TRUE(sent.filter("LOGIN").isEmpty());
    // That end's handling connects again for the retry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
    peer = server.nextPendingConnection();
    sent.clear();
    EXPECT_TRUE(Wait_Sent("LOGIN fbname 1234 VZD 1 tok"));
    EXPECT_FALSE(Log().contains("tok"));
    EXPECT_TRUE(FB_Login_Retried);
    EXPECT_FALSE(FB_Signup_Failed);
    lobby->Traiter_List_Message("DENIED: login FB");
    EXPECT_TRUE(FB_Signup_Failed);
    lobby->Traiter_List_Message("DENIED: login FB");
    // The list now covers the second and third refusals, so the last entry is the one to compare.
    EXPECT_EQ(platform::TakeShownDialogs().last(),
              Replace_First(lobby->GetLangText("SYourSignUpWithFBFailed"), "..", "\n"));
}

TEST_F(LoginTest, CancelOfALoggedInSessionMakesAGuestAndReconnects) {
    // A user name in the context is what makes this a logged-in session for the cancel button.
    lobby_form1->Context().UserName = "bob";
    lobby_form1->Context().Password = "pw";
    login->show();
    QTest::mouseClick(login->lbCancel, Qt::LeftButton);
    EXPECT_EQ(lobby_form1->Context().UserName, "GUEST");
    EXPECT_EQ(lobby_form1->Context().Password, "");
    EXPECT_FALSE(login->isVisible());
    // The first connection has already been taken from the server, so a pending one must be new.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000));
}

// --- Balances ------------------------------------------------------------------------------

class BalanceTest : public DispatchTest {
protected:
    // The lobby finds its balance labels by object name. The lobby is the parent and deletes them.
    QLabel* Label(const char* name) {
        auto* l = new QLabel(lobby);
        l->setObjectName(name);
        return l;
    }
};

TEST_F(BalanceTest, PanelShowsThreeBalancesWithTheirSigns) {
    QLabel* fun = Label("lbPlayerBalanceFun");
    QLabel* crd = Label("lbPlayerBalanceCrd");
    QLabel* pts = Label("lbPlayerBalancePts");
    QLabel* header = Label("lbPlayerBalanceHeader");
    // Amounts are hundredths. The CRD value does not fit in 32 bits and must come out whole, and
    // -5 must give -0.05 with its sign kept. XJQ has no label here and is passed over.
    lobby->Traiter_List_Message("BALANCE FUN=123456 CRD=900000000000 PTS=-5 XJQ=1");
    EXPECT_EQ(fun->text(), lobby->GetLangText("SFreeMoney") + ": 1234.56f");
    EXPECT_EQ(crd->text(), lobby->GetLangText("sCredits") + ": 9000000000.00c");
    EXPECT_EQ(pts->text(), lobby->GetLangText("SPoints") + ": -0.05p");
    EXPECT_EQ(header->text(), lobby->GetLangText("sPlayerBalanceHeader"));
    // Without a waiting window the stored balances stay.
    EXPECT_EQ(Money[1].balance, 0);

    // One unreadable amount drops the whole line, so the fun label keeps its old value although
    // FUN=1 could be read.
    lobby->Traiter_List_Message("FREEBAL FUN=1 CRD=2 PTS=x");
    EXPECT_EQ(fun->text(), lobby->GetLangText("SFreeMoney") + ": 1234.56f");
    EXPECT_TRUE(Log().contains("balance line without a readable PTS dropped"));
}

TEST_F(BalanceTest, ReplyOpensTheWaitingTablePanelOnceAndStoresEveryKind) {
    // Set before Set_Money, which gives the extra currency its place in the table; the 700
    // expected at index 0 is its amount.
    lobby_form1->Context().Currency_create = "XJQ";
    Set_Money(lobby_form1->Context());
    RecordingTable* table = Add_Table(1);
    // The pending flag and the target go together: the flag says that a balance reply is awaited,
    // the target says which window's panel it opens.
    BuyinTarget = TBuyinTarget::Table(1);
    Buyin_Pending = true;
    lobby->Traiter_List_Message("FREEBAL XJQ=700 FUN=100000 PTS=3 CRD=9 BTC=zz");
    EXPECT_EQ(table->calls, QStringList{"buy"});
    EXPECT_FALSE(table->Panel_buy->isHidden());
    EXPECT_FALSE(Buyin_Pending);
    // In index order: 0 is XJQ, 1 FUN, 3 PTS and 5 CRD. The two -1 entries are BTC, whose zz is no
    // number, and a kind the line does not mention. If Money_High grows, this array must grow with
    // it, or the loop reads past its end.
    const qint64 expected[] = {700, 100000, -1, 3, -1, 9};
    for (int i = 0; i <= Money_High; ++i) EXPECT_EQ(Money[i].balance, expected[i]) << i;
    // The request has been served, so this reply neither opens the panel again nor changes the
    // stored amounts.
    lobby->Traiter_List_Message("BALANCE FUN=1 CRD=1 PTS=1");
    EXPECT_EQ(table->calls, QStringList{"buy"});
    EXPECT_EQ(Money[1].balance, 100000);
}

TEST_F(BalanceTest, TargetKindDecidesBetweenTableAndTournamentSlots) {
    // The limit is set below the slot in use, to show that a window in a higher slot still gets
    // its reply.
    lobby_form1->Context().Max_Tables = 2;
    RecordingTable* table3 = Add_Table(3);  // a slot above Max_Tables
    RecordingTournament* tourn0 = Add_Tournament(0, "T");
    BuyinTarget = TBuyinTarget::Table(3);
    Buyin_Pending = true;
    lobby->Traiter_List_Message("BALANCE FUN=1 CRD=1 PTS=1");
    EXPECT_EQ(table3->calls, QStringList{"buy"});
    EXPECT_TRUE(tourn0->calls.isEmpty());

    // The same kind of reply now goes to a tournament window, which is asked to register instead
    // of to buy in.
    BuyinTarget = TBuyinTarget::Tournament(0);
    Buyin_Pending = true;
    lobby->Traiter_List_Message("BALANCE FUN=1 CRD=1 PTS=1");
    EXPECT_EQ(tourn0->calls, QStringList{"register"});
    EXPECT_FALSE(tourn0->Panel_buy->isHidden());

    // A target whose window closed meanwhile is skipped; the request is still served.
    BuyinTarget = TBuyinTarget::Tournament(4);
    Buyin_Pending = true;
    lobby->Traiter_List_Message("BALANCE FUN=1 CRD=1 PTS=1");
    EXPECT_FALSE(Buyin_Pending);
}

}  // namespace

// The player's commands from the real controls of a table window, with the prompts coming over
// the socket from the test server: "ECHO line TEXT" makes the server send TEXT back, so every
// prompt goes through the lobby's drain and dispatch.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include "client/dialogs/game_options_form.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/logs_form.h"
#include "client/services/money.h"
#include "client/table/history_form.h"
#include "client/table/msg_table.h"
#include "client/table/table_form.h"
#include "client/table/window_history_form.h"
#include "common/users_file.h"
#include "lobby_start.h"
#include "platform/paths.h"
#include "test_server_process.h"

namespace {

const char kGame[] =
    "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
    "on ECHO open (?P<slot>\\d+) (?P<room>\\S+)\n"
    "reply GR ${slot} poker ok join\n"
    "reply GR ${slot} poker state room ruleset=\"Texas Hold'em\" room=${room} players=1 "
    "currency=USD dealer=1 pot=0 timer=0\n"
    "reply GR ${slot} poker state rules max_player=6 has_blind=1 watching=2\n"
    "reply GR ${slot} poker state player seat=1 name=Jonas balance=10000 out= bet= folded= allin=\n"
    "reply GR ${slot} poker state end\n"
    "on ECHO line (?P<text>.*)\n"
    "reply ${text}\n"
    "on LOGIN (?P<user>\\S+) .*\n"
    "reply ACCEPTED ${user} 40117\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\n"
    "stay-open\n";

// Stands in for the shell's browser.
class TOpened_Urls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TablePlayer : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        ASSERT_TRUE(Make_Client_Folder(root));
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}}));
        oldCwd = Start_Lobby_In(root, server.Port("balancer"));
        login = new Tlogin;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server.All("game").contains("PROMOINFO"); }, 20000));
        lobby_form1->Context().Max_Tables = 4;
        lobby_form1->Context().UserName = "Marta";
        lobby_form1->Context().ScreenName = "Marta";
        lobby_form1->Sending_socket("ECHO open 0 Amber");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
            10000));
        t = lobby_form1->ListTables[0];
        Sent();
    }

    void TearDown() override {
        delete login;
        login = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        QDir::setCurrent(oldCwd);
    }

    // The server sends the line to the client; returns once the window handled it.
    void Line(const QString& text) {
        const int before = t->Lines_Count;
        lobby_form1->Sending_socket("ECHO line " + text);
        if (text.startsWith("GR "))
            ASSERT_TRUE(QTest::qWaitFor([&] { return t->Lines_Count > before; }, 10000))
                << text.toStdString();
        else
            pending += Collect();  // a round trip: the echo has come back before the mark
    }

    // What the client sent since the last call, without keep-alive and test traffic.
    QStringList Sent() {
        QStringList lines = pending + Collect();
        pending.clear();
        return lines;
    }
    QStringList Collect() {
        const QString mark = "ECHO mark" + QString::number(++marks);
        lobby_form1->Sending_socket(mark);
        QStringList all;
        [&] {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return (all = server.All("game")).contains(mark); }, 10000));
        }();
        QStringList lines;
        for (qsizetype i = seen; i < all.indexOf(mark); ++i) {
            const QString& l = all[i];
            if (!l.startsWith("PING") && !l.startsWith("INFO") && !l.startsWith("GUID") &&
                !l.startsWith("POPUPINFO") && !l.startsWith("ECHO"))
                lines << l;
        }
        seen = all.indexOf(mark) + 1;
        return lines;
    }

    template <class W>
    W* Child(const char* name) {
        W* w = t->findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void Click(const char* name) { QTest::mouseClick(Child<QPushButton>(name), Qt::LeftButton); }
    // A click on a box's square.
    void Tick(const char* name) {
        QCheckBox* box = Child<QCheckBox>(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    void Take_Seat_Four() {
        Click("Join4");
        ASSERT_EQ(Sent(), (QStringList{"CLIENT 0 canbuy", "UPBAL ALL"}));
        ASSERT_EQ(t->Game().My_Seat, 4);
        Line("GRB 0 poker seat use 4 Marta no_avatar null k4");
        Line("GRB 0 poker deposit 4 8000");
    }

    QTemporaryDir dir;
    QString root, oldCwd;
    Test_Server server;
    TfrmTable* t = nullptr;
    int marks = 0;
    qsizetype seen = 0;
    QStringList pending;  // sent before a round trip of Line
};

TEST_F(TablePlayer, ActionButtonsSliderAndEditAnswerThePrompt) {
    Take_Seat_Four();
    Line("GR 0 poker can fold call=100 raise=200,1000,100,1");
    auto* call = Child<QPushButton>("Button9");
    ASSERT_TRUE(call->isVisible());
    EXPECT_EQ(call->text(), "Call $1.00");
    EXPECT_EQ(Child<QPushButton>("Button7")->text(), "Fold");
    EXPECT_EQ(Child<QPushButton>("Button4")->text(), "Raise $10.00");
    EXPECT_EQ(Child<QPushButton>("spSkinBtnAllIn")->text(), "All in $10.00");
    auto* slider = Child<QSlider>("TrackBar1");
    EXPECT_EQ(slider->minimum(), 2);
    EXPECT_EQ(slider->maximum(), 10);

    // The slider moved by the player sets the raise and the edit.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(Child<QPushButton>("Button2")->text(), "Raise $ 3.00");
    auto* edit = Child<QLineEdit>("Edit_bet");
    EXPECT_EQ(edit->text(), " 3.00");
    // A typed amount is floored to the step and moves the slider.
    edit->clear();
    QTest::keyClicks(edit, "5.55");
    EXPECT_EQ(Child<QPushButton>("Button2")->text(), "Raise $ 5.00");
    EXPECT_EQ(slider->value(), 5);
    Click("Button2");
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 raise 500"});
    for (const char* name : {"Button7", "Button9", "Button2", "Button4", "spSkinBtnAllIn"})
        EXPECT_FALSE(Child<QPushButton>(name)->isVisible()) << name;
    EXPECT_FALSE(slider->isVisible());

    // A fold while checking is free asks; No checks instead.
    Line("GR 0 poker can fold check bet=100,800,50,1");
    Click("Button7");
    ASSERT_TRUE(t->Fold_Question && t->Fold_Question->isVisible());
    QTest::mouseClick(t->Fold_Question->spSkinButton2, Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 check"});

    // The blind prompt: the muck preference goes with it, the button posts.
    Line("GR 0 poker can ante 25 kind=2");
    EXPECT_EQ(Child<QPushButton>("Button7")->text(), "Post BB $0.25");
    EXPECT_EQ(Child<QPushButton>("Button3")->text(), Lang_Text("table_button_sitout"));
    Click("Button7");
    EXPECT_EQ(Sent(), (QStringList{"CLIENT 0 muck 1", "CLIENT 0 ante 1"}));
    EXPECT_FALSE(Child<QCheckBox>("chkWaitbb")->isVisible());

    // The all-in button and the larger bet.
    Line("GR 0 poker can fold call=100 raise=200,1000,100,1");
    Click("spSkinBtnAllIn");
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(Child<QPushButton>("Button2")->text(), "Raise $10.00");
    Click("Button4");
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 raise 1000"});
}

TEST_F(TablePlayer, ABurstOfPromptsUpdatesTheControlsOncePerDrainSliceToTheLastOne) {
    Take_Seat_Four();
    const int before = t->Lines_Count, updates = t->Control_Updates;
    const int slices = lobby_form1->Session->Game_Drain_Slices;
    constexpr int kPrompts = 300;
    for (int k = 1; k <= kPrompts; ++k)
        lobby_form1->Sending_socket(
            QString("ECHO line GR 0 poker can fold call=%1 raise=%2,5000,100,1").arg(k).arg(k + 100));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Lines_Count == before + kPrompts; }, 20000));
    // The controls show the last prompt, as the state does.
    auto* call = Child<QPushButton>("Button9");
    EXPECT_TRUE(call->isVisible());
    EXPECT_EQ(call->text(), "Call $3.00");
    EXPECT_EQ(t->Game().Actions.Button9.Caption, "Call $3.00");
    EXPECT_EQ(Child<QSlider>("TrackBar1")->minimum(), 4);
    // Each prompt changes several controls several times; they were updated at most once in
    // each slice of the drain that handled the burst.
    const int applied = t->Control_Updates - updates;
    EXPECT_GE(applied, 1);
    EXPECT_LE(applied, lobby_form1->Session->Game_Drain_Slices - slices);
}

// A game without blinds (Stud) has no big blind to wait for: no box, no line.
TEST_F(TablePlayer, NoWaitForTheBigBlindWhereTheGameHasNone) {
    Line("GR 0 poker state rules max_player=6 has_blind=0 watching=2");
    Take_Seat_Four();
    Line("GR 0 poker ok buyin");
    EXPECT_FALSE(Child<QCheckBox>("chkWaitbb")->isVisible());
    EXPECT_FALSE(Child<QCheckBox>("chkWaitbb")->isChecked());
    t->hide();
    t->show();
    EXPECT_EQ(Sent(), QStringList{});
}

TEST_F(TablePlayer, OptionAndPrePlayBoxesFromTheirClicks) {
    Take_Seat_Four();
    // The accepted buy-in at a ring table checks "Wait big blind", whose click sends its line,
    // and a window shown again with it checked says so again.
    Line("GR 0 poker ok buyin");
    EXPECT_TRUE(Child<QCheckBox>("chkWaitbb")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("chkAutoFold")->isVisible());
    t->hide();
    t->show();
    EXPECT_EQ(Sent(), (QStringList{"CLIENT 0 wait_BB 1", "CLIENT 0 wait_BB 1"}));
    Tick("chkWaitbb");
    Tick("chkWaitbb");
    EXPECT_EQ(Sent(), (QStringList{"CLIENT 0 wait_BB 0", "CLIENT 0 wait_BB 1"}));

    // Deal Me Out answers the ante prompt.
    Tick("CheckSitOut");
    Line("GR 0 poker can ante 25 kind=0");
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 ante 0"});
    EXPECT_FALSE(Child<QPushButton>("Button7")->isVisible());
    Tick("CheckSitOut");

    // With cards, the boxes come with the next bet; a ticked box answers the prompt.
    Line("GR 0 poker deal 4 Ah");
    Line("GR 0 poker deal 4 Kd");
    auto* panel = Child<QWidget>("Panel_PrePlayButtons");
    EXPECT_FALSE(panel->isVisible());
    Line("GRB 0 poker bet 1 100");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(Child<QCheckBox>("cbCheckFold")->text(), Lang_Text("table_fold_pp"));
    EXPECT_FALSE(Child<QCheckBox>("cbFold")->isVisible());
    Tick("cbCheckFold");
    Tick("cbCallAny");
    EXPECT_FALSE(Child<QCheckBox>("cbCheckFold")->isChecked());
    EXPECT_EQ(t->Game().PrePlay_Choice, kCallAny);
    Line("GRB 0 poker turn 30 4");
    Line("GR 0 poker can fold call=100 raise=200,1000,100,1");
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 call 100"});
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(Child<QPushButton>("Button9")->isVisible());
}

TEST_F(TablePlayer, SittingOutAndBackInTheGame) {
    Take_Seat_Four();
    Line("GRB 0 poker out 4 1");
    auto* back = Child<QPushButton>("Button7");
    ASSERT_TRUE(back->isVisible());
    EXPECT_EQ(back->text(), Lang_Text("table_button_im_back"));
    EXPECT_FALSE(Child<QCheckBox>("CheckSitOut")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>("chkAutoAnte")->isEnabled());
    Click("Button7");
    EXPECT_EQ(Sent(), QStringList{"CLIENT 0 out 0"});
    Line("GRB 0 poker out 4 0");
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(Child<QCheckBox>("CheckSitOut")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>("CheckSitOut")->isChecked());

    // Taken out at a fold: Button10 brings "Take Out" back unchecked, sending nothing.
    Tick("chkAutoFold");
    EXPECT_TRUE(t->Game().Taken_Out);
    Line("GRB 0 poker fold 1");
    ASSERT_TRUE(Child<QPushButton>("Button10")->isVisible());
    Click("Button10");
    EXPECT_FALSE(t->Game().Taken_Out);
    EXPECT_FALSE(Child<QCheckBox>("chkAutoFold")->isChecked());
    EXPECT_FALSE(Child<QPushButton>("Button10")->isVisible());
    EXPECT_EQ(Sent(), QStringList{});
}

TEST_F(TablePlayer, GuestTakesASeatThroughTheLogin) {
    lobby_form1->Context().UserName = "GUEST";
    lobby_form1->Context().ScreenName.clear();
    Click("Join2");
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 5000));
    EXPECT_EQ(lobby_form1->PendingBuyinTable, 0);
    // Cancelled: nothing is asked for and the seat is not held.
    QTest::mouseClick(login->lbCancel, Qt::LeftButton);
    EXPECT_EQ(Sent(), QStringList{});
    EXPECT_EQ(t->Game().My_Seat, kNoSeat);
    EXPECT_EQ(lobby_form1->PendingBuyinTable, -1);

    Click("Join2");
    ASSERT_TRUE(QTest::qWaitFor([] { return login->isVisible(); }, 5000));
    QTest::keyClicks(login->Edit_username, "bob");
    QTest::keyClicks(login->Edit_password, "pw");
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return !login->isVisible(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains("CLIENT 0 canbuy"); }, 10000));
    const QStringList sent = Sent();
    ASSERT_TRUE(sent.contains("CLIENT 0 canbuy")) << sent.join(" | ").toStdString();
    // The lobby's re-join comes with the accepted login, the buy-in request once the dialog
    // has closed.
    EXPECT_EQ(sent.mid(sent.indexOf("JOIN 0 poker Amber")),
              (QStringList{"JOIN 0 poker Amber", "CLIENT 0 canbuy", "UPBAL ALL"}));
    EXPECT_EQ(t->Game().My_Seat, 2);
    EXPECT_EQ(BuyinTarget.slot, 0);
    EXPECT_TRUE(t->windowTitle().endsWith("(bob)")) << t->windowTitle().toStdString();
    EXPECT_TRUE(t->windowTitle().startsWith("Texas Hold'em")) << t->windowTitle().toStdString();
}

TEST_F(TablePlayer, RebuyAndSupport) {
    // Not seated: nothing.
    Click("Rebuy_button1");
    EXPECT_EQ(Sent(), QStringList{});
    EXPECT_FALSE(t->Rebuy_Requested);
    Take_Seat_Four();
    Click("Rebuy_button1");
    EXPECT_EQ(Sent(), (QStringList{"CLIENT 0 canbuy", "UPBAL ALL"}));
    EXPECT_TRUE(t->Rebuy_Requested);
    EXPECT_FALSE(
        t->Game().Buyin_Deferred);  // only the player's OK holds an amount for the hand's end

    TOpened_Urls opened;
    QDesktopServices::setUrlHandler("https", &opened, "open");
    lobby_form1->Context().ClientConfig.Name = " VZD ";
    Click("Support_button");
    QDesktopServices::unsetUrlHandler("https");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_TRUE(opened.urls[0].toString().endsWith(
        "?SESSIONVAR!skill=VZD&cmd=file&file=visitorWantsToChat&site=" +
        TfrmTable::Live_Chat_Account + "&byhref=1"))
        << opened.urls[0].toString().toStdString();
    // Another scheme is never handed to the shell.
    const QString prefix = TfrmTable::Live_Chat_Prefix;
    TfrmTable::Live_Chat_Prefix = "file:///etc/passwd?SESSIONVAR!skill=";
    QDesktopServices::setUrlHandler("file", &opened, "open");
    Click("Support_button");
    QDesktopServices::unsetUrlHandler("file");
    TfrmTable::Live_Chat_Prefix = prefix;
    EXPECT_EQ(opened.urls.size(), 1);
}

TEST_F(TablePlayer, CaptionsLastHandPictureAndWholeChips) {
    EXPECT_EQ(Child<QPushButton>("Rebuy_button1")->text(), Lang_Text("table_rebuy_button"));
    EXPECT_EQ(t->findChild<QAction*>("Rebuy_button")->text(), Lang_Text("table_rebuy_button"));
    EXPECT_EQ(Child<QCheckBox>("CheckSitOut")->text(), Lang_Text("table_label_sitout"));
    EXPECT_EQ(Child<QCheckBox>("cbRaiseAny")->text(), Lang_Text("table_raise_any_pp"));
    EXPECT_EQ(Child<QPushButton>("spSkinButtonLastHand")->text(), Lang_Text("sLastHand"));
    EXPECT_EQ(Child<QPushButton>("Join0")->text(), Lang_Text("table_join_button"));

    // The picture of the table is the window as shown; Last Hand shows it.
    t->Capture_Table();
    EXPECT_EQ(t->Last_Hand_Picture.size(), t->size() * t->devicePixelRatio());
    frmWindowHistory = new TfrmWindowHistory;
    Click("spSkinButtonLastHand");
    EXPECT_TRUE(QTest::qWaitFor([] { return frmWindowHistory->isVisible(); }, 5000));
    EXPECT_EQ(frmWindowHistory->Table_Name, "Amber");
    EXPECT_EQ(frmWindowHistory->Picture.size(), t->Last_Hand_Picture.size());
    delete frmWindowHistory;
    frmWindowHistory = nullptr;

    // The instant hand history opens for a member once it has a row.
    ASSERT_TRUE(t->History_Form);
    t->findChild<QAction*>("Instanthandhistory1")->trigger();
    EXPECT_FALSE(t->History_Form->isVisible());
    // The table's own chat grid decides, not the history window's grid.
    t->History_Form->Add_ViewHistory_Row("Dealer", "Jonas", "Bet", "1.00");
    Click("btnHH");
    EXPECT_FALSE(t->History_Form->isVisible());
    t->Dealer_Chat_Message("Jonas", "Bet", "1.00");
    Click("btnHH");
    EXPECT_TRUE(t->History_Form->isVisible());

    // Options opens the options dialog centred over the table.
    game_options = new Tgame_options;
    // Not while the login dialog is up.
    login->show();
    t->findChild<QAction*>("Options_button")->trigger();
    EXPECT_FALSE(game_options->isVisible());
    login->hide();
    t->findChild<QAction*>("Options_button")->trigger();
    EXPECT_TRUE(game_options->isVisible());
    EXPECT_LT(std::abs(game_options->geometry().center().x() - t->frameGeometry().center().x()),
              20);
    delete game_options;
    game_options = nullptr;

    // Whole chips on a tournament table: "," and "." are not typed.
    Take_Seat_Four();
    t->Game().Table_Mode = "Tournament";
    Line("GR 0 poker can fold bet=100,1000,100,1");
    auto* edit = Child<QLineEdit>("Edit_bet");
    edit->clear();
    QTest::keyClicks(edit, "7.5");
    EXPECT_EQ(edit->text(), "75");
}

}  // namespace

#include "table_player_test.moc"

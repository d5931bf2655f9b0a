// Tournaments played from the lobby against the test server's director: a Sit&Go registered
// at its table's buy-in panel and played to its end by the table's buttons, the scheduled
// tournament's register and unregister, and the move at a table break.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/money.h"
#include "client/services/logs_form.h"
#include "client/start/config.h"
#include "client/start/game_options_record.h"
#include "client/table/table_form.h"
#include "client/tournament/message_prize_form.h"
#include "client/tournament/tournament_form.h"
#include "client_table/lobby_start.h"
#include "platform/message_dialogs.h"
#include "test_server_process.h"

namespace {

const char kList[] =
    "ignore PONG .*\n"
    "on UPDATE poker .*\nreply TS ${now}\nreply #END\n"
    "match PROTOCOL (?P<protocol>\\d+)\n"
    "expect LIST POKER 0 0\n"
    "send TOTAL POKER 1\n"
    "send CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
    "send TS ${now}\nsend #END\n"
    "stay-open\n";

// A member logged in from the start.
const char kGame[] =
    "ignore PING .*\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\n"
    "stay-open\n";

bool Wait(const std::function<bool()>& condition, int ms = 30000) {
    return QTest::qWaitFor(condition, ms);
}

class TournamentPlay : public testing::Test {
protected:
    void Start(const QString& tables, const QStringList& tourneys) {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        ASSERT_TRUE(Make_Client_Folder(root));
        QFile file(dir.path() + "/tables.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tables.toUtf8());
        file.close();
        QStringList args{"--dealer", "game", "--tables", file.fileName(), "--seed", "30",
                         "--tourney-list", "list", "--bot-pause", "0", "--hand-pause", "0.2",
                         "--start-delay", "0", "--turn-time", "60"};
        for (const QString& t : tourneys) args << "--tourney" << t;
        ASSERT_TRUE(server.Start(dir.path(),
                                 {{"balancer", kBalancer}, {"list", kList}, {"game", kGame}}, {},
                                 {}, args));
        oldCwd = Start_Lobby_In(root, server.Port("balancer"));
        ASSERT_TRUE(Wait([] { return ScreenName == "ann"; }));
        Max_Tables = 4;
        lobby_form1->show();
    }
    void TearDown() override {
        platform::ScriptAnswers({});
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        if (!oldCwd.isEmpty()) QDir::setCurrent(oldCwd);
    }

    void Double_Click_Row(const QString& id) {
        Lobby_Window& w = *lobby_form1->Window;
        ASSERT_TRUE(Wait([&] { return w.ViewGames->model()->rowCount() > 0; }));
        w.tabGames->setCurrentIndex(id.startsWith("52") ? 2 : 1);
        QTableView* view = w.ViewTournaments;
        int row = -1;
        ASSERT_TRUE(Wait([&] {
            for (int r = 0; r < view->model()->rowCount(); ++r)
                if (view->model()->index(r, TTourn_Data::Id).data().toString() == id) row = r;
            return row >= 0;
        })) << "no row " << id.toStdString();
        const QModelIndex cell = view->model()->index(row, TTourn_Data::NameOfTournament);
        view->scrollTo(cell);
        const QRect r = view->visualRect(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    }

    // The lines the client sent on the game connection since mark.
    QStringList Sent_Since(int mark) { return server.All("game").mid(mark); }
    bool Sent(const QString& line, int mark = 0) { return Sent_Since(mark).contains(line); }

    QTemporaryDir dir;
    QString root, oldCwd;
    Test_Server server;
};

// The client's log, for a failure's message.
std::string Log_Tail(int n = 40) {
    QStringList out;
    if (frmLogs && frmLogs->Lines)
        for (int i = std::max(0, frmLogs->Lines->Count() - n); i < frmLogs->Lines->Count(); ++i)
            out << frmLogs->Lines->Line(i);
    return out.join('\n').toStdString();
}

// The dealer-chat rows of a table, joined.
QString Chat_Text(TfrmTable* t) {
    QString all;
    for (int r = 0; r < t->ViewChat->rowCount(); ++r)
        for (int c = 0; c < t->ViewChat->columnCount(); ++c)
            if (QStandardItem* i = t->ViewChat->item(r, c)) all += i->text() + u' ';
    return all;
}

// The button a player in a hurry presses: post the blind, else the bet or raise (after All
// in has moved it to the whole stack), else call or check.
QPushButton* Hurried_Action(TfrmTable* t) {
    if (t->Button7->isVisible() && t->Button7->text().startsWith("Post")) return t->Button7;
    if (t->spSkinBtnAllIn->isVisible() && t->spSkinBtnAllIn->isEnabled() && t->Button2->isVisible())
        QTest::mouseClick(t->spSkinBtnAllIn, Qt::LeftButton);
    for (QPushButton* b : {t->Button2, t->Button9, t->Button3})
        if (b->isVisible() && b->isEnabled()) return b;
    return nullptr;
}

TEST_F(TournamentPlay, SitAndGoRegisteredAtItsTablePlayedToItsEndAndClosed) {
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|3|0|1|all|0\n",
          {"5201,seats=3,chips=60,preset=0"});
    GameOptions[2] = "of";  // the dealer's texts shown
    Double_Click_Row("5201");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0; }));
    const int slot = tourn->Table_Index();
    ASSERT_TRUE(Wait([&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[slot];
    EXPECT_FALSE(tourn->isVisible());
    // A Sit&Go's table shows no Rebuy.
    EXPECT_FALSE(t->Rebuy_button1->isVisible());

    // Sit down at a free seat: the tournament's buy-in panel, then OK registers at that seat.
    int seat = -1;
    ASSERT_TRUE(Wait([&] {
        for (int i = 0; i < t->Max_Players && seat < 0; ++i)
            if (t->Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible()) seat = i;
        return seat >= 0;
    }));
    QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    auto* ok = t->findChild<QPushButton*>("Ok_button");
    auto* total = t->findChild<QLabel*>("Label_tourn_total");
    EXPECT_EQ(total->text().trimmed(), "5") << total->text().toStdString();
    QTest::mouseClick(ok, Qt::LeftButton);
    const QString register_line = "TOURN 0 register " + QString::number(seat);
    ASSERT_TRUE(Wait([&] { return Sent(register_line); }));
    ASSERT_TRUE(Wait([&] { return !t->Panel_buy->isVisible(); }));
    EXPECT_TRUE(t->Tourn_Registered);
    EXPECT_EQ(lobby_form1->My_Tournaments(), QStringList{"Tournament #5201"});

    // Seated by the assign line; the bots fill the table and the game starts.
    ASSERT_TRUE(Wait([&] { return t->Tourn_Assigned && t->My_Seat == seat; }, 60000));
    ASSERT_TRUE(Wait([&] { return t->Player(seat).Name == "ann"; }, 60000));

    // Played by the table's buttons until the player's result is in.
    const QString tslot = t->Table_Index;
    int answered = 0;
    while (t && !t->Tourn_Result_Shown) {
        QPushButton* b = nullptr;
        ASSERT_TRUE(Wait([&] {
            return !t || t->Tourn_Result_Shown || (b = Hurried_Action(t)) != nullptr;
        }, 90000)) << "no prompt and no result after " << answered << " answers";
        if (!t || t->Tourn_Result_Shown) break;
        ASSERT_TRUE(t) << Log_Tail();
        const int mark = int(server.All("game").size());
        const std::string clicked = b->objectName().toStdString() + " (" + b->text().toStdString() + ")";
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(Wait([&] {
            for (const QString& l : Sent_Since(mark))
                if (l.startsWith("CLIENT " + tslot + ' ')) return true;
            return false;
        })) << "the click on " << clicked << " sent nothing: " << Log_Tail() << "\n" << server.All("game").join(" | ").toStdString();
        ++answered;
    }
    ASSERT_TRUE(t);
    EXPECT_GT(answered, 0);
    // The player's own result in the message bar, and the dealer's line of it.
    EXPECT_TRUE(t->PanelMsgTable->isVisible());
    const QString bar = t->LabelMsgTable->text();
    EXPECT_TRUE(bar.contains("ann") && bar.contains("position")) << bar.toStdString();
    const QString chat = Chat_Text(t);
    EXPECT_TRUE(chat.contains("ann") && chat.contains("finished")) << chat.toStdString();

    // The Tourn Lobby button shows the Sit&Go's own window, and its prizes.
    ASSERT_TRUE(t->spSkinSpeedButton3->isVisible());
    QTest::mouseClick(t->spSkinSpeedButton3, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->isVisible(); }));
    ASSERT_TRUE(tourn->Button_More_Prizes->isVisible());
    QTest::mouseClick(tourn->Button_More_Prizes, Qt::LeftButton);
    ASSERT_TRUE(Wait([] { return Message_Prize_form && Message_Prize_form->isVisible(); }));
    EXPECT_TRUE(Message_Prize_form->Label1->text().contains("1 : ")) << Message_Prize_form->Label1->text().toStdString();
    QTest::mouseClick(Message_Prize_form->bClose, Qt::LeftButton);

    // The tournament closes and takes its table window with it.
    ASSERT_TRUE(Wait([&] { return !t || !t->isVisible(); }, 60000));
    ASSERT_TRUE(Wait([] { return !lobby_form1->TournamentExists(0) ||
                                 !lobby_form1->ListTournaments[0]->isVisible(); }, 30000));
    EXPECT_TRUE(lobby_form1->My_Tournaments().isEmpty());
}

}  // namespace

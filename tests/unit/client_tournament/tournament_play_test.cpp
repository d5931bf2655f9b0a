// Tournaments played from the lobby against the test server's director: a Sit&Go registered
// at its table's buy-in panel and played to its end by the table's buttons, the scheduled
// tournament's register and unregister, and the move at a table break.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/error_strip.h"
#include "client/services/lang_texts.h"
#include "client/services/lobby_link.h"
#include "client/services/game_options_record.h"
#include "client/services/logs_form.h"
#include "client/services/money.h"
#include "client/services/sound_service.h"
#include "client/table/msg_table.h"
#include "client/table/table_form.h"
#include "client/tournament/message_prize_form.h"
#include "client/tournament/tournament_form.h"
#include "live_lobby.h"
#include "platform/message_dialogs.h"

namespace {

// Script for the list connection. The first request, LIST POKER 0 0, is answered with one ring
// table and no tournament; later UPDATE poker requests get a fresh TS and #END with no rows
// between them. The tournament rows of the tests therefore come from the tables text each test
// hands to Start, which goes to the server as its tables file.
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
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\n"
    "stay-open\n";

// A guest who logs in through the dialog the Register button opens.
const char kGuestGame[] =
    "timeout 120\n"
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nexpect LOGIN ann pw VZD 0\nsend ACCEPTED ann 42\n"
    "stay-open\n";

// Rows for the tests that need a tournament with a start time still ahead, told as an offset from
// t0. The text ends in a newline, so a test can append another CHANNEL row to it. The price pair
// 1000 100 is in cents: together they make the 11.00 that the buy-in panel shows.
const char kScheduled[] =
    "CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
    "CHANNEL T_POKER|FUN|5101|1000 100|WMNorthwind Deepstack|3|500|${t0+5400}|1|all|0\n";

// Polls the condition while the event loop keeps running, so sockets, timers and repaints go on
// during a wait; a blocking sleep would stall the client under test. It gives false once ms has
// passed. The condition may run many times, and several callers store what they found in a
// captured variable, so such a condition must bear being repeated.
bool Wait(const std::function<bool()>& condition, int ms = 60000) {
    return QTest::qWaitFor(condition, ms);
}

// Fixture that starts the scripted server with a dealer and opens the lobby against it. A test
// calls Start first, then drives the real windows by mouse and key, and checks two sides: the
// state of the widgets and the lines the server reports it received.
class TournamentPlay : public Live_Lobby {
protected:
    // Brings the server, the lobby and the login form up in that order. The tables text holds the
    // CHANNEL rows, each entry of tourneys describes one tournament the dealer runs, and game is
    // the script of the game connection. With the default script it returns with ann logged in;
    // with another script the test waits for its own login.
    void Start(const QString& tables, const QStringList& tourneys, const char* game = kGame) {
        // Start_Seed and Hand_Pause are read here, so a test that changes them has to do so before
        // it calls Start; a later change has no effect on the running server.
        QStringList args{"--dealer", "game", "--tables", Write_File("tables.txt", tables),
                         "--seed", Start_Seed, "--tourney-list", "list", "--bot-pause", "0",
                         "--hand-pause", Hand_Pause, "--start-delay", "0", "--turn-time", "60"};
        // Each description gets its own --tourney switch, in list order, so the option is repeated
        // and the descriptions are not joined into one argument.
        for (const QString& t : tourneys) args << "--tourney" << t;
        // The name given to each script is also the key for reading its traffic:
        // server.All("game") returns the lines of the connection started here under "game".
        Start_Lobby({{"balancer", kBalancer}, {"list", kList}, {"game", game}}, args);
        // A fatal assertion inside a helper returns from that helper and not from its caller.
        // Without this check Start would go on to use lobby_form1 after a failed start.
        if (HasFatalFailure()) return;
        // The login form is held by the global pointer that the tests and TearDown use. It is
        // created after the lobby is up, and TearDown deletes it.
        login = new Tlogin;
        if (game == kGame) {
            // The scripts are compared by address, not by text. A test that passes an edited copy
            // of kGame, even one with the same login line, does not get this wait and waits for
            // the screen name itself.
            ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
        }
        lobby_form1->Context().Max_Tables = 4;
        lobby_form1->show();
    }
    void TearDown() override {
        // Answers a test scripted but did not use are dropped, so that they cannot reply to a
        // dialog of the next test.
        platform::ScriptAnswers({});
        // The login form goes before the base class takes the rest down. Deleting a null pointer
        // does nothing, which covers a Start that returned early and a test that has already
        // deleted the form and cleared the pointer.
        delete login;
        login = nullptr;
        Live_Lobby::TearDown();
    }

    // The lines the client sent on the game connection since mark. The server's report
    // trails the wire: a test waits for a later line before it counts earlier ones.
    QStringList Sent_Since(int mark) { return server.All("game").mid(mark); }
    // Compares whole lines, not beginnings: "TOURN 0 register -1" is not found in a list that
    // holds just "TOURN 0 register -1 5101". With the default mark of 0 the search covers
    // everything sent since the connection began.
    bool Sent(const QString& line, int mark = 0) { return Sent_Since(mark).contains(line); }

    // Settings that Start passes to the server as --seed and --hand-pause. They are text because
    // they become command-line arguments as they stand.
    QString Start_Seed = QStringLiteral("30"), Hand_Pause = QStringLiteral("0.2");
};

// The client's log, for a failure's message.
std::string Log_Tail(int n = 40) {
    QStringList out;
    if (frmLogs && frmLogs->Lines)
        for (int i = std::max(0, frmLogs->Lines->Count() - n); i < frmLogs->Lines->Count(); ++i)
            out << frmLogs->Lines->Line(i);
    return out.join('\n').toStdString();
}

// Looks for the text anywhere in a line, from the start of the log. It answers for the present
// moment and does not wait, so a test calls it after waiting for some later effect of the line it
// looks for. Without a log form the answer is false.
bool Log_Has(const QString& text) {
    if (frmLogs && frmLogs->Lines)
        for (int i = 0; i < frmLogs->Lines->Count(); ++i)
            if (frmLogs->Lines->Line(i).contains(text)) return true;
    return false;
}

// The dealer-chat rows of a table, joined.
QString Chat_Text(TfrmTable* t) {
    // A space follows each cell, so that the last word of one cell and the first of the next do
    // not run together and make or hide a match.
    QString all;
    for (int r = 0; r < t->ViewChat->rowCount(); ++r)
        for (int c = 0; c < t->ViewChat->columnCount(); ++c)
            all += t->ViewChat->index(r, c).data().toString() + u' ';
    return all;
}

// The button a player in a hurry presses: post the blind, else the bet or raise (after All
// in has moved it to the whole stack), else call or check.
QPushButton* Hurried_Action(TfrmTable* t) {
    // Posting comes first because Button7 serves several actions and is told apart by its text;
    // Careful_Action presses the same button when it says Fold.
    if (t->Button7->isVisible() && t->Button7->text().startsWith("Post")) return t->Button7;
    // This click happens inside the search for a button. When the tests call the function from a
    // Wait condition, the polling itself moves the bet to the whole stack, and the returned button
    // is then pressed once by the caller.
    if (t->spSkinBtnAllIn->isVisible() && t->spSkinBtnAllIn->isEnabled() && t->Button2->isVisible())
        QTest::mouseClick(t->spSkinBtnAllIn, Qt::LeftButton);
    // The order decides the play: Button2 before Button9 before Button3, so the bet or raise set
    // by All in is taken while it is on offer, and the weaker answers are used when it is not.
    for (QPushButton* b : {t->Button2, t->Button9, t->Button3})
        if (b->isVisible() && b->isEnabled()) return b;
    // Null means that the player has nothing to answer now. The callers' waits treat it as a
    // reason to poll again.
    return nullptr;
}

// Runs one Sit&Go from the lobby row to its closing: the table opens, a seat is taken, the game is
// played by button clicks, the result and prizes are read, and the table and registration go away.
// The stages depend on each other, so most waits are fatal: going on after a missed one would use
// windows that are not there.
TEST_F(TournamentPlay, SitAndGoRegisteredAtItsTablePlayedToItsEndAndClosed) {
    // Three seats with 60 chips each against blinds of 10/20 keep the game short. The row's price
    // of 500 50 is the 5.50 checked later on the buy-in panel.
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|3|0|1|all|0\n",
          {"5201,seats=3,chips=60,preset=0"});
    lobby_form1->Context().GameOptions[2] = "of";  // the dealer's texts shown
    Double_Click_Row("5201");
    // The first tournament opened takes slot 0 of the lobby's list. The same 0 stands in the lines
    // sent to the server, such as "TOURN 0 register 2" for seat 2.
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    // The index is negative until the tournament has a table window, so it must be waited for
    // before it is used as an index into ListTables.
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0; }));
    const int slot = tourn->Table_Index();
    ASSERT_TRUE(Wait([&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }));
    // The client closes and may free this window by itself when the tournament ends. The guarded
    // pointer then turns null, which the loops and waits below test before each use.
    QPointer<TfrmTable> t = lobby_form1->ListTables[slot];
    // Opening a Sit&Go leads straight to its table; its own window exists but stays hidden until
    // the Tourn Lobby button is pressed.
    EXPECT_FALSE(tourn->isVisible());
    // A Sit&Go's table shows no Rebuy.
    EXPECT_FALSE(t->Rebuy_button1->isVisible());

    // Sit down at a free seat: the tournament's buy-in panel, then OK registers at that seat.
    int seat = -1;
    // Runs until some seat has no name and shows its join button. The seat < 0 test in the loop
    // keeps the lowest such seat, and a seat once found is not replaced by a later poll.
    ASSERT_TRUE(Wait([&] {
        for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
            if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible())
                seat = i;
        return seat >= 0;
    }));
    QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    auto* ok = t->findChild<QPushButton*>("Ok_button");
    auto* total = t->findChild<QLabel*>("Label_tourn_total");
    // 500 and 50 cents make 5.50. The text is trimmed because just the amount matters here, not
    // the padding around it.
    EXPECT_EQ(total->text().trimmed(), "5.50") << total->text().toStdString();  // with cents
    QTest::mouseClick(ok, Qt::LeftButton);
    // Registering from a table names the chosen seat. Registering from the tournament's window
    // sends -1 in the same place, so the line shows which panel was used.
    const QString register_line = "TOURN 0 register " + QString::number(seat);
    // Two separate effects are awaited: the line reaching the server, and the panel closing. The
    // panel closes on its own path, so neither wait can stand in for the other.
    ASSERT_TRUE(Wait([&] { return Sent(register_line); }));
    ASSERT_TRUE(Wait([&] { return !t->Panel_buy->isVisible(); }));
    EXPECT_TRUE(t->Game().Tourn_Registered);
    EXPECT_EQ(lobby_form1->My_Tournaments(), QStringList{"Tournament #5201"});

    // Seated by the assign line; the bots fill the table and the game starts.
    ASSERT_TRUE(Wait([&] { return t->Tourn_Assigned && t->Game().My_Seat == seat; }, 60000));
    // The seat number is known from the assign line, while the name comes with the table's state,
    // so it gets its own wait.
    ASSERT_TRUE(Wait([&] { return t->Game().Player(seat).Name == "ann"; }, 60000));
    // The level's blinds and the clock to the next one, from the tournament's own lines.
    ASSERT_TRUE(Wait([&] { return t->Label_round->isVisible(); }, 60000));
    // These are the blinds of the first level, read while it is still running; a longer wait
    // before this point could find the next level's numbers.
    EXPECT_EQ(t->Label_round->text(), "Blinds (10/20)");
    EXPECT_TRUE(t->TimerLefTime->isActive());
    // The table and the tournament's window show the same next-level value. The check for an empty
    // text is needed because two labels not yet filled would also be equal and would end the wait
    // too early.
    ASSERT_TRUE(Wait([&] {
        return !t->lNextBreakValue0->text().trimmed().isEmpty() &&
               t->lNextBreakValue0->text() == tourn->findChild<QLabel*>("lbNextBlindValue")->text();
    })) << t->lNextBreakValue0->text().toStdString();
    // Chips are whole, and a Sit&Go has no re-buy.
    EXPECT_FALSE(t->Game().Player(seat).Balance_Text.contains('.'))
        << t->Game().Player(seat).Balance_Text.toStdString();
    EXPECT_FALSE(t->Rebuy_button1->isVisible());

    // Played by the table's buttons until the player's result is in.
    const QString tslot = t->Game().Table_Index;
    // Counts the answered prompts. It shows in the failure message how far the game got, and
    // proves at the end that the player really took part.
    int answered = 0;
    // Each round waits for a prompt, presses its button and waits until the server has reported
    // the answer. The table can vanish or the result can arrive at any event-loop turn, so both
    // are tested in the loop head, in the wait and after it.
    while (t && !t->Tourn_Result_Shown) {
        // Declared inside the loop so that it starts null each time. A button left from the
        // previous round could otherwise be pressed after its prompt is gone.
        QPushButton* b = nullptr;
        ASSERT_TRUE(Wait([&] {
            // The result is tested before the search for a button, so no All in is pressed once
            // the player's result is in.
            return !t || t->Tourn_Result_Shown || (b = Hurried_Action(t)) != nullptr;
        }, 90000)) << "no prompt and no result after " << answered << " answers";
        if (!t || t->Tourn_Result_Shown) break;
        ASSERT_TRUE(t) << Log_Tail();
        // Taken before the click, so that the answer to this prompt is found behind the mark and
        // an earlier answer cannot pass for it.
        const int mark = int(server.All("game").size());
        // Name and text are copied before the click, because handling the click may hide the
        // button or give it another text.
        const std::string clicked = b->objectName().toStdString() + " (" + b->text().toStdString() + ")";
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(Wait([&] {
            // The space after the slot belongs to the prefix: without it, slot 1 would also match
            // the lines of slot 10.
            for (const QString& l : Sent_Since(mark))
                if (l.startsWith("CLIENT " + tslot + ' ')) return true;
            return false;
        })) << "the click on " << clicked << " sent nothing: " << Log_Tail() << "\n" << server.All("game").join(" | ").toStdString();
        ++answered;
    }
    ASSERT_TRUE(t);
    // A result without one answered prompt would mean that the game ran past the player without
    // asking him.
    EXPECT_GT(answered, 0);
    // The player's own result in the message bar, and the dealer's line of it.
    EXPECT_TRUE(t->PanelMsgTable->isVisible());
    const QString bar = t->LabelMsgTable->text();
    EXPECT_TRUE(bar.contains("ann") && bar.contains("position")) << bar.toStdString();
    const QString chat = Chat_Text(t);
    // Busted alone, or in the same hand as another player (a tie).
    EXPECT_TRUE(chat.contains("ann") &&
                (chat.contains("finished") || chat.contains("is tied at position")))
        << chat.toStdString();
    // Out of the game, the player keeps none of a player's controls.
    ASSERT_TRUE(Wait([&] {
        // These controls belong to someone still in the game. They are waited for because the
        // result can show before the last of them is taken away.
        return t && !t->Button7->isVisible() && !t->Button10->isVisible() &&
               !t->chkAutoFold->isVisible() && !t->Panel_PrePlayButtons->isVisible();
    })) << Log_Tail();

    // The Tourn Lobby button shows the Sit&Go's own window, and its prizes.
    ASSERT_TRUE(t->spSkinSpeedButton3->isVisible());
    QTest::mouseClick(t->spSkinSpeedButton3, Qt::LeftButton);
    // The same window that was hidden when the table opened is shown now; it was there all along,
    // which is why tourn is still used.
    ASSERT_TRUE(Wait([&] { return tourn->isVisible(); }));
    ASSERT_TRUE(tourn->Button_More_Prizes->isVisible());
    QTest::mouseClick(tourn->Button_More_Prizes, Qt::LeftButton);
    ASSERT_TRUE(Wait([] { return Message_Prize_form && Message_Prize_form->isVisible(); }));
    // The prize text lists places as "1 : " and the amount. The check stops at that prefix, so it
    // holds for whatever amounts the pool gives.
    EXPECT_TRUE(Message_Prize_form->Label1->text().contains("1 : ")) << Message_Prize_form->Label1->text().toStdString();
    // The pool in bold over its places, each on its own line below it.
    QLabel* pot = Message_Prize_form->lbPrizePot;
    QLabel* places = Message_Prize_form->lbPrizePotCont;
    EXPECT_TRUE(pot->isVisible() && places->isVisible());
    EXPECT_TRUE(pot->text().startsWith("Total Pot: ")) << pot->text().toStdString();
    EXPECT_TRUE(places->text().startsWith("1 : ")) << places->text().toStdString();
    // One line break at least means two places or more in the list, each on its own line.
    EXPECT_GE(places->text().count('\n'), 1);
    // The places begin below the last pixel row of the pool's label, so the two texts cannot
    // overlap however tall the bold one grows.
    EXPECT_GT(places->y(), pot->geometry().bottom());
    EXPECT_GT(pot->fontInfo().weight(), places->fontInfo().weight());
    QTest::mouseClick(Message_Prize_form->bClose, Qt::LeftButton);
    // Every entrant has his finishing row, and every bust fills its place.
    QAbstractItemModel* finish = tourn->Grid_total_new()->model();
    // Column 1 of the results grid holds the finishing place. The rows can come in another order,
    // so the places are sorted before they are compared; plain text order is enough for single
    // digits.
    ASSERT_TRUE(Wait([&] {
        QStringList places;
        for (int r = 0; r < finish->rowCount(); ++r)
            places << finish->index(r, 1).data().toString();
        places.sort();
        return places == QStringList{"1", "2", "3"};
    }, 60000)) << finish->rowCount();

    // The tournament closes and takes its table window with it.
    ASSERT_TRUE(Wait([&] { return !t || !t->isVisible(); }, 60000));
    // The window may be freed or just hidden when the tournament closes, and both count as gone.
    // TournamentExists is asked first because the list entry may not be used when it is false.
    ASSERT_TRUE(Wait([] { return !lobby_form1->TournamentExists(0) ||
                                 !lobby_form1->ListTournaments[0]->isVisible(); }, 30000));
    // The registration noted after the buy-in is taken out again by the close, not by anything the
    // player did.
    EXPECT_TRUE(lobby_form1->My_Tournaments().isEmpty());
}

// Records the files the sound service plays.
struct Recording_Sink : TSound_Sink {
    // Holds file names without folders, in the order played, so that the checks do not depend on
    // where the test's files lie.
    QStringList played;
    // Reports success for each file without making a sound, so the service sees a sink that works
    // even on a machine with no audio device.
    bool Play(const QString& path) override {
        played << QFileInfo(path).fileName();
        return true;
    }
};

TEST_F(TournamentPlay, WinningAHandAtATournamentTableSoundsTheCongratulation) {
    // Heads-up with small stacks: every hand is all in, and seed 30 gives the player the win
    // (the hands do not depend on timing while the first level lasts).
    Start_Seed = QStringLiteral("30");
    // Two seats make it heads-up, so the player's win of the deciding hand is also first place.
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|2|0|1|all|0\n",
          {"5201,seats=2,chips=60,preset=0"});
    ASSERT_TRUE(QDir().mkpath(root + "sounds"));
    for (const QString& f : QDir(QStringLiteral(ZENTAK_CLIENT_DIR) + "/sounds").entryList(QDir::Files))
        QFile::copy(QStringLiteral(ZENTAK_CLIENT_DIR) + "/sounds/" + f, root + "sounds/" + f);
    // The service made below asks this option through its first callback, so the sounds are on
    // from the first hand.
    lobby_form1->Context().GameOptions[0] = "on";
    // The service takes ownership of the sink. This plain pointer is kept to read what was played,
    // and is valid as long as the service lives, which is to the end of the test.
    auto* sink = new Recording_Sink;
    TSound_Service sounds([] { return lobby_form1->Context().GameOptions[0] == u"on"; }, [](const QString&) {},
                          std::unique_ptr<TSound_Sink>(sink));
    // The global pointer refers to an object on this function's stack, so it has to be cleared
    // before that object is destroyed.
    Set_Sound_Service(&sounds);
    // Clears the global pointer on each way out, a failed assertion included. It is declared after
    // the service, and locals are destroyed in reverse order, so the pointer is cleared while the
    // service still exists.
    struct Unset {
        ~Unset() { Set_Sound_Service(nullptr); }
    } unset;

    Double_Click_Row("5201");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0; }));
    const int slot = tourn->Table_Index();
    ASSERT_TRUE(Wait([&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[slot];
    int seat = -1;
    ASSERT_TRUE(Wait([&] {
        for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
            if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible())
                seat = i;
        return seat >= 0;
    }));
    QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    QTest::mouseClick(t->findChild<QPushButton*>("Ok_button"), Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Tourn_Assigned && t->Game().My_Seat == seat; }, 60000));
    // The table's mode is waited for before the first answer, because the test is about the sound
    // chosen at a tournament table and not at a ring table.
    ASSERT_TRUE(Wait([&] { return t->Game().Table_Mode == "Tournament"; }, 60000));
    const QString tslot = t->Game().Table_Index;
    // The same round as in the full Sit&Go test: wait for a prompt, press, wait for the table's
    // CLIENT line, and stop at the result or when the window is gone.
    while (t && !t->Tourn_Result_Shown) {
        QPushButton* b = nullptr;
        ASSERT_TRUE(Wait([&] { return !t || t->Tourn_Result_Shown || (b = Hurried_Action(t)) != nullptr; }, 90000));
        if (!t || t->Tourn_Result_Shown) break;
        const int mark = int(server.All("game").size());
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(Wait([&] {
            for (const QString& l : Sent_Since(mark))
                if (l.startsWith("CLIENT " + tslot + ' ')) return true;
            return false;
        }));
    }
    ASSERT_TRUE(t);
    // Confirms the win the seed is meant to give. If the cards ever fall otherwise, the test stops
    // here with that reason and not at a missing sound.
    ASSERT_TRUE(Log_Has("tournament position ann 1")) << Log_Tail();
    // The last hand's pot, the player's: the tournament's sound, never the ring table's.
    ASSERT_TRUE(Wait([&] { return sink->played.contains("Congrats.Wav"); }))
        << sink->played.join(' ').toStdString();
    // Meaningful because it comes after the wait for the congratulation: the winning hand has been
    // handled by then, and the other sound would be in the list.
    EXPECT_FALSE(sink->played.contains("Winner.Wav"));
}

// Follows one registration through its whole life with questions: the panel with a ticket, the
// three answers to Unregister, and the final count of what was sent. Cancel, No and Yes are tried
// in this order because each of the first two must leave the registration in place for the next.
TEST_F(TournamentPlay, ScheduledTournamentRegisteredWithATicketAndUnregisteredByItsQuestions) {
    // The ticket is worth 1100 cents, just the 1000 and 100 of the price, so choosing it brings
    // the total to 0.00.
    Start(kScheduled, {"5101,reg=7200,ticket=1100"});
    Double_Click_Row("5101");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    TfrmTournament* t = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return t->Register_Button->isVisible() && t->Register_Button->isEnabled(); }));
    EXPECT_EQ(t->Register_Button->text(), "Register");

    // Register asks for the balances; their reply opens the buy-in panel.
    int mark = int(server.All("game").size());
    QTest::mouseClick(t->Register_Button, Qt::LeftButton);
    // The balance request is the first effect of the click, and the panel opens on its answer. A
    // panel that opened without asking would fail here.
    ASSERT_TRUE(Wait([&] { return Sent("UPBAL ALL", mark); }));
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    auto* deduction = t->findChild<QLabel*>("Label_deduction");
    auto* total = t->findChild<QLabel*>("Label_tourn_total");
    auto* balance = t->findChild<QLabel*>("Label_My_balance");
    EXPECT_EQ(balance->text(), "5000.00f");
    // The ticket the player holds is chosen, shown and deducted.
    ASSERT_TRUE(t->Combo_prizes->isVisible());
    // Entry 0 is the choice of no ticket, so index 1 means that the first ticket held was chosen
    // without the player doing anything.
    EXPECT_EQ(t->Combo_prizes->currentIndex(), 1);
    // The row calls the tournament "WMNorthwind Deepstack"; the first two letters are not part of
    // the name shown.
    EXPECT_TRUE(t->Combo_prizes->currentText().startsWith("Northwind Deepstack"))
        << t->Combo_prizes->currentText().toStdString();
    // The deduction is shown as a negative amount: 11.00 less 11.00 leaves the 0.00 checked next.
    EXPECT_EQ(deduction->text(), "-11.00f");
    EXPECT_EQ(total->text(), "0.00f");
    // Choosing no ticket shows the whole price; choosing it again deducts it again.
    QTest::keyClick(t->Combo_prizes, Qt::Key_Up);
    // One key press up from entry 1 reaches entry 0. The labels are read with no wait, so they
    // have to be recalculated within the change of the choice.
    EXPECT_EQ(t->Combo_prizes->currentIndex(), 0);
    EXPECT_EQ(deduction->text(), "-0.00f");
    EXPECT_EQ(total->text(), "11.00f");
    QTest::keyClick(t->Combo_prizes, Qt::Key_Down);
    EXPECT_EQ(total->text(), "0.00f");

    // OK sends the ticket; a second click before the answer sends nothing.
    mark = int(server.All("game").size());
    // The button is switched off inside the click's own handling, as the next check reads it
    // without a wait. The second click then meets a disabled button, and the list of lines at the
    // end of the test proves that it sent nothing.
    QTest::mouseClick(t->Ok_button, Qt::LeftButton);
    EXPECT_FALSE(t->Ok_button->isEnabled());
    QTest::mouseClick(t->Ok_button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Register_Button->text() == "Unregister"; }));
    EXPECT_FALSE(t->Panel_buy->isVisible());
    // The -1 stands where a table registration names its seat. The last number is sent when a
    // ticket is used; without one the line ends after -1, as in the guest's test.
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 register -1 5101", mark); }));
    // The mark from before the OK is kept, because mark itself moves on below while the final
    // count has to start before the register line.
    const int registered = mark;

    // Unregister: Cancel keeps everything; nothing goes out.
    mark = int(server.All("game").size());
    // Empties the record of dialogs shown so far, so that the single dialog expected next is the
    // one this click opened.
    platform::TakeShownDialogs();
    // The answer has to be set before the click: the question is shown and answered within the
    // click, and the checks after it run without a wait.
    platform::ScriptAnswers({platform::kCancel});
    QTest::mouseClick(t->Register_Button, Qt::LeftButton);
    QStringList shown = platform::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("Do you want to unregister")) << shown[0].toStdString();
    // After Cancel the window stays, in contrast to No, which closes it.
    EXPECT_TRUE(t->isVisible());
    // No: the window goes, the registration stays.
    platform::ScriptAnswers({platform::kNo});
    QTest::mouseClick(t->Register_Button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return !t->isVisible(); }));
    // The window object still exists while hidden, so its button can be read: the registration has
    // outlived the window.
    EXPECT_EQ(t->Register_Button->text(), "Unregister");
    // Yes, from the window opened again: the deregister line, then the server's answer.
    Double_Click_Row("5101");
    // The double click brings back the same window object for a tournament already open, so t is
    // still the right pointer.
    ASSERT_TRUE(Wait([&] { return t->isVisible(); }));
    platform::ScriptAnswers({platform::kYes});
    QTest::mouseClick(t->Register_Button, Qt::LeftButton);
    // Searched from the mark set before Cancel, which is far enough back to hold anything the
    // three answers sent.
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 deregister", mark); }));
    ASSERT_TRUE(Wait([&] { return t->Register_Button->text() == "Register"; }));
    EXPECT_FALSE(t->isVisible());
    // Between the one registration and the one deregistration, Cancel and No sent nothing.
    QStringList tourn;
    // Filters by the slot's prefix, because the connection also carries pings, balance requests
    // and the lobby's own lines, which are no concern here.
    for (const QString& l : Sent_Since(registered))
        if (l.startsWith("TOURN 0 ")) tourn << l;
    EXPECT_EQ(tourn, (QStringList{"TOURN 0 register -1 5101", "TOURN 0 deregister"}));
}

// The click on Register has to survive a login: the tournament's window gives way to the login
// dialog, and once the login is accepted it comes back with the buy-in panel open and without a
// second click.
TEST_F(TournamentPlay, AGuestRegistersThroughTheLoginAndTheBalanceIsAskedOnce) {
    // No ticket is given here, so the register line expected below ends after -1.
    Start(kScheduled, {"5101,reg=7200"}, kGuestGame);
    Double_Click_Row("5101");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    TfrmTournament* t = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return t->Register_Button->isVisible() && t->Register_Button->isEnabled(); }));
    // Taken before the click, so the later count covers all that the click, the login and the
    // registration sent.
    const int mark = int(server.All("game").size());
    QTest::mouseClick(t->Register_Button, Qt::LeftButton);
    // The login form is the one Start created; Register shows it because no screen name is known
    // yet.
    ASSERT_TRUE(Wait([] { return login->isVisible(); }));
    EXPECT_FALSE(t->isVisible());
    // A guest has no balance to ask for, so the request must wait until the login has been
    // accepted.
    EXPECT_FALSE(Sent("UPBAL ALL", mark));
    // The field may already hold a name, and the typed keys would be added to it.
    login->Edit_username->clear();
    QTest::keyClicks(login->Edit_username, "ann");
    QTest::keyClicks(login->Edit_password, "pw");
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    // Both conditions are needed: the window could come back without its panel, which would make
    // the guest press Register again.
    ASSERT_TRUE(Wait([&] { return t->isVisible() && t->Panel_buy->isVisible(); }));
    // Another accepted login is no new wish to register.
    t->Message_accepted();
    QTest::mouseClick(t->Ok_button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Register_Button->text() == "Unregister"; }));
    // The wait for this line makes the count below sound: lines are reported in the order sent, so
    // each earlier balance request is already in the list.
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 register -1", mark); }));
    // Just the lines before the register line are counted. Two requests are right, one by the
    // lobby and one by the registration; a third would mean that the repeated Message_accepted
    // call had started the registration over.
    const QStringList since = Sent_Since(mark);
    // The lobby's own after the login, and the registration's once.
    EXPECT_EQ(since.mid(0, since.indexOf("TOURN 0 register -1")).count("UPBAL ALL"), 2)
        << since.join(" | ").toStdString();
}

// The button a careful player presses: check, else fold.
QPushButton* Careful_Action(TfrmTable* t) {
    // The text is compared because the same button also stands for a call, and Button7 for
    // posting. A careful player must not put chips in by pressing a button that shows something
    // else.
    if (t->Button3->isVisible() && t->Button3->text() == "Check") return t->Button3;
    if (t->Button7->isVisible() && t->Button7->text() == "Fold") return t->Button7;
    // Null when neither check nor fold is offered, a request to post included; Folding_Action adds
    // that case.
    return nullptr;
}

// Eighteen entrants fill two tables of nine, and the game goes on until one table is broken up.
// The player checks or folds to stay in, and the test follows him from his first table window into
// the second one.
TEST_F(TournamentPlay, MovedAtATableBreakIntoTheOtherTablesWindow) {
    // Eleven bots in at the opening, six more after the player; two tables of nine.
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5203|200 20|GMLadder Climb 18|11|18|0|1|all|0\n",
          {"5203,chips=150,level=600,breaks=0,rebuys=0"});
    // A scheduled tournament opens its own window, unlike a Sit&Go, so the registration is made
    // there and not at a table.
    Double_Click_Row("5203");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Register_Button->isVisible() && tourn->Register_Button->isEnabled(); }));
    QTest::mouseClick(tourn->Register_Button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->Panel_buy->isVisible(); }));
    QTest::mouseClick(tourn->Ok_button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->Register_Button->text() == "Unregister"; }));

    // The assign line opens the player's table.
    const auto seated = [&](const QString& notName) -> TfrmTable* {
        // Finds the visible window of this tournament where the player sits under his own name.
        // Seats from 0 to 9 are real; a watcher has 12, and the range check also guards the Player
        // call. An empty notName accepts any table, since the table's own name must not be empty.
        for (const auto& w : lobby_form1->ListTables)
            if (w && w->isVisible() && w->Tournament == tourn && w->Game().Table_Name != notName &&
                !w->Game().Table_Name.isEmpty() && w->Game().My_Seat >= 0 &&
                w->Game().My_Seat < 10 && w->Game().Player(w->Game().My_Seat).Name == "ann")
                return w;
        return nullptr;
    };
    ASSERT_TRUE(Wait([&] { return seated({}) != nullptr; }, 60000)) << Log_Tail();
    // This window closes when its table is broken, so it is held by a guarded pointer and its name
    // is copied for the later comparison.
    QPointer<TfrmTable> first = seated({});
    const QString firstName = first->Game().Table_Name;
    EXPECT_EQ(first->Game().Tourn_Id, "5203");
    // The box is there for a player seated in a tournament; a watcher's table does not show it.
    EXPECT_TRUE(first->chkAutoFold->isVisible());

    // Played with care until the player sits at the other table.
    TfrmTable* moved = nullptr;
    // Ends as soon as a window for another table name holds the player's seat. Each pass answers
    // one prompt, from whichever table window of the tournament shows it, since the old and the
    // new window can both be open during the move.
    while (!(moved = seated(firstName))) {
        QPushButton* b = nullptr;
        // The move is tested before the buttons. If it has happened, b stays null, no click
        // follows and the loop ends at its head.
        ASSERT_TRUE(Wait([&] {
            if (seated(firstName)) return true;
            for (const auto& w : lobby_form1->ListTables)
                if (w && w->isVisible() && w->Tournament == tourn && (b = Careful_Action(w)))
                    return true;
            return false;
        }, 120000)) << "neither moved nor asked: " << Log_Tail();
        // Null when the wait ended because of the move, hence the test before the click.
        if (b && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
        // Stops the test at once if the player is out before any table breaks; otherwise the next
        // wait would run for its full two minutes to no use.
        ASSERT_FALSE(Log_Has("tournament winnings ann ")) << "out before any move: " << Log_Tail();
    }
    // The old table's window went with the move; the new one is the player's.
    ASSERT_TRUE(Wait([&] { return !first || !first->isVisible(); }));
    EXPECT_EQ(moved->Game().Tourn_Id, "5203");
    // The registration has to pass to the new window along with the tournament's id, or the table
    // would treat the player as a watcher.
    EXPECT_TRUE(moved->Game().Tourn_Registered);
    EXPECT_TRUE(Log_Has("tournament player reassign ann "));
    EXPECT_TRUE(Log_Has("You have been moved"));
}

// The player sits at one table and opens the other from the tournament's grid. The test checks
// which lines that sends and that the second window gives him none of an entrant's controls.
TEST_F(TournamentPlay, AnotherTableIsWatchedFromTheTablesGridWithItsPlayers) {
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5203|200 20|GMLadder Climb 18|11|18|0|1|all|0\n",
          {"5203,level=600,breaks=0,rebuys=0"});
    Double_Click_Row("5203");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Register_Button->isVisible() && tourn->Register_Button->isEnabled(); }));
    QTest::mouseClick(tourn->Register_Button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->Panel_buy->isVisible(); }));
    QTest::mouseClick(tourn->Ok_button, Qt::LeftButton);
    // Seated at one of the two tables.
    ASSERT_TRUE(Wait(
        [&] {
            // A seat below 10 means that he has been seated: a window just opened has no such seat
            // yet, and a watcher's seat is 12.
            return tourn->Table_Index() >= 0 && lobby_form1->TableExists(tourn->Table_Index()) &&
                   lobby_form1->ListTables[tourn->Table_Index()]->Game().My_Seat < 10;
        },
        60000));
    TfrmTable* own = lobby_form1->ListTables[tourn->Table_Index()];
    QTableView* tables = tourn->cxGridTables();
    // Both tables have to be listed before the other one can be looked for.
    ASSERT_TRUE(Wait([&] { return tables->model()->rowCount() == 2; }));
    // The row of the other table: its players fill the players grid, most chips first or
    // last but in number order, and a double click opens it to watch.
    int other = -1;
    // The grid shows the display name, while the own table is known by its server name, so each
    // row is matched through the tournament's table list, which holds both. The first row that is
    // not the own table is kept.
    for (int r = 0; r < 2; ++r) {
        const QString name = tables->model()->index(r, 0).data().toString();
        for (const TTourn_Table& e : tourn->State().Table_List)
            if (e.Display_Name == name && e.Server_Name != own->Game().Table_Name && other < 0)
                other = r;
    }
    ASSERT_GE(other, 0);
    // The cell's place is needed because a table view takes its mouse events on the viewport, in
    // the viewport's coordinates.
    const QRect cell = tables->visualRect(tables->model()->index(other, 0));
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, cell.center());
    // A single click selects the row and fills the players grid: nine names, half of the eighteen
    // entrants. Waiting for them shows that the click was handled before the double click follows.
    ASSERT_TRUE(Wait([&] { return tourn->cxGridPlayers()->model()->rowCount() == 9; }));
    const int mark = int(server.All("game").size());
    QTest::mouseDClick(tables->viewport(), Qt::LeftButton, {}, cell.center());
    TfrmTable* watched = nullptr;
    // The watched window is any visible one of this tournament other than the player's own.
    ASSERT_TRUE(Wait([&] {
        for (const auto& w : lobby_form1->ListTables)
            if (w && w != own && w->isVisible() && w->Tournament == tourn) watched = w;
        return watched != nullptr;
    }));
    // Waiting for this line first lets the JOIN be checked without a wait of its own, as it goes
    // out ahead of it.
    ASSERT_TRUE(Wait([&] { return Sent("ECHO 2381", mark); }));
    EXPECT_TRUE(
        Sent("JOIN " + watched->Game().Table_Index + " poker " + watched->Game().Table_Name, mark));
    // A watcher holds no seat of the tournament: no Take Out box, no seat.
    EXPECT_FALSE(watched->Game().Tourn_Registered);
    // 12 is the value for someone without a seat, outside the 0 to 9 the tests accept as seats.
    EXPECT_EQ(watched->Game().My_Seat, 12);
    EXPECT_FALSE(watched->chkAutoFold->isVisible());
}

// Closes the table twice before the tournament has begun: the first time No keeps everything, the
// second time Yes gives up the registration and the table. The lines sent are compared as a whole
// list, so an extra or swapped line fails.
TEST_F(TournamentPlay, ClosingASitAndGoTableBeforeItsStartUnregistersOnlyOnYes) {
    // Nobody else comes: the Sit&Go waits for players.
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|3|0|1|all|0\n",
          {"5201,seats=3,bots=0,preset=0"});
    Double_Click_Row("5201");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0; }));
    const int slot = tourn->Table_Index();
    ASSERT_TRUE(Wait([&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[slot];
    int seat = -1;
    ASSERT_TRUE(Wait([&] {
        for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
            if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible())
                seat = i;
        return seat >= 0;
    }));
    QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
    // From here to the assigned seat the steps only set the scene: the player has to be registered
    // and seated before the close has anything to ask about.
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    QTest::mouseClick(t->findChild<QPushButton*>("Ok_button"), Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Game().Tourn_Registered && !t->Panel_buy->isVisible(); }));
    ASSERT_TRUE(Wait([&] { return t->Tourn_Assigned && t->Game().My_Seat == seat; }));
    // The server's report trails the wire: count from the registration on.
    const QString register_line = "TOURN 0 register " + QString::number(seat);
    ASSERT_TRUE(Wait([&] { return Sent(register_line); }));
    // The mark is the place right after the register line: if that line is number 20 of the list,
    // counting starts at 21. Taking the list's size instead could miss or include lines that are
    // reported late.
    const int mark = int(server.All("game").indexOf(register_line)) + 1;

    // No keeps the seat; Yes unregisters and leaves.
    t->close();
    // This question is a window of the table, not one of the scripted dialogs, so it is waited for
    // and answered by clicking its own buttons.
    ASSERT_TRUE(Wait([&] { return t->Question && t->Question->isVisible(); }));
    EXPECT_TRUE(t->Question->lComments->text().contains("Do you want to unregister"))
        << t->Question->lComments->text().toStdString();
    // spSkinButton2 is the No of this question and spSkinButton1 the Yes.
    QTest::mouseClick(t->Question->spSkinButton2, Qt::LeftButton);
    EXPECT_TRUE(t->isVisible());
    // The old question has to be gone before the next close. Otherwise the following wait could
    // find it still there and the Yes would go to the wrong one.
    ASSERT_TRUE(Wait([&] { return !t->Question; }));
    t->close();
    ASSERT_TRUE(Wait([&] { return t->Question && t->Question->isVisible(); }));
    QTest::mouseClick(t->Question->spSkinButton1, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return !t || !t->isVisible(); }));
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 leave", mark); }));
    QStringList tournLines;
    // The registration is given up before the table is left, and the No before it added no line of
    // its own.
    for (const QString& l : Sent_Since(mark))
        if (l.startsWith("TOURN 0 ")) tournLines << l;
    EXPECT_EQ(tournLines, (QStringList{"TOURN 0 deregister", "TOURN 0 leave"}));
    EXPECT_TRUE(lobby_form1->My_Tournaments().isEmpty());
}

// Taking a seat as a guest goes a long way round: the tournament is left, the login is made, the
// tournament is joined again, and the buy-in for the same seat opens. The test checks the order of
// the lines, as each step relies on the one before.
TEST_F(TournamentPlay, AGuestTakingASitAndGoSeatLeavesTheTournamentLogsInAndRegistersThere) {
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|3|0|1|all|0\n",
          {"5201,seats=3,bots=0,preset=0"}, kGuestGame);
    Double_Click_Row("5201");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0; }));
    const int slot = tourn->Table_Index();
    ASSERT_TRUE(Wait([&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[slot];
    int seat = -1;
    ASSERT_TRUE(Wait([&] {
        for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
            if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible())
                seat = i;
        return seat >= 0;
    }));
    // Set before the join button is pressed, since that click already sends the leave.
    const int mark = int(server.All("game").size());

    // A guest's seat: the tournament is left, and the login dialog asks who plays.
    QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
    ASSERT_TRUE(Wait([] { return login->isVisible(); }));
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 leave", mark); }));
    // The buy-in must wait for a name; a panel open now would let an unknown player press OK.
    EXPECT_FALSE(t->Panel_buy->isVisible());
    login->Edit_username->clear();
    QTest::keyClicks(login->Edit_username, "ann");
    QTest::keyClicks(login->Edit_password, "pw");
    QTest::mouseClick(login->ImgBtn1, Qt::LeftButton);
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));

    // Logged in: the table joins its tournament again and asks for the seat's buy-in, whose
    // OK registers at that seat.
    const QString canbuy = "CLIENT " + QString::number(slot) + " canbuy";
    // Both lines carry slots: 0 is the tournament's, and the one in the CLIENT line is the
    // table's. The table window has stayed open through the login, so its slot is still the same.
    ASSERT_TRUE(Wait([&] { return Sent("TOURNJOIN 0 5201", mark) && Sent(canbuy, mark); }))
        << Sent_Since(mark).join(" | ").toStdString();
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    QTest::mouseClick(t->findChild<QPushButton*>("Ok_button"), Qt::LeftButton);
    const QString register_line = "TOURN 0 register " + QString::number(seat);
    ASSERT_TRUE(Wait([&] { return Sent(register_line, mark); }));
    // The seat is the one clicked before the login, which shows that the choice was remembered
    // across it.
    ASSERT_TRUE(Wait([&] {
        return t->Game().Tourn_Registered && t->Tourn_Assigned && t->Game().My_Seat == seat;
    })) << Log_Tail();
    const QStringList since = Sent_Since(mark);
    // The leave line was waited for, so it is in the list. A missing login line would have index
    // -1 and fail the comparison, not pass it.
    EXPECT_LT(since.indexOf("TOURN 0 leave"), since.indexOf("LOGIN ann pw VZD 0"));
    EXPECT_LT(since.indexOf("TOURNJOIN 0 5201"), since.indexOf(register_line));
    EXPECT_EQ(lobby_form1->My_Tournaments(), QStringList{"Tournament #5201"});
}

// Covers three things at a running tournament's tables: Rebuy brings up the tournament's window
// next to the table, closing a watched table tells the tournament nothing, and closing the
// player's own last table leaves it and clears the window's lists.
TEST_F(TournamentPlay, AScheduledTablesRebuyShowsItsTournamentAndItsCloseLeavesOnlyWhenNothingElseShows) {
    // One hand a table: no bust breaks a table or moves a player while the test counts them
    // (a loaded machine gave the bots time for many hands).
    Hand_Pause = "600";
    // Start reads the long hand pause set just above, so the tables stay as they are for the rest
    // of the test.
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5203|200 20|GMLadder Climb 18|11|18|0|1|all|0\n",
          {"5203,level=600,breaks=0"});
    Double_Click_Row("5203");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    // A guarded pointer, because the test later closes tables and leaves the tournament, and
    // checks that the window object is still there afterwards.
    QPointer<TfrmTournament> tourn = lobby_form1->ListTournaments[0].data();
    ASSERT_TRUE(Wait([&] { return tourn->Register_Button->isVisible() && tourn->Register_Button->isEnabled(); }));
    QTest::mouseClick(tourn->Register_Button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->Panel_buy->isVisible(); }));
    QTest::mouseClick(tourn->Ok_button, Qt::LeftButton);
    ASSERT_TRUE(Wait(
        [&] {
            return tourn->Table_Index() >= 0 && lobby_form1->TableExists(tourn->Table_Index()) &&
                   lobby_form1->ListTables[tourn->Table_Index()]->Game().My_Seat < 10 &&
                   lobby_form1->ListTables[tourn->Table_Index()]->isVisible();
        },
        60000));
    QPointer<TfrmTable> own = lobby_form1->ListTables[tourn->Table_Index()].data();
    ASSERT_TRUE(Wait([&] { return tourn->cxGridTables()->model()->rowCount() == 2; }));
    // The caption names the tournament's stakes.
    EXPECT_TRUE(own->windowTitle().contains("#5203") && own->windowTitle().contains("- Stakes: 10/20 No Limit ("))
        << own->windowTitle().toStdString();

    // Rebuy at a scheduled tournament's table (the menu's Ctrl+R) asks for the tournament's
    // information and shows its window beside the table.
    // Closed and moved out of the way first, so that the place it takes is the Rebuy's.
    QTest::mouseClick(tourn->Close_button, Qt::LeftButton);
    // Closing the window hides it and keeps the object, which is why it can still be moved next.
    ASSERT_FALSE(tourn->isVisible());
    tourn->move(300, 300);
    own->move(100, 200);
    // A move goes through the window system and may take effect later. Both places have to be in
    // force before the key press, since the window's new place is worked out from the table's.
    ASSERT_TRUE(Wait([&] { return tourn->pos() == QPoint(300, 300) && own->pos() == QPoint(100, 200); }));
    own->activateWindow();
    // A shortcut goes to the active window, so the key press has to wait until the table really is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(own));
    // Requests for information were already sent when the tournament was opened, so the test looks
    // for a higher count and not for the line itself.
    const int infos = int(server.All("game").count("TOURNINFO 5203"));
    QTest::keyClick(own, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(own->Rebuy_Requested);
    ASSERT_TRUE(Wait([&] { return tourn->isVisible(); }));
    // The table was moved to (100, 200), and the window is expected 40 to the right and 40 up: 100
    // + 40 and 200 - 40 give (140, 160).
    const QPoint beside(140, 160);
    ASSERT_TRUE(Wait([&] { return tourn->pos() == beside; }))
        << tourn->pos().x() << "," << tourn->pos().y();
    ASSERT_TRUE(Wait([&] { return server.All("game").count("TOURNINFO 5203") > infos; }));

    // The other table watched, then closed while the tournament's window shows: nothing is
    // said to the tournament.
    // The row of the other table, by the server's name it is shown under.
    int other = -1;
    QTableView* tables = tourn->cxGridTables();
    // The row number is set back to -1 at each poll, because the grid may be refilled between
    // polls and an older row number could then point at another table.
    ASSERT_TRUE(Wait([&] {
        other = -1;
        for (int r = 0; r < tables->model()->rowCount(); ++r) {
            const QString name = tables->model()->index(r, 0).data().toString();
            if (!name.isEmpty() && name != own->Game().Table_Name) other = r;
        }
        return other >= 0;
    }));
    const QRect cell = tables->visualRect(tables->model()->index(other, 0));
    // The single click selects the row, and the double click on the same cell opens the table to
    // watch.
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(tables->viewport(), Qt::LeftButton, {}, cell.center());
    QPointer<TfrmTable> watched;
    ASSERT_TRUE(Wait([&] {
        for (const auto& w : lobby_form1->ListTables)
            if (w && w != own && w->isVisible() && w->Tournament == tourn) watched = w.data();
        return watched != nullptr;
    }));
    // This mark is not renewed before the last check, so the lines compared there also cover the
    // closing of the watched table.
    int mark = int(server.All("game").size());
    // The line is put together while the window exists; after the close its slot could not be read
    // any more.
    const QString watchedLeave = "CLIENT " + watched->Game().Table_Index + " leave";
    ASSERT_TRUE(watched->Standup_button1->isVisible());
    // A watched table closes without a question, as there is no seat to lose.
    QTest::mouseClick(watched->Standup_button1, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return !watched || !watched->isVisible(); }));
    EXPECT_TRUE(tourn->isVisible());
    // Closing a watched window must not take its table out of the tournament's list: both are
    // still being played.
    EXPECT_EQ(tourn->State().Table_List.size(), 2u);
    ASSERT_TRUE(Wait([&] { return Sent(watchedLeave, mark); }));

    // The player's own table closed with the window hidden and no other table open: the
    // question, then the tournament is left and its window forgets its tables and players.
    QTest::mouseClick(tourn->Close_button, Qt::LeftButton);
    // The tournament's window is hidden now and the watched table closed, so the own table is the
    // last thing showing for this tournament.
    ASSERT_TRUE(own->Standup_button1->isVisible());
    QTest::mouseClick(own->Standup_button1, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return own->Question && own->Question->isVisible(); }));
    // The wording differs from the question before a start, which asks about unregistering: the
    // tournament is running, so there is just a table to leave.
    EXPECT_EQ(own->Question->lComments->text(), "Do you really want to leave the table?");
    QTest::mouseClick(own->Question->spSkinButton1, Qt::LeftButton);
    ASSERT_TRUE(tourn);
    // Read straight after the click on Yes with no wait, so the lists have to be cleared within
    // the click's handling.
    EXPECT_TRUE(tourn->State().Player_List.empty());
    EXPECT_TRUE(tourn->State().Table_List.empty());
    EXPECT_FALSE(tourn->findChild<QLabel*>("LbPot1")->isVisible());
    EXPECT_EQ(tourn->Combo_prizes->count(), 0);
    ASSERT_TRUE(Wait([&] { return !own || !own->isVisible(); }));
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 leave", mark); }));
    QStringList tournLines;
    for (const QString& l : Sent_Since(mark))
        if (l.startsWith("TOURN 0 ")) tournLines << l;
    // One leave and no more: the earlier close of the watched table sent the tournament nothing,
    // and no deregister goes out once the tournament has begun.
    EXPECT_EQ(tournLines, QStringList{"TOURN 0 leave"});
}

// Records the addresses handed to the system's browser instead of opening them.
class Browser_Stand_In : public QObject {
    Q_OBJECT
public:
    // Takes over four schemes, two of which are no web addresses, so that the test also notices if
    // one of those is handed on. The slot is given by name and found through the meta-object,
    // which needs the Q_OBJECT macro above and the moc file included further down.
    Browser_Stand_In() {
        for (const char* scheme : {"http", "https", "javascript", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    }
    // The handlers must not outlive this object, since QDesktopServices would go on calling it.
    ~Browser_Stand_In() override {
        for (const char* scheme : {"http", "https", "javascript", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Addresses in the order they were opened; the tests compare the list, its second entry and
    // its size.
    QStringList opened;
public slots:
    void Open(const QUrl& url) { opened << url.toString(); }
};

TEST_F(TournamentPlay, ARefusalForMoneyLinksToSupportAndAMembershipReasonToItsPage) {
    // The tournament's own answers: a membership reason and, to every registration, no money.
    const char game[] =
        "on PING (?P<time>.*)\nreply PONG ${time}\n"
        "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\nignore TOURNINFO .*\n"
        "on TOURNJOIN (?P<slot>\\d+) 5105\n"
        "reply GR ${slot} tournament ok join 5105\n"
        "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=100 fee=10 "
        "max_players=9 min_players=2 tables_created=0 config_stakes=10/20_No_Limit round_id=1\n"
        "reply GR ${slot} tournament info prize total 0\n"
        "reply GR ${slot} tournament LOCKED_MSG include=7:gold_membership:exclusionary exclude=\n"
        "reply GR ${slot} tournament info you registered=0\n"
        "on TOURN (?P<slot>\\d+) register .*\n"
        "reply GR ${slot} tournament ERR E6010 5105 Not enough money\n"
        "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";
    Start(kScheduled + QString("CHANNEL T_POKER|FUN|5105|100 10|WMGold Room|0|9|${t0+5400}|1|all|0\n"),
          {"5105,reg=7200"}, game);
    // The script is the test's own, so Start has not waited for the login.
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    // In place before any link can be clicked; it stays so until the end of the test.
    Browser_Stand_In browser;
    lobby_form1->Context().ClientConfig.Domain_name = "https://club.example";
    lobby_form1->Context().ClientUrls.PageGetMembershipLink = "/membership";
    lobby_form1->Context().supportDomain = "https://help.example/support";
    Double_Click_Row("5105");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    TfrmTournament* t = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return t->lbExclusReasonsText->isVisible(); }));
    // The script sent the reason as gold_membership; it is shown with a space and a capital
    // letter.
    EXPECT_EQ(t->lbExclusReasonsText->text(), "Gold membership");
    EXPECT_EQ(t->lbExclusReasonsText->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(t->lbExclusReasonsText, Qt::LeftButton);
    // The whole list is compared, so a click that opened the page twice would fail too. It is
    // fatal because the later check counts on the support address being the second entry.
    ASSERT_EQ(browser.opened, QStringList{"https://club.example/membership"});

    // Not enough money: the strip says so, OK may be pressed again, the strip links to support.
    ASSERT_TRUE(Wait([&] { return t->Register_Button->isVisible() && t->Register_Button->isEnabled(); }));
    QTest::mouseClick(t->Register_Button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    QTest::mouseClick(t->Ok_button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Panel_Error_Buy->isVisible(); }));
    // A refusal for money can be put right, so OK is given back, unlike the refusal that keeps
    // Register off in a later test.
    EXPECT_TRUE(t->Ok_button->isEnabled());
    auto* error = t->findChild<QLabel*>("Label_Error_buy");
    EXPECT_EQ(error->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(error, Qt::LeftButton);
    // Asking with value(1) gives an empty string when nothing was opened, so a missing entry fails
    // the check and does not end the program.
    EXPECT_EQ(browser.opened.value(1), "https://help.example/support");

    // A support address that is no web page is never handed on.
    lobby_form1->Context().supportDomain = "javascript:alert(1)";
    // The address is read at the click, not when the strip was shown, so the new value applies to
    // the message already on screen.
    QTest::mouseClick(error, Qt::LeftButton);
    // Still the two addresses from before: the click added nothing.
    EXPECT_EQ(browser.opened.size(), 2);
}

// The contrast of a strip's text, read from the strip's pixels: the strip is the colour most
// pixels have, the text the pixel that stands out most from it.
double Screen_Contrast(QWidget* strip) {
    // Grabs the widget as it is painted, so the result includes what style sheets and parents do
    // to the colours, which reading the palette would miss.
    const QImage image = strip->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    // The most frequent colour is taken as the background, which holds as long as the letters
    // cover less of the strip than the ground around them.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) most = it.value(), background = it.key();
    // Starts at 1, the ratio of a colour with itself, so a strip of a single colour gives 1 and
    // fails any demand for readable text. Blended pixels at the edges of letters lie between the
    // two colours and do not raise the result.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast_Ratio(QColor(it.key()), QColor(background)));
    return best;
}

// The same refusal is produced twice, once from the tournament's window and once from a seat at
// the table. Each time it has to show in the strip of the panel that sent the registration, be
// readable, and give that panel its OK back.
TEST_F(TournamentPlay, ASitAndGoRefusalForMoneyShowsReadablyOnThePanelThatSentIt) {
    // 3.00 for a 5.50 Sit&Go: the director refuses every registration with E6010.
    const QByteArray game = QByteArray(kGame).replace("send ACCEPTED ann 42\n",
                                                      "send ACCEPTED ann 42\nsend BALANCE FUN=300\n");
    // The edited script lives in game until the end of the test, so the pointer passed here stays
    // valid.
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|3|0|1|all|0\n",
          {"5201,seats=3,bots=0,preset=0"}, game.constData());
    // The panel's picture is put in place before the tournament is opened, as its size and
    // position are checked below.
    ASSERT_TRUE(QDir().mkpath(root + "images"));
    QFile::copy(QStringLiteral(ZENTAK_CLIENT_DIR) + "/images/ImgJoin.png", root + "images/ImgJoin.png");
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    Double_Click_Row("5201");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0; }));
    const int slot = tourn->Table_Index();
    ASSERT_TRUE(Wait([&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[slot];
    // Both windows have a strip with this name, so it is looked up under the table; the
    // tournament's own is reached through its member.
    auto* tableStrip = t->findChild<QWidget*>("Panel_Error_Buy");
    auto* tableOk = t->findChild<QPushButton*>("Ok_button");
    // Taken from the language table by key, so the comparison does not hang on the wording.
    const QString refusal = Lang_Text("SYouHaveInsufficientFundsPleaseGo");

    // Registered from the tournament window: the refusal in its strip, its OK on again.
    ASSERT_TRUE(Wait([&] { return t->spSkinSpeedButton3->isVisible(); }));
    QTest::mouseClick(t->spSkinSpeedButton3, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->isVisible(); }));
    ASSERT_TRUE(Wait([&] { return tourn->Register_Button->isVisible() && tourn->Register_Button->isEnabled(); }));
    QTest::mouseClick(tourn->Register_Button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->Panel_buy->isVisible(); }));
    // The panel's picture over its rows.
    ASSERT_TRUE(tourn->spSkinLinkImage2->isVisible());
    EXPECT_FALSE(tourn->spSkinLinkImage2->pixmap().isNull());
    // The picture must end above the first row of the panel, or it would cover the text it stands
    // over.
    EXPECT_LE(tourn->spSkinLinkImage2->geometry().bottom(),
              tourn->findChild<QLabel*>("lbPlayType")->geometry().top());
    QTest::mouseClick(tourn->Ok_button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 register -1"); }));
    // Waits for both parts of the refusal, because the strip could show while OK is still off from
    // the click.
    ASSERT_TRUE(Wait([&] { return tourn->Panel_Error_Buy->isVisible() && tourn->Ok_button->isEnabled(); }))
        << Log_Tail();
    EXPECT_EQ(tourn->findChild<QLabel*>("Label_Error_buy")->text(), refusal);
    // Contrast of at least 4 between the text and its ground, measured on the painted strip; text
    // in a colour close to the strip's would fall short.
    EXPECT_GE(Screen_Contrast(tourn->Panel_Error_Buy), 4.0);
    // The table's strip stays hidden, since that panel sent nothing yet.
    EXPECT_FALSE(tableStrip->isVisible());

    // Registered from the table's seat: the refusal in the table's strip, its OK on again.
    int seat = -1;
    // A free seat is needed for the second registration. Nobody has been seated, as the tournament
    // has no bots and the first attempt was refused.
    ASSERT_TRUE(Wait([&] {
        for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
            if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible())
                seat = i;
        return seat >= 0;
    }));
    QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    QTest::mouseClick(tableOk, Qt::LeftButton);
    // The line names the seat this time, so it cannot be mistaken for the first registration's -1.
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 register " + QString::number(seat)); }));
    ASSERT_TRUE(Wait([&] { return tableStrip->isVisible() && tableOk->isEnabled(); })) << Log_Tail();
    EXPECT_EQ(t->findChild<QLabel*>("Label_Error_buy")->text(), refusal);
    EXPECT_GE(Screen_Contrast(tableStrip), 4.0);
    // Nothing was bought.
    EXPECT_FALSE(t->Game().Tourn_Registered);
    // Both the table and the tournament keep their own note of the registration, so both are
    // checked.
    EXPECT_FALSE(tourn->State().Registered);
}

// A scheduled tournament whose tables are told in both orders, and whose registration the
// lobby refuses.
const char kTwoOrders[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\nignore TOURNINFO .*\n"
    "ignore CLIENT .*\nignore TOURN \\d+ leave\n"
    "on TOURNJOIN (?P<slot>\\d+) 5105\n"
    "reply GR ${slot} tournament ok join 5105\n"
    "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=100 fee=10 "
    "max_players=9 min_players=2 tables_created=0 config_stakes=10/20_No_Limit round_id=1\n"
    "reply GR ${slot} tournament info stats players_registered=2 cur_time=${now} "
    "start=${t0+5400} started=0\n"
    "reply GR ${slot} tournament info prize total 0\n"
    "reply GR ${slot} tournament info you registered=0\n"
    "reply GR ${slot} tournament table open 511 T511\n"
    "reply GR ${slot} tournament info table 511 id=511 players=3 name=T511\n"
    "reply GR ${slot} tournament info table 512 id=512 players=2 name=T512\n"
    "reply GR ${slot} tournament table open 512 T512\n"
    "reply GR ${slot} tournament info game Texas_Hold'em_Tournament "
    "No_Limit_Deep_Stack_Progressive_Bounty_Championship_Series\n"
    "reply GR ${slot} tournament info tourn_name Gold Room\n"
    "on TOURN (?P<slot>\\d+) register .*\n"
    "reply GR ${slot} tournament ERR E7027 5105 You registered too many times\n"
    "reply GR ${slot} tournament info you registered=0\n"
    "reply GR ${slot} tournament info tourn_name Gold Room Refused\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";

// For one table the script sends the open line before the info line, for the other the info line
// first, and either way there must be one row. The second half checks that a refusal by the lobby
// keeps Register off although later lines and the clock go on updating the window.
TEST_F(TournamentPlay, TablesToldInEitherOrderAreOneRowEachAndARefusedRegisterStaysOff) {
    Start(kScheduled + QString("CHANNEL T_POKER|FUN|5105|100 10|WMGold Room|0|9|${t0+5400}|1|all|0\n"),
          {"5105,reg=7200"}, kTwoOrders);
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    Double_Click_Row("5105");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    QLabel* name = tourn->findChild<QLabel*>("lTournNameValue");
    // The name is the last line the script sends on a join. Once it shows, the table lines before
    // it have been handled and the grid can be read without a further wait.
    ASSERT_TRUE(Wait([&] { return name->text() == "Gold Room"; }));

    // One row per table, under the server's name for it.
    QTableView* tables = tourn->cxGridTables();
    QStringList rows;
    for (int r = 0; r < tables->model()->rowCount(); ++r)
        rows << tables->model()->index(r, 0).data().toString();
    // The order counts as well: T511 first, and no second row for either table. The click on row 1
    // below relies on it.
    EXPECT_EQ(rows, (QStringList{"T511", "T512"}));
    EXPECT_EQ(tourn->findChild<QLabel*>("lbTablesOpenedValue")->text(), "2");
    // A game name on two lines: the rows below it move down, none on another.
    const QStringList header{"Label12", "Label_Game", "Label7", "Label6", "spSkinStdLabelDescription"};
    // Label12 serves as the measure of a single line, and the name has to be taller than that;
    // otherwise the checks that follow would prove nothing about wrapping.
    EXPECT_GT(tourn->Label_Game->height(), tourn->findChild<QLabel*>("Label12")->height());
    // Goes through neighbouring pairs: the game name over Label7, Label7 over Label6, and Label6
    // over the description. Each has to end at or above the top of the next.
    for (int i = 0; i + 1 < header.size(); ++i) {
        const QWidget* above = tourn->findChild<QLabel*>(header[i]);
        const QWidget* below = tourn->findChild<QLabel*>(header[i + 1]);
        if (header[i] == "Label12") continue;  // caption and value share their line
        EXPECT_LE(above->geometry().bottom(), below->geometry().top())
            << header[i].toStdString() << " over " << header[i + 1].toStdString();
    }
    // No tournament page is set: nothing offers a link built from the bare domain.
    EXPECT_FALSE(tourn->spSkinBtnShare->isVisible());
    EXPECT_TRUE(tourn->State().Share_Url.isEmpty());

    // Watch on a row joins that table by its real name.
    const int mark = int(server.All("game").size());
    // Row 1 is T512, the table whose info line came before its open line.
    const QRect cell = tables->visualRect(tables->model()->index(1, 0));
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(tables->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(Wait([&] {
        for (const QString& l : Sent_Since(mark))
            if (l.startsWith("JOIN ")) return true;
        return false;
    }));
    QStringList joins;
    // Drops the first two words, JOIN and the slot: "JOIN 3 poker T512" becomes "poker T512". The
    // slot does not matter here, the name and the number of joins do.
    for (const QString& l : Sent_Since(mark))
        if (l.startsWith("JOIN ")) joins << l.section(' ', 2);
    EXPECT_EQ(joins, QStringList{"poker T512"});

    // Refused by the lobby (E7027): Register stays off through the ticks and lines after it.
    tourn->show();
    // The table just opened may lie over the window, so the window is brought to the front before
    // it is clicked.
    tourn->raise();
    ASSERT_TRUE(Wait([&] { return tourn->Register_Button->isVisible() && tourn->Register_Button->isEnabled(); }));
    QTest::mouseClick(tourn->Register_Button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->Panel_buy->isVisible(); }));
    QTest::mouseClick(tourn->Ok_button, Qt::LeftButton);
    // The script sends this name after the refusal and after a registered=0 line. Seeing it means
    // that both have been handled, the second of which could have switched Register on again.
    ASSERT_TRUE(Wait([&] { return name->text() == "Gold Room Refused"; }));
    EXPECT_FALSE(tourn->Register_Button->isEnabled());
    QLabel* left = tourn->findChild<QLabel*>("Label_tourn_Left");
    // Waits for the countdown's text to change twice. Each change is a run of the window's timer,
    // which refreshes its state, so Register is shown to stay off through those refreshes too.
    for (int tick = 0; tick < 2; ++tick) {
        const QString before = left->text();
        ASSERT_TRUE(Wait([&] { return left->text() != before; }));
    }
    EXPECT_FALSE(tourn->Register_Button->isEnabled());
    // The refusal's panel covers none of the information rows.
    auto* panel = tourn->findChild<QWidget*>("spSkinPanelMsg");
    ASSERT_TRUE(panel->isVisible());
    auto* info = tourn->findChild<QWidget*>("spSkinPanel5");
    // Covers all labels of the information panel, but passes over hidden and empty ones, which a
    // panel may lie over without hiding anything.
    for (QLabel* l : info->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().trimmed().isEmpty()) continue;
        // Label positions are relative to their own parent, so each is mapped into the window's
        // coordinates to be compared with the place of the refusal's panel.
        const QRect at(l->mapTo(tourn, QPoint(0, 0)), l->size());
        EXPECT_FALSE(at.intersects(panel->geometry())) << l->objectName().toStdString();
    }
}

// The server names table 0 for a Sit&Go, which means that there is no table to open. The client
// then has to leave, and the leave has to carry the slot of this tournament.
TEST_F(TournamentPlay, ASitAndGoTableNotAvailableLeavesFromItsOwnSlot) {
    // The script joins and describes the tournament, then sends the table line with nothing but
    // zeros. The TOURN lines are accepted without an answer, so the leave is recorded and nothing
    // more happens.
    const char game[] =
        "on PING (?P<time>.*)\nreply PONG ${time}\n"
        "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\nignore TOURNINFO .*\n"
        "on TOURNJOIN (?P<slot>\\d+) 5205\n"
        "reply GR ${slot} tournament ok join 5205\n"
        "reply GR ${slot} tournament info rules type=GS currency=FUN buyin=500 fee=50 "
        "max_players=3 min_players=3 config_stakes=10/20_No_Limit\n"
        "reply GR ${slot} tournament info table 0 id=0 players=0 name=0\n"
        "ignore TOURN .*\n"
        "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5205|500 50|GSQuiet Corner|0|3|0|1|all|0\n",
          {"5205,seats=3,bots=0,preset=0"}, game);
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    Double_Click_Row("5205");
    // Accepts a leave from any slot and checks the slot afterwards. A wrong slot then fails at
    // once and shows the lines, where a wait for the exact line would run out first.
    ASSERT_TRUE(Wait([&] {
        for (const QString& l : server.All("game"))
            if (l.startsWith("TOURN ") && l.endsWith(" leave")) return true;
        return false;
    }));
    EXPECT_TRUE(Sent("TOURN 0 leave")) << server.All("game").join(" | ").toStdString();
}

// The test plays the director through the script: BUST and ENDIT are words it sends on the
// client's own connection, and the script answers them with the line for the player's result and
// the line that closes the tournament.
TEST_F(TournamentPlay, APlayerBustedEarlySeesHisTableAndThenTheWindowCloseAtTheEnd) {
    // Registered and seated; busted; the tournament ends long after his result has shown.
    const char game[] =
        "on PING (?P<time>.*)\nreply PONG ${time}\n"
        "on BUST\nreply GR 0 tournament winnings ann 7 0\n"
        "on ENDIT\nreply GR 0 tournament tourn close\n"
        "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\nignore TOURNINFO .*\n"
        "ignore CLIENT .*\nignore TOURN .*\n"
        "on TOURNJOIN (?P<slot>\\d+) 5105\n"
        "reply GR ${slot} tournament ok join 5105\n"
        "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=100 fee=10 "
        "max_players=9 min_players=2 config_stakes=10/20_No_Limit\n"
        "reply GR ${slot} tournament info stats players_registered=2 cur_time=${now} started=1\n"
        "reply GR ${slot} tournament info you registered=1\n"
        "reply GR ${slot} tournament info table 61 id=61 players=2 name=Amberwood\n"
        "reply GR ${slot} tournament assign table 61 seat 3\n"
        "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";
    Start(kScheduled + QString("CHANNEL T_POKER|FUN|5105|100 10|WMGold Room|2|9|${t0+5400}|1|all|0\n"),
          {"5105,reg=7200"}, game);
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    Double_Click_Row("5105");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    // Guarded pointers for the window and, further down, the table: both are closed by the client
    // here, and may be freed at any point of the waits.
    QPointer<TfrmTournament> tourn = lobby_form1->ListTournaments[0].data();
    // The script seats the player as soon as the tournament is joined, so no registration has to
    // be clicked.
    ASSERT_TRUE(Wait([&] { return tourn->State().Registered && tourn->Table_Index() >= 0 &&
                                  lobby_form1->TableExists(tourn->Table_Index()); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[tourn->Table_Index()].data();
    ASSERT_TRUE(Wait([&] { return t->isVisible(); }));
    // Shown on purpose: its closing after the table's could not be seen on a window that was
    // hidden from the start.
    tourn->show();

    // Busted: his result shows until its own timer is over.
    Lobby_Link()->Sending_socket("BUST");
    // The flag is set when the result arrives and cleared when its timer runs out. Waiting for
    // both brings the test to the moment where nothing on the table still waits for the end.
    ASSERT_TRUE(Wait([&] { return t->Tourn_Result_Shown; }));
    ASSERT_TRUE(Wait([&] { return !t->Tourn_Result_Shown; }));
    // Busted, but still an entrant: the registration lasts until the tournament closes, and the
    // end below must still find this window's table.
    EXPECT_TRUE(tourn->State().Registered);

    // The end: the table goes first, then the window.
    Lobby_Link()->Sending_socket("ENDIT");
    ASSERT_TRUE(Wait([&] { return !t || !t->isVisible(); }, 60000)) << Log_Tail();
    // Read right after the table has gone, with no wait, so a window that closed at the same time
    // would fail.
    EXPECT_TRUE(tourn && tourn->isVisible());
    ASSERT_TRUE(Wait([&] { return !tourn || !tourn->isVisible(); }, 60000)) << Log_Tail();
}

// Registers through the tournament's window while the Sit&Go's table is open too. The seat line
// then arrives at the table, and the panel in the other window has to close all the same.
TEST_F(TournamentPlay, ASitAndGoRegisteredFromItsWindowClosesThatWindowsBuyInPanel) {
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|3|0|1|all|0\n",
          {"5201,seats=3,bots=0,preset=0"});
    Double_Click_Row("5201");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    // The table is needed for its Tourn Lobby button, which is the way to a Sit&Go's own window.
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0 && lobby_form1->TableExists(tourn->Table_Index()); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[tourn->Table_Index()].data();
    ASSERT_TRUE(Wait([&] { return t->spSkinSpeedButton3->isVisible(); }));
    QTest::mouseClick(t->spSkinSpeedButton3, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->isVisible() && tourn->Register_Button->isEnabled(); }));
    QTest::mouseClick(tourn->Register_Button, Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return tourn->Panel_buy->isVisible(); }));
    QTest::mouseClick(tourn->Ok_button, Qt::LeftButton);
    // Registered: no panel is left whose OK would send a second register.
    ASSERT_TRUE(Wait([&] { return tourn->State().Registered; }));
    // No wait here: the panel must already be closed when the registration is noted, so there is
    // no moment in which OK could be pressed again.
    EXPECT_FALSE(tourn->Panel_buy->isVisible());
    // The server's report trails the wire: the line is counted once it is there.
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 register -1"); }));
    // Whole lines are counted over the entire connection, so a second register sent at any time
    // would make it two.
    EXPECT_EQ(server.All("game").count("TOURN 0 register -1"), 1);
}

}  // namespace

#include "tournament_play_test.moc"

// Two tables under way; a move re-tells the tables and the entrants, then a table closes.
const char kMoveAndClose[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\nignore TOURNINFO .*\n"
    "ignore CLIENT .*\nignore TOURN .*\n"
    "on TOURNJOIN (?P<slot>\\d+) 5105\n"
    "reply GR ${slot} tournament ok join 5105\n"
    "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=100 fee=10 "
    "max_players=9 min_players=2 config_stakes=10/20_No_Limit\n"
    "reply GR ${slot} tournament info stats players_registered=4 cur_time=${now} started=1\n"
    "reply GR ${slot} tournament info table 61 id=61 players=2 name=T61\n"
    "reply GR ${slot} tournament info table 62 id=62 players=2 name=T62\n"
    "reply GR ${slot} tournament info player id=61 seat=1 chips=1500 name=Ann position=0\n"
    "reply GR ${slot} tournament info player id=61 seat=2 chips=1400 name=Bo position=0\n"
    "reply GR ${slot} tournament info player id=62 seat=1 chips=1300 name=Cy position=0\n"
    "reply GR ${slot} tournament info player id=62 seat=2 chips=1200 name=Dee position=0\n"
    "on MOVE\n"
    "reply GR 0 tournament ok join 5105\n"
    "reply GR 0 tournament info table 61 id=61 players=1 name=T61\n"
    "reply GR 0 tournament info table 62 id=62 players=3 name=T62\n"
    "reply GR 0 tournament info player id=61 seat=1 chips=1500 name=Ann position=0\n"
    "reply GR 0 tournament info player id=62 seat=3 chips=1400 name=Bo position=0\n"
    "reply GR 0 tournament info player id=62 seat=1 chips=1300 name=Cy position=0\n"
    "reply GR 0 tournament info player id=62 seat=2 chips=1200 name=Dee position=0\n"
    "on CLOSE62\nreply GR 0 tournament table close 62\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";

// The players grid shows the entrants of the selected table. It has to keep to that table when all
// tables and players are told again, follow the player's own click, and move to the remaining row
// when the selected table closes.
TEST_F(TournamentPlay, ThePlayersGridFollowsTheFocusedTableThroughAMoveAndItsClose) {
    Start(kScheduled + QString("CHANNEL T_POKER|FUN|5105|100 10|WMGold Room|4|9|${t0+5400}|1|all|0\n"),
          {"5105,reg=7200"}, kMoveAndClose);
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    Double_Click_Row("5105");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    // The names are sorted so that the comparison is about who is listed, not in what order.
    auto names = [&] {
        QStringList out;
        QAbstractItemModel* m = tourn->cxGridPlayers()->model();
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
        out.sort();
        return out;
    };
    auto selected = [&] { return tourn->cxGridTables()->currentIndex().data().toString(); };
    // Waits until the names and the selected table both agree in the same poll. Checked one after
    // the other, they could each be right at different moments of a refill.
    auto follows = [&](const QString& table, const QStringList& players) {
        return Wait([&] { return names() == players && selected() == table; });
    };
    // Without a click the first table is selected, and the grid lists its two players.
    ASSERT_TRUE(follows("T61", {"Ann", "Bo"})) << names().join(',').toStdString() << " at "
                                                << selected().toStdString();

    // Bo is moved: the tables and entrants are told again; the focused table shows who sits
    // there now.
    Lobby_Link()->Sending_socket("MOVE");
    // Column 1 is the number of players; T62 going from 2 to 3 shows that the new table lines have
    // arrived. The player lines follow them, so the next check waits as well.
    ASSERT_TRUE(Wait([&] { return tourn->cxGridTables()->model()->index(1, 1).data().toString() == "3"; }))
        << Log_Tail();
    // T61 is still the selected table, and Bo has to be gone from it: entries kept from the first
    // telling would leave him at both tables.
    EXPECT_TRUE(follows("T61", {"Ann"})) << names().join(',').toStdString() << " at "
                                          << selected().toStdString();
    // The player looks at the other table.
    QTableView* tables = tourn->cxGridTables();
    // The cell is measured after the tables were told again, as the rows may have been rebuilt in
    // between.
    const QRect cell = tables->visualRect(tables->model()->index(1, 0));
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(follows("T62", {"Bo", "Cy", "Dee"})) << names().join(',').toStdString() << " at "
                                                      << selected().toStdString();

    // That table closes: the grid follows the one left, its row selected, and lists no one
    // moved away from it.
    Lobby_Link()->Sending_socket("CLOSE62");
    // T62 was selected when it closed, so the selection has to fall back to T61, with Ann alone in
    // the list.
    EXPECT_TRUE(follows("T61", {"Ann"})) << names().join(',').toStdString() << " at "
                                          << selected().toStdString();
    EXPECT_EQ(tables->model()->rowCount(), 1);
}

TEST_F(TournamentPlay, AReBuyOfferSaysWhatOkBuysAndItsPriceAndBuysOnlyOnOk) {
    // Registered with a 1500-chip stack at a 1.00 + 0.10 tournament, seated, then offered a re-buy.
    const char game[] =
        "on PING (?P<time>.*)\nreply PONG ${time}\n"
        "on REBUY\nreply GR 0 poker TOURN_REBUYXXX 15\n"
        "ignore MARKER\n"
        "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\nignore TOURNINFO .*\n"
        "ignore CLIENT .*\nignore TOURN \\d+ leave\n"
        "on TOURNJOIN (?P<slot>\\d+) 5105\n"
        "reply GR ${slot} tournament ok join 5105\n"
        "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=100 fee=10 "
        "max_players=9 min_players=2 config_stakes=10/20_No_Limit\n"
        "reply GR ${slot} tournament info stats players_registered=2 cur_time=${now} started=1\n"
        "reply GR ${slot} tournament register chips=1500 name=bo\n"
        "reply GR ${slot} tournament register chips=1500 name=ann\n"
        "reply GR ${slot} tournament info you registered=1\n"
        "reply GR ${slot} tournament info table 61 id=61 players=2 name=Amberwood\n"
        "reply GR ${slot} tournament assign table 61 seat 3\n"
        "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";
    // The tournament row repeats the price the script's rules line gives, 100 and 10, so the lobby
    // and the window agree.
    Start(kScheduled + QString("CHANNEL T_POKER|FUN|5105|100 10|WMGold Room|2|9|${t0+5400}|1|all|0\n"),
          {"5105,reg=7200"}, game);
    // The header picture is copied into the test's folder before the table opens, since the checks
    // below want a picture and not an empty label.
    ASSERT_TRUE(QDir().mkpath(root + "images"));
    QFile::copy(QStringLiteral(ZENTAK_CLIENT_DIR) + "/images/ImgJoin.png", root + "images/ImgJoin.png");
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    Double_Click_Row("5105");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    QPointer<TfrmTournament> tourn = lobby_form1->ListTournaments[0].data();
    // The script registers and seats the player by itself on the join; the table exists as soon as
    // the assign line has been handled.
    ASSERT_TRUE(Wait([&] { return tourn->State().Registered && tourn->Table_Index() >= 0 &&
                                  lobby_form1->TableExists(tourn->Table_Index()); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[tourn->Table_Index()].data();
    ASSERT_TRUE(Wait([&] { return t->isVisible(); }));

    const int mark = int(server.All("game").size());
    // The word goes out on the client's own connection, and the script answers it with the
    // server's offer. In this way the test decides when the offer comes.
    Lobby_Link()->Sending_socket("REBUY");
    ASSERT_TRUE(Wait([&] { return t->Panel_TBuy->isVisible(); })) << Log_Tail();
    auto* text = t->Panel_TBuy->findChild<QLabel*>("Label_TBuy");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->isVisible());
    // Two lines are expected, the chips and the price. It is fatal when there are not two, as both
    // are read by index.
    const QStringList lines = text->text().split('\n');
    ASSERT_EQ(lines.size(), 2) << text->text().toStdString();
    // The 1500 is the stack of the register lines in the script. The price is the rules' buyin of
    // 100 cents, shown as 1.00.
    EXPECT_EQ(lines[0], "1500 Chips");
    EXPECT_TRUE(lines[1].startsWith("Buy-in: ") && lines[1].contains("1.00"))
        << lines[1].toStdString();
    // Its header picture above the text and the buttons, all inside the panel.
    auto* header = t->Panel_TBuy->findChild<QLabel*>("Panel_TBuy_header");
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->pixmap().isNull());
    // The text and both buttons have to start below the picture and lie wholly within the panel.
    // All are measured in the panel's coordinates, as its children.
    for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(t->Ok_buttonT),
                       static_cast<QWidget*>(t->Cancel_ButtonT)}) {
        EXPECT_GE(w->geometry().top(), header->geometry().bottom()) << w->objectName().toStdString();
        EXPECT_TRUE(t->Panel_TBuy->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
    EXPECT_FALSE(text->geometry().intersects(t->Ok_buttonT->geometry()));

    // Shown, not bought: nothing goes out until OK.
    Lobby_Link()->Sending_socket("MARKER");
    // MARKER was sent after the offer was shown. Once the server has reported it, all earlier
    // lines are in the list too, so a purchase made without OK could not be missed.
    ASSERT_TRUE(Wait([&] { return Sent("MARKER", mark); }));
    for (const QString& l : Sent_Since(mark)) EXPECT_FALSE(l.contains("tourn_rebuy")) << l.toStdString();
    QTest::mouseClick(t->Ok_buttonT, Qt::LeftButton);
    // Only now does the line for the re-buy go out, with the tournament's slot after TOURN.
    ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 tourn_rebuy 0", mark); }))
        << Sent_Since(mark).join(" | ").toStdString();
    EXPECT_FALSE(t->Panel_TBuy->isVisible());
}

// Two endings with a minimised lobby. When the last tournament window is freed during play the
// lobby has to come back, so the player is not left without a window; when the program ends, the
// lobby is deleted first and its window must go with it and not touch the lobby.
TEST_F(TournamentPlay, AWindowFreedDuringPlayRestoresTheMinimisedLobbyAndTheEndLeavesItAlone) {
    // The join takes any tournament number and repeats it in the answer, and ENDIT makes the
    // server close the tournament in slot 0.
    const char game[] =
        "on PING (?P<time>.*)\nreply PONG ${time}\n"
        "on ENDIT\nreply GR 0 tournament tourn close\n"
        "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\nignore TOURNINFO .*\n"
        "ignore CLIENT .*\nignore TOURN .*\n"
        "on TOURNJOIN (?P<slot>\\d+) (?P<id>\\d+)\n"
        "reply GR ${slot} tournament ok join ${id}\n"
        "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=100 fee=10 "
        "max_players=9 min_players=2 config_stakes=10/20_No_Limit\n"
        "reply GR ${slot} tournament info stats players_registered=2 cur_time=${now} started=1\n"
        "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";
    Start(kScheduled + QString("CHANNEL T_POKER|FUN|5105|100 10|WMGold Room|2|9|${t0+5400}|1|all|0\n"),
          {"5105,reg=7200"}, game);
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    Double_Click_Row("5105");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    QPointer<TfrmTournament> tourn = lobby_form1->ListTournaments[0].data();
    // Minimised while the tournament's window is open, so that its going leaves nothing else of
    // the client in view.
    lobby_form1->showMinimized();
    ASSERT_TRUE(Wait([] { return lobby_form1->isMinimized(); }));

    // The tournament ends: its window closes and is freed, and the lobby comes back.
    Lobby_Link()->Sending_socket("ENDIT");
    // Waits for the object to be freed, not just hidden, since the lobby's return is tied to that.
    // The longer limit covers the time the window stays open after the end.
    ASSERT_TRUE(Wait([&] { return !tourn; }, 90000)) << Log_Tail();
    EXPECT_TRUE(Wait([] { return !lobby_form1->isMinimized(); })) << Log_Tail();

    // The program's end with a window open and the lobby minimised: the lobby goes first.
    Double_Click_Row("5105");
    // The first window has been freed, so the second opening finds slot 0 free and uses it again.
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    // The same guarded pointer now follows the new window and serves for the last check.
    tourn = lobby_form1->ListTournaments[0].data();
    lobby_form1->showMinimized();
    ASSERT_TRUE(Wait([] { return lobby_form1->isMinimized(); }));
    delete login;
    // Cleared so that the delete in TearDown finds a null pointer and does nothing.
    login = nullptr;
    delete lobby_form1;
    lobby_form1 = nullptr;
    // The check comes straight after the delete: the window was freed with the lobby and not left
    // to a later turn of the event loop.
    EXPECT_FALSE(tourn);
}

// Two tables under way; the player watches T62, whose board is out, until the tournament
// closes it.
const char kWatchedBoard[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore ECHO .*\nignore TOURNINFO .*\n"
    "ignore CLIENT .*\nignore TOURN .*\nignore UPBAL .*\nignore REQRESTGAMES.*\n"
    "on TOURNJOIN (?P<slot>\\d+) 5105\n"
    "reply GR ${slot} tournament ok join 5105\n"
    "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=100 fee=10 "
    "max_players=9 min_players=2 config_stakes=10/20_No_Limit\n"
    "reply GR ${slot} tournament info stats players_registered=4 cur_time=${now} started=1\n"
    "reply GR ${slot} tournament info table 61 id=61 players=2 name=T61\n"
    "reply GR ${slot} tournament info table 62 id=62 players=2 name=T62\n"
    "reply GR ${slot} tournament info player id=61 seat=1 chips=1500 name=Ann position=0\n"
    "reply GR ${slot} tournament info player id=62 seat=0 chips=1300 name=Cy position=0\n"
    "on JOIN (?P<slot>\\d+) poker T62\n"
    "reply GR ${slot} poker ok join\n"
    "reply GR ${slot} poker state rules max_player=6 hi_lo=0 watching=1 pot_limit=0 "
    "no_restrict=1 has_blind=1 community_cards=5 player_cards=2\n"
    "reply GR ${slot} poker state room ruleset=\"Texas Hold'em\" room=T62 currency=FUN "
    "minbuyin=0 maxbuyin=0 dealer=0 pot=800 active_pot=0 players=2 rake=0 timer=20\n"
    "reply GR ${slot} poker state player seat=0 name=Cy balance=1300 out=0 bet=0\n"
    "reply GR ${slot} poker state player seat=3 name=Dee balance=1200 out=0 bet=0\n"
    "reply GR ${slot} poker state cards seat=0 cards=xxxx\n"
    "reply GR ${slot} poker state cards seat=3 cards=xxxx\n"
    "reply GR ${slot} poker state cards community cards=AhKd7c\n"
    "reply GR ${slot} poker state end\n"
    "on CLOSE62\nreply GR 0 tournament table close 62\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";

// A table that is watched from the grid shows its board, and when the tournament closes that
// table, the cards and the names have to go from it although its window stays open. The
// highlighted row is checked at each stage.
TEST_F(TournamentPlay, AWatchedTablesBoardGoesWithItsCloseAndTheFocusedRowStaysSelected) {
    Start(kScheduled + QString("CHANNEL T_POKER|FUN|5105|100 10|WMGold Room|4|9|${t0+5400}|1|all|0\n"),
          {"5105,reg=7200"}, kWatchedBoard);
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    Double_Click_Row("5105");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0) &&
                                 lobby_form1->ListTournaments[0]->isVisible(); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    QTableView* tables = tourn->cxGridTables();
    // The row the players grid follows is the one highlighted, and the only one.
    auto highlighted = [&] {
        // Lists all selected rows, so a check against one name also fails when a second row is
        // highlighted.
        QStringList out;
        for (const QModelIndex& i : tables->selectionModel()->selectedRows()) out << i.data().toString();
        return out;
    };
    // T61 is highlighted without a click. Rows and highlight are tested together, as the grid can
    // have its rows before one is chosen.
    ASSERT_TRUE(Wait([&] { return tables->model()->rowCount() == 2 &&
                                  highlighted() == QStringList{"T61"}; }))
        << highlighted().join(',').toStdString() << " of " << tables->model()->rowCount()
        << " rows, current " << tables->currentIndex().data().toString().toStdString();

    // Watched from its row: the table shows its board.
    const QRect cell = tables->visualRect(tables->model()->index(1, 0));
    QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, cell.center());
    // The single click has to move the highlight before the double click follows on the same cell.
    EXPECT_TRUE(Wait([&] { return highlighted() == QStringList{"T62"}; }))
        << highlighted().join(',').toStdString();
    QTest::mouseDClick(tables->viewport(), Qt::LeftButton, {}, cell.center());
    QPointer<TfrmTable> watched;
    ASSERT_TRUE(Wait([&] {
        // The board is kept as the cards of one special seat, kBoardSeat. From AhKd7c the third
        // card, index 2, is 7c; it is the last one set, so the first two are there when it is.
        for (const auto& w : lobby_form1->ListTables)
            if (w && w->isVisible() && w->Game().Table_Name == "T62") watched = w.data();
        return watched && watched->Game().Player(kBoardSeat).Cards[2].Code == "7c";
    })) << Log_Tail();
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(watched->Game().Player(kBoardSeat).Cards[k].Visible) << k;

    // The tournament closes it: its board goes with its seats, and the row left is the one
    // highlighted.
    Lobby_Link()->Sending_socket("CLOSE62");
    ASSERT_TRUE(Wait([&] { return tables->model()->rowCount() == 1; })) << Log_Tail();
    // The window outlives its table here, so the board can still be read. A window that was freed
    // would make the next check pass over the matter.
    ASSERT_TRUE(watched);
    // Both the board and the seats are tested: no card of the board may be visible, and seat 0,
    // where Cy sat, must have no name.
    EXPECT_TRUE(Wait([&] {
        for (const TCard& c : watched->Game().Player(kBoardSeat).Cards)
            if (c.Visible) return false;
        return watched->Game().Player(0).Name.isEmpty();
    }));
    // T62 was the highlighted row, so after its removal the highlight has to settle on the row
    // that is left.
    EXPECT_TRUE(Wait([&] { return highlighted() == QStringList{"T61"}; }))
        << highlighted().join(',').toStdString();
}

// The button of a player who never bets: post the blind, check, else fold.
QPushButton* Folding_Action(TfrmTable* t) {
    // Careful_Action does not press a request to post, and a player who left it open would wait
    // without end; so it is answered here first.
    if (t->Button7->isVisible() && t->Button7->isEnabled() && t->Button7->text().startsWith("Post"))
        return t->Button7;
    return Careful_Action(t);
}

// The player loses his stack to the blinds, buys in again, loses it once more and is refused the
// second re-buy. With 11.00 he pays 5.50 and 5.00, which leaves 0.50. The test then wants the
// refusal and the final place to be readable together.
TEST_F(TournamentPlay, ARefusedSecondReBuyIsReadAtTheTableAndNothingIsBoughtBeforeOk) {
    // 11.00 pays the 5.50 Sit&Go and one 5.00 re-buy, not a second one. Heads-up, re-buys open
    // through the first level; the player folds every hand, so only he busts.
    const QByteArray game = QByteArray(kGame).replace(
        "send ACCEPTED ann 42\n", "send ACCEPTED ann 42\nsend BALANCE FUN=1100\n").replace(
        "ignore ECHO .*\n", "ignore ECHO .*\nignore MARKER\n");
    // Two seats, so each hand costs the folding player a blind, and the 600 for the level keeps
    // the blinds and the time for re-buys from running out under the test.
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|2|0|1|all|0\n",
          {"5201,seats=2,chips=60,preset=0,rebuys=1,level=600"}, game.constData());
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "ann"; }));
    Double_Click_Row("5201");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0; }));
    const int slot = tourn->Table_Index();
    ASSERT_TRUE(Wait([&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[slot];
    int seat = -1;
    ASSERT_TRUE(Wait([&] {
        for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
            if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible())
                seat = i;
        return seat >= 0;
    }));
    QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    QTest::mouseClick(t->findChild<QPushButton*>("Ok_button"), Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Tourn_Assigned && t->Game().My_Seat == seat; }, 60000));
    const QString tslot = t->Game().Table_Index;
    const QString refusal = Lang_Text("SYouHaveInsufficientFundsPleaseGo");

    // Counts the offers seen, which are accepted each time. Exactly two are expected: the one that
    // is paid and the one that is refused.
    int offers = 0;
    // A round either accepts an offer or answers a prompt. A result ends the loop, which here
    // comes after the second offer.
    while (t && !t->Tourn_Result_Shown) {
        QPushButton* b = nullptr;
        // The offer is tested before the search for a button, so b can still be null when the wait
        // ends with an offer; the code below looks at the panel first for the same reason.
        ASSERT_TRUE(Wait([&] {
            return !t || t->Tourn_Result_Shown || t->Panel_TBuy->isVisible() ||
                   (b = Folding_Action(t)) != nullptr;
        }, 90000)) << "no prompt, offer or result after " << offers << " offers: " << Log_Tail();
        if (!t || t->Tourn_Result_Shown) break;
        const int mark = int(server.All("game").size());
        if (t->Panel_TBuy->isVisible()) {
            // Offered, not bought: nothing goes out before OK.
            ++offers;
            // A line with no meaning to the server, sent after the offer. When it has been
            // reported, anything the client sent on its own before it is in the list as well.
            Lobby_Link()->Sending_socket("MARKER");
            ASSERT_TRUE(Wait([&] { return Sent("MARKER", mark); }));
            for (const QString& l : Sent_Since(mark)) EXPECT_FALSE(l.contains("tourn_rebuy")) << l.toStdString();
            QTest::mouseClick(t->Ok_buttonT, Qt::LeftButton);
            ASSERT_TRUE(Wait([&] { return Sent("TOURN 0 tourn_rebuy 0", mark); }));
            // A third offer would mean that the refusal had not ended the re-buys, and the loop
            // could go on without end.
            ASSERT_LE(offers, 2) << "a re-buy the balance could not pay was offered again";
            // Back to the wait: the answer to the purchase decides whether another hand or the
            // result comes next.
            continue;
        }
        const std::string clicked = b->text().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(Wait([&] {
            for (const QString& l : Sent_Since(mark))
                if (l.startsWith("CLIENT " + tslot + ' ')) return true;
            // A click can be overtaken by the end of the hand. If the table is gone or already
            // shows a result or an offer, a missing line is no failure.
            return !t || t->Tourn_Result_Shown || t->Panel_TBuy->isVisible();
        })) << clicked << " sent nothing: " << Log_Tail();
    }
    ASSERT_TRUE(t);
    ASSERT_EQ(offers, 2) << Log_Tail();
    // The second re-buy's refusal is on screen, readably, beside the result that followed it.
    ASSERT_TRUE(Wait([&] { return t->PanelMsgTable->isVisible(); }));
    // The bar has to hold two messages: the refusal on the first line and the result below it. A
    // result that replaced the refusal would fail the check of the beginning.
    const QString bar = t->LabelMsgTable->text();
    EXPECT_TRUE(bar.startsWith(refusal + '\n')) << bar.toStdString();
    EXPECT_TRUE(bar.contains("position")) << bar.toStdString();
    EXPECT_TRUE(t->LabelMsgTable->isVisible());
    // Tall enough for both lines; a label left at the height of one would cut off the result.
    EXPECT_GE(t->LabelMsgTable->height(), 2 * t->LabelMsgTable->fontMetrics().height());
    EXPECT_GE(Screen_Contrast(t->LabelMsgTable), 4.0);
}

// A grid's own height for a row, its lines wrapped at their columns' widths.
struct Row_Hint : QTableView {
    // sizeHintForRow is protected in the view. Naming it through a derived class is allowed, and
    // gives a member pointer of the base's type, which can then be called on any QTableView
    // without a cast.
    static constexpr int (QTableView::*Of)(int) const = &Row_Hint::sizeHintForRow;
};

// The first chat row, newest first, that its grid shows cut: a name narrower than its text,
// or a line taller than its row. Empty when every row is whole.
QString First_Cut_Chat_Row(TfrmTable* t) {
    auto* grid = t->findChild<QTableView*>("cxGridChat");
    // Column 1 holds the name. Its width is the same for all rows, so it is read once.
    const int nameRoom = grid->columnWidth(1);
    for (int r = 0; r < t->ViewChat->rowCount(); ++r) {
        const QString name = t->ViewChat->index(r, 1).data().toString();
        const int wanted = grid->fontMetrics().horizontalAdvance(name);
        // A name that would need more than half the grid less 10 pixels is let off. In a grid 300
        // pixels wide, a name of up to 140 has to fit its column, and a wider one may be cut.
        if (wanted <= grid->width() / 2 - 10 && wanted > nameRoom)
            return QStringLiteral("name %1 in %2 px").arg(name).arg(nameRoom);
        const int wantedHeight = (grid->*Row_Hint::Of)(r);
        // The hint is the height the row needs with its text wrapped at the present column widths;
        // a lower row would hide the last line. The message names the row, its text and both
        // heights.
        if (grid->rowHeight(r) < wantedHeight)
            return QStringLiteral("row %1 \"%2\": %3 of %4 px")
                .arg(r)
                .arg(t->ViewChat->index(r, 3).data().toString())
                .arg(grid->rowHeight(r))
                .arg(wantedHeight);
    }
    // Empty is the good result, which lets the caller wait for it and print the last text found
    // when the wait fails.
    return {};
}

// Plays a Sit&Go to the player's result under a long name, so that the chat holds dealer rows and
// result rows, and then measures whether any of them is cut.
TEST_F(TournamentPlay, ATournamentTablesDealerRowsWrapAndKeepALongNameWhole) {
    // The same script with another screen name: fifteen characters, wide enough to need more room
    // than a short name would.
    const QByteArray game = QByteArray(kGame).replace("ACCEPTED ann 42", "ACCEPTED FoldingFrenzy77 42");
    Start("CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
          "CHANNEL T_POKER|FUN|5201|500 50|GSSix Lanterns Turbo|0|3|0|1|all|0\n",
          {"5201,seats=3,chips=60,preset=0"}, game.constData());
    ASSERT_TRUE(Wait([] { return lobby_form1->Context().ScreenName == "FoldingFrenzy77"; }));
    lobby_form1->Context().GameOptions[2] = "of";  // the dealer's texts shown
    Double_Click_Row("5201");
    ASSERT_TRUE(Wait([] { return lobby_form1->TournamentExists(0); }));
    TfrmTournament* tourn = lobby_form1->ListTournaments[0];
    ASSERT_TRUE(Wait([&] { return tourn->Table_Index() >= 0; }));
    const int slot = tourn->Table_Index();
    ASSERT_TRUE(Wait([&] { return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible(); }));
    QPointer<TfrmTable> t = lobby_form1->ListTables[slot];
    int seat = -1;
    ASSERT_TRUE(Wait([&] {
        for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
            if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible())
                seat = i;
        return seat >= 0;
    }));
    QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Panel_buy->isVisible(); }));
    QTest::mouseClick(t->findChild<QPushButton*>("Ok_button"), Qt::LeftButton);
    ASSERT_TRUE(Wait([&] { return t->Tourn_Assigned && t->Game().My_Seat == seat; }, 60000));

    // All in every hand until the player's result is in: the dealer's rows of the hands and the
    // tournament's rows of the places.
    const QString tslot = t->Game().Table_Index;
    // The usual round of prompt, click and reported line, here just to fill the chat with rows.
    while (t && !t->Tourn_Result_Shown) {
        QPushButton* b = nullptr;
        ASSERT_TRUE(Wait([&] { return !t || t->Tourn_Result_Shown || (b = Hurried_Action(t)) != nullptr; }, 90000));
        if (!t || t->Tourn_Result_Shown) break;
        const int mark = int(server.All("game").size());
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(Wait([&] {
            for (const QString& l : Sent_Since(mark))
                if (l.startsWith("CLIENT " + tslot + ' ')) return true;
            // The result may arrive in place of the reported line, and that ends the wait too.
            return !t || t->Tourn_Result_Shown;
        }));
    }
    ASSERT_TRUE(t);
    // Waits for the row that gives the player's place, by finishing alone or in a tie, because
    // that is the last kind of row to be measured.
    ASSERT_TRUE(Wait([&] {
        return Chat_Text(t).contains("FoldingFrenzy77") &&
               (Chat_Text(t).contains("finished") || Chat_Text(t).contains("tied at position"));
    })) << Chat_Text(t).toStdString();
    QString cut;
    // The grid may set its row heights after the text has arrived, so the measuring is repeated
    // until no row is cut. The last result stays in cut, and names the row at fault if the wait
    // runs out.
    EXPECT_TRUE(Wait([&] { return (cut = First_Cut_Chat_Row(t)).isEmpty(); })) << cut.toStdString();
}

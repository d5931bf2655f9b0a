// Server text in the tournament window, fed markup, controls, separators and direction
// characters from the socket of a real lobby: every text of the window, its title, its grids,
// its requirement panel, its error strip and its box show the words without them, markup as
// literal text, and the description keeps the line breaks the program puts between its lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>

#include "client/lobby/list_models.h"
#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/tournament/tournament_form.h"
#include "client_table/lobby_start.h"
#include "screen_text.h"
#include "test_server_process.h"

namespace {

// ESC, BEL, a C1 control, a right-to-left override, a line separator and markup.
#define HOSTILE "<b>evil</b>\x1b[31m\x07\xc2\x85\xe2\x80\xaelive\xe2\x80\xa8x\xe2\x81\xa6"

// Here the script itself answers the request for tournaments, with the single row 5101, as this
// test starts the server without a director. The answer stands under "on", so it can come whenever
// the lobby asks, outside the fixed order of the expect and send lines.
const char kList[] =
    "ignore PONG .*\n"
    "on UPDATE .*\nreply TS ${now}\nreply #END\n"
    "on LIST t_poker\n"
    "reply TOTAL T_POKER 1\n"
    "reply CHANNEL T_POKER|FUN|5101|1000 100|WMNorthwind|3|500|${t0+5400}|1|all|0\n"
    "reply TS ${now}\nreply #END\n"
    "match PROTOCOL (?P<protocol>\\d+)\n"
    "expect LIST POKER 0 0\n"
    "send TOTAL POKER 1\n"
    "send CHANNEL POKER|FUN|Amberwood|1/2 NL|Texas Hold'em|3|6|1250|0|all\n"
    "send TS ${now}\nsend #END\n"
    "stay-open\n";

// The join of 5101 is answered with one burst that reaches every text checked below. HOSTILE holds
// no ordinary blank, colon or comma, so it stays one word inside name= and one item inside
// LOCKED_MSG. The two ERR lines differ in where they show: E7008 in the window's error strip,
// E7024 in the message box. The player named Last closes the burst, so his arrival proves that the
// lines before him were handled.
const char kGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
    "ignore ECHO .*\nignore TOURN .*\n"
    "on TOURNJOIN (?P<slot>\\d+) 5101\n"
    "reply GR ${slot} tournament ok join 5101\n"
    "reply GR ${slot} tournament info tourn_name Night " HOSTILE "\n"
    "reply GR ${slot} tournament info game Hold'em_" HOSTILE "\n"
    "reply GR ${slot} tournament info tourn_desc First " HOSTILE "<br/>Second line\n"
    "reply GR ${slot} tournament info rules type=WM currency=FUN buyin=1000 fee=100 "
    "max_players=500 min_players=10 config_stakes=10/20\n"
    "reply GR ${slot} tournament info table T" HOSTILE " id=31 players=2 name=T" HOSTILE "\n"
    "reply GR ${slot} tournament info player id=31 seat=1 chips=150000 name=Jo" HOSTILE
    " position=0\n"
    "reply GR ${slot} tournament LOCKED_MSG a=1:vip_" HOSTILE ":exclusionary b=2:club:exclusionary\n"
    "reply GR ${slot} tournament ERR E7008 - Seats " HOSTILE "\n"
    "reply GR ${slot} tournament ERR E7024 - Warned " HOSTILE "\n"
    "reply GR ${slot} tournament info player id=31 seat=2 chips=100 name=Last position=0\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\n"
    "stay-open\n";

// The test builds its own client folder, server and lobby instead of using a fixture, and takes
// the forms down itself at the end.
TEST(TournamentText, ServerWordsAreShownNeverObeyed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).absolutePath() + "/client/";
    ASSERT_TRUE(Make_Client_Folder(root));
    Test_Server server;
    ASSERT_TRUE(server.Start(dir.path(), {{"balancer", kBalancer}, {"list", kList}, {"game", kGame}}));
    // The start moves the process into the client folder; the former directory is kept to be
    // restored at the end.
    const QString oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    // The box must exist before the join, since the E7024 line of the burst is shown in it.
    Message_form = new TMessage_form;
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.All("game").contains("PROMOINFO"); }, 60000));
    lobby_form1->show();

    Lobby_Window& w = *lobby_form1->Window;
    // The first list has to be in before the tab changes, so the tournament request comes after
    // the opening exchange.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lobby_form1->Session->Lists.First_List && w.ViewGames->model()->rowCount() > 0; }, 60000));
    w.tabGames->setCurrentIndex(1);
    QTableView* view = w.ViewTournaments;
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->model()->rowCount() == 1; }, 60000));
    const QRect r = view->visualRect(view->model()->index(0, TTourn_Data::NameOfTournament));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->TournamentExists(0); }, 60000));
    TfrmTournament* t = lobby_form1->ListTournaments[0];
    // The last line of the burst has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->State().Player_List.size() == 2; }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->isVisible() && Message_form->isVisible(); }, 60000));

    // What is left of HOSTILE: ESC, BEL, the C1 control and both direction characters vanish, the
    // line separator turns into a blank, and the printable rest stays. So ESC[31m leaves [31m, and
    // "live", separator, "x" becomes "live x". The tags remain as letters.
    const QString shown = "<b>evil</b>[31mlive x";
    EXPECT_EQ(t->lTournNameValue->text(), "Night " + shown);
    EXPECT_EQ(t->Label_Game->text(), " Hold'em " + shown);
    // The <br/> of the description becomes a line break, while the separator inside the hostile
    // part stays a blank.
    EXPECT_EQ(t->spSkinStdLabelDescription->text(), "First " + shown + "\nSecond line");
    // Underscores become blanks and the first letter a capital: vip_ gives "Vip ". An exclusionary
    // item of list a goes under the exclusions, one of list b under the inclusions.
    EXPECT_EQ(t->findChild<QLabel*>("lbExclusReasonsText")->text(), "Vip " + shown);
    EXPECT_EQ(t->findChild<QLabel*>("lbInclusReasonsText")->text(), "Club");
    EXPECT_EQ(t->findChild<QLabel*>("Label_Error_buy")->text(), "Seats " + shown + ' ');
    EXPECT_EQ(Message_form->Label1->text(), "Warned " + shown + ' ');
    EXPECT_EQ(t->cxGridTables()->model()->index(0, 0).data().toString(), "T" + shown);
    QAbstractItemModel* finish = t->Grid_total_new()->model();
    QStringList names;
    for (int row = 0; row < finish->rowCount(); ++row) names << finish->index(row, 0).data().toString();
    EXPECT_TRUE(names.contains("Jo" + shown)) << names.join(u'|').toStdString();
    // Equal text is not enough: a label left to detect its format would draw <b> as bold type,
    // though text() still returns the tags.
    for (QLabel* l : {t->lTournNameValue, t->spSkinStdLabelDescription})
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
    // Nothing of any window shows one of the characters, painted or not.
    QStringList left;
    // The predicate stores its latest finding in left, so a failure prints the texts that were
    // still wrong at the last try.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (left = Hostile_Texts_On_Screen()).isEmpty(); }, 10000))
        << left.join(u'\n').toStdString();

    delete lobby_form1;
    lobby_form1 = nullptr;
    delete Message_form;
    Message_form = nullptr;
    delete frmLogs;
    frmLogs = nullptr;
    // The working directory is restored before dir goes out of scope and removes its folder.
    QDir::setCurrent(oldCwd);
}

}  // namespace

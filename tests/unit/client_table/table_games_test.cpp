// Seven Card Stud, Five Card Draw and Omaha Hi/Lo against the dealing test server: the ring row
// is double-clicked in the real lobby, the seat bought with the buy-in panel and the hands
// played with the action buttons; what the dealer sends is read back from its report.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

#include "client/lobby/lobby_form.h"
#include "client/lobby/lobby_lists.h"
#include "client/lobby/login_form.h"
#include "client/services/config.h"
#include "client/services/game_options_record.h"
#include "client/services/logs_form.h"
#include "client/table/history_form.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_layout.h"
#include "lobby_start.h"
#include "test_server_process.h"

namespace {

const char kList[] =
    "on PONG .*\n"
    "on (LIST POKER|UPDATE poker).*\n"
    "reply TOTAL POKER 3\n"
    "reply CHANNEL POKER|FUN|Studbay|1/2 FL|7 Card Stud|5|3|0|0|all\n"
    "reply CHANNEL POKER|FUN|Drawbay|0.05/0.10 NL|5 Card Draw|3|3|0|0|all\n"
    "reply CHANNEL POKER|FUN|Lowbay|0.10/0.20 PL|Omaha Hi/Lo|3|3|0|0|all\n"
    "reply TS ${now}\n"
    "reply #END\n"
    "stay-open\n";
const char kGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\nignore INFO .*\nignore GUID .*\nignore POPUPINFO\n"
    "ignore REQRESTGAMES.*\n"
    "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\nstay-open\n";
const char kTables[] =
    "GR 0 poker info Studbay players Ada,4000,1,Bo,4000,1,Cy,4000,1,Di,4000,1,Ed,4000,1,\n"
    "GR 0 poker info Drawbay players Ada,900,1,Bo,900,1,Cy,900,1,\n"
    "GR 0 poker info Lowbay players Ada,2000,1,Bo,2000,1,Cy,2000,1,\n";
constexpr qint64 kWallet = 500000;  // the dealer's FUN balance of a new connection

class TableGames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath() + "/client/";
        ASSERT_TRUE(Make_Client_Folder(root));
        QFile tables(dir.path() + "/tables.txt");
        ASSERT_TRUE(tables.open(QIODevice::WriteOnly));
        tables.write(QByteArray(kList) + kTables);
        tables.close();
        ASSERT_TRUE(server.Start(
            dir.path(), {{"balancer", kBalancer}, {"list", kList}, {"game", kGame}}, {}, {},
            {"--dealer", "game", "--tables", dir.path() + "/tables.txt", "--seed", "3",
             "--bot-pause", "0", "--hand-pause", "0", "--start-delay", "0",
             "--deal-when-seated"}));
        oldCwd = Start_Lobby_In(root, server.Port("balancer"));
        lobby_form1->Context().Max_Tables = 4;
        lobby_form1->show();
        ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 20000));
        lobby_form1->Context().GameOptions[2] = "of";  // the dealer's lines are written (the login read the options)
    }
    void TearDown() override {
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        QDir::setCurrent(oldCwd);
    }

    // Double-clicks the table's row, takes the first free seat and buys in for the minimum.
    TfrmTable* Sit_At(const QString& name, const QString& game) {
        // The lobby's game filter shows that game alone.
        QListWidget* games = lobby_form1->Window->sbTypeGames;
        if (!QTest::qWaitFor([&] { return games->count() >= 3; }, 20000)) {
            ADD_FAILURE() << "game filter items: " << games->count();
            return nullptr;
        }
        for (int i = 0; i < games->count(); ++i)
            games->item(i)->setCheckState(games->item(i)->text() == game ? Qt::Checked
                                                                         : Qt::Unchecked);
        QTableView* grid = lobby_form1->Window->ViewGames;
        QModelIndex row;
        const bool listed = QTest::qWaitFor(
            [&] {
                QAbstractItemModel* m = grid->model();
                for (int r = 0; m && r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c)
                        if (m->index(r, c).data().toString().split(' ', Qt::SkipEmptyParts)
                                .contains(name))
                            row = m->index(r, 1);
                return row.isValid();
            },
            20000);
        if (!listed) {
            QStringList cells;
            for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
                cells << grid->model()->index(0, c).data().toString();
            ADD_FAILURE() << "rows: " << (grid->model() ? grid->model()->rowCount() : -1) << " "
                          << cells.join('|').toStdString();
            return nullptr;
        }
        grid->setCurrentIndex(row);
        const QPoint at = grid->visualRect(row).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        if (!QTest::qWaitFor(
                [] { return lobby_form1->TableExists(0) && lobby_form1->ListTables[0]->isVisible(); },
                10000)) {
            ADD_FAILURE() << "no table window";
            return nullptr;
        }
        TfrmTable* t = lobby_form1->ListTables[0];
        for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
            if (t->Join_Buttons[size_t(i)]->isVisible()) seat = i;
        if (seat < 0) {
            ADD_FAILURE() << "no free seat";
            return nullptr;
        }
        QTest::mouseClick(t->Join_Buttons[size_t(seat)], Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return t->Panel_buy->isVisible() && t->Game().Max_Buyin > 0; },
                             10000)) {
            ADD_FAILURE() << "no buy-in panel";
            return nullptr;
        }
        buyin = t->Game().Max_Buyin;  // room for a few bad hands
        auto* edit = t->findChild<QLineEdit*>("Edit_buy");
        edit->clear();
        QTest::keyClicks(edit, QString::number(buyin / 100));
        t->findChild<QRadioButton*>("Amount_Radio")->setChecked(true);
        QTest::mouseClick(t->findChild<QPushButton*>("Ok_button"), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return t->Game().Player(seat).Name == "ann"; }, 10000)) {
            ADD_FAILURE() << "not seated: " << t->Last_Line.toStdString();
            return nullptr;
        }
        return t;
    }

    // Answers a prompt on the screen: antes and blinds posted, the bring-in brought, then a
    // check, a call, or (once folding is asked for) a fold. True when a button was clicked.
    bool Act(TfrmTable* t, bool fold = false) {
        auto shown = [](QWidget* w) { return w->isVisible() && w->isEnabled(); };
        const TAction first = t->Game().Actions.Button7.Action;
        if (shown(t->Button7) && (first == TAction::Ante || first == TAction::Post)) {
            QTest::mouseClick(t->Button7, Qt::LeftButton);
            return true;
        }
        if (shown(t->Button9) && t->Game().Actions.Button9.Action == TAction::Bring_In) {
            bring_in_caption = t->Button9->text();
            QTest::mouseClick(t->Button9, Qt::LeftButton);
            return true;
        }
        if (fold && shown(t->Button7) && first == TAction::Fold && !shown(t->Button3)) {
            QTest::mouseClick(t->Button7, Qt::LeftButton);
            fold_clicked = true;
            return true;
        }
        for (QPushButton* b : {t->Button3, t->Button9})
            if (shown(b)) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    }

    // Chips kept: once the user is out of a hand, his seat leaves; the wallet the dealer
    // answers then is the buy-in less the stack the table showed. Out of a hand is his fold
    // (seen, or clicked: the rest of the hand and the next start can come in one read) or an
    // empty stack once the hand that took it is over.
    void Expect_Chips_Kept(TfrmTable* t) {
        fold_clicked = false;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const TPlayer& p = t->Game().Player(seat);
                if (p.Folded || fold_clicked || (p.Balance == 0 && p.Card_Count == 0))
                    return true;
                Act(t, true);
                return false;
            },
            60000))
            << "stack " << t->Game().Player(seat).Balance << ", last line "
            << t->Last_Line.toStdString();
        const qint64 stack = t->Game().Player(seat).Balance;
        t->Send(QStringLiteral("CLIENT 0 leave"));
        lobby_form1->Sending_socket(QStringLiteral("UPBAL ALL"));
        const QString wallet = QString(" FUN=%1 ").arg(kWallet - buyin + stack);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QStringList balances = Sent().filter(QRegularExpression("^BALANCE "));
                return !balances.isEmpty() && balances.last().contains(wallet);
            },
            10000))
            << "expected" << wallet.toStdString() << "; got "
            << Sent().filter(QRegularExpression("^BALANCE ")).join(" / ").toStdString();
    }

    // The lines the dealer sent to the game connection.
    QStringList Sent() const {
        QStringList lines;
        for (const auto& c : server.Scenario("game")["connections"].toArray())
            for (const auto& l : c.toObject()["sent"].toArray()) lines << l.toString();
        return lines;
    }

    bool History_Says(TfrmTable* t, const QString& text) const {
        if (!t->History_Form) return false;
        for (const THistoryRow& row : t->History_Form->History_Set().Hands)
            if (row.Comment.contains(text)) return true;
        return false;
    }

    QTemporaryDir dir;
    QString root, oldCwd;
    Test_Server server;
    int seat = -1;
    qint64 buyin = 0;
    QString bring_in_caption;
    bool fold_clicked = false;
};

TEST_F(TableGames, StudLayoutUpCardsAndTheBringIn) {
    TfrmTable* t = Sit_At("Studbay", "7 Card Stud");
    ASSERT_TRUE(t);
    // Eight seats, and the side seats moved out for the wider plates.
    EXPECT_EQ(t->Game().Max_Players, 8);
    EXPECT_EQ(t->Stud_Shift, 30);
    EXPECT_FALSE(t->Join_Buttons[8]->isVisible());
    EXPECT_FALSE(t->Join_Buttons[9]->isVisible());
    TTable_Design design = Table_Design();
    design.plate_width += 30;
    TLayout_Input in;
    in.panel = t->PanelMesa->size();
    in.Width_Ratio = t->Width_Ratio;
    const TTable_Layout plain = Compute_Table_Layout(design, in);
    EXPECT_EQ(t->Layout.Seat_Pos[2].x(), plain.Seat_Pos[2].x() - 30);
    EXPECT_EQ(t->Layout.Seat_Pos[7].x(), plain.Seat_Pos[7].x() + 30);
    EXPECT_EQ(t->Layout.Seat_Pos[0], plain.Seat_Pos[0]);
    EXPECT_EQ(t->Layout.seats[2].plate.width(), 107 + 30);

    // Others' third card face up beside two backs; the user brings in from the button.
    bool up_seen = false;
    ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        Act(t);
                        for (int s = 0; s < 8; ++s) {
                            const TPlayer& p = t->Game().Player(s);
                            if (s == seat || p.Card_Count < 3) continue;
                            up_seen = up_seen || (p.Cards[0].Code == "cardback" &&
                                                  p.Cards[2].Visible &&
                                                  p.Cards[2].Code != "cardback");
                        }
                        return up_seen && !bring_in_caption.isEmpty();
                    },
                    120000))
        << "up cards " << up_seen;
    EXPECT_EQ(bring_in_caption, "Bring-in 0.25f");
    // The click sends the bring-in as a bet; the dealer's line puts it in front of the seat.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return server.All("game").contains("CLIENT 0 bet 25"); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Sent().contains(QString("GRB 0 poker bet %1 25").arg(seat)); }, 10000));
    EXPECT_TRUE(Sent().contains("GR 0 poker can ante 10 kind=0"));
    Expect_Chips_Kept(t);
}

TEST_F(TableGames, DrawReplacesTheDiscardsInPlace) {
    TfrmTable* t = Sit_At("Drawbay", "5 Card Draw");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Game().Community_Cards, 0);
    const QString me = QString::number(seat);
    const QString deal = "GRB 0 poker deal " + me + ' ';
    const QRegularExpression discard("GRB 0 poker discard " + me + " [1-5] .*");
    // The hand is held while the user's prompt after a draw in which he threw cards away is
    // on the screen: that hand's lines, from its start, are what the dealer said, once the
    // server's report holds every line the window has read.
    QStringList hand;
    int marked = -1;  // the user's discard line in it
    auto prompt = [&] {
        return t->Button7->isVisible() || t->Button3->isVisible() || t->Button9->isVisible();
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!prompt()) return false;
            if (t->Game().Discard_Mode && !t->Game().Discard_Replace) {
                const QStringList sent = Sent();
                if (sent.filter(QRegularExpression("^GR 0 ")).size() < t->Lines_Count)
                    return false;  // the report is behind the window
                hand = sent.mid(sent.lastIndexOf("GRB 0 poker start"));
                for (int i = 0; i < hand.size() && marked < 0; ++i)
                    if (discard.match(hand[i]).hasMatch() &&
                        hand.indexOf("GRB 0 poker end discard", i) > i)
                        marked = i;
                if (marked >= 0) return true;
            }
            Act(t);
            return false;
        },
        120000));
    QStringList before, after;
    for (int i = 0; i < marked; ++i)
        if (hand[i].startsWith(deal)) before << hand[i].section(' ', 5);
    ASSERT_EQ(before.size(), 5);
    // The dealer's marks name the user's own cards; each replacement took its mark's place.
    after = before;
    int next = marked + 1;
    for (const QString& mark : hand[marked].split(' ').mid(6)) {
        const int number = mark.section(',', 0, 0).toInt();
        ASSERT_TRUE(number >= 1 && number <= 5) << mark.toStdString();
        EXPECT_EQ(mark.section(',', 1), before[number - 1]) << mark.toStdString();
        while (next < hand.size() && !hand[next].startsWith(deal)) ++next;
        ASSERT_LT(next, hand.size());
        after[number - 1] = hand[next++].section(' ', 5);
    }
    EXPECT_NE(after, before);
    const TPlayer& p = t->Game().Player(seat);
    const QPoint start = t->Game().Points.Card_Pos[size_t(seat)];
    EXPECT_EQ(p.Card_Count, 5);
    for (int k = 0; k < 5; ++k) {
        const TCard& card = p.Cards[size_t(k)];
        EXPECT_EQ(card.Code, after[k]) << "card " << k + 1;
        EXPECT_TRUE(card.Visible) << "card " << k + 1;
        EXPECT_FALSE(card.Selected) << "card " << k + 1;
        EXPECT_EQ(card.Pos, QPoint(seat < 5 ? start.x() + 15 * k : start.x() - 15 * k, start.y()))
            << "card " << k + 1;
    }
    EXPECT_TRUE(hand.contains("GR 0 poker can discard"));
    Expect_Chips_Kept(t);
}

TEST_F(TableGames, HiLoPaysAndNamesTheLowHalf) {
    QPointer<TfrmTable> t = Sit_At("Lowbay", "Omaha Hi/Lo");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->Game().Hi_Lo);
    EXPECT_TRUE(t->Game().Game_Name.startsWith("Omaha Hi/Lo"));
    // Hands until a low half is paid at a showdown: the window counts its winner among the low
    // ones, and the dealer's line names it with its amount.
    const QRegularExpression low("GRB 0 poker distribute 50 (\\d) ([1-9]\\d*) \\d+");
    QString named;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!t) {
                ADD_FAILURE() << "the table window closed";
                return true;
            }
            Act(t, true);  // folding to bets keeps the user's chips for many hands
            if (t->Game().Low_Winners.isEmpty()) return false;
            for (const QString& line : Sent())
                if (const auto m = low.match(line);
                    m.hasMatch() && t->Game().Low_Winners.contains(m.captured(1)))
                    named = " wins " +
                            QString::number(m.captured(2).toLongLong() / 100.0, 'f', 2) +
                            "f on a Low Hand";
            return !named.isEmpty();
        },
        120000));
    ASSERT_TRUE(t);
    EXPECT_TRUE(History_Says(t, named)) << named.toStdString();
    Expect_Chips_Kept(t);
}

// Stud's last card when the deck ran out: one card in the middle, shared by every hand, read
// from the socket while the seats keep their six cards.
TEST(TableStud, TheSharedLastCardLandsInTheMiddle) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).absolutePath() + "/client/";
    ASSERT_TRUE(Make_Client_Folder(root));
    const QString game = QStringLiteral(
        "on PING (?P<time>.*)\nreply PONG ${time}\nignore INFO .*\nignore GUID .*\n"
        "ignore POPUPINFO\nignore REQRESTGAMES.*\nignore CLIENT .*\nignore UPBAL .*\n"
        "expect PROTOCOL 4\nexpect PROMOINFO\nsend ACCEPTED ann 42\n"
        "expect JOIN 0 poker Sharebay\n"
        "send GR 0 poker ok join\n"
        "send GR 0 poker state rules max_player=8 hi_lo=0 watching=1 pot_limit=0 no_restrict=0 "
        "has_blind=0 community_cards=0 player_cards=7\n"
        "send GR 0 poker state room ruleset=\"7 Card Stud\" room=Sharebay currency=FUN "
        "minbuyin=2000 maxbuyin=10000 dealer=-1 pot=800 active_pot=0 players=2 rake=0 timer=20\n"
        "send GR 0 poker state player seat=0 name=Ada balance=4000 out=0 bet=0\n"
        "send GR 0 poker state player seat=3 name=Bo balance=3000 out=0 bet=0\n"
        "send GR 0 poker state cards seat=0 cards=xxxxKcQd5h9s\n"
        "send GR 0 poker state cards seat=3 cards=xxxx2c2d8hTs\n"
        "send GR 0 poker state cards community cards=0\n"
        "send GR 0 poker state end\n"
        "send GRB 0 poker stage deal 20\n"
        "send GRB 0 poker deal community 7h\n"
        "stay-open\n");
    Test_Server server;
    ASSERT_TRUE(server.Start(dir.path(),
                             {{"balancer", kBalancer}, {"list", kQuietList}, {"game", game}}));
    const QString oldCwd = Start_Lobby_In(root, server.Port("balancer"));
    lobby_form1->Context().Max_Tables = 4;
    ASSERT_TRUE(QTest::qWaitFor([] { return lobby_form1->Context().ScreenName == "ann"; }, 20000));
    lobby_form1->Sending_socket("JOIN 0 poker Sharebay");
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return lobby_form1->TableExists(0) &&
                   lobby_form1->ListTables[0]->Game().Player(kBoardSeat).Cards[0].Code == "7h";
        },
        10000));
    TfrmTable* t = lobby_form1->ListTables[0];
    const TCard& shared = t->Game().Player(kBoardSeat).Cards[0];
    EXPECT_TRUE(shared.Visible);
    EXPECT_EQ(shared.Pos, t->Game().Points.Card_Pos[kBoardSeat]);
    EXPECT_EQ(t->Game().Player(kBoardSeat).Card_Count, 0);
    for (int s : {0, 3}) {
        EXPECT_EQ(t->Game().Player(s).Card_Count, 6) << s;
        EXPECT_EQ(t->Game().Player(s).Cards[2].Code, s == 0 ? "Kc" : "2c")
            << s;  // up cards face up
    }
    EXPECT_EQ(t->Game().Max_Players, 8);
    delete lobby_form1;
    lobby_form1 = nullptr;
    delete frmLogs;
    frmLogs = nullptr;
    QDir::setCurrent(oldCwd);
}

}  // namespace

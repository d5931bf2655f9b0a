// The player's money at the table, every click a pointer event through a real X server at the
// control's place: the real lobby and table windows against the dealing test server. Nothing
// buys or bets but the player's click, and every line carries the amount he read.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include "client/lobby/lobby_form.h"
#include "client/services/config.h"
#include "client/services/lang_texts.h"
#include "client/services/logs_form.h"
#include "client/table/table_canvas.h"
#include "client/table/table_form.h"
#include "client/table/table_paint.h"
#include "lobby_start.h"
#include "test_server_process.h"
#include "x11_clicks.h"

namespace {

// A rebuy of 400.00 is refused for want of funds: the refusal of an amount sent from no panel.
const char kGame[] =
    "on PING (?P<time>.*)\nreply PONG ${time}\n"
    "ignore INFO .*\nignore GUID .*\nignore POPUPINFO\nignore PROMOINFO\n"
    "on CLIENT 0 buyin 40000 .*\nreply GR 0 poker ERR E6010 Insufficient Funds\n"
    "expect PROTOCOL 4\nsend ACCEPTED ann 42\nstay-open\n";

const char kTables[] =
    "CHANNEL POKER|FUN|Lindenhall|10/20 NL|Texas Hold'em|2|2|0|0|all\n"
    "GR 0 poker info Lindenhall rules min_player=2 max_player=4 min_buyin=40000 "
    "max_buyin=200000 watching=0\n"
    "GR 0 poker info Lindenhall players Pia,150000,1,Per,150000,1,\n"
    "CHANNEL POKER|FUN|Brackwater|10/20 NL|5 Card Draw|2|2|0|0|all\n"
    "GR 0 poker info Brackwater rules min_player=2 max_player=4 min_buyin=40000 "
    "max_buyin=200000 watching=0\n"
    "GR 0 poker info Brackwater players Ola,150000,1,Ulf,150000,1,\n";

bool Xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return false;
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return true;
}

// Presses at from, moves the pointer in small steps by dx, releases.
bool X_Drag(QPoint from, int dx) {
    if (!Xdotool({"mousemove", "--sync", QString::number(from.x()), QString::number(from.y()),
                  "mousedown", "1"}))
        return false;
    for (int moved = 5; moved <= dx; moved += 5)
        if (!Xdotool({"mousemove", "--sync", QString::number(from.x() + moved),
                      QString::number(from.y())}))
            return false;
    return Xdotool({"mouseup", "1"});
}

// The slider's handle and groove as its style draws them.
QRect Slider_Part(QSlider* s, QStyle::SubControl part) {
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.tickPosition = s->tickPosition();
    opt.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, part, s);
}

struct TTable_Run {
    QTemporaryDir dir;
    Test_Server server;
    QString oldCwd;
    QString root;

    bool Start(const QString& seed, const QString& botPause) {
        if (!dir.isValid()) return false;
        root = QDir(dir.path()).absolutePath() + "/client/";
        if (!Make_Client_Folder(root)) return false;
        QFile tables(dir.path() + "/tables.txt");
        if (!tables.open(QIODevice::WriteOnly)) return false;
        tables.write(kTables);
        tables.close();
        // No --deal-when-seated: the table goes on dealing to its bots after the player busts.
        if (!server.Start(dir.path(), {{"balancer", kBalancer}, {"list", kQuietList}, {"game", kGame}},
                          {}, {},
                          {"--dealer", "game", "--tables", dir.path() + "/tables.txt", "--seed",
                           seed, "--bot-pause", botPause, "--hand-pause", "0.5",
                           "--start-delay", "0", "--turn-time", "120", "--timeout", "800"}))
            return false;
        oldCwd = Start_Lobby_In(root, server.Port("balancer"));
        if (!Wait([] { return lobby_form1->Context().ScreenName == "ann"; })) return false;
        lobby_form1->Context().Max_Tables = 4;
        return true;
    }

    TfrmTable* Open(int slot, const QString& name) {
        lobby_form1->Sending_socket(QString("JOIN %1 poker %2").arg(slot).arg(name));
        if (!Wait([&] {
                return lobby_form1->TableExists(slot) && lobby_form1->ListTables[slot]->isVisible();
            }))
            return nullptr;
        TfrmTable* t = lobby_form1->ListTables[slot];
        t->move(0, 0);
        t->raise();
        t->activateWindow();
        return t;
    }

    // Sits at the first free seat with the amount typed into the panel; the seat, or -1.
    int Sit(TfrmTable* t, const QString& amount) {
        // Chosen again at every look: a seat free at the first look may be taken by the time
        // its button would be on top.
        int seat = -1;
        const bool free = Wait([&] {
            seat = -1;
            for (int i = 0; i < t->Game().Max_Players && seat < 0; ++i)
                if (t->Game().Player(i).Name.isEmpty() && t->Join_Buttons[size_t(i)]->isVisible() &&
                    On_Top(t->Join_Buttons[size_t(i)]))
                    seat = i;
            return seat >= 0;
        });
        if (!free) {
            for (int i = 0; i < t->Game().Max_Players; ++i)
                ADD_FAILURE() << "seat " << i << " '" << t->Game().Player(i).Name.toStdString()
                              << "': " << On_Top(t->Join_Buttons[size_t(i)]).message();
            return -1;
        }
        if (!Click(t->Join_Buttons[size_t(seat)])) return -1;
        auto* edit = t->findChild<QLineEdit*>("Edit_buy");
        if (!Wait([&] { return t->Panel_buy->isVisible() && t->Ok_button->isEnabled(); }) ||
            !Click(edit) || !Xdotool({"key", "--clearmodifiers", "ctrl+a", "BackSpace"}) ||
            !Xdotool({"type", amount}) || edit->text() != amount || !Click(t->Ok_button))
            return -1;
        if (!Wait([&] { return t->Game().Player(seat).Name == "ann"; })) return -1;
        return seat;
    }

    ~TTable_Run() {
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        if (!oldCwd.isEmpty()) QDir::setCurrent(oldCwd);
    }
};

// Lines sent since index from, starting with prefix.
QStringList Sent_Since(const Test_Server& server, qsizetype from, const QString& prefix) {
    QStringList out;
    const QStringList all = server.All("game");
    for (qsizetype i = from; i < all.size(); ++i)
        if (all[i].startsWith(prefix)) out << all[i];
    return out;
}

TEST(TableMoneyX11, AllInTheSliderAndABustPlayersPanelThatBuysOnlyOnOk) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs a real X server (xvfb-run)";
    TTable_Run run;
    ASSERT_TRUE(run.Start("4", "0.2"));
    TfrmTable* t = run.Open(0, "Lindenhall");
    ASSERT_TRUE(t);
    // 405.50: every all-in is a maximum that is no whole number of the prompt's steps.
    const int seat = run.Sit(t, "405.50");
    ASSERT_GE(seat, 0);
    Test_Server& server = run.server;
    ASSERT_TRUE(Wait([&] {
        return server.All("game").contains(QString("CLIENT 0 buyin 40550 %1").arg(seat));
    }));

    // Every prompt: post the blind, else all in, else call; until the stack is gone.
    bool dragged = false;
    int allIns = 0;
    while (!t->Panel_buy->isVisible()) {
        QPushButton* b = nullptr;
        ASSERT_TRUE(Wait(
            [&] {
                if (t->Panel_buy->isVisible()) return true;
                if (t->Button7->isVisible() && t->Button7->text().startsWith("Post"))
                    b = t->Button7;
                else if (t->spSkinBtnAllIn->isVisible() && t->Button2->isVisible())
                    b = t->spSkinBtnAllIn;
                else
                    b = t->Button9->isVisible() ? t->Button9
                                                : t->Button3->isVisible() ? t->Button3 : nullptr;
                return b != nullptr;
            },
            120000))
            << "no prompt and no bust after " << allIns << " all-ins";
        if (t->Panel_buy->isVisible()) break;
        const qsizetype before = server.All("game").size();
        if (b == t->spSkinBtnAllIn) {
            const qint64 maximum = t->Game().Bet_Max, step = t->Game().Bet_Step;
            QSlider* slider = t->TrackBar1;
            if (!dragged && slider->isVisible() && slider->maximum() - slider->minimum() >= 8) {
                // A drag of the handle moves the amount by the drag's share of the track.
                dragged = true;
                const QRect handle = Slider_Part(slider, QStyle::SC_SliderHandle);
                const QRect groove = Slider_Part(slider, QStyle::SC_SliderGroove);
                ASSERT_LE(handle.left(), groove.left() + 2) << "the handle starts at its left end";
                const int span = groove.width() - handle.width();
                ASSERT_GT(span, 60);
                const int range = slider->maximum() - slider->minimum();
                const int start = slider->value();
                ASSERT_TRUE(X_Drag(slider->mapToGlobal(handle.center()), 30));
                const double expected = start + 30.0 * range / span;
                EXPECT_TRUE(Wait([&] { return std::abs(slider->value() - expected) <= 1.5; }, 5000))
                    << "dragged 30 of " << span << " pixels: " << slider->value() << " of "
                    << slider->minimum() << ".." << slider->maximum() << ", expected "
                    << expected;
                ASSERT_TRUE(t->Game().Actions.Button2.Amount);
                EXPECT_EQ(*t->Game().Actions.Button2.Amount, qint64(slider->value()) * step);
                // A press held on the groove near its right end, while the slider repeats its
                // page step: one page at most.
                const int at = slider->value();
                ASSERT_LT(at + slider->pageStep(), slider->maximum());
                int actions = 0;  // the first page, then the toolkit's repeats while held
                const QMetaObject::Connection counting = QObject::connect(
                    slider, &QSlider::actionTriggered, [&](int) { ++actions; });
                const QPoint right = slider->mapToGlobal(QPoint(groove.right() - 3, groove.center().y()));
                ASSERT_TRUE(Xdotool({"mousemove", "--sync", QString::number(right.x()),
                                     QString::number(right.y()), "mousedown", "1"}));
                EXPECT_TRUE(Wait([&] { return actions >= 3; }, 10000)) << "no repeat: " << actions;
                ASSERT_TRUE(Xdotool({"mouseup", "1"}));
                QObject::disconnect(counting);
                EXPECT_GT(slider->value(), at);
                EXPECT_LE(slider->value(), at + slider->pageStep());
                EXPECT_TRUE(Sent_Since(server, before, "CLIENT 0 ").isEmpty())
                    << "the slider sent a line";
            }
            ASSERT_TRUE(Click(b));
            ASSERT_TRUE(Wait(
                [&] { return t->Button2->text().endsWith(t->Game().Shown_Amount(maximum)); }, 5000))
                << t->Button2->text().toStdString() << " for a maximum of " << maximum;
            ASSERT_TRUE(Click(t->Button2));
            const QString line = QString(" %1").arg(maximum);
            ASSERT_TRUE(Wait([&] {
                for (const QString& l : Sent_Since(server, before, "CLIENT 0 "))
                    if (l.startsWith("CLIENT 0 raise ") || l.startsWith("CLIENT 0 bet ")) return true;
                return false;
            })) << "the raise button sent nothing";
            const QStringList sent = Sent_Since(server, before, "CLIENT 0 ");
            bool exact = false;
            for (const QString& l : sent) exact = exact || ((l.startsWith("CLIENT 0 raise ") ||
                                                             l.startsWith("CLIENT 0 bet ")) &&
                                                            l.endsWith(line));
            EXPECT_TRUE(exact) << sent.join(" | ").toStdString() << " for a maximum of "
                               << maximum << " (step " << step << ")";
            ++allIns;
        } else {
            ASSERT_TRUE(Click(b));
            ASSERT_TRUE(Wait([&] { return !Sent_Since(server, before, "CLIENT 0 ").isEmpty(); }));
        }
    }
    EXPECT_TRUE(dragged);
    EXPECT_GE(allIns, 1);
    EXPECT_EQ(t->Game().Player(seat).Balance, 0);

    // Bust: the panel is offered and left alone. The next hand's end buys nothing.
    const qsizetype offered = server.All("game").size();
    const qint64 picture = t->Last_Hand_Picture.cacheKey();
    ASSERT_TRUE(Wait([&] { return t->Last_Hand_Picture.cacheKey() != picture; }, 60000))
        << "no hand ended after the bust";
    lobby_form1->Sending_socket("CHAT 0 left the panel alone");
    ASSERT_TRUE(Wait([&] { return server.All("game").contains("CHAT 0 left the panel alone"); }));
    EXPECT_TRUE(Sent_Since(server, offered, "CLIENT 0 buyin").isEmpty())
        << Sent_Since(server, offered, "CLIENT 0 buyin").join(" | ").toStdString();
    EXPECT_TRUE(t->Panel_buy->isVisible());

    // OK during a hand: the amount read in the edit goes out once, at the hand's end; the
    // server refuses it, and the refusal is read in the message bar.
    ASSERT_TRUE(Wait([&] { return !t->Game().Between_Hands; }, 60000));
    auto* edit = t->findChild<QLineEdit*>("Edit_buy");
    EXPECT_EQ(edit->text(), "400.00f");
    ASSERT_TRUE(Click(t->Ok_button));
    const QString rebuy = QString("CLIENT 0 buyin 40000 %1").arg(seat);
    ASSERT_TRUE(Wait([&] { return server.All("game").contains(rebuy); }, 60000));
    EXPECT_EQ(Sent_Since(server, offered, "CLIENT 0 buyin").size(), 1);
    const QString refusal = Lang_Text("SYouHaveInsufficientFundsPleaseGo");
    auto* error = t->findChild<QLabel*>("Label_Error_buy");
    // In the bar; in the panel's own label only if the hand had ended the moment OK was
    // pressed. Read where the screen shows it, when it shows.
    ::testing::AssertionResult seen = ::testing::AssertionFailure() << "not shown";
    ASSERT_TRUE(Wait([&] {
        if (t->PanelMsgTable->isVisible() && t->LabelMsgTable->text() == refusal)
            seen = On_Top(t->LabelMsgTable);
        else if (t->Panel_buy->isVisible() && error->isVisible() && error->text() == refusal)
            seen = On_Top(error);
        return bool(seen);
    })) << seen.message() << " / bar: " << t->LabelMsgTable->text().toStdString();
}

// Clicks the card where the screen shows it (cards overlap: where no other card is on top).
::testing::AssertionResult Click_Card(TfrmTable* t, TCard& card) {
    const QRect r = card.Panel_Rect();
    for (int y = r.top() + 4; y < r.bottom(); y += 4)
        for (int x = r.left() + 4; x < r.right(); x += 4)
            if (Card_At(t->Game(), QPoint(x, y)) == &card) {
                if (!X_Click(t->PanelMesa->mapToGlobal(QPoint(x, y))))
                    return ::testing::AssertionFailure() << "xdotool failed";
                return ::testing::AssertionSuccess();
            }
    return ::testing::AssertionFailure() << "the card is nowhere on top";
}

TEST(TableMoneyX11, ADrawReplacesTheDealersDiscardsInPlaceWhateverIsClicked) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs a real X server (xvfb-run)";
    TTable_Run run;
    // The dealer's marks stand a moment before their replacements come: time to click.
    ASSERT_TRUE(run.Start("9", "1.5"));
    TfrmTable* t = run.Open(1, "Brackwater");
    ASSERT_TRUE(t);
    const int seat = run.Sit(t, "400");
    ASSERT_GE(seat, 0);
    TPlayer& me = t->Game().Player(seat);
    bool drawn = false;
    for (int hand = 0; hand < 6 && !drawn; ++hand) {
        // Post, check or call until the draw asks for this seat's discards.
        ASSERT_TRUE(Wait(
            [&] {
                if (t->Game().Discard_Open) return true;
                QPushButton* b = nullptr;
                if (t->Button7->isVisible() && t->Button7->text().startsWith("Post"))
                    b = t->Button7;
                else if (t->Button3->isVisible() && t->Button3->text() == "Check")
                    b = t->Button3;
                else if (t->Button9->isVisible())
                    b = t->Button9;
                if (b && On_Top(b)) Click(b);
                return false;
            },
            120000))
            << "no draw in hand " << hand;
        ASSERT_EQ(me.Card_Count, 5);
        QStringList before;
        for (int k = 0; k < 5; ++k) before << me.Cards[size_t(k)].Code;
        // The player marks the first two cards; the dealer chooses for himself.
        ASSERT_TRUE(Click_Card(t, me.Cards[0]));
        ASSERT_TRUE(Click_Card(t, me.Cards[1]));
        ASSERT_TRUE(Wait([&] { return !t->Game().Discard_Open; }, 30000)) << "no discard line";
        const QList<int> named = me.Discards;
        if (named.isEmpty()) {
            ASSERT_TRUE(Wait([&] { return !t->Game().Discard_Replace; }, 30000));
            continue;  // the dealer stood pat: another hand
        }
        // In the pause before the new cards, a click on a thrown card and on a kept one.
        const int kept = [&] {
            for (int k = 1; k <= 5; ++k)
                if (!named.contains(k)) return k;
            return 0;
        }();
        ASSERT_TRUE(Click_Card(t, me.Cards[size_t(named.first() - 1)]));
        if (kept) {
            ASSERT_TRUE(Click_Card(t, me.Cards[size_t(kept - 1)]));
        }
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(me.Cards[size_t(k - 1)].Selected, named.contains(k)) << "card " << k;
        ASSERT_TRUE(Wait([&] { return !t->Game().Discard_Replace; }, 30000))
            << "the draw did not end";
        EXPECT_EQ(me.Card_Count, 5);
        for (int k = 6; k <= kCardsPerSeat; ++k)
            EXPECT_FALSE(me.Cards[size_t(k - 1)].Visible) << "card " << k << " shown";
        for (int k = 1; k <= 5; ++k) {
            const TCard& c = me.Cards[size_t(k - 1)];
            EXPECT_TRUE(c.Visible) << "card " << k;
            EXPECT_FALSE(c.Selected) << "card " << k;
            if (named.contains(k))
                EXPECT_NE(c.Code, before[k - 1]) << "card " << k << " was thrown away";
            else
                EXPECT_EQ(c.Code, before[k - 1]) << "card " << k << " was kept";
        }
        drawn = true;
    }
    EXPECT_TRUE(drawn) << "the dealer never drew to this seat";
}

}  // namespace

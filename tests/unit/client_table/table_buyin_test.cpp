// The buy-in panel, the offers, the waiting list and the refusals of a table window, driven by
// its lines and its real controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <utility>

#include "client/lobby/lobby_form.h"
#include "client/services/config.h"
#include "client/services/error_strip.h"
#include "client/services/lang_texts.h"
#include "client/services/lobby_link.h"
#include "client/services/logs_form.h"
#include "client/services/message_form.h"
#include "client/services/money.h"
#include "client/table/msg_table.h"
#include "client/table/table_form.h"

namespace {

// Stands in for the shell's browser.
class TBrowser : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

struct TFake_Link : TLobbyLink {
    TFake_Link() { context.UserName = QStringLiteral("marta"); }
    QStringList sent;
    TGameOptions options;
    mutable TClient_Context context;
    void Sending_socket(const QString& line) override { sent << line; }
    QString GetLangText(const QString& key) override { return Built_In_Lang_Text(key); }
    QString Link_UserName() const override { return QStringLiteral("marta"); }
    bool Link_Connection_Lost() const override { return false; }
    const TGameOptions& Link_Options() const override { return options; }
    TClient_Context& Context() const override { return context; }
};

class BuyPanel : public testing::Test {
protected:
    void SetUp() override {
        Set_Money(link.Context());
        frmLogs = new TfrmLogs;
        lobby_form1 = new Tlobby_form1;
        Message_form = new TMessage_form;
        t = new TfrmTable;
        t->Game().Table_Index = "2";
        lobby_form1->ListTables = {nullptr, nullptr, t};
        Set_Lobby_Link(&link);
        t->Ms_Per_Second = 5;
        t->show();
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmMsgTable*>(w)) delete w;
        lobby_form1->ListTables.clear();
        delete t;
        delete Message_form;
        Message_form = nullptr;
        delete lobby_form1;
        lobby_form1 = nullptr;
        delete frmLogs;
        frmLogs = nullptr;
        Set_Lobby_Link(nullptr);
    }
    void Gr(const QString& rest) { t->Message_gr("GR 2 poker " + rest); }
    void Grb(const QString& rest) { t->Message_grb(("GRB 2 poker " + rest).split(u' ')); }
    // A play-money table with the limits in cents and the user's FUN balance.
    void Open(qint64 min, qint64 max, qint64 balance, const char* currency = "FUN") {
        Money[1].balance = balance;
        t->Game().Room_Known = false;
        Gr(QString("state room ruleset=\"Texas Hold'em\" room=Oak players=2 currency=%1 pot=0 "
                   "timer=0")
               .arg(currency));
        Gr("state rules max_player=6 watching=1");
        // The limits fill the panel; the balance reply shows it.
        Gr(QString("info buyin minbuyin=%1 maxbuyin=%2").arg(min).arg(max));
        t->Panel_buy->show();
    }
    template <class T>
    T* Child(const char* name) {
        T* c = t->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    void Type_Amount(const QString& text) {
        auto* edit = Child<QLineEdit>("Edit_buy");
        edit->clear();
        QTest::keyClicks(edit, text);
        Child<QRadioButton>("Amount_Radio")->setChecked(true);
    }
    void Ok() { QTest::mouseClick(Child<QPushButton>("Ok_button"), Qt::LeftButton); }
    QString Error_Text() {
        return Child<QWidget>("Panel_Error_Buy")->isVisibleTo(t->Panel_buy)
                   ? Child<QLabel>("Label_Error_buy")->text()
                   : QString();
    }
    int Boxes() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmMsgTable*>(w) && w->isVisible()) ++n;
        return n;
    }

    TFake_Link link;
    TfrmTable* t = nullptr;
};

TEST_F(BuyPanel, LimitsFillThePanel) {
    struct Case {
        qint64 min, max, balance;
        const char *minLabel, *maxLabel, *edit;
        bool full, ok;
        const char* fullLabel;  // what "Full" sends: the balance, no more than the maximum
    } cases[] = {
        {2000, 10000, 12000, "20.00f", "100.00f", "20.00f", false, true, "100.00f"},
        {0, 0, 12000, "None", "None", "0.00f", true, true, "120.00f"},
        {2000, 0, 12000, "20.00f", "None", "100.00", false, true, "120.00f"},  // 5 x the minimum
        {2000, 0, 8000, "20.00f", "None", "80.00", false, true, "80.00f"},  // a smaller balance
        {2000, -1, 12000, "20.00f", "0.00f", "0.00", false, false, "120.00f"},
        {2000, 10000, -1, "20.00f", "100.00f", "0.00f", false, false, "-"},  // balance unknown
    };
    for (const Case& c : cases) {
        Open(c.min, c.max, c.balance);
        const std::string at =
            std::to_string(c.min) + "/" + std::to_string(c.max) + " " + std::to_string(c.balance);
        EXPECT_EQ(Child<QLabel>("Label_min_buy")->text(), c.minLabel) << at;
        EXPECT_EQ(Child<QLabel>("Label_max_buy")->text(), c.maxLabel) << at;
        EXPECT_EQ(Child<QLineEdit>("Edit_buy")->text(), c.edit) << at;
        EXPECT_EQ(Child<QRadioButton>("Full_Radio")->isChecked(), c.full) << at;
        EXPECT_EQ(Child<QPushButton>("Ok_button")->isEnabled(), c.ok) << at;
        EXPECT_EQ(Child<QLabel>("Label_Full")->text(), c.fullLabel) << at;
    }
    // A currency the client has no money kind for is never bought in with a guessed balance.
    Open(2000, 10000, 12000, "XYZ");
    EXPECT_FALSE(Child<QPushButton>("Ok_button")->isEnabled());
}

TEST_F(BuyPanel, OkSendsStrictCentsOrSaysWhyNot) {
    struct Case {
        qint64 min, max;
        bool full;
        const char* typed;
        const char* sent;   // empty: nothing
        const char* error;  // language key, empty: none
    } cases[] = {
        {2000, 10000, true, "", "CLIENT 2 buyin 10000 3", ""},        // the full bankroll, capped
        {0, 0, true, "", "CLIENT 2 buyin 12000 3", ""},               // no limits: the balance
        {2000, 10000, false, "20.00f", "CLIENT 2 buyin 2000 3", ""},  // as the panel filled it
        {2000, 10000, false, "45,5", "CLIENT 2 buyin 4550 3", ""},    // "," typed becomes "."
        {2000, 10000, false, "150.00", "", "SYouHaveInsufficientFundsPleaseGo"},
        {2000, 10000, false, "abc", "", "SPleaseEnterAValidAmount"},
        {2000, 10000, false, "0", "", "SPleaseEnterAValidAmount"},
        {2000, 10000, false, "20.005", "", "SPleaseEnterAValidAmount"},
        {2000, 10000, false, "-5", "", "SPleaseEnterAValidAmount"},
    };
    for (const Case& c : cases) {
        Open(c.min, c.max, 12000);
        t->Game().My_Seat = 3;
        if (c.full)
            Child<QRadioButton>("Full_Radio")->setChecked(true);
        else
            Type_Amount(c.typed);
        link.sent.clear();
        Ok();
        EXPECT_EQ(link.sent.value(0), c.sent) << c.typed;
        EXPECT_EQ(Error_Text(), c.error[0] ? Built_In_Lang_Text(c.error) : QString()) << c.typed;
        // OK is there for the next try either way.
        EXPECT_TRUE(Child<QPushButton>("Ok_button")->isEnabled()) << c.typed;
    }
    // The insufficient-funds text offers its link by its cursor.
    EXPECT_EQ(Child<QLabel>("Label_Error_buy")->cursor().shape(), Qt::ArrowCursor);
    Open(2000, 10000, 12000);
    Type_Amount("150");
    Ok();
    EXPECT_EQ(Child<QLabel>("Label_Error_buy")->cursor().shape(), Qt::PointingHandCursor);
    // ... which opens the support site.
    TBrowser browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    lobby_form1->Context().supportDomain = "https://help.example/";
    QTest::mouseClick(Child<QLabel>("Label_Error_buy"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl("https://help.example/")});
}

TEST_F(BuyPanel, TournamentTablesShowTheBuyInFeeAndTicketDeduction) {
    Open(0, 0, 12000);
    t->Game().Table_Mode = "Tournament";
    t->Game().Currency_Prefix = t->Game().Currency_Suffix = " ";
    t->Game().Tourn_Buyin = 1000;
    t->Game().Tourn_Fee = 100;
    t->Prize_List = {"1st,x,2000", "2nd,x,500", "3rd,x,1000"};
    t->Display_buy();
    EXPECT_FALSE(Child<QWidget>("GroupBox1")->isVisibleTo(t));
    EXPECT_EQ(Child<QLabel>("Label_mode")->text(), "Tournament");
    // Money with its cents: 10.00 + 1.00 never reads as 10 + 1.
    EXPECT_EQ(Child<QLabel>("Label_tourn_buy")->text(), " 10.00 ");
    EXPECT_EQ(Child<QLabel>("Label_tourn_fee")->text(), " 1.00 ");
    EXPECT_EQ(Child<QLabel>("Label_deduction")->text(), "- 20.00 ");
    EXPECT_EQ(Child<QLabel>("Label_tourn_total")->text(), " 0.00 ");
    // OK registers at the chosen seat.
    t->Game().Tourn_Index = 1;
    t->Game().My_Seat = 5;
    link.sent.clear();
    Ok();
    EXPECT_EQ(link.sent, QStringList{"TOURN 1 register 5"});
}

TEST_F(BuyPanel, TheRankPointsWarningShowsOnPointsTablesOnly) {
    for (const char* currency : {"PTS", "FUN", "PTS"}) {
        Open(2000, 10000, 12000, currency);
        EXPECT_EQ(Child<QWidget>("PanelWaringHandPoint")->isVisibleTo(t->Panel_buy),
                  QString(currency) == "PTS")
            << currency;
    }
}

TEST_F(BuyPanel, PlayMoneyTopUp) {
    Open(2000, 10000, 500000);
    auto* cashier = Child<QPushButton>("Cashier_Button");
    EXPECT_EQ(cashier->text(), "Get Play Money");
    EXPECT_FALSE(cashier->isEnabled());
    Open(2000, 10000, 499999);
    ASSERT_TRUE(cashier->isEnabled());
    link.sent.clear();
    QTest::mouseClick(cashier, Qt::LeftButton);
    EXPECT_EQ(link.sent, (QStringList{"FREEBAL 1000", "UPBAL ALL"}));
    EXPECT_TRUE(Buyin_Pending);
    EXPECT_EQ(BuyinTarget.slot, 2);
    Buyin_Pending = false;
}

TEST_F(BuyPanel, TheServersOfferRunsOutUnlessAnswered) {
    Open(2000, 10000, 12000);
    link.sent.clear();
    Gr("can buyin 3 20");
    EXPECT_EQ(link.sent, (QStringList{"CLIENT 2 canbuy", "UPBAL ALL"}));
    EXPECT_EQ(t->Game().My_Seat, 3);
    EXPECT_EQ(t->Timer_buying->interval(), 20 * t->Ms_Per_Second);
    t->Display_buy();
    t->Panel_buy->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->Panel_buy->isVisible(); }, 2000));
    EXPECT_EQ(t->Game().My_Seat, kNoSeat);

    // Answered in time: the offer no longer closes the panel.
    Gr("can buyin 3 20");
    t->Display_buy();
    t->Panel_buy->show();
    Ok();
    EXPECT_FALSE(t->Timer_buying->isActive());
    // A timer of the offer's kind and time started now runs out after the offer would have.
    bool mark = false;
    QTimer::singleShot(t->Timer_buying->interval(), t->Timer_buying->timerType(), [&] { mark = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark; }, 10000));
    EXPECT_TRUE(t->Panel_buy->isVisible());
    EXPECT_EQ(t->Game().My_Seat, 3);
    // An offer without time left does not close the panel at once.
    Gr("can buyin 1 0");
    EXPECT_FALSE(t->Timer_buying->isActive());
    EXPECT_EQ(t->Game().My_Seat, 1);
    Buyin_Pending = false;
}

TEST_F(BuyPanel, TheTournamentReBuyCountsDown) {
    Gr("TOURN_REBUYXXX 5");
    auto* ok = Child<QPushButton>("Ok_buttonT");
    EXPECT_TRUE(Child<QWidget>("Panel_TBuy")->isVisible());
    EXPECT_EQ(ok->text(), "Ok (15)");
    QStringList captions;
    QObject::connect(t->Timer_Tbuyin, &QTimer::timeout, t, [&] { captions << ok->text(); });
    t->Game().My_Seat = 4;
    t->Game().Player(4).Is_Me = true;  // seated: the running-out offer keeps the seat
    ASSERT_TRUE(QTest::qWaitFor([&] { return !t->Timer_Tbuyin->isActive(); }, 2000));
    ASSERT_EQ(captions.size(), 15);
    EXPECT_EQ(captions.first(), "Ok (14)");
    EXPECT_EQ(captions[13], "Ok (1)");
    EXPECT_EQ(t->Game().My_Seat, 4);
    EXPECT_TRUE(Child<QWidget>("Panel_TBuy")->isHidden());
    // Taken: the re-buy line.
    t->Game().Tourn_Index = 1;
    Gr("TOURN_REBUYXXX 5");
    link.sent.clear();
    t->Panel_TBuy->show();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(link.sent, QStringList{"TOURN 1 tourn_rebuy 0"});
    EXPECT_FALSE(t->Timer_Tbuyin->isActive());
}

TEST_F(BuyPanel, Refusals) {
    enum Where { Panel, Message, Box };
    struct Case {
        const char* words;
        Where where;
        const char* key;
        bool seatBack;
        bool listOffered;  // at a full ring table
    } cases[] = {
        {"E6022 seat taken", Panel, "STheSeatYouHaveChosenHasBeenTaken", true, false},
        {"E5212xyz no", Panel, "SYourAccountDoesNotHavePermission", true, true},
        {"E5207", Message, "SYouSeemToHaveLeftThisTableInTheM", true, true},
        {"E6024", Panel, "STheSeatYouHaveChosenHasBeenReser", true, false},
        {"E5206", Panel, "SThereIsAlreadySomeoneSittingAtTh", true, true},
        {"E6010 funds", Panel, "SYouHaveInsufficientFundsPleaseGo", false, false},
        {"E5216", Panel, "SThisTableCanOnlyBeAccessedByPlay", true, true},
        {"E6222 bet", Box, "", false, false},
        {"E6226 bet", Box, "", false, false},
        {"E6204", Box, "SAnErrorHasOccurredPleaseReportTh", false, false},
        {"E6230 Error: Requested buyin greater than the maximum", Panel,
         "SBuyinAmountIsGreaterThanTheMaxim", false, false},
        {"E6230 Error: Requested buyin less than the minimum", Panel,
         "SBuyinAmountIsLessThanMinimumAllo", false, false},
        {"E7777 nothing we know", Panel, "", false, false},
    };
    enum Table { FullRing, FullTournament, NotFull };
    for (const Case& c : cases)
        for (Table table : {FullRing, FullTournament, NotFull}) {
            Open(2000, 10000, 12000);
            t->Game().Table_Mode = table == FullTournament ? "Tournament" : "Free Money";
            t->Game().Max_Players = 6;
            t->Game().Seated_Count = table == NotFull ? 5 : 6;
            t->Waiting_List_button->hide();
            Message_form->hide();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TfrmMsgTable*>(w)) w->close();
            t->Game().My_Seat = 3;
            const std::string at = std::string(c.words) + " table " + std::to_string(table);
            Gr(QString("ERR ") + c.words);
            const QString text = c.key[0] ? Built_In_Lang_Text(c.key) : QString();
            EXPECT_EQ(Error_Text(), c.where == Panel ? text : QString()) << at;
            EXPECT_EQ(Message_form->isVisible(), c.where == Message) << at;
            if (c.where == Message) {
                EXPECT_EQ(Message_form->Label1->text(), text) << at;
            }
            EXPECT_EQ(Boxes(), c.where == Box ? 1 : 0) << at;  // one line, one box
            EXPECT_EQ(t->Game().My_Seat, c.seatBack ? kNoSeat : 3) << at;
            EXPECT_EQ(t->Waiting_List_button->isVisibleTo(t), c.listOffered && table == FullRing)
                << at;
        }
    // The texts the server's words name in English.
    Open(2000, 10000, 12000);
    Gr("ERR E6222 bet");
    QString shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<TfrmMsgTable*>(w); box && box->isVisible())
            shown = box->lComments->text();
    EXPECT_EQ(shown, "Invalid bet");
    t->Panel_buy->hide();
    Gr("ERR E1111 Insufficient Funds");
    EXPECT_TRUE(t->Panel_buy->isVisible());
    EXPECT_EQ(Error_Text(), "Insufficient membership.");
}

TEST_F(BuyPanel, WaitingList) {
    Open(2000, 10000, 12000);
    auto* label = Child<QLabel>("Label_ImWaiting");
    t->Waiting_List_button->show();
    link.sent.clear();
    QTest::mouseClick(t->Waiting_List_button, Qt::LeftButton);
    EXPECT_EQ(link.sent, QStringList{"CLIENT 2 wait"});
    Gr("ok waiting 3");
    EXPECT_FALSE(t->Waiting_List_button->isVisibleTo(t));
    EXPECT_TRUE(label->isVisibleTo(t));
    EXPECT_EQ(label->text(), "You are in the waiting list at position 3");
    Grb("waiting 2");  // the list shrank below the user's place
    EXPECT_EQ(t->Waiting_Position, 2);
    EXPECT_EQ(label->text(), "You are in the waiting list at position 2");
    Grb("waiting 0");
    EXPECT_FALSE(label->isVisibleTo(t));
    EXPECT_FALSE(t->Game().On_Waiting_List);
    // An offer takes the user off the list.
    Gr("ok waiting x");  // not a number: the user is first of one
    EXPECT_EQ(t->Waiting_Position, 1);
    Gr("can buyin 2 20");
    EXPECT_FALSE(t->Game().On_Waiting_List);
    Buyin_Pending = false;
}

TEST_F(BuyPanel, ABustRebuyWaitsOnATimerWhileLinesKeepComing) {
    t->Bust_Wait_Ms = 100;
    Open(2000, 10000, 12000);
    Gr("state player seat=4 name=Marta balance=0 out= bet=");
    t->Game().My_Seat = 4;
    t->show();
    Grb("end game");
    // The window goes on reading lines meanwhile.
    Grb("start");
    Grb("deal 1 xx");
    EXPECT_EQ(t->Bust_Rebuys, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->Bust_Rebuys == 1; }, 2000));
    // Chips that arrive during the pause cancel it.
    Grb("end game");
    Grb("deposit 4 5000");
    // A pause of the same length started after the chips ends after the cancelled one would.
    bool mark = false;
    QTimer::singleShot(t->Bust_Wait_Ms, Qt::PreciseTimer, [&] { mark = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return mark; }, 10000));
    EXPECT_EQ(t->Bust_Rebuys, 1);
}

// A run of refusals leaves one box to read, holding the latest; once read, the next one opens a
// box of its own.
TEST_F(BuyPanel, ARunOfRefusalsKeepsOneBoxWithTheLatestText) {
    Open(2000, 10000, 12000);
    const auto shown = [this]() -> TfrmMsgTable* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<TfrmMsgTable*>(w); box && box->isVisible()) return box;
        return nullptr;
    };
    Gr("ERR E6222 bet");
    QPointer<TfrmMsgTable> first = shown();
    ASSERT_TRUE(first);
    const QString error = Built_In_Lang_Text("SAnErrorHasOccurredPleaseReportTh");
    for (const auto& [words, text] : {std::pair<const char*, QString>{"E6204", error},
                                      {"E6226 bet", "Invalid bet"},
                                      {"E6226 bet", "Invalid bet"},
                                      {"E5400", error}}) {
        Gr(QString("ERR ") + words);
        EXPECT_EQ(Boxes(), 1) << words;
        EXPECT_EQ(shown(), first.data()) << words;
        EXPECT_EQ(first->lComments->text(), text) << words;
    }
    EXPECT_EQ(t->Refusal_Boxes, 1);
    QTest::mouseClick(first->spSkinButton3, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first; }, 5000));
    EXPECT_EQ(Boxes(), 0);
    Gr("ERR E6222 bet");
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->lComments->text(), "Invalid bet");
    EXPECT_EQ(t->Refusal_Boxes, 2);
}

}  // namespace

#include "table_buyin_test.moc"

// What the buy-in and re-buy panels say reads against their own fill, not only on the felt.
TEST_F(BuyPanel, EveryTextOfTheBuyInAndReBuyPanelsReadsOnItsFill) {
    Open(2000, 10000, 12000);
    Gr("TOURN_REBUYXXX 5");
    for (QWidget* panel : {static_cast<QWidget*>(t->Panel_buy), Child<QWidget>("Panel_TBuy")}) {
        ASSERT_TRUE(panel->isVisible()) << panel->objectName().toStdString();
        const QColor fill = panel->palette().color(panel->backgroundRole());
        int texts = 0;
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            // The error strip has colours of its own; push buttons draw their own face.
            if (!w->isVisibleTo(panel) || w->objectName().contains("Error") ||
                qobject_cast<QPushButton*>(w))
                continue;
            if (!qobject_cast<QLabel*>(w) && !qobject_cast<QRadioButton*>(w)) continue;
            const QColor ink = w->palette().color(QPalette::Active, w->foregroundRole());
            EXPECT_GE(Contrast_Ratio(ink, fill), 4.5)
                << panel->objectName().toStdString() << '/' << w->objectName().toStdString();
            ++texts;
        }
        EXPECT_GT(texts, 0) << panel->objectName().toStdString();
    }
}

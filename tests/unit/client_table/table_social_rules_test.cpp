// The arithmetic of the table's timers, notes and profile panel, with no window: the message
// bar's size, the seat ticks and turn gauges, the expiry clock, the notes list and its file,
// the profile answer and the panel's placement.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "client/table/player_notes.h"
#include "client/table/profile_panel.h"
#include "client/table/table_game.h"
#include "client/table/table_timers.h"
#include "table_fixture.h"

namespace {

// The bar height follows from the other results: one line more than the text needs, but never
// under 28. Three lines of 13 give 4 * 13 = 52, while one line gives 2 * 13 = 26 and is lifted to
// 28.
TEST(MsgTableSize, LinesFollowTheTextWidth) {
    struct Case {
        int text, height, label, lines, labelHeight, bar;
    } cases[] = {
        {100, 13, 400, 1, 13, 28},  // one short line: at least 28
        {800, 13, 400, 2, 26, 39},  // twice as wide: two lines, three lines high
        {801, 13, 400, 3, 39, 52},  // a little more: rounded up
        {400, 20, 400, 1, 20, 40},  // exactly the width stays one line
        {500, 13, 0, 1, 13, 28},    // a label of no width does not divide by 0
    };
    for (const Case& c : cases) {
        const TMsgTable_Size s = MsgTable_Size(c.text, c.height, c.label);
        EXPECT_EQ(s.Lines, c.lines) << c.text;
        EXPECT_EQ(s.Label_Height, c.labelHeight) << c.text;
        EXPECT_EQ(s.Bar_Height, c.bar) << c.text;
    }
    // One letter selects both the bar's colour and its picture, so a new letter needs an entry in
    // each of the two functions.
    EXPECT_EQ(MsgTable_Colour("S"), QColor(223, 240, 216));
    EXPECT_EQ(MsgTable_Colour("E"), QColor(242, 222, 222));
    EXPECT_EQ(MsgTable_Picture("W"), "warning.png");
    EXPECT_EQ(MsgTable_Picture("I"), "info.png");
}

// The percentage is cut, not rounded: 19 of 29 is 65.5 and counts as 65, which is still orange,
// and 20 of 29 is 68.9 and counts as 68, which is red. Values past the maximum stop at 100, and a
// maximum of 0 or less gives 0 instead of a division.
TEST(TurnGauge, PercentAndColour) {
    struct Case {
        int value, max, percent;
        QColor colour;
    } cases[] = {
        {0, 29, 0, QColor(0, 255, 0)},     {9, 29, 31, QColor(0, 255, 0)},
        {10, 29, 34, QColor(255, 128, 0)}, {19, 29, 65, QColor(255, 128, 0)},
        {20, 29, 68, QColor(255, 0, 0)},   {40, 29, 100, QColor(255, 0, 0)},
        {5, 0, 0, QColor(0, 255, 0)},      {5, -3, 0, QColor(0, 255, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gauge_Percent(c.value, c.max), c.percent) << c.value << "/" << c.max;
        EXPECT_EQ(Gauge_Colour(Gauge_Percent(c.value, c.max)), c.colour) << c.value;
    }
}

// The text keeps a space at both ends, and a negative count reads as zero. 3605 seconds is one
// hour, no minutes and 5 seconds.
TEST(ExpireClock, TextOfTheSecondsLeft) {
    EXPECT_EQ(Expire_Text(3605), " 01:00:05 ");
    EXPECT_EQ(Expire_Text(59), " 00:00:59 ");
    EXPECT_EQ(Expire_Text(100 * 3600 + 61), " 100:01:01 ");  // the hours keep every digit
    EXPECT_EQ(Expire_Text(-4), " 00:00:00 ");
}

// The bracket is the character right after Z, so it catches a range that runs one too far, and the
// umlaut catches a Unicode-aware conversion.
TEST(LowerLetter, OnlyAsciiCapitals) {
    EXPECT_EQ(QString(Lower_Letter('A')) + Lower_Letter('Z') + Lower_Letter('h') +
                  Lower_Letter(QChar(0xC4)) + Lower_Letter('1') + Lower_Letter('['),
              QString("azh") + QChar(0xC4) + "1[");
}

// Drops what these tests do not look at; sounds and options still come from the recording base.
// The tick count stands still, so nothing here moves on by elapsed time, only by direct calls of
// the timer methods.
struct NullEffects : TRecording_Host {
    void Send(const QString&) override {}
    void Message_Log(const QString&) override {}
    void Texts_Changed() override {}
    void Show_Message_Bar(const QString&, const QString&, int) override {}
    void Hide_Message_Bar() override {}
    void Load_Avatar(int, const QString&, const QString&) override {}
    std::optional<TTourn_Info> Tournament_Info() override { return std::nullopt; }
    void Stand_In(const QString&, const QStringList&) override {}
    quint64 Tick_Count() override { return 5; }
};

// The effects must be declared before the game: members are built in declaration order, and the
// game's initializer calls into them. The host reference is the same object seen through its base.
struct SeatTimer : testing::Test {
    NullEffects effects;
    TRecording_Host& host = effects;
    TTable_Game g{effects.Effects()};
    void SetUp() override {
        // Seats 1, 2 and 4 are taken and the others left empty, so a walk over the seats meets a
        // gap at 3.
        g.Message_gr("GR 0 poker state rules max_player=6 has_blind=1");
        g.Message_gr("GR 0 poker state room ruleset=\"Texas Hold'em\" room=A currency=FUN");
        g.Message_gr("GR 0 poker state player seat=1 name=Jonas balance=10000");
        g.Message_gr("GR 0 poker state player seat=2 name=Nadia balance=5000");
        g.Message_gr("GR 0 poker state player seat=4 name=Marta balance=8000");
        g.Message_gr("GR 0 poker state end");
    }
    // Calls the handler directly, so no event loop runs and the number of ticks is exact.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) g.WalkerTimerTimer();
    }
};

// The reference to seat 2 stays live, so later checks read the current gauge. 16 ticks give 3
// steps, and 96 more give 18, which makes 21 of 29.
TEST_F(SeatTimer, GaugeStepsThreeTimesInSixteenTicksAndAlertsOnlyOnTheOwnTurn) {
    g.Message_grb(QString("GRB 0 poker stage bet 30").split(' '));
    g.Message_grb(QString("GRB 0 poker turn 0 2").split(' '));
    const TPlayer& p = g.Player(2);
    ASSERT_TRUE(p.Gauge_Visible);
    EXPECT_EQ(p.Gauge_Max, 29);
    Ticks(16);
    EXPECT_EQ(p.Gauge_Value, 3);
    Ticks(16 * 6);
    EXPECT_EQ(p.Gauge_Value, 21);  // 72 %: red, but another player's turn
    EXPECT_TRUE(host.sounds.isEmpty());

    // The user's own turn above 65 %: the alert on every tick while sounds are on.
    g.My_Seat = 2;
    // The gauge already stands at 21, past the alert limit, so three ticks must give three sounds.
    Ticks(3);
    EXPECT_EQ(host.sounds, QStringList(3, "sounds\\Alert.wav"));
    // Switching the option off must silence the alert at once: the count stays at 3 although the
    // turn and the gauge still call for it.
    host.options[1] = false;
    Ticks(2);
    EXPECT_EQ(host.sounds.size(), 3);
    // The gauge stops at its maximum.
    Ticks(16 * 10);
    // 160 ticks would add 30 steps to the 21, so only the cap can leave 29.
    EXPECT_EQ(p.Gauge_Value, 29);
}

// The seat marked out lies between the two others: a loop that stopped there instead of skipping
// it would leave seat 4 on its action word.
TEST_F(SeatTimer, ActionWordsGiveWayToTheBalanceButASittingOutSeatOnlySkipsItself) {
    g.Player(1).Balance_Text = "Bet 5.00";
    g.Player(2).Balance_Text = "(Out)";  // sitting out, before seat 4
    g.Player(4).Balance_Text = "Call 1.00";
    Ticks(16);
    EXPECT_EQ(g.Player(1).Balance_Text, g.Shown_Amount(10000));
    EXPECT_EQ(g.Player(2).Balance_Text, "(Out)");
    EXPECT_EQ(g.Player(4).Balance_Text, g.Shown_Amount(8000));
}

TEST_F(SeatTimer, ExpiryClockAndNoGameCleanUp) {
    // The clock counts down before it writes its text, so 3606 shows as 3605 seconds. From 1 it
    // reaches zero, where the call returns false, the timer goes off and the join buttons vanish.
    g.Expire_Seconds = 3606;
    EXPECT_TRUE(g.Timer_ExpireTimer());
    EXPECT_EQ(g.Label_Expire2_Text, " 01:00:05 ");
    g.Expire_Seconds = 1;
    g.Player(0).Join_Visible = true;
    EXPECT_FALSE(g.Timer_ExpireTimer());
    EXPECT_FALSE(g.Timer_Expire_On);
    for (const TPlayer& p : g.Players) EXPECT_FALSE(p.Join_Visible);

    g.Message_grb(QString("GRB 0 poker start").split(' '));
    EXPECT_TRUE(g.Timer_NoGame_On);
    // A shown and dimmed seat card and a shown board card give the clean-up something to undo in
    // both places.
    g.Player(1).Cards[0].Show();
    g.Player(1).Cards[0].Set_Dimmed(true);
    g.Player(kBoardSeat).Cards[2].Show();
    g.Timer_NoGameTimer();
    EXPECT_FALSE(g.Timer_NoGame_On);
    EXPECT_FALSE(g.Player(1).Cards[0].Visible);
    EXPECT_FALSE(g.Player(1).Cards[0].Dimmed);
    EXPECT_FALSE(g.Player(kBoardSeat).Cards[2].Visible);
}

// Only the first bar separates name from note; later bars belong to the text.
TEST(PlayerNotes, ListKeepsNotesUnderTheNameAsShown) {
    QStringList list{"jonas|likes to bluff", "Nadia|tight", "JONAS|a|b | c", "Pia|x"};
    EXPECT_EQ(Note_Lines(list, "Jonas", Qt::CaseInsensitive),
              (QStringList{"likes to bluff", "a|b | c"}));
    EXPECT_EQ(Note_Lines(list, "Jonas", Qt::CaseSensitive), QStringList{});
    // Replacing removes the entries under the name in whatever case, then appends the new ones at
    // the end. Trailing blanks are cut, but an empty line is kept as a bare name and bar, so blank
    // lines inside a memo survive.
    Replace_Note(list, "Jonas", {"one  ", "two|three", ""});
    EXPECT_EQ(list,
              (QStringList{"Nadia|tight", "Pia|x", "Jonas|one", "Jonas|two|three", "Jonas|"}));
    Replace_Note(list, "jonas", {});  // a cleared memo deletes the note
    EXPECT_EQ(list, (QStringList{"Nadia|tight", "Pia|x"}));
}

TEST(PlayerNotes, FileRoundTripsAndReadsOtherEncodings) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Notes.txt");
    EXPECT_EQ(Read_Notes_File(path), QStringList{});  // missing: no notes
    const QStringList lines{"Jonas|first", "Jonas|zweite Zeile ü", "Jonas|third | with bar"};
    QString error;
    ASSERT_TRUE(Write_Notes_File(path, lines, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is written as UTF-8 without a mark and with CR LF line ends, so reading it back
    // depends on UTF-8 being recognised from the bytes alone.
    EXPECT_EQ(f.readAll(),
              "Jonas|first\r\nJonas|zweite Zeile \xc3\xbc\r\nJonas|third | with bar\r\n");
    f.close();
    EXPECT_EQ(Read_Notes_File(path), lines);

    // The UTF-16 bytes need their explicit length of 8, since the literal would otherwise end at
    // its first zero. In the last case E9 and 80 are not valid UTF-8 where they stand, which is
    // what leads to the ANSI page.
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"\xEF\xBB\xBFPia|caf\xC3\xA9\r\n", {"Pia|café"}},         // UTF-8 with a mark
        {QByteArray("\xFF\xFEP\0|\0\xE9\0", 8), {"P|é"}},          // UTF-16 with a mark
        {"Pia|caf\xE9\r\nOla|\x80uro", {"Pia|café", "Ola|€uro"}},  // the ANSI page
    };
    for (const Case& c : cases) {
        QFile w(path);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write(c.bytes);
        w.close();
        EXPECT_EQ(Read_Notes_File(path), c.lines) << c.bytes.toHex().toStdString();
    }
}

// The last number is the base of the rank: the maximum is 200 - 100 = 100 and the progress 150 -
// 100 = 50. Progress is held between 1 and 99 here, while the points text keeps the raw number.
// With equal bounds the difference is 0, and a maximum of 100 is used instead.
TEST(UserProfile, AnswerNumbersAndGauges) {
    struct Case {
        const char* line;
        int stars;
        qint64 max, progress;
        const char* points;
    } cases[] = {
        {"USERPROFILEDATA 0 k 40 200 150 100", 40, 100, 50, "150 pts."},
        {"USERPROFILEDATA 0 k -5 200 250 100", 1, 100, 99, "250 pts."},
        {"USERPROFILEDATA 0 k 150 200 50 100", 99, 100, 1, "50 pts."},
        {"USERPROFILEDATA 0 k 100 500 900 500", 100, 100, 99, "900 pts."},  // top level
    };
    for (const Case& c : cases) {
        const auto p = Read_User_Profile(QString(c.line).split(' '));
        ASSERT_TRUE(p) << c.line;
        EXPECT_EQ(p->Key, "k");
        EXPECT_EQ(p->Stars, c.stars) << c.line;
        EXPECT_EQ(p->Rank_Maximum, c.max) << c.line;
        EXPECT_EQ(p->Rank_Progress, c.progress) << c.line;
        EXPECT_EQ(p->Points_Text, c.points);
    }
    // Rejected in turn: a missing number, a word that is no number, a number beyond 32 bits, and
    // an empty key, which the double space produces when the line is split.
    for (const char* bad :
         {"USERPROFILEDATA 0 k 40 200 150", "USERPROFILEDATA 0 k 40 x 150 100",
          "USERPROFILEDATA 0 k 40 200 150 99999999999", "USERPROFILEDATA 0  1 2 3 4"})
        EXPECT_FALSE(Read_User_Profile(QString(bad).split(' '))) << bad;
}

TEST(UserProfile, PanelBesideTheAvatarAndRankHoverSizes) {
    const QRect avatar(300, 200, 42, 42);
    const QSize panel(202, 109);
    // The panel is centred on the avatar's right edge for seat 2 (300 + 42) and on its left edge
    // for seat 7. 101 and 54 are half the panel's width and height, the latter rounded down.
    EXPECT_EQ(Profile_Panel_Pos(2, avatar, panel), QPoint(342 - 101, 200 - 54));
    EXPECT_EQ(Profile_Panel_Pos(7, avatar, panel), QPoint(300 - 101, 200 - 54));
    // Both sizes are centred over the avatar and stand on its top edge: 321 - 25 = 296 and 200 -
    // 50 = 150 when hovered, 321 - 16 = 305 and 200 - 32 = 168 at rest.
    EXPECT_EQ(Rank_Rect(avatar, true), QRect(296, 150, 50, 50));
    EXPECT_EQ(Rank_Rect(avatar, false), QRect(305, 168, 32, 32));
    // At rest the rank picture is where the seat paints it.
    TTable_Points points = Sample_Points(QSize(800, 600));
    // Ties the two calculations together: if one is changed alone, the picture would jump when the
    // pointer leaves it.
    const TSeat_Items items = Seat_Items(points, 3);
    EXPECT_EQ(Rank_Rect(items.Avatar, false), items.Rank);
}

}  // namespace

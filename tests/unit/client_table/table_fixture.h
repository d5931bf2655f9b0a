#pragma once
// A table without a window: a recording host, layout points for any size and a full hand.
#include <QDir>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>

#include "client/table/seat_state.h"
#include "client/table/table_paint.h"
#include "platform/metafile.h"
#include "platform/paths.h"

// Every part of a table's effects: the seats' requests are recorded; the lines' effects are
// quiet or logged as stand-ins, for a test's own recorder to override.
struct TRecording_Host : TTable_Client,
                         TTable_Link,
                         TTable_View,
                         TTable_Prompt_View,
                         TTable_Buyin_View {
    TTable_Effects Effects() { return {*this, *this, *this, *this, *this}; }
    // Slots 1 to 10 as the options file gives them by default.
    std::array<bool, 11> options{false, true, false, true,  false, true,
                                 true,  true, false, false, false};
    QStringList sounds, dealer, logs;
    bool actions_hidden = false, preplay_hidden = false, gauge1_hidden = false;
    int waiting_list = -1;  // last visibility asked for, -1 none
    QSet<QString> missing;  // card files that do not exist
    int tables = 1;
    int redraws = 0;
    std::function<void(const QString&)> sound_out;  // the sound service, when a test wires it

    QString Text(const QString& key) override {
        static const QHash<QString, QString> english = {{"table_out_caption", "(Out)"},
                                                        {"table_bet_caption", "Bet"},
                                                        {"table_player_bets", "bets"},
                                                        {"table_call_caption", "Call"},
                                                        {"table_player_calls", "calls"},
                                                        {"table_player_ante", "Ante"},
                                                        {"table_player_post_sb", "Post SB"},
                                                        {"table_player_post_bb", "Post BB"},
                                                        {"table_player_raise", "Raise"},
                                                        {"table_player_raises", "raises"},
                                                        {"table_player_check", "Check"},
                                                        {"table_player_checks", "checks"},
                                                        {"table_player_fold", "Fold"},
                                                        {"table_player_folds", "folds"},
                                                        {"table_player_wins", "wins"},
                                                        {"table_from_main_pot", "from main pot"},
                                                        {"table_from_side_pot", "from side pot #"}};
        return english.value(key, key);
    }
    bool Option_On(int slot) override { return slot >= 1 && slot <= 10 && options[size_t(slot)]; }
    void Play_Sound(const QString& literal) override {
        if (sound_out)
            sound_out(literal);
        else
            sounds << literal;
    }
    void Dealer_Chat_Message(const QString& name, const QString& phrase,
                             const QString& amount) override {
        dealer << name + u'|' + phrase + u'|' + amount;
    }
    void Set_Actions_invisible() override { actions_hidden = true; }
    void Hide_PrePlayButtons() override { preplay_hidden = true; }
    void Hide_Gauge1() override { gauge1_hidden = true; }
    void Set_Waiting_List_Visible(bool visible) override { waiting_list = visible; }
    bool Picture_Exists(const QString& file) override { return !missing.contains(file); }
    int Tables_Count() override { return tables; }
    void Log(const QString& text) override { logs << text; }
    void Redraw() override { ++redraws; }

    void Message_Log(const QString&) override {}
    void Stand_In(const QString&, const QStringList&) override {}
    quint64 Tick_Count() override { return 0; }
    void Send(const QString&) override {}
    std::optional<TTourn_Info> Tournament_Info() override { return std::nullopt; }
    void Texts_Changed() override {}
    void Show_Message_Bar(const QString&, const QString&, int) override {}
    void Hide_Message_Bar() override {}
    void Load_Avatar(int, const QString&, const QString&) override {}
    void Display_buy() override { Stand_In(QStringLiteral("Display_buy"), {}); }
    void Can_buyin(int seat, int seconds) override {
        Stand_In(QStringLiteral("Can_buyin"), {QString::number(seat), QString::number(seconds)});
    }
    void Show_Tbuy() override { Stand_In(QStringLiteral("tournament rebuy panel"), {}); }
    void Buy_Error(const QString& text) override {
        Stand_In(QStringLiteral("Panel_Error_Buy"), {text});
    }
    void Message_erreur(const QStringList& words) override {
        Stand_In(QStringLiteral("Message_erreur"), words);
    }
    void ok_waiting(int count) override {
        Stand_In(QStringLiteral("ok_waiting"), {QString::number(count)});
    }
    void Set_WaitingCount(int count) override {
        Stand_In(QStringLiteral("Set_WaitingCount"), {QString::number(count)});
    }
    void AddTextToMemoGame_chat_Message(const QString& player, const QString& game,
                                        const QString& text) override {
        Stand_In(QStringLiteral("hand result row"), {player, game, text});
    }
    void Capture_Last_Hand() override { Stand_In(QStringLiteral("Capture_Table"), {}); }
    void Bust_Rebuy() override { Stand_In(QStringLiteral("bust rebuy"), {}); }
};

// Layout points of our sample table at any size: the design spots at 800 x 600, scaled.
inline TTable_Points Sample_Points(QSize size) {
    const double rw = size.width() / 800.0, rh = size.height() / 600.0;
    auto at = [&](int x, int y) {
        return QPoint(int(std::lround(x * rw)), int(std::lround(y * rh)));
    };
    const QPoint seats[10] = {{470, 70},  {600, 150}, {640, 265}, {600, 385}, {470, 455},
                              {330, 455}, {200, 385}, {160, 265}, {200, 150}, {330, 70}};
    const QPoint bets[10] = {{450, 135}, {560, 190}, {575, 268}, {560, 340}, {470, 398},
                             {310, 398}, {220, 340}, {205, 268}, {220, 190}, {330, 135}};
    const QPoint dealers[10] = {{540, 112}, {606, 196}, {616, 226}, {608, 355}, {540, 430},
                                {240, 430}, {172, 355}, {164, 226}, {174, 196}, {240, 112}};
    TTable_Points p;
    p.Table_Size = size;
    for (int i = 0; i < 10; ++i) {
        const QPoint s = at(seats[i].x(), seats[i].y());
        p.Seat_Pos[size_t(i)] = s;
        p.Bet_Pos[size_t(i)] = at(bets[i].x(), bets[i].y());
        p.Dealer_Pos[size_t(i)] = at(dealers[i].x(), dealers[i].y());
        const int plateLeft = i < 5 ? s.x() : s.x() - p.Plate_Width;
        p.Card_Pos[size_t(i)] =
            QPoint(i < 5 ? s.x() : s.x() + Card_Width - 90, s.y() - Card_Height / 2);
        p.Card_Origin[size_t(i)] = p.Card_Pos[size_t(i)];
        p.Gauge_Pos[size_t(i)] = QPoint(plateLeft, s.y() + Avatar_Size - 8);
        p.Turn_Frame_Pos[size_t(i)] =
            i < 5 ? QPoint(plateLeft - Avatar_Size, s.y()) : QPoint(plateLeft, s.y());
    }
    p.Card_Pos[kBoardSeat] = at(400, 232) - QPoint((4 * 25 + 54) / 2, 0);
    p.Bet_Pos[kBoardSeat] = p.Card_Pos[kBoardSeat] + QPoint(52, 106);
    return p;
}

// Pictures from the built program folder, as the picture loader would hand them out.
inline TTable_Pictures::Loader Folder_Loader() {
    return [](const QString& name) {
        QString file = name;
        if (!file.contains(u'\\') && !file.contains(u'/')) file = QStringLiteral("images\\") + file;
        return platform::Load_Picture_File(platform::ResolvePath(file));
    };
}

// A hand in full swing: ten players, hole cards, a board, bets and a pot.
inline void Deal_Full_Table(TSeat_Table& table) {
    table.Apply_Points(table.Points);
    table.Currency_Prefix = QStringLiteral("$");
    table.Community_Cards = 5;
    table.UserName = QStringLiteral("Marta_K");
    table.My_Seat = 4;
    const char* names[10] = {"Jonas", "LuckyAce", "Nadia",  "Sven",   "Marta_K",
                             "R0b",   "Kasia.B",  "Tomasz", "Ingrid", "ElenaVeryLongName"};
    const char* balances[10] = {"184250", "96300",   "251000", "40075", "132000",
                                "77725",  "1500000", "52000",  "8800",  "310500"};
    for (int i = 0; i < 10; ++i) {
        TPlayer& p = table.Player(i);
        p.Set_Seated(i, QString::fromLatin1(names[i]), false, QString::fromLatin1(balances[i]));
        p.Avatar_Visible = true;
    }
    table.Player(4).Is_Me = true;
    const char* hole[10][2] = {{"xx", "xx"}, {"xx", "xx"}, {"xx", "xx"}, {"xx", "xx"},
                               {"Ah", "Kd"}, {"xx", "xx"}, {"xx", "xx"}, {"xx", "xx"},
                               {"xx", "xx"}, {"xx", "xx"}};
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 10; ++i)
            table.Player(i).Deal_Card(i, QString::fromLatin1(hole[i][round]));
    // Two seats show their hands, one folded.
    table.Player(2).Cards[0].Show_Code(QStringLiteral("Qc"));
    table.Player(2).Cards[1].Show_Code(QStringLiteral("Qs"));
    table.Player(7).Cards[0].Show_Code(QStringLiteral("Tc"));
    table.Player(7).Cards[1].Show_Code(QStringLiteral("9d"));
    for (const char* code : {"Jd", "7c", "2h", "Ts", "5d"})
        table.Player(kBoardSeat).Deal_Card(kBoardSeat, QString::fromLatin1(code));
    table.Player(5).Player_Ante(5, {}, 50);
    table.Player(6).Player_Ante(6, {}, 100);
    table.Player(0).Player_Bet(0, 1200);
    table.Player(1).Player_Call(1, 1200);
    table.Player(2).Player_Raise(2, 1200, 2730, 3930);
    table.Player(3).Player_Fold(3);
    table.Player(4).Player_Call(4, 3930);
    table.Player(8).Player_Call(8, 8800);  // all in
    table.Player(9).Player_Check();
    table.Pot = 284500;
    table.Player(kBoardSeat).Draw_Chips(kBoardSeat, false, table.Pot);
    table.Dealer_Seat = 3;
    table.Dealer_Visible = true;
    table.Turn_Seat = 5;
    table.Turn_Frame_Visible = true;
    table.Player(5).Gauge_Visible = true;
    table.Player(5).Gauge_Value = 40;
    table.Player(1).Note_Visible = true;
}

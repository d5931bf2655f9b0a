#pragma once
// The state of one table without any widget: the seats (TSeat_Table) and every number and flag
// the table's GR, GRB, GBO and TRB lines set, in integer cents. The dispatchers are ordered
// tables of (test, handler, stop); what a line or a seat makes happen outside the state goes
// through its one TTable_Effects, so a test feeds lines and reads the effects with no window.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include "client/table/seat_state.h"
#include "client/table/table_actions.h"

// One ordered dispatcher row.
template <class Handler>
struct TDispatch_Row {
    bool (*Test)(const QStringList& w);
    Handler Handle;
    bool Stop;
};

class TTable_Game : public TSeat_Table {
public:
    explicit TTable_Game(const TTable_Effects& effects);

    // The dispatchers of the table's lines.
    bool Message_gr(const QString& line);
    void Message_grb(const QStringList& words);
    void message_GBO(const QStringList& words);
    void Message_trb(const QStringList& words);

    // Snapshot handlers.
    void GR_poker_state_room(const QStringList& w);
    void GR_state_rules(const QStringList& w);
    void Gr_info_rules(const QStringList& w);
    void Info_buyin(const QStringList& w);
    void GR_poker_state_player(const QStringList& w);
    void GR_State_cards(const QStringList& w);
    void GR_State_Allin_cards(const QStringList& w);
    void GR_ok_buyin();
    void GR_state_end();
    void Message_Ini_Blind(QString small, QString big);
    void Grb_end_bet();
    void GRB_Stage_Ante();

    // The one "is this me" rule: the confirmed screen name, without regard to case.
    bool Is_User(const QString& name) const;
    // A seat word of a line: 0 to 9, or 10 for "community" where allowed; a bad word is logged.
    std::optional<int> Seat_Word(const QStringList& w, int i, bool community, const char* what);

    QString Table_Index;  // the slot as text
    QString ScreenName;   // the confirmed screen name, empty while a guest
    int Tourn_Index = -1;
    QString Tourn_Id, Tourn_Type, Selected_Stakes;
    bool Tourn_Registered = false;
    qint64 Tourn_Buyin = 0, Tourn_Fee = 0;

    int Max_Seats = 0;
    bool Hi_Lo = false;
    int Watching = 0;
    int Limit_Type = 0;
    bool Has_Blind = false;
    int Player_Cards = 0;
    qint64 Min_Buyin = 0, Max_Buyin = 0;
    QString Game_Name, Table_Name, Currency;
    QString Dealer_Text = QStringLiteral("-1");
    qint64 Active_Pot = 0;
    QList<QPair<QString, qint64>> Side_Pots;  // pot number, cents
    int Expire_Seconds = 0;
    QString Blinds_Text;
    bool Room_Known = false;
    bool State_Initial = true;
    bool State_Cards_On = true;
    bool Show_Join = true;
    bool Shown_Once = false;
    int Tbuyin_Countdown = 0;

    bool In_Round = false;
    bool Between_Hands = true;
    bool Winner_Drawn = false;
    int Bets_In_Round = 0;
    int PrePlay_Bets = 0;
    int Turn_Time = 30;
    quint64 Turn_Tick = 0;
    int Countdown_Seconds = 10;
    int Countdown_Phase = 1;
    bool Countdown_On = false;
    bool Taken_Out = false;
    bool All_In_Seen = false;
    int Active_Count = 0;
    bool Gauge1_Visible = false;

    // Texts of the window's labels.
    QString Caption, History_Caption;
    QString Label_round_Text;
    bool Label_round_Visible = false;
    QString Label_rake_Text;
    QString Label_Expire_Text;
    bool Label_Expire_Visible = false, Label_Expire2_Visible = false;
    bool Timer_LefTime_On = false;
    bool Timer_NoGame_On = false;
    bool Timer_Expire_On = false;
    bool PanelWaringHandPoint_Visible = false;
    bool Want_Show = false;  // the first snapshot ended: the window shows itself
    QString Word_user_table = QStringLiteral("Table"), Word_user_enter;  // the lobby's words

    // The hand's results and the buy-in that waits for its end.
    QStringList Winners, Low_Winners, Winning_Hands;
    QList<QStringList> Hand_Queue;
    // By kind 1 to 11, as the lobby names them.
    QStringList Hand_Names{QStringLiteral("High Card"),        QStringLiteral("One Pair"),
                           QStringLiteral("Two Pair"),         QStringLiteral("3 of a Kind"),
                           QStringLiteral("a Straight"),       QStringLiteral("a Flush"),
                           QStringLiteral("a Full House"),     QStringLiteral("4 of a Kind"),
                           QStringLiteral("a Straight Flush"), QStringLiteral("a Royal Flush"),
                           QStringLiteral("5 of a Kind")};
    QString Last_Chat_Player, Last_Chat_Comment;  // the chat's last row
    QString Buyin_Amount;  // cents
    void Launch_Process_hand();
    void Traiter_hand(const QStringList& w);
    void Grb_end_game();
    // A hand-result row, remembered as the chat's last one.
    void Result_Row(const QString& player, const QString& text);
    // The action prompt, the player's commands and the pre-play boxes (table_prompt.cpp).
    TAction_Controls Actions;
    TOption_Boxes Option_Boxes;
    TPrePlay_Boxes PrePlay;
    int PrePlay_Choice = 0;
    int Limit_Bets = 0;  // bets and raises of the round, the big blind as the first bet
    qint64 Bet_Min = 0, Bet_Max = 0, Call_Amount = 0, Pot_Extra = 1;  // cents
    qint64 Bet_Step = 1;
    QString Ante_Text;
    bool Buyin_Deferred = false;
    void can_ante(const QStringList& w);
    void GR_Can_discard();
    void Can_others(const QStringList& w);
    void Set_Actions_invisible();
    void Send_Muck();
    void Button7Click();
    void Button3Click();
    void Button9Click();
    void Button2Click();
    void Button4Click();
    void Free_Fold_Answer(bool yes);
    void TrackBar1Change(int position);
    void Set_Slider_Range();
    qint64 Slider_Cents(int position) const;
    void Edit_betChange(const QString& text);
    void spSkinBtnAllInClick();
    void Set_Option_Box(bool TOption_Boxes::*box, bool checked);  // runs the box's click
    void Button10Click();
    void Set_PrePlay_Box(int tag, bool checked);  // runs PrePlayCheckBoxClick
    void PrePlayCheckBoxClick(int tag);
    void Update_PrePlayButtons();
    void Set_PrePlayState(bool facingBet, int limitKind);
    bool Can_PrePlay() const;
    bool Is_MyTurn() const;
    bool Bets_Made() const { return Bets_In_Round > 0; }
    void Show_PrePlayButtons();
    void Hide_PrePlayButtons();
    void Uncheck_PrePlayBoxes(int tag);
    void Set_PrePlayBoxEnabled(int tag, bool enabled);
    void Cancel_PrePlayBox(int tag, bool enabled);
    // The user's own seat sits out or is back; a fold while taken out offers the way back.
    void Sitting_Out_Controls(bool out, const QStringList& w);
    void Taken_Out_Controls();
    bool Ring_Table() const { return Table_Mode != u"Tournament" && Tourn_Index < 0; }
    // Timers of the table: the seat ticks, the expiry clock, the no-game clean-up.
    bool Get_OnTurn() const;
    void WalkerTimerTimer();
    bool Timer_ExpireTimer();  // false once the clock ran out
    void Timer_NoGameTimer();
    QString Label_Expire2_Text;
    int Label_Panel_Tournament_Tag = 0;  // 1 while the game-start countdown may show
    bool Timer_out_On = false;           // the inactivity time-out while sitting out

private:
    void Set_Watching_Label();
    void One_Watcher_Less();
    void Avatar_Step(int seat, const QString& avatar, const QString& rank, const QString& key);
    void Rebuild_Pot_Hint(qint64 pot, qint64 active);

    // GRB handlers.
    void Grb_out(const QStringList& w);
    void Grb_timer_start(const QStringList& w);
    void Grb_expire_close(const QStringList& w);
    void Grb_end_ante(const QStringList& w);
    void Grb_end_bet_line(const QStringList& w);
    void Grb_sidepot(const QStringList& w);
    void Grb_round(const QStringList& w);
    void Grb_stage(const QStringList& w);
    void Grb_stage_deal(const QStringList& w);
    void Grb_stage_score(const QStringList& w);
    void Grb_end_discard(const QStringList& w);
    void Grb_stage_bet(const QStringList& w);
    void Grb_stage_ante(const QStringList& w);
    void Grb_start(const QStringList& w);
    void Grb_turn(const QStringList& w);
    // A seat's turn clock: its gauge counts Turn_Time down and the turn frame shows.
    void Start_Turn_Clock(int seat);
    void Stop_My_Clock();
    void Grb_dealer(const QStringList& w);
    void Grb_seat_use(const QStringList& w);
    void Grb_deposit(const QStringList& w);
    void Grb_raise(const QStringList& w);
    void Grb_join(const QStringList& w);
    void Grb_ante(const QStringList& w);
    void Grb_call(const QStringList& w);
    void Grb_bet(const QStringList& w);
    void Grb_fold(const QStringList& w);
    void Grb_check(const QStringList& w);
    void Grb_discard(const QStringList& w);
    void Grb_deal(const QStringList& w);
    void Grb_cut(const QStringList& w);
    void Grb_waiting(const QStringList& w);
    void Grb_remove(const QStringList& w);
    void Grb_leave(const QStringList& w);
    void Grb_distribute(const QStringList& w);
    void Grb_winner(const QStringList& w);
    void Grb_hand(const QStringList& w);
    void Grb_end_game_line(const QStringList& w);

    // GR handlers (return the dispatcher's result).
    bool Gr_rebuy(const QStringList& w);
    bool Gr_info_buyin(const QStringList& w);
    bool Gr_info_rules_row(const QStringList& w);
    bool Gr_err(const QStringList& w);
    bool Gr_ok_buyin_row(const QStringList& w);
    bool Gr_ok_waiting(const QStringList& w);
    bool Gr_state_room(const QStringList& w);
    bool Gr_state_rules(const QStringList& w);
    bool Gr_time_expired(const QStringList& w);
    bool Gr_expire_close(const QStringList& w);
    bool Gr_state_player(const QStringList& w);
    bool Gr_state_cards(const QStringList& w);
    bool Gr_state_allin(const QStringList& w);
    bool Gr_state_end(const QStringList& w);
    bool Gr_can(const QStringList& w);
    bool Gr_deal(const QStringList& w);
    bool Gr_can_buyin(const QStringList& w);

public:
    using Grb_Row = TDispatch_Row<void (TTable_Game::*)(const QStringList&)>;
    using Gr_Row = TDispatch_Row<bool (TTable_Game::*)(const QStringList&)>;
    static const QList<Grb_Row>& Grb_Rows();
    static const QList<Gr_Row>& Gr_Rows();
};

// The key and value of a key=value word; the value is empty without "=".
QString Key_Of(const QString& word);
QString Value_Of(const QString& word);
// A number in its shortest decimal form, "." as separator (0.25, 0.5, 10).
QString Shortest_Number(double value);

// "7 Card Stud" and "7 Card Stud Hi/Lo" are played with eight seats and wider plates.
bool Is_Stud_Game(const QString& gameName);

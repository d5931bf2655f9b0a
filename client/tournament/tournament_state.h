#pragma once
// The state of one tournament without any widget: its figures, flags, lists and the texts its
// window shows, amounts in integer cents. Message_gr_Tournament is an ordered table of
// (test, handler, flow); what a line makes happen outside the state goes through
// TTourn_Effects, so a test feeds lines and reads the effects with no window at all.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "client/tournament/tourn_effects.h"
#include "client/tournament/tourn_words.h"

struct TTourn_Player {
    QString Table_Id, Seat, Chips, Name, Position;  // "?" where the server gave nothing yet
};
struct TTourn_Table {
    QString Id, Display_Name, Server_Name;
};
struct TTourn_Prize {
    QString Prize_Id, Ticket_Id;
    qint64 Value = 0;  // cents
    QString Fourth, Name;
};
struct TTourn_Payout {
    QString Place;  // "3", or "4 to 9"
    QString Share;  // of the prize pool, in ten-thousandths, as received
};
// The prize popup's texts: the pool and its places, the bonus prizes, the pots nobody won.
struct TPrize_Popup_Texts {
    QString Pot, Pot_Cont, Bonus, Bonus_Cont, No_Player_Pot;
};
struct TTourn_Prize_Payout {
    int Place = 0;
    QString Name;
};

// Rows of the three grids.
struct TTables_Row {
    QString Id;       // the table's id: one row per table
    QString Name;     // tournTables
    QString Players;  // tournPlayers
};
struct TPlayers_Row {
    QString Name;
    qint64 Chips = 0;
};
struct TFinish_Row {
    QString Name;
    std::optional<int> Position;
};

// The labels whose text or visibility the lines set.
enum class TLabel : int {
    lTournNameValue,
    Label_Game,
    Label_Buyin,
    spSkinStdLabelDescription,
    lCurrBlindValue,
    lBreakValue,
    lbPlayerRegisteredValue,
    lbPlaying,
    lbPlayingValue,
    lbTablesOpenedValue,
    lbCurrentTimeValue,
    lbRegistrationStartValue,
    lbTournStartValue,
    lbNextBlindValue,
    lbNextBreakValue,
    lbPlayersRequiredValue,
    LbPotValue,
    LbPot1,
    LbPot2,
    LbPot3,
    Label_reg_left,
    Label_tourn_Left,
    Label_Error_buy,
    Count
};
const char* Label_Name(TLabel l);

struct TShown {
    QString Text;
    bool Visible = true;
};

enum class TGrid { Tables, Players, Finish };

// Told of every change of the grids' rows, so a view updates them field by field.
class TTourn_Grid_Listener {
public:
    virtual ~TTourn_Grid_Listener() = default;
    virtual void Grid_Reset(TGrid grid) = 0;
    virtual void Row_Inserted(TGrid grid, int row) = 0;
    virtual void Row_Removed(TGrid grid, int row) = 0;
    virtual void Row_Changed(TGrid grid, int row) = 0;
};

// Texts of the window.
QString Countdown_Text(qint64 seconds);  // "(1 d 01 h 01 m 01 s)"
// "dd mmm yyyy  hh:mm" with the language's months (Month_Names); empty for a zero time.
QString Time_Text(qint64 localSeconds, const QStringList& months = {});
// The fixed countdown patterns, carrying what does not fit: "(05 m 00 s)", "(1 h 05 m 00 s)";
// and "(01 h 05 m 00 s)", "(1 d 01 h 00 m 00 s)".
QString Short_Countdown_Text(qint64 seconds);
QString Hours_Countdown_Text(qint64 seconds);

class TTournament_State {
public:
    enum class TFlow { Ends, Runs_On, Skips_Rest };
    struct TTest {
        const char* Name;
        bool (*Test)(const TTournament_State&, const TTourn_Words&);
        void (TTournament_State::*Handler)(const TTourn_Words&);
        TFlow Flow;
        int Min_Words;  // a shorter line is dropped with a log entry
    };
    // The 50 tests in their order.
    static const std::vector<TTest>& Tests();
    struct TError {
        const char* Code;
        void (TTournament_State::*Reaction)(const TTourn_Words&);
    };
    static const std::vector<TError>& Errors();

    explicit TTournament_State(TTourn_Effects* effects) : fx_(effects) {}
    void Set_Listener(TTourn_Grid_Listener* listener) { listener_ = listener; }

    // One line of this tournament's slot, as words.
    void Message_gr_Tournament(const QStringList& words);
    // What the last line did: the names of the handlers that ran, and whether the closing
    // steps ran.
    QStringList Last_Handlers;
    bool Last_Closing = false;
    bool Last_Dropped = false;

    // Shared routines.
    bool FinIfOut() const;
    void Refresh_Join_Button(bool outCase);
    void Init_Grid_Tables_new();
    void Init_Grid_Players_new();
    void Init_Grid_Total_New();
    QString Amount_Text(qint64 cents) const;
    // The players grid for a row of the tables grid (-1: the focused row, else the first).
    void Focus_Table(int row);
    QString Focused_Id;  // the table id of the focused row of the tables grid
    // One tick of the Count_Down timer.
    void Count_Down_Tick(const QString& timeOfDay);
    // A table that left tells its tournament to forget its players and tables.
    void Forget_Players_And_Tables();
    // The show step's part that is state.
    void Form_Show();
    // The one-shot result timer and the close timer of a finished tournament.
    void Timer_tourn_messagesTimer();
    void TimerCloseTournamentTimer();
    // The text of the prize popup.
    QString Prize_Popup_Text() const;
    TPrize_Popup_Texts Prize_Popup_Parts() const;
    // The share popup's texts: "ZentakPoker Tourney, ..." and "#" and the name without blanks.
    QString Share_Tw_Text() const;
    QString Share_Tw_Handle() const;
    // Registration opens later by the server's clock.
    bool Registration_Not_Open() const;
    QString Caption;  // the window's caption

    // Fields of the window.
    QString Tourn_Index;  // the window's slot as text
    QString Tourn_Id, Tourn_Type, Tourn_Stakes, Game_Name, Currency;
    QString Currency_Prefix = QStringLiteral("$"), Currency_Suffix;
    qint64 Tourn_Buyin = 0, Tourn_Fee = 0, Tourn_Total = 0, Prize_Pool = 0;  // cents
    qint64 Start_Chips = 0;  // the stack an entrant starts with, from the register lines
    int Max_Players = 0, Players_Registered = 0, Players_Playing = 0, Tables_Opened = 0;
    qint64 Reg_Open_Time = 0, Start_Time = 0;  // local seconds, 0 when not scheduled
    std::optional<qint64> Server_Now;          // local seconds
    bool Started = false, Registered = false, Finished = false, Is_Out = false;
    bool Has_Left = false;  // the window has left the tournament
    bool Auto_Closed = false;  // closed by the close timer of a finished tournament
    bool Close_Pending = false, Register_Pending = false;
    // The last register line went from this window's buy-in panel, not a table's.
    bool Register_From_Window = false;
    bool Result_Timer_On = false;  // the player's own result shows until its timer fires
    int Table_Index = -1;  // slot of this tournament's table window, -1 none
    QString Table_Name, Last_Table_Name;
    bool Rejoin_Watch = false, Moved = false;
    bool Seat_Timer_On = false, On_Break = false;
    qint64 Seat_Deadline = 0, Break_End = 0;  // local seconds
    int Next_Break_Secs = 0, Break_After_Secs = 0, Break_Interval = 0, Next_Blind_Secs = 0;
    QString Blind_Small, Blind_Big;
    int Prizes_Pending = 0, Tie_Count = 0;
    bool Award_Pending = false, Cashed_Pending = false;
    qint64 Cashed_Cents = 0;  // Cashed_Amount in cents
    QString Result_Name, Result_Position, Award_Text, Cashed_Items, Cashed_Amount, Prize_Text,
        Own_Result_Text, Close_Message, Reg_Freq_Text;
    QString Selected_Ticket;
    qint64 My_Balance = 0, Points_Balance = 0;
    int Close_Ticks = 0;
    QString Share_Url, Share_Url_Tw, Share_Url_Gp;
    bool Count_Down_On = false;
    QString Info_Asked;  // the id of a TOURNINFO not yet answered
    // Settings the join and the share read (the lobby hands them over).
    QString Share_Base;  // Domain_name + PageShareTourneyLink

    std::vector<TTourn_Player> Player_List;
    std::vector<TTourn_Table> Table_List;
    std::vector<TTourn_Prize> Prize_List;
    std::vector<TTourn_Payout> Payout_List;
    std::vector<TTourn_Prize_Payout> Prize_Payout_List;
    QStringList No_Player_Pot_List;
    std::vector<TTables_Row> Tables_Rows;
    std::vector<TPlayers_Row> Players_Rows;
    std::vector<TFinish_Row> Finish_Rows;

    // What the window shows.
    std::array<TShown, size_t(TLabel::Count)> Labels = Initial_Labels();
    TShown& Label(TLabel l) { return Labels[size_t(l)]; }
    const TShown& Label(TLabel l) const { return Labels[size_t(l)]; }
    bool Register_Visible = true, Register_Enabled = true;
    int Register_Tag = 0;  // 1 while it means "unregister"
    bool Join_Visible = false;
    QString Join_Caption;  // empty: from tour_btn_join
    bool More_Prizes_Visible = false;
    bool Error_Panel_Visible = false, Error_Hand_Cursor = false;
    bool Buy_Panel_Visible = false;
    // Requirements of the LOCKED_MSG line: blocking and enabling reasons.
    bool Requirements_Shown = false;
    bool Requirements_Hidden = false;  // registered: the panel goes, once
    QString Exclus_Text, Inclus_Text;
    bool Membership_Hint = false;
    bool Texts_Dirty = true;  // a label, button or panel changed since the view last looked

    static std::array<TShown, size_t(TLabel::Count)> Initial_Labels();

private:
    void Set(TLabel l, const QString& text);
    void Show(TLabel l, bool visible);
    void Drop(const TTourn_Words& w, const QString& why);
    void Closing_Steps();
    void Buy_Error(const QString& text, bool handCursor);
    QString Server_Text(const TTourn_Words& w) const;
    QString Waiting_Text(int missing) const;
    // A payout share of the pool as money, or as received when it is not a whole number.
    QString Share_Amount(const QString& share) const;
    // The "GM" start label: the players still missing, or started.
    void GM_Start_Text();
    int Player_Of(const QString& name) const;  // first Player_List entry, -1
    int Table_Entry_Of(const QString& id) const;
    int Tables_Row_Of(const QString& id) const;  // the row of that table id, -1
    int Finish_Row_Of(const QString& name, bool orBlank) const;
    void Reindex_Players();
    void Set_Tables_Players(int row, int delta);
    void Refresh_Players_Grid();
    void Apply_Currency(const QString& code);
    void Set_Register_Caption(bool unregister);
    void Notify_Reset(TGrid g);
    void Notify_Insert(TGrid g, int row);
    void Notify_Remove(TGrid g, int row);
    void Notify_Change(TGrid g, int row);
    int Our_Table() const;  // Table_Index when that window is this tournament's, else -1

    // Errors.
    void Err_Box_Key(const QString& key);
    void Err_E7046(const TTourn_Words&);
    void Err_E7040(const TTourn_Words&);
    void Err_E5212(const TTourn_Words&);
    void Err_Server_Text(const TTourn_Words&);
    void Err_E7026(const TTourn_Words&);
    void Err_E7027(const TTourn_Words&);
    void Err_E5203(const TTourn_Words&);
    void Err_E7042(const TTourn_Words&);
    void Err_E7000(const TTourn_Words&);
    void Err_E7024(const TTourn_Words&);
    void Err_E6010(const TTourn_Words&);
    void Error_Line(const TTourn_Words& w);

    // Handlers, in the order of the tests.
    void Seating(const TTourn_Words&);
    void Reg_Freq(const TTourn_Words&);
    void Rejoin(const TTourn_Words&);
    void Seat_Timer(const TTourn_Words&);
    void Break_Start(const TTourn_Words&);
    void Break_Next(const TTourn_Words&);
    void Ok_Join(const TTourn_Words&);
    void Ok_Leave(const TTourn_Words&);
    void Ok_Register(const TTourn_Words&);
    void Ok_Deregister(const TTourn_Words&);
    void Info_You(const TTourn_Words&);
    void Info_Desc(const TTourn_Words&);
    void Locked_Msg(const TTourn_Words&);
    void GR_Tourn_Info_states(const TTourn_Words&);
    void Info_Prize_Total(const TTourn_Words&);
    void GR_Tourn_info_Prizes(const TTourn_Words&);
    void GR_Tourn_info_break(const TTourn_Words&);
    void Payout_End(const TTourn_Words&);
    void Payout_Start(const TTourn_Words&);
    void Prize_Payout_Start(const TTourn_Words&);
    void Gr_Tourn_Pay_out(const TTourn_Words&);
    void Chips(const TTourn_Words&);
    void Gr_Tourn_PrizePay_out(const TTourn_Words&);
    void House(const TTourn_Words&);
    void Info_Pot(const TTourn_Words&);
    void GR_Tourn_Info_Rules(const TTourn_Words&);
    void GR_Tourn_Expiry_round(const TTourn_Words&);
    void Info_Game(const TTourn_Words&);
    void Info_Table(const TTourn_Words&);
    void Info_Player(const TTourn_Words&);
    void Assign(const TTourn_Words&);
    void Player_Register(const TTourn_Words&);
    void Player_Deregister(const TTourn_Words&);
    void Table_Leave(const TTourn_Words&);
    void Player_Assign(const TTourn_Words&);
    void Tourn_Start(const TTourn_Words&);
    void Table_Close(const TTourn_Words&);
    void Tourn_Close(const TTourn_Words&);
    void Leave_Table(const TTourn_Words&);
    void Table_Open(const TTourn_Words&);
    void Prize_Cashed(const TTourn_Words&);
    void Prize_Award(const TTourn_Words&);
    void Position(const TTourn_Words&);
    void No_Player_Pot(const TTourn_Words&);
    void Winnings(const TTourn_Words&);
    void Tie(const TTourn_Words&);
    void Abort(const TTourn_Words&);
    void Cancel(const TTourn_Words&);
    void Reassign(const TTourn_Words&);
    void Info_Tourn_Name(const TTourn_Words&);

    TTourn_Effects* fx_;
    TTourn_Grid_Listener* listener_ = nullptr;
    QHash<QString, QList<int>> player_index_;  // name -> Player_List entries, in order
    QHash<QString, int> finish_index_;         // name -> first finishing row
    QHash<QString, int> tables_index_;         // table id -> its tables row
    bool run_on_once_ = false;                 // the handler asks to run on this time
};

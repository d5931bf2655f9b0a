#pragma once
// What a tournament line makes happen outside the tournament's own state: lines to send,
// boxes, the window's visibility, the lobby's list of the player's tournaments, and the
// tournament's table windows. The window implements it; a test records it.
#include <QList>
#include <QString>
#include <optional>

// The tournament fields a tournament writes into one of its table windows; a field left empty
// is not touched.
struct TTourn_Table_Setup {
    std::optional<QString> Table_Name;
    std::optional<int> My_Seat;
    std::optional<bool> Tourn_Assigned, State_Initial, State_Cards_On, Shown_Once, Room_Known,
        Seat_Choice, Tourn_Registered;
    std::optional<bool> Hide_Join_Buttons;  // every seat's join button in the layout's range
    std::optional<bool> AutoFold_Visible;   // chkAutoFold
    std::optional<QString> Table_Mode;
    std::optional<bool> Waiting_List_Hidden;
    // The blinds label of a watched table: shown with the text, or hidden when empty.
    std::optional<QString> Round_Text;
    bool Bind = true;  // Tourn_Index, Tourn_Id, Tourn_Type, Currency and the owning tournament
};

class TTourn_Effects {
public:
    virtual ~TTourn_Effects() = default;

    // The game connection (blank lines send nothing).
    virtual void Send(const QString& line) = 0;
    virtual bool Connected() = 0;
    // A box of a kind ("Error", "Warning", "Information"); silent while the lobby closes the
    // window. With a caption, the warning box of that caption.
    virtual void Box(const QString& kind, const QString& text, const QString& caption = {}) = 0;
    virtual QString Text(const QString& key) = 0;
    virtual QString Lang_Code() = 0;
    // The player's confirmed screen name: the one identity for "me".
    virtual QString Screen_Name() = 0;
    // The sign of the money kind of this code, none when no kind has it.
    virtual std::optional<QChar> Money_Sign(const QString& code) = 0;
    virtual qint64 TimeZone_Bias() = 0;
    virtual QString Designation() = 0;
    virtual void Log(const QString& text) = 0;

    // The window.
    virtual void Show_Window() = 0;
    virtual void Close_Window() = 0;
    virtual bool Window_Visible() = 0;
    virtual void Show_Lobby() = 0;  // WM_SHOW_LOBBY with 0
    virtual void Close_Loading() = 0;
    // The lobby's "My Tournaments".
    virtual void Add_MyTournament(const QString& id) = 0;
    virtual void Remove_MyTournament(const QString& id) = 0;
    virtual void Set_Rejoin_On_Leave() = 0;

    // The table windows. A slot is a table window's slot; -1 is none.
    virtual int Tables_Count() = 0;
    virtual int Max_Tables() = 0;
    virtual int Table_Slot_Of(const QString& serverName) = 0;
    // The window in the slot exists and belongs to this tournament.
    virtual bool Table_Is_Ours(int slot) = 0;
    virtual bool Table_Exists(int slot) = 0;
    virtual int Table_My_Seat(int slot) = 0;
    // Creates a table window in a free slot with the setup; its slot, -1 when none.
    virtual int Open_Table(const TTourn_Table_Setup& setup) = 0;
    virtual void Setup_Table(int slot, const TTourn_Table_Setup& setup) = 0;
    virtual void Bring_Table(int slot) = 0;
    virtual void Close_Table(int slot) = 0;
    virtual void Table_Buy_Error(int slot, const QString& text) = 0;
    virtual void Hide_Table_Buy(int slot) = 0;
    // The message bar of a table window; kind "S", "I", "E" or "W".
    virtual void Table_Bar(int slot, const QString& kind, const QString& text, bool closeHidden,
                           int value) = 0;
    virtual void Hide_Table_Bar(int slot) = 0;
    virtual void Table_Dealer_Chat(int slot, const QString& name, const QString& text) = 0;
    virtual void Clear_Table_Seats(int slot) = 0;
    virtual void Hide_Tournament_Panel(int slot) = 0;
    virtual void Front_Tournament_Panel(int slot) = 0;
    virtual bool Tournament_Panel_Visible(int slot) = 0;
    virtual void Hide_PrePlay(int slot) = 0;
    virtual bool Result_Shown(int slot) = 0;
    virtual void Set_Result_Shown(int slot, bool shown) = 0;
    virtual void Set_Table_Closing(int slot) = 0;
    // The open table windows of this tournament, in slot order.
    virtual QList<int> Our_Tables() = 0;
    // Option 3 of the player options: the dealer's texts are hidden.
    virtual bool Dealer_Text_Hidden() = 0;
    virtual bool Free_Version() = 0;

    // The window's timers; the state says when they run.
    virtual void Count_Down_Running(bool on) = 0;
    virtual void Messages_Timer_Start() = 0;
    virtual void Close_Timer_Running(bool on) = 0;
};

#pragma once
// What the game dispatch makes happen outside itself, one small interface per concern. The
// lobby window implements them; a test stands in for them with a recorder.
#include <QString>
#include <QStringList>
#include <optional>

// The game connection as the dispatch uses it.
class TGame_Link {
public:
    virtual ~TGame_Link() = default;
    virtual void Send(const QString& line) = 0;
    // One line of the message log: stamp, arrow, text.
    virtual void Log_Line(const QString& arrow, const QString& text) = 0;
    // The answer to the lobby's PING (the keep-alive's round trip).
    virtual void Pong(const QString& line) = 0;
};

// Boxes, the loading window, the sign-up dialog and the end of the application.
class TSession_Boxes {
public:
    virtual ~TSession_Boxes() = default;
    // The lobby's message box of a kind ("Error", "Warning", "Information").
    virtual void Show_Message(const QString& kind, const QString& text) = 0;
    // The skinned error box under the site's name.
    virtual void Show_Error(const QString& text) = 0;
    // Ends the application once, after at most one box.
    virtual void Fatal_End(const QString& text, bool error) = 0;
    virtual void Close_Loading() = 0;
    virtual void Hide_Sign_Up() = 0;
};

// The login's side of the game connection.
class TLogin_Results {
public:
    virtual ~TLogin_Results() = default;
    virtual void Login_Denied(const QString& line) = 0;
    // False when the login was a guest's: no repeated ACCEPTED is dropped after it.
    virtual bool Login_Accepted(const QStringList& words) = 0;
    virtual void Show_Login() = 0;
};

// The account panel of the lobby.
class TAccount_Panel {
public:
    virtual ~TAccount_Panel() = default;
    virtual void Show_Balances(qint64 fun, qint64 credits, qint64 points) = 0;
    // The ten company fields of a COMPANY line; none for "COMPANY OUT".
    virtual void Show_Company(const QStringList& fields) = 0;
    virtual void Show_Company_Members(const QString& items) = 0;
    virtual void Show_Stars(qint64 rating) = 0;
    virtual void Show_Membership(const QString& word) = 0;
    virtual void Show_Avatar(const QString& file) = 0;
    virtual void Show_Soldier(const QString& data) = 0;
    virtual void Show_Equipment(const QString& line) = 0;
    // The rank as received and as shown.
    virtual void Show_Rank(const QString& rank, const QString& shown) = 0;
    // The rank gauge's range and progress; text (the points) empty leaves the label as it is.
    virtual void Show_Rank_Points(const QString& text, int maximum, int progress) = 0;
    virtual void Show_Rank_Picture(const QString& name, int points) = 0;
};

// The lobby's records fed by game lines.
class TLobby_Records {
public:
    virtual ~TLobby_Records() = default;
    virtual void Popup_Data(const QStringList& words) = 0;
    virtual void Promo_Data(const QStringList& words) = 0;
    virtual void Add_Notification(const QString& title, const QString& text, const QString& date,
                                  const QString& key, const QString& link, const QString& kind) = 0;
    // False when the times are not numbers.
    virtual bool Member_Times(const QString& endWord, const QString& startWord) = 0;
};

// The lobby's lists and information tabs.
class TLobby_Lists {
public:
    virtual ~TLobby_Lists() = default;
    virtual void Tournament_Card(const QStringList& words) = 0;
    virtual void Lock_Groups_Line(const QStringList& words) = 0;
    virtual bool Ring_View_Shown() = 0;
    virtual void Players_Tab(const QStringList& words) = 0;
    virtual void Rules_Tab(const QStringList& words) = 0;
    virtual void Waiting_Tab(const QStringList& words) = 0;
    // The tournament joins the player's list, and the card is read again.
    virtual void Add_MyTournament(const QStringList& words) = 0;
    virtual void Remove_MyTournament(const QString& id) = 0;
};

// A table window as the dispatch hands it lines.
class TRouted_Table {
public:
    virtual ~TRouted_Table() = default;
    virtual QString Table_Name() = 0;
    // True when the table handled the line.
    virtual bool Message_gr(const QString& line) = 0;
    virtual void Message_grb(const QStringList& words) = 0;
    virtual void message_GBO(const QStringList& words) = 0;
    virtual void Message_trb(const QStringList& words) = 0;
    virtual void Message_UserProfile(const QStringList& words) = 0;
    virtual void chat_Message(const QString& sender, const QString& message) = 0;
    virtual void Request_Buyin() = 0;
    virtual void Set_Not_Available() = 0;
    // The server lost the table's connection: the player is seated nowhere, the window closes.
    virtual void Connection_Lost() = 0;
    // The buy-in panel, once the balances it shows are in.
    virtual void Show_Buy() = 0;
    // The window was closed but is not released yet.
    virtual bool Closing() = 0;
};

// A tournament window as the dispatch hands it lines.
class TRouted_Tournament {
public:
    virtual ~TRouted_Tournament() = default;
    virtual QString Tourn_Id() = 0;
    virtual void Bind_Id(const QString& id) = 0;
    virtual void Message_gr_Tournament(const QStringList& words) = 0;
    // The picture the lobby's list holds for the tournament.
    virtual void Show_Picture() = 0;
    virtual void Show_Refusal(const QString& code, const QString& text) = 0;
    virtual void Set_Blinds(const QString& small, const QString& big) = 0;
    // The server names of the tournament's tables.
    virtual QStringList Table_Names() = 0;
    // The register panel, once the balances it shows are in.
    virtual void Show_Register() = 0;
    // The window was closed (left) but is not released yet.
    virtual bool Closing() = 0;
};

// The windows by slot: lookups, counts and creation.
class TWindow_Routes {
public:
    virtual ~TWindow_Routes() = default;
    // One slot for every window the settings let the player have open at once.
    virtual int Max_Slot() = 0;
    virtual int Table_Slots() = 0;
    // Null when no window holds the slot.
    virtual TRouted_Table* Table_At(int slot) = 0;
    virtual int Table_Slot_Of(const QString& name) = 0;  // -1 for none
    virtual int Tables_Open() = 0;
    // A new window in the slot; joinName, the table the player's JOIN named, becomes its name.
    virtual TRouted_Table* Create_Table(int slot, const std::optional<QString>& joinName) = 0;
    virtual void Release_Closed_Windows() = 0;
    virtual TRouted_Tournament* Tournament_At(int slot) = 0;
    virtual int Tournament_Slot_Of(const QString& id) = 0;  // -1 for none
    virtual int Tournaments_Open() = 0;
    virtual int First_Free_Tournament_Slot() = 0;
    virtual TRouted_Tournament* Create_Tournament(int slot) = 0;
    // A tournament asked for its tables to be joined again when the server lets them go.
    virtual bool Rejoin_On_Leave() = 0;
};

struct TDispatch_Effects {
    TGame_Link& Link;
    TSession_Boxes& Boxes;
    TLogin_Results& Login;
    TAccount_Panel& Account;
    TLobby_Records& Records;
    TLobby_Lists& Lists;
    TWindow_Routes& Windows;
};

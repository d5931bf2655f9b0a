/*
 * Declares the two adapters through which the session code acts on the lobby window by way of
 * interfaces. TLobby_For_Session serves the game dispatch: Effects() offers the object under its
 * interfaces, and whatever concerns a table or tournament window goes through a route for its
 * slot. TLobby_List_View serves the list protocol in the same way, for its connection, records,
 * selection and display. Both work on a Tlobby_form1 held by reference, so the form must outlive
 * them. What they keep themselves is small: the routes in one, a reusable record context in the
 * other.
 */
#pragma once
// The lobby window's side of the game dispatch: the effects it asks for, done on the lobby's
// own controls, and the table and tournament windows of each slot handed lines.
#include <memory>
#include <vector>

#include "client/lobby/list_records.h"
#include "client/services/client_context.h"
#include "client/session/dispatch_effects.h"
#include "client/session/list_effects.h"

class Tlobby_form1;
class TLobby_Table_Route;
class TLobby_Tourn_Route;

// Most methods either pass the call on to the lobby or set a control found by its object name. A
// control that is not found is skipped and the rest of the effect still happens, so renaming a
// control in the lobby silently stops its updates.
class TLobby_For_Session : public TGame_Link,
                           public TSession_Boxes,
                           public TLogin_Results,
                           public TAccount_Panel,
                           public TLobby_Records,
                           public TLobby_Lists,
                           public TWindow_Routes {
public:
    explicit TLobby_For_Session(Tlobby_form1& lobby);
    TClient_Context& Context() const;
    // Defined in the .cpp, where the route classes are complete. Here they are only declared, and
    // a unique_ptr cannot delete an incomplete type, so a default body in this header would not
    // compile wherever it is needed.
    ~TLobby_For_Session() override;
    TDispatch_Effects Effects();

    // TGame_Link
    void Send(const QString& line) override;
    void Log_Line(const QString& arrow, const QString& text) override;
    void Pong(const QString& line) override;
    // TSession_Boxes
    void Show_Message(const QString& kind, const QString& text) override;
    void Show_Error(const QString& text) override;
    void Fatal_End(const QString& text, bool error) override;
    void Close_Loading() override;
    void Hide_Sign_Up() override;
    // TLogin_Results
    void Login_Denied(const QString& line) override;
    // The result tells an account from a guest: false for the user name GUEST, true for any other.
    bool Login_Accepted(const QStringList& words) override;
    void Show_Login() override;
    // TAccount_Panel
    void Show_Balances(qint64 fun, qint64 credits, qint64 points) override;
    void Show_Company(const QStringList& fields) override;
    void Show_Company_Members(const QString& items) override;
    void Show_Stars(qint64 rating) override;
    void Show_Membership(const QString& word) override;
    void Show_Avatar(const QString& file) override;
    void Show_Soldier(const QString& data) override;
    void Show_Equipment(const QString& line) override;
    void Show_Rank(const QString& rank, const QString& shown) override;
    void Show_Rank_Points(const QString& text, int maximum, int progress) override;
    void Show_Rank_Picture(const QString& name, int points) override;
    // TLobby_Records
    void Popup_Data(const QStringList& words) override;
    void Promo_Data(const QStringList& words) override;
    void Add_Notification(const QString& title, const QString& text, const QString& date,
                          const QString& key, const QString& link, const QString& kind) override;
    bool Member_Times(const QString& endWord, const QString& startWord) override;
    // TLobby_Lists
    void Tournament_Card(const QStringList& words) override;
    void Lock_Groups_Line(const QStringList& words) override;
    bool Ring_View_Shown() override;
    void Players_Tab(const QStringList& words) override;
    void Rules_Tab(const QStringList& words) override;
    void Waiting_Tab(const QStringList& words) override;
    void Add_MyTournament(const QStringList& words) override;
    void Remove_MyTournament(const QString& id) override;
    // TWindow_Routes
    int Max_Slot() override;
    int Table_Slots() override;
    // Null when the slot has no window. The route belongs to this object, so callers must not
    // delete it. One kept after its window has closed can still be called: it then does nothing or
    // gives an empty answer.
    TRouted_Table* Table_At(int slot) override;
    int Table_Slot_Of(const QString& name) override;
    int Tables_Open() override;
    // An empty optional creates the window without naming its table, which is not the same as
    // passing an empty name: that would be stored. Null is returned when no window was made.
    TRouted_Table* Create_Table(int slot, const std::optional<QString>& joinName) override;
    void Release_Closed_Windows() override;
    TRouted_Tournament* Tournament_At(int slot) override;
    int Tournament_Slot_Of(const QString& id) override;
    int Tournaments_Open() override;
    int First_Free_Tournament_Slot() override;
    TRouted_Tournament* Create_Tournament(int slot) override;
    bool Rejoin_On_Leave() override;

private:
    Tlobby_form1& lobby_;
    // One route per slot, each reading its slot's window when it is used.
    std::vector<std::unique_ptr<TLobby_Table_Route>> tables_;
    // The index is the slot, as in tables_, so entries must not be removed or reordered: each
    // route keeps the number it was made with.
    std::vector<std::unique_ptr<TLobby_Tourn_Route>> tournaments_;
};

// The lobby window's side of the list protocol: the data sets and grids, their selection and
// the window around them (list_protocol.cpp).
class TLobby_List_View : public TList_Link,
                         public TList_Records,
                         public TList_Selection,
                         public TList_Display {
public:
    explicit TLobby_List_View(Tlobby_form1& lobby) : lobby_(lobby) {}

    // The records' context, rebuilt only when one of its inputs changed: records arrive by the
    // thousand.
    const List_Context& Context();

    // TList_Link
    bool List_Connected() override;
    void Send_List(const QString& line) override;
    void Send_Game(const QString& line) override;
    void Log_Line(const QString& arrow, const QString& text) override;
    void Log_Text(const QString& text) override;
    // TList_Records
    void Ensure_Data() override;
    void Ring_Record(const QString& line) override;
    // The result has three states: no value is different from false, so a caller has to test for a
    // value before reading it.
    std::optional<bool> Tourn_Record(const QString& line) override;
    void End_Bursts() override;
    void Set_Group_Lock(const QString& code, const QString& state) override;
    // TList_Selection
    void Keep_Selection() override;
    QString Selected_Table() override;
    QString Selected_Tourn() override;
    QString Current_Ring_Name() override;
    bool Locate_Ring(const QString& name) override;
    bool Locate_Tourn(const QString& id) override;
    void Focus_First_Ring() override;
    QString Focus_First_Tourn() override;
    bool Ring_View_Shown() override;
    bool Ring_Controls_Busy() override;
    // TList_Display
    bool Lobby_Shown() override;
    void Show_Clock() override;
    void First_List_Shown() override;
    void Check_Empty_List() override;
    void Show_Grid() override;

private:
    Tlobby_form1& lobby_;
    List_Context ctx_;
    // False at first because ctx_ is then only default-made and has not been built from any
    // inputs.
    bool ctx_made_ = false;
};

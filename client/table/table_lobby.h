#pragma once
// What a table window needs of the lobby beyond TLobbyLink: the other table windows, the
// player's rooms, the login dialog, the history menu. The lobby implements it, so the table
// needs nothing of the lobby's folder.
#include <QList>
#include <QString>

class QDialog;
class QWidget;
class TfHistory;
class TfrmTable;
class TTable_Tourn_Link;

class TTable_Lobby {
public:
    virtual ~TTable_Lobby();
    // The lobby's window, to post messages to and to place tables beside.
    virtual QWidget* Lobby_Widget() = 0;
    virtual int Tables_Count() = 0;
    // The table window in the slot; otherwise tells the player the table is closed.
    virtual TfrmTable* Table_Or_Closed_Box(int slot) = 0;
    // Every open table window, in slot order.
    virtual QList<TfrmTable*> Table_Windows() = 0;
    // The window closed and waits to be freed.
    virtual bool Table_Is_Closing(const TfrmTable* table) = 0;
    virtual void Table_Closed(TfrmTable* table) = 0;
    virtual void Remove_Room(const QString& tableName) = 0;
    virtual void Remove_My_Tournament(const QString& id) = 0;
    // The tournament of a table window, by its slot or its id; none when it is gone.
    virtual TTable_Tourn_Link* Tourn_Link_At(int slot) const = 0;
    virtual TTable_Tourn_Link* Tourn_Link_Of(const QString& id) const = 0;
    // The table whose seat a guest chose before logging in; -1 when none.
    virtual int Pending_Buyin_Table() = 0;
    virtual void Set_Pending_Buyin_Table(int slot) = 0;
    virtual bool Lobby_Is_Activated() = 0;
    virtual QDialog* Login_Dialog() = 0;
    virtual void Clear_Rejoin_On_Leave() = 0;
    virtual void Open_Cashier_Page() = 0;
    virtual void Open_Support_Page() = 0;
    virtual void Start_Turn_Pointer() = 0;
    virtual void Send_Chat_Line(const QString& line) = 0;
    // Read at every line: references, copied only when they changed.
    virtual const QString& Word_User_Table() = 0;
    virtual const QString& Word_User_Enter() = 0;
    // A loaded history window joins the lobby's history menu under the caption.
    virtual void Add_History_Window(TfHistory* history, const QString& caption) = 0;
    // The history menu's item of that object name is shown.
    virtual void Show_History_Item(const QString& objectName) = 0;
};

// None while no lobby exists.
TTable_Lobby* Table_Lobby();
void Set_Table_Lobby(TTable_Lobby* lobby);

#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;
class TfHistory;
class TfrmTournament;

// One window per table the player follows. The lobby creates it in a slot of its table list,
// routes the slot's lines to it and frees it after it closed.
class TfrmTable : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTable(QWidget* parent = nullptr);

    // One routed line of this table's slot; true when the window handled it.
    bool Message_gr(const QString& line);
    // A tournament round line for this table.
    void Message_trb(const QStringList& words);
    // The join answer for a window that already holds the slot.
    void Request_Buyin();
    // The end of a table snapshot: the first one shows the window and minimises the lobby.
    void GR_state_end();
    // "Main Lobby": restore and focus the lobby.
    void Lobby_buttonClick();
    void FormShow();
    void FormClose();

    QString Table_Index;     // the slot as text
    QString Table_Name;      // the server's name of the table
    QString Hist_TableName;  // the name under which the lobby linked the history window
    QPointer<TfHistory> History_Form;
    QString Game_Name;
    int Tourn_Index = -1;  // slot of the owning tournament window, -1 for a ring table
    QString Tourn_Id;
    QString Tourn_Type;  // "GS" for a Sit&Go table
    QPointer<TfrmTournament> Tournament;
    bool Closing = false;          // the lobby closes every window: leave without asking
    bool Reconnect_Close = false;  // the lobby closes it after a lost connection
    bool Not_Available = false;    // the server said the table is not available
    bool Shown_Once = false;
    bool State_Initial = true;
    bool State_Cards_On = true;

    // How many lines the lobby handed to this window, and the last of them; no copies are
    // kept, so a long session does not grow the window.
    int Lines_Count = 0;
    QString Last_Line;
    int Trb_Count = 0;
    QStringList Last_Trb;
    int Buyin_Requests = 0;

    // What the lobby reads and writes. The entry points below only log until the table window
    // is built; they are virtual so the lobby's routing can be tested with a recording table.
    QString Table_Mode;
    int My_Seat = 12;  // 12: the player holds no seat
    int Seated_Count = 0;
    int Max_Players = 0;
    QPushButton* Waiting_List_button = nullptr;
    QWidget* Panel_buy = nullptr;

    virtual void Message_grb(const QStringList& words);
    virtual void message_GBO(const QStringList& words);
    virtual void Message_UserProfile(const QStringList& words);
    virtual void chat_Message(const QString& sender, const QString& message);
    virtual void Message_accepted();
    virtual void Display_buy();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

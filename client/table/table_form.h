#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>

#include "client/table/table_layout.h"
#include "client/table/table_players.h"
#include "client/table/table_state.h"

class QAction;
class QLabel;
class QPushButton;
class TfHistory;
class TfrmMsgTable;
class TfrmTournament;
class TTable_Canvas;

// One window per table the player follows: a top-level window with its own task-bar entry,
// created hidden and shown at the end of its first snapshot. The lobby creates it in a slot of
// its table list, routes the slot's lines to it and frees it after it closed.
class TfrmTable : public QWidget {
    Q_OBJECT
public:
    explicit TfrmTable(QWidget* parent = nullptr);
    ~TfrmTable() override;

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
    // "Leave Table": ask for the balance, then close.
    void Standup_ButtonClick();
    void FormCreate();
    void FormShow();
    // The resize event: the first one after creation only clears Skip_Resize.
    void FormResize();
    void MovePosInTable();
    void Create_players();

    QString Table_Index;     // the slot as text
    QString Table_Name;      // the server's name of the table
    QString Hist_TableName;  // the name under which the lobby linked the history window
    QPointer<TfHistory> History_Form;
    QString Game_Name;
    int Tourn_Index = -1;  // slot of the owning tournament window, -1 for a ring table
    QString Tourn_Id;
    QString Tourn_Type;  // "GS" for a Sit&Go table
    QPointer<TfrmTournament> Tournament;
    bool Tourn_Registered = false;
    bool Tourn_Assigned = false;
    qint64 Tourn_Fee = 0, Tourn_Buyin = 0, Tourn_Total = 0;  // cents
    QStringList Prize_List;  // a copy: the tournament window may be freed first
    bool Tourn_Result_Shown = false;
    bool Closing = false;          // the lobby closes every window: leave without asking
    bool Reconnect_Close = false;  // the lobby closes it after a lost connection
    bool Not_Available = false;    // the server said the table is not available
    bool Shown_Once = false;
    bool State_Initial = true;
    bool State_Cards_On = true;
    bool Room_Known = false;
    bool Between_Hands = true;
    bool Taken_Out = false;
    bool Rebuy_Requested = false;
    bool Show_Join = true;
    int Turn_Time = 30;
    int Countdown_Seconds = 10;
    int Countdown_Phase = 1;
    bool Countdown_On = false;
    int Pointer_Count = 0;
    int Turn_Tick = 0;
    int First_Seat = 0;
    int Last_Seat = 9;
    int Stud_Shift = 0;
    double Height_Ratio = 1;
    double Width_Ratio = 1;
    QPoint Pot_Offset;
    bool Skip_Resize = true;
    QStringList Side_Pots;

    TTable_State State;
    TTable_Layout Layout;
    std::array<TPlayer, kSeats + 1> Players;
    TTable_Canvas* PanelMesa = nullptr;
    QWidget* Panel_bottom = nullptr;
    QPushButton* spSkinSpeedButton2 = nullptr;  // main lobby
    QPushButton* Standup_button1 = nullptr;     // leave table
    QAction* Lobby_button = nullptr;
    QAction* Standup_button = nullptr;
    QLabel* Label_round = nullptr;
    QLabel* lNextBreakValue0 = nullptr;
    QWidget* Panel_tournament = nullptr;
    QPointer<TfrmMsgTable> Question;  // the open close question, if any

    // How many lines the lobby handed to this window, and the last of them; no copies are
    // kept, so a long session does not grow the window.
    int Lines_Count = 0;
    QString Last_Line;
    int Trb_Count = 0;
    QStringList Last_Trb;
    int Buyin_Requests = 0;
    int Show_Count = 0;  // FormShow runs: once per hidden-to-visible change

    QString Table_Mode;
    int My_Seat = 12;  // 12: the player holds no seat
    int Seated_Count = 0;
    int Max_Players = 0;
    int Watching = 0;
    bool Has_Blind = false;
    QPushButton* Waiting_List_button = nullptr;
    QWidget* Panel_buy = nullptr;

    // Entry points of later work; they log until their handlers are built, and are virtual so
    // the lobby's routing can be tested with a recording table.
    virtual void Message_grb(const QStringList& words);
    virtual void message_GBO(const QStringList& words);
    virtual void Message_UserProfile(const QStringList& words);
    virtual void chat_Message(const QString& sender, const QString& message);
    virtual void Message_accepted();
    virtual void Display_buy();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The close's step 2: whether the close may go on without a question, else the question.
    bool May_Close_Without_Question(QString* question) const;
    // Steps 3 onwards of the close, once it may go on.
    void Leave_Table();
    void Leave_Tournament();
    void Send(const QString& line);
    void Apply_Seat_Shape();
    bool shownOnce_ = false;  // FormShow ran since the window was last hidden
    bool leaving_ = false;    // the close steps are running
};

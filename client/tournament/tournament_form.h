#pragma once
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

// One window per tournament the player follows. The lobby creates it in a slot of its
// tournament list and hands it the lines of that slot.
class TfrmTournament : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Closed_From_Lobby MEMBER Closed_From_Lobby)

public:
    explicit TfrmTournament(QWidget* parent = nullptr);

    // One line of this tournament's slot, as words.
    void Message_gr_Tournament(const QStringList& words);
    void Show_Requirements(bool show);
    void FormShow();
    void FormClose();

    QString Tourn_Index;  // the slot as text
    QString Tourn_Id;
    QString Tourn_Type;   // "GS" Sit&Go, "GM" waits for its player count
    int Table_Index = 0;  // slot of the table window this tournament opened or uses
    int Panel5_Height = 0;
    bool Closed_From_Lobby = false;  // the lobby is closing this window: it shows no more boxes
    QLabel* lTournNameValue = nullptr;
    // Blind levels: the lobby writes them from the round and blind-update lines.
    QString Blind_Small, Blind_Big;
    QLabel* lCurrBlindValue = nullptr;
    // The tournament's tables: entries of blank-separated words, the table id second and the
    // table name third; and the table ids of the rows of the tables grid, in grid order.
    QStringList Table_List;
    QStringList ViewTables_Ids;

    // What a table window of this tournament reads and resets when it closes.
    bool Started = false;  // the tournament has begun
    bool Moved = false;    // the player was moved to another table
    bool Rejoin_Watch = false;
    int Tables_Opened = 0;
    QString Table_Name;
    QStringList Prize_List;
    QStringList Player_List;
    qint64 Tourn_Fee = 0, Tourn_Buyin = 0, Tourn_Total = 0;  // cents
    QTimer* Timer_tourn_messages = nullptr;

    // How many lines the lobby handed to this window, and the last of them; no copies are
    // kept, so a long session does not grow the window.
    int Lines_Count = 0;
    QStringList Last_Words;
    bool Requirements_Shown = false;

    // The entry points below only log until the tournament window is built; they are virtual so
    // the lobby's routing can be tested with a recording window.
    QPushButton* Login_Button = nullptr;
    QWidget* Panel_buy = nullptr;
    virtual void Message_accepted();
    virtual void Display_register();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

extern TfrmTournament* frmTournament;
